// Where the program finds its window module, and what it does without one:
// copies of the program and links to it, with or without a module beside
// them, asked for a window where no window system is reachable.
#include <gtest/gtest.h>
#include <stdio.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace tl::e2e {
namespace {
namespace fs = std::filesystem;

#if TESSALOOM_HAVE_WINDOW
// What `--display=window` said, one line of standard error.
struct Attempt {
  const char* name;
  // Makes the program to run in `root` (a folder beside the working one).
  fs::path (*make)(const fs::path& root);
  const char* says;  // in the line: why no window opened
};

fs::path CopyProgram(const fs::path& root) {
  fs::create_directories(root / "bin");
  fs::copy_file(TESSALOOM_BIN, root / "bin/tessaloom");
  return root / "bin/tessaloom";
}

void WriteNoLibrary(const fs::path& file) {
  FILE* f = std::fopen(file.c_str(), "w");
  std::fputs("no library\n", f);
  std::fclose(f);
}

TEST(WindowModule, LookedForOnlyBesideTheProgramsOwnFile) {
  const Attempt attempts[] = {
      {"a copy of the program alone", CopyProgram, "the window module is not installed"},
      {"a copy, the module in the install's folder",
       [](const fs::path& root) {
         fs::path program = CopyProgram(root);
         fs::create_directories(root / "lib/tessaloom");
         fs::copy_file(TESSALOOM_WINDOW_MODULE, root / "lib/tessaloom/tessaloom-window.so");
         return program;
       },
       nullptr},
      {"a copy, a file that is no library beside it",
       [](const fs::path& root) {
         fs::path program = CopyProgram(root);
         WriteNoLibrary(root / "bin/tessaloom-window.so");
         return program;
       },
       "the window module cannot be loaded: "},
      {"a copy, the module of another version beside it",
       [](const fs::path& root) {
         fs::path program = CopyProgram(root);
         fs::copy_file(TESSALOOM_OTHER_WINDOW_MODULE, root / "bin/tessaloom-window.so");
         return program;
       },
       "is not the window module of this program"},
      // The program's real file is what counts: the module beside the
      // link is never loaded.
      {"a link to the program, a file that is no library beside the link",
       [](const fs::path& root) {
         fs::create_directories(root / "link");
         fs::create_symlink(TESSALOOM_BIN, root / "link/tessaloom");
         WriteNoLibrary(root / "link/tessaloom-window.so");
         return root / "link/tessaloom";
       },
       nullptr},
  };
  WithoutWindowSystem none;
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.name);
    Sandbox box;
    box.UseProgram(a.make(box.Dir().parent_path() / "program"));
    const auto start = std::chrono::steady_clock::now();
    RunResult r = box.Run("Z\nZ\n", {"--display=window"}, std::chrono::seconds(20));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Count(r.err, "\n"), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("tessaloom: cannot open a window: ", 0), 0u) << r.err;
    if (a.says)
      EXPECT_NE(r.err.find(a.says), std::string::npos) << r.err;
    else  // the module loaded and said why it opened no window
      EXPECT_EQ(r.err.find("module"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// Without its module the program runs in script mode as ever.
TEST(WindowModule, WithoutItTheOtherDisplaysRun) {
  Sandbox alone;
  alone.UseProgram(CopyProgram(alone.Dir().parent_path() / "program"));
  for (const char* display : {"--display=script", "--display=auto"}) {
    RunResult r = alone.Run("Z\nZ\n", {display});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("MAIN OPTION: Z"), std::string::npos) << r.out;
  }
}
#endif

// Neither the program nor its tools map SDL2 when they start.
TEST(WindowModule, TheProgramAndTheToolsLinkNoSdl) {
  for (const char* name : {"tessaloom", "tessaloom-convert", "tessaloom-print"}) {
    SCOPED_TRACE(name);
    const std::string command = std::string("ldd '") + TESSALOOM_BIN_DIR + "/" + name + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string libraries;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) libraries.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << libraries;
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libSDL2"), std::string::npos) << libraries;
  }
}

}  // namespace
}  // namespace tl::e2e
