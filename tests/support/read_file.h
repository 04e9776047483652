// The whole of a file as bytes, for the tests: empty when it cannot be
// read, or `absent` where a test must tell a missing file from an empty
// one.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace tl::test {

inline std::string ReadWholeFile(const std::filesystem::path& p, std::string_view absent = "") {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::string(absent);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace tl::test
