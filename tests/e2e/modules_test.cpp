// Where the program finds its modules, and what it does without them:
// copies of the program and links to it, with or without a module beside
// them, asked for a window where no window system is reachable, or for the
// pictures of a plot.
#include <gtest/gtest.h>
#include <stdio.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/plot_scene.h"
#include "platform/machine/module_identity.h"
#include "support/png_reader.h"
#include "support/vector_check.h"

namespace tl::e2e {
namespace {
namespace fs = std::filesystem;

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

// Where a module is put for the program that is run.
enum class Put { kNowhere, kInInstallFolder, kNoLibraryBeside, kCutShortBeside, kOtherVersionBeside, kNoLibraryBesideALink };

// The module's file cut short just after its build identity, as an install
// broken off might leave it.
void WriteCutShort(const fs::path& module, const fs::path& file) {
  std::ifstream in(module, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t at = bytes.find(TL_MODULE_IDENTITY_MARKER);
  ASSERT_NE(at, std::string::npos);
  std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.find('\0', at) + 1);
}

struct Attempt {
  const char* name;
  Put put;
  const char* says;  // what the message says; nullptr: the module was loaded
};

// Makes the program to run in `root` (a folder beside the working one),
// the module `file` (built as `module`) put as `put` says.
fs::path MakeProgram(Put put, const fs::path& root, const char* file, const fs::path& module) {
  if (put == Put::kNoLibraryBesideALink) {
    // The program's real file is what counts: the module beside the link
    // is never loaded.
    fs::create_directories(root / "link");
    fs::create_symlink(TESSALOOM_BIN, root / "link/tessaloom");
    WriteNoLibrary(root / "link" / file);
    return root / "link/tessaloom";
  }
  const fs::path program = CopyProgram(root);
  switch (put) {
    case Put::kInInstallFolder:
      fs::create_directories(root / "lib/tessaloom");
      fs::copy_file(module, root / "lib/tessaloom" / file);
      break;
    case Put::kNoLibraryBeside: WriteNoLibrary(root / "bin" / file); break;
    case Put::kCutShortBeside: WriteCutShort(module, root / "bin" / file); break;
    case Put::kOtherVersionBeside: fs::copy_file(TESSALOOM_OTHER_VERSION_MODULE, root / "bin" / file); break;
    default: break;
  }
  return program;
}

#if TESSALOOM_HAVE_WINDOW
TEST(WindowModule, LookedForOnlyBesideTheProgramsOwnFile) {
  const Attempt attempts[] = {
      {"a copy of the program alone", Put::kNowhere, "the window module is not installed"},
      {"a copy, the module in the install's folder", Put::kInInstallFolder, nullptr},
      {"a copy, a file that is no library beside it", Put::kNoLibraryBeside,
       "is not the window module of this build of the program (version "},
      {"a copy, the module cut short beside it", Put::kCutShortBeside, "the window module cannot be loaded: "},
      {"a copy, a module of another build beside it", Put::kOtherVersionBeside,
       "is not the window module of this build of the program (version "},
      {"a link to the program, a file that is no library beside the link", Put::kNoLibraryBesideALink, nullptr},
  };
  WithoutWindowSystem none;
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.name);
    Sandbox box;
    box.UseProgram(MakeProgram(a.put, box.Dir().parent_path() / "program", "tessaloom-window.so", TESSALOOM_WINDOW_MODULE));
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
    // A module of another build is refused before any of its code runs.
    EXPECT_FALSE(fs::exists(box.Dir() / "module-code-ran"));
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

// A plot's pictures: the PNG and the SVG whatever becomes of the PDF
// module; the PDF when the module is found, else one line saying why, and
// the run goes on to its end.
TEST(PdfModule, LookedForOnlyBesideTheProgramsOwnFileAndMissedOnlyByThePdf) {
  const Attempt attempts[] = {
      {"a copy of the program alone", Put::kNowhere, "the PDF module is not installed: neither "},
      {"a copy, the module in the install's folder", Put::kInInstallFolder, nullptr},
      {"a copy, a file that is no library beside it", Put::kNoLibraryBeside,
       "is not the PDF module of this build of the program (version "},
      {"a copy, the module cut short beside it", Put::kCutShortBeside, "the PDF module cannot be loaded: "},
      {"a copy, a module of another build beside it", Put::kOtherVersionBeside,
       "is not the PDF module of this build of the program (version "},
      {"a link to the program, a file that is no library beside the link", Put::kNoLibraryBesideALink, nullptr},
  };
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.name);
    Sandbox box;
    box.UseProgram(MakeProgram(a.put, box.Dir().parent_path() / "program", "tessaloom-pdf.so", TESSALOOM_PDF_MODULE));
    PlotScene scene;
    scene.WriteFiles(box);
    RunResult r = box.Run(PlotScene::KeysUpToPlot() + PlotScene::KeysToEnd(), {"--display=script", "--snapshots=shots"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("MAIN OPTION: Z"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(box.Dir() / "shots/0001.png"));
    EXPECT_TRUE(fs::exists(box.Dir() / "shots/0001.svg"));
    if (a.says) {
      EXPECT_FALSE(fs::exists(box.Dir() / "shots/0001.pdf"));
      EXPECT_EQ(Count(r.err, "\n"), 1u) << r.err;
      EXPECT_EQ(r.err.rfind("tessaloom: snapshot not written: shots/0001.pdf: ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(a.says), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
      test::ExpectVectorPicturesOf(box.Dir() / "shots/0001.png");
    }
    for (const auto& e : fs::directory_iterator(box.Dir() / "shots"))
      EXPECT_NE(e.path().filename().string().rfind(".tl", 0), 0u) << e.path();
    EXPECT_FALSE(fs::exists(box.Dir() / "module-code-ran"));
  }
  // For print, without the module: the PNG is the screen's pixels, and the
  // notice says so and why.
  Sandbox box;
  box.UseProgram(MakeProgram(Put::kNowhere, box.Dir().parent_path() / "program", "tessaloom-pdf.so", TESSALOOM_PDF_MODULE));
  PlotScene scene;
  scene.WriteFiles(box);
  RunResult r = box.Run(PlotScene::KeysUpToPlot() + PlotScene::KeysToEnd(), {"--snapshots=shots", "--paper=3.5in"});
  EXPECT_EQ(r.status, 0) << r.err;
  test::RgbImage png;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "shots/0001.png").string(), &png));
  EXPECT_EQ(png.width, 640);
  EXPECT_NE(r.err.find("shots/0001.png has the screen's pixels, not the picture for print: the PDF module is not installed"),
            std::string::npos) << r.err;
}

std::string Output(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {};
  std::string libraries;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) libraries.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << libraries;
  return libraries;
}

