#include "platform/machine/modules.h"

#include <dlfcn.h>
#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/machine/module_identity.h"
#include "platform/displays/window_display.h"

#ifndef TESSALOOM_BUILD_ID
#error "the build gives the build identity (cmake/tessaloom_core.cmake)"
#endif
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

// The bytes of the file at `path`; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Whether a module's bytes carry this program's build identity: its marker
// found, and every copy of it followed by this build's hash.
bool CarriesBuildIdentity(const std::string& bytes) {
  constexpr std::string_view marker = TL_MODULE_IDENTITY_MARKER;
  constexpr std::string_view ours = TESSALOOM_BUILD_ID;
  bool found = false;
  for (size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at + 1)) {
    const size_t id = at + marker.size();
    const size_t end = bytes.find('\0', id);
    if (end == std::string::npos || std::string_view(bytes).substr(id, end - id) != ours) return false;
    found = true;
  }
  return found;
}

// Whether the bytes hold every part of the file that loading maps: a file
// cut short (an install broken off) would otherwise be mapped past its end
// and end the program with a bus error at the first read there.
bool Whole(const std::string& bytes) {
  Elf64_Ehdr h;
  if (bytes.size() < sizeof h) return false;
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != ELFCLASS64 ||
      h.e_phentsize != sizeof(Elf64_Phdr))
    return false;
  const uint64_t size = bytes.size();
  if (h.e_phoff > size || h.e_phnum > (size - h.e_phoff) / sizeof(Elf64_Phdr)) return false;
  for (int i = 0; i < h.e_phnum; ++i) {
    Elf64_Phdr ph;
    std::memcpy(&ph, bytes.data() + h.e_phoff + i * sizeof ph, sizeof ph);
    if (ph.p_type == PT_LOAD && (ph.p_offset > size || ph.p_filesz > size - ph.p_offset)) return false;
  }
  return true;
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
    std::string bytes;
    if (!ReadFile(path, bytes)) return fail(std::string(module.name) + " cannot be loaded: " + path + " cannot be read");
    if (!CarriesBuildIdentity(bytes))
      return fail(path + " is not " + module.name + " of this build of the program (version " TESSALOOM_VERSION
                  ", build " + std::string(std::string_view(TESSALOOM_BUILD_ID).substr(0, 12)) + ")");
    if (!Whole(bytes)) return fail(std::string(module.name) + " cannot be loaded: " + path + " is cut short");
    // Every symbol is bound now, so that a module that does not fit the
    // program fails here, not in the middle of a run.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return fail(std::string(module.name) + " cannot be loaded: " + LoadError());
    it = loaded.emplace(module.file, Loaded{handle, path}).first;
  }
  void* found = ::dlsym(it->second.handle, symbol);
  if (!found) return fail(it->second.path + " is not " + module.name + " of this program: it lacks " + symbol);
  return found;
}

std::unique_ptr<Display> LoadWindowDisplay(const DisplayOptions& options, std::string* error) {
  static constexpr ModuleKind kWindowModule{"tessaloom-window.so", "the window module"};
  std::string why;
  auto open = reinterpret_cast<OpenWindowFunction>(ModuleSymbol(kWindowModule, kOpenWindowSymbol, &why));
  if (!open) {
    if (error) *error = "cannot open a window: " + why;
    return nullptr;
  }
  return std::unique_ptr<Display>(open(&options, error));
}

}  // namespace tl
