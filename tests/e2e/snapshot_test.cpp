// Snapshots of the plots in script runs: --snapshots=DIR writes the graphics
// screen each time the program waits for input with a changed plot shown.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "e2e/bad_inputs.h"
#include "e2e/harness.h"
#include "e2e/plot_scene.h"
#include "support/png_reader.h"
#include "support/vector_check.h"

namespace tl::e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  if (!fs::is_directory(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Snapshots, PlotOfKeyAIsWrittenWithItsPartsWhereThePlotPutThem) {
  Sandbox box;
  PlotScene scene;
  scene.WriteFiles(box);
  RunResult r = box.Run(PlotScene::KeysUpToPlot() + PlotScene::KeysToEnd(),
                        {"--display=script", "--snapshots=shots/new"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The folder was made; one plot was shown, so one picture, also as
  // vector graphics that draw the same, its caption as text.
  EXPECT_EQ(NamesIn(box.Dir() / "shots/new"), (std::vector<std::string>{"0001.pdf", "0001.png", "0001.svg"})) << r.out;
  test::RgbImage img;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "shots/new/0001.png").string(), &img));
  PlotScene::ExpectPlot(img, scene);
  const std::vector<test::SvgText> texts = test::ExpectVectorPicturesOf(box.Dir() / "shots/new/0001.png");
  std::string all;
  for (const test::SvgText& t : texts) all += t.text + "|";
  EXPECT_NE(all.find("no type yet on s1 & s2|"), std::string::npos) << all;
}

TEST(Snapshots, EachChangedPlotGetsTheNextNumberAndNoneWithoutTheOption) {
  Sandbox box;
  PlotScene scene;
  scene.WriteFiles(box);
  box.WriteFile("shots/0001.png", "an earlier run's picture");
  // A, then the same plot again (a new page: a new picture), then C and
  // the unchanged screen at the next key (no picture), then t (text).
  const std::string keys = PlotScene::KeysUpToPlot() + "A\nC\nt\n" + PlotScene::KeysToEnd();
  RunResult r = box.Run(keys, {"--snapshots=shots"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(NamesIn(box.Dir() / "shots"),
            (std::vector<std::string>{"0001.png", "0002.pdf", "0002.png", "0002.svg", "0003.pdf", "0003.png", "0003.svg"}));
  EXPECT_EQ(box.ReadFile("shots/0001.png"), "an earlier run's picture");
  test::RgbImage img;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "shots/0003.png").string(), &img));
  PlotScene::ExpectPlot(img, scene);

  Sandbox plain;
  scene.WriteFiles(plain);
  RunResult p = plain.Run(keys);
  EXPECT_EQ(p.status, 0) << p.out << p.err;
  for (const std::string& name : plain.Files())
    for (const char* picture : {".png", ".svg", ".pdf"}) EXPECT_EQ(name.find(picture), std::string::npos) << name;
}

// --paper: the vector pictures on white, every pen readable there, and the
// PNG the same picture for print at 300 dpi; without it the PNG is the
// screen's.
TEST(Snapshots, PaperPicturesAreOnWhiteAndThePngIsUnchanged) {
  Sandbox box;
  PlotScene scene;
  scene.WriteFiles(box);
  const std::string keys = PlotScene::KeysUpToPlot() + PlotScene::KeysToEnd();
  // The same clock for both: the caption shows the time.
  const std::string clock = "--clock=1994-03-07T14:09:30";
  ASSERT_EQ(box.Run(keys, {"--snapshots=screen", clock}).status, 0);
  RunResult r = box.Run(keys, {"--snapshots=paper", "--paper", clock});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  test::RgbImage paper, screen;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "paper/0001.png").string(), &paper));
  ASSERT_TRUE(test::ReadPng((box.Dir() / "screen/0001.png").string(), &screen));
  EXPECT_EQ(paper.width, 2400);
  EXPECT_EQ(paper.height, 1800);
  EXPECT_EQ(screen.width, 640);
  EXPECT_EQ(std::count(paper.pixels.begin(), paper.pixels.end(), 0xFFFF55u), 0);
  EXPECT_GT(std::count(screen.pixels.begin(), screen.pixels.end(), 0xFFFF55u), 0);
  const std::string svg = box.ReadFile("paper/0001.svg");
  EXPECT_NE(svg.find("<rect width=\"640\" height=\"480\" fill=\"#FFFFFF\"/>"), std::string::npos);
  // The frame's white and the circles' yellow are darkened, the blocks'
  // red kept.
  EXPECT_EQ(svg.find("\"#FFFFFF\" "), std::string::npos);
  EXPECT_EQ(svg.find("#FFFF55"), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#000000\""), std::string::npos);
  EXPECT_NE(svg.find("=\"#AA0000\""), std::string::npos);
  EXPECT_NE(box.ReadFile("screen/0001.svg").find("stroke=\"#FFFF55\""), std::string::npos);
  EXPECT_NE(test::CommandOutput("pdftotext '" + (box.Dir() / "paper/0001.pdf").string() + "' -").find("s1 & s2"),
            std::string::npos);
}

