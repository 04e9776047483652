// What the catalogue of bad inputs shares: the checks that hold after every
// run (no sanitizer report, no temporary file left), the run-time error's
// status and message, a small list of shapes, and a small disk that fills.
#pragma once
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/harness.h"

namespace tl::e2e {

// The program starts in the stats menu; a script of main commands leaves it first.
inline const std::string kLead = "Z\n";

// Checks that hold after every run of the catalogue.
inline void ExpectClean(const RunResult& r, const Sandbox& box) {
  EXPECT_FALSE(r.timedOut) << r.out;
  for (const std::string* s : {&r.out, &r.err}) {
    EXPECT_EQ(s->find("Sanitizer"), std::string::npos) << *s;
    EXPECT_EQ(s->find("runtime error:"), std::string::npos) << *s;
  }
  // Temporary files are ".tl<pid>-XXXXXX" beside their target.
  for (const auto& e : std::filesystem::recursive_directory_iterator(box.Dir()))
    EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();
}

// A run-time error: its code as exit status and its message, the one line
// before the exit handler is installed, the framed message after.
inline void ExpectRunError(const RunResult& r, int code) {
  EXPECT_EQ(r.status, code) << r.out;
  bool plain = r.out.find("Runtime error " + std::to_string(code) + " at ") != std::string::npos;
  bool framed = r.out.find("Code    = " + std::to_string(code) + "\n") != std::string::npos;
  EXPECT_TRUE(plain || framed) << r.out;
}

// Three shape files A, B, C (three landmarks each) and the list L.LST of them.
inline void WriteThreeShapesAndList(const Sandbox& box, const std::string& dir = "") {
  box.WriteFile(dir + "A", ShapeFileOf({{0, 0}, {10, 0}, {0, 10}}));
  box.WriteFile(dir + "B", ShapeFileOf({{0, 0}, {10, 1}, {0, 10}}));
  box.WriteFile(dir + "C", ShapeFileOf({{0, 0}, {11, 0}, {0, 10}}));
  box.WriteFile("L.LST", "3\n" + dir + "A\n" + dir + "B\n" + dir + "C\n");
}

// A small file system mounted on a folder of the sandbox (tmpfs, 64 KiB),
// unmounted when it goes, also when a test fails.
class SmallDisk {
 public:
  SmallDisk(const Sandbox& box, const std::string& name) : path_(box.Dir() / name) {
    std::filesystem::create_directories(path_);
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k,mode=0777") == 0) mounted_ = true;
    else error_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_ && ::umount(path_.c_str()) != 0) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }
  // Fills the disk until at most `leave` bytes are free (in whole pages).
  void Fill(size_t leave = 0) const {
    std::string chunk(1024, 'x');
    FILE* f = std::fopen((path_ / "fill").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (;;) {
      if (FreeBytes() <= leave) break;
      if (std::fwrite(chunk.data(), 1, chunk.size(), f) != chunk.size() || std::fflush(f) != 0) break;
    }
    std::fclose(f);
  }
  size_t FreeBytes() const {
    std::error_code ec;
    return static_cast<size_t>(std::filesystem::space(path_, ec).available);
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string error_;
};

#define REQUIRE_MOUNTED(disk)                                                          \
  do {                                                                                 \
    if (!(disk).Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs (" << (disk).Error() \
                                        << "): needs root";                            \
  } while (0)

}  // namespace tl::e2e
