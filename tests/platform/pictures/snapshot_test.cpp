/*
 * Checks when a wait saves a picture of the plot, what the files are called and which existing
 * files stay untouched. Plot supplies a small framebuffer whose version tells Snapshots that
 * something changed; the tests pass it to AtWait directly, or attach it to a ScriptDisplay and
 * call BeforeWait. The numbering functions are also tried on their own. Tests that write files use
 * relative paths and compare whole folder listings, so they need TempDir declared first and an
 * empty working directory.
 */
#include "platform/pictures/snapshots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/pictures/png_writer.h"
#include "platform/displays/script_display.h"
#include "platform/console/text_screen.h"
#include "support/png_reader.h"
#include "support/test_machine.h"

namespace tl {
namespace {

namespace fs = std::filesystem;
using test::RgbImage;
using test::TempDir;

// A 64 by 48 plot in 16 colours, black but for the pixel at (7,5), index 5 * 64 + 7 = 327. The
// caller sets the version by hand, so a test can claim a change without drawing, or draw without
// claiming one.
Framebuffer Plot(uint64_t version, uint8_t colour = 14) {
  Framebuffer fb;
  fb.Reset(64, 48, 16);
  fb.pixels[5 * 64 + 7] = colour;
  fb.graphicsMode = true;
  fb.version = version;
  return fb;
}

// Directory iteration has no fixed order, so the names are sorted before they are compared with a
// list.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Snapshots, OnePictureForEachChangedPlotAtAWait) {
  TempDir tmp;
  std::string error;
  auto snaps = Snapshots::InFolder("shots/run", &error);  // made with its parent
  ASSERT_TRUE(snaps) << error;
  Framebuffer fb = Plot(1);

  fb.graphicsMode = false;  // the text screen: no picture
  EXPECT_EQ(snaps->AtWait(&fb, &error), std::nullopt);
  // The wait on the text screen must not have used up version 1: the same version still gives
  // 0001.png here.
  fb.graphicsMode = true;
  EXPECT_EQ(snaps->AtWait(&fb, &error), fs::path("shots/run/0001.png"));
  EXPECT_EQ(snaps->AtWait(&fb, &error), std::nullopt);  // unchanged since
  fb.version = 2;
  fb.pixels[5 * 64 + 7] = 12;
  EXPECT_EQ(snaps->AtWait(&fb, &error), fs::path("shots/run/0002.png"));
  // The pixels stay as they were in 0002.png and only the version moves, so it is the version, not
  // the content, that earns the third picture below.
  fb.version = 3;
  fb.graphicsMode = false;  // changed, but back on the text screen
  EXPECT_EQ(snaps->AtWait(&fb, &error), std::nullopt);
  fb.graphicsMode = true;  // the same picture shown again is new since the last one
  EXPECT_EQ(snaps->AtWait(&fb, &error), fs::path("shots/run/0003.png"));
  // Written lists the files of the latest picture only, PNG first, while AtWait returns just the
  // PNG's path.
  EXPECT_EQ(snaps->Written(), (std::vector<fs::path>{"shots/run/0003.png", "shots/run/0003.svg", "shots/run/0003.pdf"}));
  EXPECT_EQ(snaps->AtWait(nullptr, &error), std::nullopt);
  EXPECT_EQ(error, "");
  // Each picture also as SVG and PDF beside its PNG.
  EXPECT_EQ(Names("shots/run"), (std::vector<std::string>{"0001.pdf", "0001.png", "0001.svg", "0002.pdf", "0002.png",
                                                          "0002.svg", "0003.pdf", "0003.png", "0003.svg"}));