TEST(Snapshots, AFolderThatCannotBeMadeEndsTheStartWithAMessage) {
  Sandbox box;
  box.WriteFile("taken", "a file where the folder should be");
  RunResult r = box.Run("Z\nZ\n", {"--snapshots=taken"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("taken"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// The terminal display on a pseudo-terminal (script(1)): without
// --snapshots it keeps the plot in tessaloom-screen.png.
TEST(Snapshots, TerminalKeepsThePlotInOneFileWithoutTheOption) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
  Sandbox box;
  PlotScene scene;
  scene.WriteFiles(box);
  // Keys go in once the terminal is in raw mode; Enter is CR there. The
  // feeder waits for the picture, then for the terminal to be given back (line wrap on again).
  std::string keys = PlotScene::KeysUpToPlot(), rest = PlotScene::KeysToEnd();
  for (char& c : keys) c = c == '\n' ? '\r' : c;
  for (char& c : rest) c = c == '\n' ? '\r' : c;
  box.WriteFile("feed.sh",
                "sleep 1; printf '%s' \"$K1\"\n"
                "for i in $(seq 400); do [ -s tessaloom-screen.png ] && break; sleep 0.05; done\n"
                "printf '%s' \"$K2\"\n"
                "for i in $(seq 400); do grep -qF '[?7h' term.out 2>/dev/null && break; sleep 0.05; done\n");
  const std::string cmd = "cd '" + box.Dir().string() + "' && K1='" + keys + "' K2='" + rest +
                          "' bash feed.sh | timeout -s KILL 40 script -qfec '" TESSALOOM_BIN
                          " --display=terminal' /dev/null >term.out 2>&1";
  const int rc = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << rc;
  test::RgbImage img;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "tessaloom-screen.png").string(), &img)) << box.Files().size();
  PlotScene::ExpectPlot(img, scene);
  test::ExpectVectorPicturesOf(box.Dir() / "tessaloom-screen.png");
  for (const std::string& name : box.Files())
    EXPECT_TRUE(name.find(".png") == std::string::npos || name == "tessaloom-screen.png") << name;
}

// A folder that cannot be examined ends the start-up with one line and
// status 1, as one that cannot be made.
TEST(Snapshots, AFolderThatCannotBeExaminedEndsTheStartWithOneLine) {
  Sandbox box;
  fs::create_symlink("loop2", box.Dir() / "loop1");
  fs::create_symlink("loop1", box.Dir() / "loop2");
  const std::string tooLong = std::string(300, 'n') + "/shots";
  for (const std::string& dir : {std::string("loop1/shots"), tooLong}) {
    SCOPED_TRACE(dir.substr(0, 20));
    RunResult r = box.Run("Z\nZ\n", {"--snapshots=" + dir});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("cannot make the snapshot folder"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// On a disk that fills, pictures are whole or absent: every PDF present
// opens, and the notice names a file that was not written.
TEST(Snapshots, OnAFullDiskNoPictureIsLeftTruncatedAndTheNoticeNamesWhatWasNotWritten) {
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
  for (size_t leave : {size_t{0}, size_t{8} << 10, size_t{20} << 10, size_t{40} << 10}) {
    SCOPED_TRACE("free: " + std::to_string(leave));
    Sandbox box;
    SmallDisk disk(box, "disk");
    REQUIRE_MOUNTED(disk);
    PlotScene scene;
    scene.WriteFiles(box);
    fs::create_directory(box.Dir() / "disk/shots");
    disk.Fill(leave);
    std::string keys = PlotScene::KeysUpToPlot();
    for (int i = 0; i < 4; ++i) keys += "A\n";
    RunResult r = box.Run(keys + PlotScene::KeysToEnd(), {"--snapshots=disk/shots"});
    EXPECT_EQ(r.status, 0) << r.err;
    const size_t notice = r.err.find("snapshot not written: ");
    ASSERT_NE(notice, std::string::npos) << r.err;
    // "snapshot not written: disk/shots/000N.xxx: reason"
    const size_t name = r.err.find("disk/shots/", notice);
    ASSERT_NE(name, std::string::npos) << r.err;
    const std::string missing = r.err.substr(name, r.err.find(':', name) - name);
    EXPECT_FALSE(fs::exists(box.Dir() / missing)) << missing;
    EXPECT_EQ(r.err.find("/.tl"), std::string::npos) << "a temporary named: " << r.err;
    for (const auto& e : fs::directory_iterator(box.Dir() / "disk/shots")) {
      const std::string file = e.path().string();
      EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << file;
      if (e.path().extension() == ".pdf") {
        EXPECT_EQ(std::system(("pdfinfo '" + file + "' >/dev/null 2>&1").c_str()), 0) << file << " does not open";
      }
    }
  }
}

}  // namespace
}  // namespace tl::e2e