std::string Libraries(const std::string& program) { return Output("ldd '" + program + "' 2>&1"); }

// The modules run no initialisers of their own (no static object with a
// constructor, no constructor function): loading one runs none of its
// code until the program calls it. The marker module shows what the check
// would find.
TEST(Modules, RunNoInitialisersOfTheirOwn) {
  auto initialisers = [](const std::string& module) {
    return Output("nm '" + module + "' 2>&1 | grep -c -E '_GLOBAL__sub_I|LeaveMark' || true");
  };
  EXPECT_EQ(initialisers(TESSALOOM_PDF_MODULE), "0\n");
#ifdef TESSALOOM_WINDOW_MODULE
  EXPECT_EQ(initialisers(TESSALOOM_WINDOW_MODULE), "0\n");
#endif
  EXPECT_NE(initialisers(TESSALOOM_OTHER_VERSION_MODULE), "0\n");
}

// Neither the program nor its tools map SDL2 when they start, nor cairo
// but for the print tool, which draws its own PDF pages.
TEST(Modules, TheProgramAndTheToolsLinkNeitherSdlNorCairo) {
  for (const char* name : {"tessaloom", "tessaloom-convert", "tessaloom-print"}) {
    SCOPED_TRACE(name);
    const std::string libraries = Libraries(std::string(TESSALOOM_BIN_DIR) + "/" + name);
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libSDL2"), std::string::npos) << libraries;
    if (std::string(name) != "tessaloom-print") {
      EXPECT_EQ(libraries.find("libcairo"), std::string::npos) << libraries;
    }
  }
}

}  // namespace
}  // namespace tl::e2e
