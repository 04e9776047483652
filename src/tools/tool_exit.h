// The way every tool of the project ends on bad usage or a failure: one
// line on standard error, "NAME: message", and status 2 (a usage error adds
// where to read the usage).
#pragma once
#include <cstdio>
#include <string>

namespace tl {

inline int ToolUsageError(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", tool, message.c_str(), tool);
  return 2;
}

inline int ToolFailure(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
  return 2;
}

}  // namespace tl
