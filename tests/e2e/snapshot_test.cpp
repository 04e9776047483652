// Snapshots of the plots in script runs: --snapshots=DIR writes the graphics
// screen each time the program waits for input with a changed plot shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/harness.h"
#include "e2e/plot_scene.h"
#include "support/png_reader.h"

namespace tl::e2e {
namespace {

namespace fs = std::filesystem;

// The stats menu and the plots of key A are what these runs drive.
bool PlotsBuilt(std::string* missing) {
  for (const char* f : {"src/batch/stats_menu.cpp", "src/graphics/shape_plots.cpp"})
    if (!fs::exists(fs::path(TESSALOOM_SOURCE_DIR) / f)) {
      *missing = f;
      return false;
    }
  return true;
}

std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  if (!fs::is_directory(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Snapshots, PlotOfKeyAIsWrittenWithItsPartsWhereThePlotPutThem) {
  std::string missing;
  if (!PlotsBuilt(&missing)) GTEST_SKIP() << "the stats menu and plot A are not built yet (" << missing << ")";
  Sandbox box;
  PlotScene scene;
  scene.WriteFiles(box);
  RunResult r = box.Run(PlotScene::KeysUpToPlot() + PlotScene::KeysToEnd(),
                        {"--display=script", "--snapshots=shots/new"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The folder was made; one plot was shown, so one picture.
  EXPECT_EQ(NamesIn(box.Dir() / "shots/new"), std::vector<std::string>{"0001.png"}) << r.out;
  test::RgbImage img;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "shots/new/0001.png").string(), &img));
  PlotScene::ExpectPlot(img, scene);
}

TEST(Snapshots, EachChangedPlotGetsTheNextNumberAndNoneWithoutTheOption) {
  std::string missing;
  if (!PlotsBuilt(&missing)) GTEST_SKIP() << "the stats menu and plot A are not built yet (" << missing << ")";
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
            (std::vector<std::string>{"0001.png", "0002.png", "0003.png"}));
  EXPECT_EQ(box.ReadFile("shots/0001.png"), "an earlier run's picture");
  test::RgbImage img;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "shots/0003.png").string(), &img));
  PlotScene::ExpectPlot(img, scene);

  Sandbox plain;
  scene.WriteFiles(plain);
  RunResult p = plain.Run(keys);
  EXPECT_EQ(p.status, 0) << p.out << p.err;
  for (const std::string& name : plain.Files()) EXPECT_EQ(name.find(".png"), std::string::npos) << name;
}

TEST(Snapshots, AFolderThatCannotBeMadeEndsTheStartWithAMessage) {
  Sandbox box;
  box.WriteFile("taken", "a file where the folder should be");
  RunResult r = box.Run("Z\nZ\n", {"--snapshots=taken"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("taken"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace tl::e2e
