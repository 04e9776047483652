#include "platform/modules.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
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

// The places of the module `file`, in the order tried, for the program at
// the absolute path `programPath` (never empty).
std::vector<std::string> ModulePaths(std::string_view programPath, const char* file) {
  const std::filesystem::path dir = std::filesystem::path(programPath).parent_path();
  return {(dir / file).string(), (dir / TESSALOOM_MODULE_DIR_FROM_BIN / file).lexically_normal().string()};
}

struct Loaded {
  void* handle;
  std::string path;
};

}  // namespace

void* ModuleSymbol(const ModuleKind& module, const char* symbol, std::string* why) {
  auto fail = [why](const std::string& reason) -> void* {
    if (why) *why = reason;
    return nullptr;
  };
  // Loaded once and kept: the module's code stays in use (a window's
  // display, the libraries' own threads and handlers). A module that could
  // not be loaded is tried again at the next call.
  static std::mutex mutex;
  static std::map<std::string, Loaded> loaded;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = loaded.find(module.file);
  if (it == loaded.end()) {
    const std::string program = ProgramPath();
    if (program.empty()) return fail("the program's own location is unknown (no /proc/self/exe)");
    const std::vector<std::string> paths = ModulePaths(program, module.file);
    std::string path;
    for (const std::string& p : paths)
      if (Exists(p)) {
        path = p;
        break;
      }
    if (path.empty())
      return fail(std::string(module.name) + " is not installed: neither " + paths.front() + " nor " + paths.back() +
                  " exists");
    // Every symbol is bound now, so that a module that does not fit the
    // program fails here, not in the middle of a run.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return fail(std::string(module.name) + " cannot be loaded: " + LoadError());
    it = loaded.emplace(module.file, Loaded{handle, path}).first;
  }
  const auto* version = static_cast<const char*>(::dlsym(it->second.handle, module.versionSymbol));
  void* found = ::dlsym(it->second.handle, symbol);
  if (!version || std::strcmp(version, TESSALOOM_VERSION) != 0 || !found)
    return fail(it->second.path + " is not " + module.name + " of this program (version " TESSALOOM_VERSION ")");
  return found;
}

std::unique_ptr<Display> LoadWindowDisplay(const DisplayOptions& options, std::string* error) {
  static constexpr ModuleKind kWindowModule{"tessaloom-window.so", "the window module", kWindowModuleVersionSymbol};
  std::string why;
  auto open = reinterpret_cast<OpenWindowFunction>(ModuleSymbol(kWindowModule, kOpenWindowSymbol, &why));
  if (!open) {
    if (error) *error = "cannot open a window: " + why;
    return nullptr;
  }
  return std::unique_ptr<Display>(open(&options, error));
}

}  // namespace tl
