// Runs a tool of the project in a scratch directory and collects what it
// printed and its exit status.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/read_file.h"

namespace tl::tooltest {

struct RunResult {
  int status = -1;
  std::string out, err;
};

using test::ReadWholeFile;

inline void WriteAll(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A fresh directory, removed at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tltool.XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Runs `tool` (a name under the build directory, e.g. "tessaloom-convert")
  // with `args` in this directory.
  RunResult Run(const std::string& tool, const std::vector<std::string>& args) const {
    std::string cmd = "cd " + Quote(path_.string()) + " && " + Quote(std::string(TESSALOOM_BIN_DIR) + "/" + tool);
    for (const auto& a : args) cmd.append(" ").append(Quote(a));
    cmd.append(" >").append(Quote((path_ / ".out").string()));
    cmd.append(" 2>").append(Quote((path_ / ".err").string()));
    RunResult r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadWholeFile(path_ / ".out");
    r.err = ReadWholeFile(path_ / ".err");
    std::filesystem::remove(path_ / ".out");
    std::filesystem::remove(path_ / ".err");
    return r;
  }

  // Ordinary files of the directory, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tl::tooltest
