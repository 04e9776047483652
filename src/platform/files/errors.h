// How a run ends early: a run-time error with a DOS code and a location, or
// a halt with a code (Ctrl-Break). Both travel as exceptions up to main(),
// which hands them to the exit handler or to the default report.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace tl {

// DOS error codes the program reports.
enum DosCode : uint16_t {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kReadPastEnd = 100,
  kDiskFull = 101,
  kBadNumber = 106,
  kOutOfPaper = 159,
  kDeviceFault = 160,
  kNoMemory = 203,
  kCtrlBreak = 255,
};

// A fixed number for a source file: a hash of its base name folded to 16
// bits, so the "Address = " pair names file and line of the failure.
constexpr uint16_t SourceFileId(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  uint32_t h = 2166136261u;
  for (char c : path) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return static_cast<uint16_t>((h >> 16) ^ (h & 0xFFFF));
}

struct Location {
  uint16_t segment = 0;  // source file number
  uint16_t offset = 0;   // line
};

// A failed operation: ends the run with its code and where it failed.
struct RunError {
  uint16_t code;
  Location where;
  std::string file = {};  // the file it was about (as the disk names it), if any
};

// A halt with a code and no location (Ctrl-Break: 255).
struct Halt {
  uint16_t code;
};

}  // namespace tl

// The file's number is a constant of the build (a template argument is
// evaluated when compiling): operations that pass their location along at
// every call, as the printer's writes do, do not hash the path each time.
#define TL_HERE \
  (::tl::Location{std::integral_constant<uint16_t, ::tl::SourceFileId(__FILE__)>::value, static_cast<uint16_t>(__LINE__)})
// Throws the run-time error `code` located at the calling line.
#define TL_FAIL(code) throw ::tl::RunError{static_cast<uint16_t>(code), TL_HERE}