  // Each picture is the plot as its palette showed it then.
  RgbImage first, second;
  ASSERT_TRUE(test::ReadPng("shots/run/0001.png", &first));
  ASSERT_TRUE(test::ReadPng("shots/run/0002.png", &second));
  ASSERT_EQ(first.width, 64);
  ASSERT_EQ(first.height, 48);
  // Colour 14 is yellow and 12 light red; the first file keeps its yellow although the pixel was
  // overwritten afterwards.
  EXPECT_EQ(first.At(7, 5), 0xFFFF55u);
  EXPECT_EQ(second.At(7, 5), 0xFF5555u);
  EXPECT_EQ(first.At(0, 0), 0x000000u);
}

TEST(Snapshots, NumberingContinuesAfterPicturesAlreadyThere) {
  TempDir tmp;
  fs::create_directory("shots");
  for (const char* name : {"0007.png", "0002.png", "x0009.png", "0011.txt", "notes"})
    std::ofstream(fs::path("shots") / name) << "old";
  std::string error;
  auto snaps = Snapshots::InFolder("shots", &error);
  ASSERT_TRUE(snaps) << error;
  Framebuffer fb = Plot(1);
  // Only 0007.png and 0002.png count: x0009.png has a letter in front and 0011.txt another ending.
  // The highest is 7, so the next is 8.
  EXPECT_EQ(snaps->AtWait(&fb, &error), fs::path("shots/0008.png"));
  EXPECT_EQ(test::ReadWholeFile("shots/0007.png"), "old");
  // A picture put there meanwhile is not replaced either.
  std::ofstream("shots/0009.png") << "other";
  // Without a new version the wait would save nothing, and the taken number 9 would never be met.
  fb.version = 2;
  EXPECT_EQ(snaps->AtWait(&fb, &error), fs::path("shots/0010.png"));
  EXPECT_EQ(test::ReadWholeFile("shots/0009.png"), "other");
}

// Numbers the scan cannot see or order (ten digits, a number that overflows,
// a name taken after the scan) never make a picture replace a file.
TEST(Snapshots, NumberedPicturesNeverReplaceAFileWhateverTheNumbers) {
  TempDir tmp;
  for (const char* name : {"999999999.png", "1000000000.png", "99999999999999999999.png"})
    std::ofstream(name) << "old";
  const std::vector<uint32_t> rgb(4, 0xFFFFFF);
  // A writer returns the paths it made, or an empty list on failure. It passes on the taken flag,
  // by which WriteNumberedPicture can tell a name in use from a real error and go on to the next
  // number.
  const PictureWriter png = [&rgb](const std::filesystem::path& path, bool* taken, std::string* error) {
    if (WritePng(path.string(), 2, 2, rgb, error, taken)) return std::vector{path};
    return std::vector<std::filesystem::path>{};
  };
  std::string error;
  // The scan gets as far as 999999999; the number after it, 1000000000, is taken as well, so the
  // picture lands on 1000000001.
  auto written = WriteNumberedPicture(".", "", png, &error);
  ASSERT_EQ(written.size(), 1u) << error;
  EXPECT_EQ(written[0].filename(), "1000000001.png");
  for (const char* name : {"999999999.png", "1000000000.png", "99999999999999999999.png"})
    EXPECT_EQ(test::ReadWholeFile(name), "old") << name;
  // A stale number: the names taken since are passed over.
  std::ofstream("tessaloom-0001.png") << "old";
  // The caller's counter is both start and result: it begins at 1, finds 0001 taken, writes 0002
  // and comes back as 3.
  int next = 1;
  written = WriteNumberedPicture(".", "tessaloom-", png, &error, &next);
  ASSERT_EQ(written.size(), 1u) << error;
  EXPECT_EQ(written[0].filename(), "tessaloom-0002.png");
  EXPECT_EQ(next, 3);
  std::ofstream("tessaloom-0003.png") << "old";
  // The counter still says 3, but that name has been taken since, so 0004 is used.
  written = WriteNumberedPicture(".", "tessaloom-", png, &error, &next);
  ASSERT_EQ(written.size(), 1u) << error;
  EXPECT_EQ(written[0].filename(), "tessaloom-0004.png");
  EXPECT_EQ(test::ReadWholeFile("tessaloom-0003.png"), "old");
}

TEST(Snapshots, PictureNamesAndNumbers) {
  EXPECT_EQ(PictureName("", 1), "0001.png");
  EXPECT_EQ(PictureName("tessaloom-", 42), "tessaloom-0042.png");
  // Four digits are the least, not the most: a longer number is written in full.
  EXPECT_EQ(PictureName("", 12345), "12345.png");
  TempDir tmp;
  EXPECT_EQ(NextPictureNumber(".", "tessaloom-"), 1);
  for (const char* name : {"tessaloom-0003.png", "tessaloom-screen.png", "tessaloom-12.png.bak"})
    std::ofstream(name) << "x";
  // Only tessaloom-0003.png counts, as "screen" is no number and the .bak name does not end in
  // .png; had 12 been counted, the answer would be 13.
  EXPECT_EQ(NextPictureNumber(".", "tessaloom-"), 4);
  // A folder that does not exist counts as an empty one.
  EXPECT_EQ(NextPictureNumber("no-such-folder", ""), 1);
}

TEST(Snapshots, AFolderThatCannotBeMadeIsReported) {
  TempDir tmp;
  std::ofstream("taken") << "a file, not a folder";
  std::string error;
  EXPECT_FALSE(Snapshots::InFolder("taken", &error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  // The parent is a plain file here, so no folder can be made below it.
  EXPECT_FALSE(Snapshots::InFolder("taken/below", &error));
}

TEST(Snapshots, OneFileIsReplacedAndAFailedWriteIsReportedOnce) {
  TempDir tmp;
  Snapshots one = Snapshots::ToFile("tessaloom-screen.png");
  Framebuffer fb = Plot(1, 14);
  std::string error;
  EXPECT_EQ(one.AtWait(&fb, &error), fs::path("tessaloom-screen.png"));
  fb = Plot(2, 9);
  // The new version makes this wait write again, under the same name; the listing below therefore
  // has three files and not six.
  EXPECT_EQ(one.AtWait(&fb, &error), fs::path("tessaloom-screen.png"));
  RgbImage img;
  ASSERT_TRUE(test::ReadPng("tessaloom-screen.png", &img));
  EXPECT_EQ(img.At(7, 5), 0x5555FFu);
  EXPECT_EQ(Names("."), (std::vector<std::string>{"tessaloom-screen.pdf", "tessaloom-screen.png", "tessaloom-screen.svg"}));

  // ToFile reports nothing about the missing folder; the failure appears at the first wait.
  Snapshots nowhere = Snapshots::ToFile("missing/screen.png");
  EXPECT_EQ(nowhere.AtWait(&fb, &error), std::nullopt);
  EXPECT_NE(error.find("missing/screen.png"), std::string::npos) << error;
  // A failed version counts as tried, so a program that waits again and again does not repeat the
  // message. This call also empties the error left by the one before.
  EXPECT_EQ(nowhere.AtWait(&fb, &error), std::nullopt);
  EXPECT_EQ(error, "");  // the same picture is not tried again
  fb.version = 3;
  nowhere.AtWait(&fb, &error);
  EXPECT_NE(error, "");

  // A default-made Snapshots is switched off and saves nothing, even for a version it has not
  // seen.
  Snapshots off;
  EXPECT_FALSE(off.Enabled());
  EXPECT_EQ(off.AtWait(&fb, &error), std::nullopt);
}

TEST(Snapshots, OnlyADisplayThatMaySaveAPictureKeepsTheDrawingRecord) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  TextScreen screen;
  Framebuffer fb = Plot(1);
  ScriptDisplay plain(fileno(in), fileno(out));
  plain.Attach(screen, &fb);
  EXPECT_FALSE(fb.record.Kept()) << "a script run without snapshots saves no picture";
  ScriptDisplay snapping(fileno(in), fileno(out));
  std::string error;
  // Snapshots are set up before Attach, because the record must be kept by the time Attach
  // returns, ahead of further drawing. No wait follows, so this test writes no picture and needs
  // no TempDir.
  ASSERT_TRUE(TakeSnapshotsAtWaits(snapping, "", "tessaloom-screen.png", false, false, &error));
  snapping.Attach(screen, &fb);
  EXPECT_TRUE(fb.record.Kept());
  std::fclose(in);
  std::fclose(out);
}

TEST(Snapshots, DisplaysTakeThemWhenTheProgramWaits) {
  TempDir tmp;
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  {
    ScriptDisplay display(fileno(in), fileno(out));
    std::string error;
    ASSERT_TRUE(TakeSnapshotsAtWaits(display, "snaps", {}, false, false, &error)) << error;
    TextScreen screen;
    Framebuffer fb = Plot(1);
    display.Attach(screen, &fb);
    display.Changed();  // drawing alone takes no picture
    EXPECT_FALSE(fs::exists("snaps/0001.png"));
    display.BeforeWait();
    // The second wait finds the version unchanged and adds no file.
    display.BeforeWait();
    EXPECT_EQ(Names("snaps"), (std::vector<std::string>{"0001.pdf", "0001.png", "0001.svg"}));

    // Without a folder, only the display that asks for it keeps one file.
    ScriptDisplay plain(fileno(in), fileno(out));
    // With neither a folder nor a file name the call succeeds, and the wait below leaves nothing
    // in the listing.
    ASSERT_TRUE(TakeSnapshotsAtWaits(plain, "", {}, false, false, &error));
    plain.Attach(screen, &fb);
    plain.BeforeWait();
    ScriptDisplay fallback(fileno(in), fileno(out));
    ASSERT_TRUE(TakeSnapshotsAtWaits(fallback, "", "tessaloom-screen.png", false, false, &error));
    fallback.Attach(screen, &fb);
    // The framebuffer is still at version 1, which the first display has saved already; this
    // display saves it too, since each one keeps its own account of what it has written.
    fallback.BeforeWait();
    EXPECT_EQ(Names("."), (std::vector<std::string>{"snaps", "tessaloom-screen.pdf", "tessaloom-screen.png",
                                                    "tessaloom-screen.svg"}));

    ScriptDisplay refused(fileno(in), fileno(out));
    // The name now belongs to a picture, so it cannot become a folder.
    EXPECT_FALSE(TakeSnapshotsAtWaits(refused, "tessaloom-screen.png", {}, false, false, &error));
  }
  // The displays were given bare descriptors of these files, so the inner block ends their lives
  // before the files are closed.
  std::fclose(in);
  std::fclose(out);
}

}  // namespace
}  // namespace tl
