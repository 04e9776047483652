#include "platform/window_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/window_display.h"

#ifndef TESSALOOM_MODULE_DIR_FROM_BIN
#define TESSALOOM_MODULE_DIR_FROM_BIN "../lib/tessaloom"
#endif

namespace tl {
namespace {

// The program's own file, every link resolved; empty when unknown.
std::string ProgramPath() {
  std::string path(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
  path.resize(static_cast<size_t>(n));
  return path;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string LoadError() {
  const char* e = ::dlerror();
  return e ? e : "unknown error";
}

constexpr char kWindowModuleName[] = "tessaloom-window.so";

// The places of the module, in the order tried, for the program at the
// absolute path `programPath` (never empty).
std::vector<std::string> WindowModulePaths(std::string_view programPath) {
  const std::filesystem::path dir = std::filesystem::path(programPath).parent_path();
  return {(dir / kWindowModuleName).string(),
          (dir / TESSALOOM_MODULE_DIR_FROM_BIN / kWindowModuleName).lexically_normal().string()};
}

}  // namespace

std::unique_ptr<Display> LoadWindowDisplay(const DisplayOptions& options, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<Display> {
    if (error) *error = "cannot open a window: " + why;
    return nullptr;
  };
  const std::string program = ProgramPath();
  if (program.empty()) return fail("the program's own location is unknown (no /proc/self/exe)");
  const std::vector<std::string> paths = WindowModulePaths(program);
  std::string path;
  for (const std::string& p : paths)
    if (Exists(p)) {
      path = p;
      break;
    }
  if (path.empty())
    return fail("the window module is not installed: neither " + paths.front() + " nor " + paths.back() + " exists");

  // Loaded once and kept: the display's code lives in it, and SDL2 keeps
  // threads and handlers of its own. Every symbol is bound now, so that a
  // module that does not fit the program fails here, not in the middle of
  // a run.
  static void* module = nullptr;
  if (!module) {
    module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return fail("the window module cannot be loaded: " + LoadError());
  }
  const auto* version = static_cast<const char*>(::dlsym(module, kWindowModuleVersionSymbol));
  auto open = reinterpret_cast<OpenWindowFunction>(::dlsym(module, kOpenWindowSymbol));
  if (!version || std::strcmp(version, TESSALOOM_VERSION) != 0 || !open)
    return fail(path + " is not the window module of this program (version " TESSALOOM_VERSION ")");
  return std::unique_ptr<Display>(open(&options, error));
}

}  // namespace tl
