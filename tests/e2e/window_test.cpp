// The window display on a virtual X server: keys typed into the window with
// xdotool drive the stats menu and the main loop to the end, and the plot
// shows in the window, in its F12 picture and in its snapshot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/harness.h"
#include "e2e/plot_scene.h"
#include "platform/pc_font.h"
#include "platform/text_render.h"
#include "support/list_help_text.h"
#include "support/png_reader.h"
#include "support/vector_check.h"

namespace tl::e2e {
namespace {

// Starts Xvfb on a free display (-displayfd), starts the program with the
// window display, waits for the window and carries out $ACTIONS, one a line:
//   line:TEXT   types TEXT and Enter      key:KEYS  presses xdotool KEYS
//   wait:FILE   waits up to 20 s for FILE  shot:FILE saves the root window
//   sleep:S     waits S seconds (for the program to take the keys before)
// then waits for the program to end. The program is killed after 90 s, the
// whole script after 150 s (by the test): generous, for loaded machines. Exit 77: no X server started.
constexpr char kScript[] = R"SH(#!/bin/bash
set -u
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>display.txt 2>xvfb.log &
xpid=$!
trap 'kill $xpid 2>/dev/null' EXIT
for i in $(seq 200); do [ -s display.txt ] && break; sleep 0.05; done
[ -s display.txt ] || exit 77
export DISPLAY=":$(cat display.txt)"
touch x-started
timeout -s KILL 90 "$BIN" --display=window $ARGS >out.txt 2>err.txt &
pid=$!
wid=""
for i in $(seq 1200); do
  wid=$(xdotool search --name '^Tessaloom' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.05
done
if [ -n "$wid" ]; then
  echo window >steps.txt
  xdotool windowfocus --sync "$wid" 2>>steps.txt || true
  while IFS= read -r act; do
    case "$act" in
      line:*) txt=${act#line:}
              [ -n "$txt" ] && xdotool type --delay 20 -- "$txt"
              xdotool key --delay 20 Return ;;
      key:*)  xdotool key --delay 20 ${act#key:} ;;
      wait:*) for i in $(seq 400); do [ -s "${act#wait:}" ] && break; sleep 0.05; done ;;
      shot:*) import -window root "${act#shot:}" 2>>steps.txt || true ;;
      sleep:*) sleep "${act#sleep:}" ;;
    esac
    echo "$act" >>steps.txt
  done <<<"$ACTIONS"
else
  echo "no window" >steps.txt
  kill -9 $pid 2>/dev/null
fi
wait $pid
echo $? >status.txt
)SH";

// The actions typing each line of `keys` (as the script display reads them).
std::string Lines(const std::string& keys) {
  std::string out;
  size_t from = 0;
  for (size_t nl; (nl = keys.find('\n', from)) != std::string::npos; from = nl + 1)
    out += "line:" + keys.substr(from, nl - from) + "\n";
  return out;
}

struct Outcome {
  bool xStarted = false;
  int status = -1;
  std::string steps, err;
};

Outcome RunInWindowOnce(const Sandbox& box, const std::string& actions, const std::string& args) {
  box.WriteFile("run.sh", kScript);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(box.Dir().c_str()) != 0) _exit(127);
    setpgid(0, 0);
    setenv("BIN", TESSALOOM_BIN, 1);
    setenv("ACTIONS", actions.c_str(), 1);
    setenv("ARGS", args.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // tones take their time, silently
    execl("/bin/bash", "bash", "run.sh", static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  int wstatus = 0;
  for (;;) {
    if (waitpid(pid, &wstatus, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Outcome o;
  o.xStarted = box.Exists("x-started");
  if (box.Exists("status.txt")) o.status = std::atoi(box.ReadFile("status.txt").c_str());
  o.steps = box.Exists("steps.txt") ? box.ReadFile("steps.txt") : "";
  o.err = box.Exists("err.txt") ? box.ReadFile("err.txt") : "";
  return o;
}

// A window that never appears within a minute is taken as the virtual X
// server failing under load (seen rarely on busy machines), and the run is
// tried once more from a clean folder; a second miss fails the test.
Outcome RunInWindow(const Sandbox& box, const std::string& actions, const std::string& args = "") {
  Outcome o = RunInWindowOnce(box, actions, args);
  if (o.steps.rfind("no window", 0) != 0) return o;
  for (const std::string& name : box.Files()) std::filesystem::remove_all(box.Dir() / name);
  return RunInWindowOnce(box, actions, args);
}

// Pixels of the screenshot near a colour (the window scales the picture
// smoothly, so thin lines come out blended with the background).
int CountNear(const test::RgbImage& img, uint32_t colour, int tolerance) {
  auto ch = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  int n = 0;
  for (uint32_t p : img.pixels) {
    bool near = true;
    for (int s : {16, 8, 0}) near = near && std::abs(ch(p, s) - ch(colour, s)) <= tolerance;
    n += near;
  }
  return n;
}

TEST(WindowDisplay, KeysTypedIntoTheWindowDriveTheRunAndThePlotShows) {
#if !TESSALOOM_HAVE_WINDOW
  GTEST_SKIP() << "built without SDL2: there is no window display";
#endif
  Sandbox box;
  PlotScene scene;
  scene.WriteFiles(box);
  // Up to the plot; its snapshot shows that it waits for the next key;
  // F12 saves it; the screenshot shows the window; then to the end.
  const std::string actions = Lines(PlotScene::KeysUpToPlot()) +
                              "wait:shots/0001.png\nkey:F12\nwait:tessaloom-0001.png\n"
                              "shot:screenshot.png\n" +
                              Lines(PlotScene::KeysToEnd());
  Outcome o = RunInWindow(box, actions, "--snapshots=shots");
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started";
  EXPECT_EQ(o.status, 0) << "steps: " << o.steps << "\nstandard error: " << o.err;
  EXPECT_NE(o.steps.find("shot:"), std::string::npos) << o.steps;
  EXPECT_EQ(o.err, "");  // no noise of the libraries either

  // The snapshot taken while the plot waited for the next key, and the
  // picture of F12, are the plot pixel for pixel.
  test::RgbImage snap, saved, shot;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "shots/0001.png").string(), &snap)) << o.steps;
  PlotScene::ExpectPlot(snap, scene);
  ASSERT_TRUE(test::ReadPng((box.Dir() / "tessaloom-0001.png").string(), &saved)) << o.steps;
  PlotScene::ExpectPlot(saved, scene);
  // Both with their SVG and PDF beside them.
  test::ExpectVectorPicturesOf(box.Dir() / "shots/0001.png");
  test::ExpectVectorPicturesOf(box.Dir() / "tessaloom-0001.png");

  // The window showed it: the background fills most of a 4:3 picture in the
  // middle of the screen, with the accents' and blocks' colours in it.
  ASSERT_TRUE(test::ReadPng((box.Dir() / "screenshot.png").string(), &shot)) << o.steps;
  EXPECT_GT(CountNear(shot, PlotScene::kBackground, 0), 300000);
  EXPECT_GT(CountNear(shot, PlotScene::kAccent1, 0x40), 100);
  EXPECT_GT(CountNear(shot, PlotScene::kAccent2, 0x40), 100);
  EXPECT_GT(CountNear(shot, PlotScene::kCircle, 0x40), 50);
}

// The list display's help panel in the window's picture of the text screen
// (F12): every cell of the panel shows its character's glyph, one colour on
// another, and the legend's labels lie on their colours inside the frame.
TEST(WindowDisplay, ListHelpPanelInThePictureOfTheTextScreen) {
#if !TESSALOOM_HAVE_WINDOW
  GTEST_SKIP() << "built without SDL2: there is no window display";
#endif
  Sandbox box;
  box.WriteFile("L.LST", "3\r\nA\r\nB\r\nC\r\n");
  const std::string actions = Lines("N\nL\n1\n") + "key:F1\nsleep:1\nkey:F12\nwait:tessaloom-0001.png\n" +
                              Lines("1 3\nZ\nZ\n");
  // F12 is taken by the window at once: the pause lets the program draw
  // the panel of F1 first.
  Outcome o = RunInWindow(box, actions);
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started";
  EXPECT_EQ(o.status, 0) << "steps: " << o.steps << "\nstandard error: " << o.err;
  test::RgbImage pic;
  ASSERT_TRUE(test::ReadPng((box.Dir() / "tessaloom-0001.png").string(), &pic)) << o.steps;
  ASSERT_EQ(pic.width, kTextPixelWidth);
  ASSERT_EQ(pic.height, kTextPixelHeight);
  for (int r = 1; r <= 11; ++r) {
    const std::string row = test::ListHelpRowShown(r);
    for (int k = 0; k < static_cast<int>(row.size()); ++k) {
      const int col = test::kListHelpColumn + k;
      const uint8_t ch = static_cast<uint8_t>(row[k]);
      const int x0 = (col - 1) * kTextCellWidth, y0 = (r - 1) * kTextCellHeight;
      // The background: a pixel of the cell outside the glyph (every glyph
      // of the panel leaves some of its 8 x 16 pixels unset).
      uint32_t bg = 0;
      bool haveBg = false;
      for (int y = 0; y < kTextCellHeight && !haveBg; ++y)
        for (int x = 0; x < 8 && !haveBg; ++x)
          if (!(kFont8x16[ch][y] & (0x80 >> x))) bg = pic.At(x0 + x, y0 + y), haveBg = true;
      ASSERT_TRUE(haveBg);
      int wrong = 0;
      for (int y = 0; y < kTextCellHeight; ++y)
        for (int x = 0; x < 8; ++x)
          wrong += ((kFont8x16[ch][y] & (0x80 >> x)) != 0) != (pic.At(x0 + x, y0 + y) != bg);
      EXPECT_EQ(wrong, 0) << "row " << r << ", column " << col;
      const bool inLegend = r >= test::kListHelpLegendRow && r < test::kListHelpLegendRow + 6 &&
                            col >= test::kListHelpLegendColumn && col < test::kListHelpLegendColumn + 9;
      const int bgColour = inLegend ? test::kListHelpLegend[r - test::kListHelpLegendRow].colour : 0;
      EXPECT_EQ(bg, TextColourRgb(bgColour)) << "row " << r << ", column " << col;
    }
  }
}

TEST(WindowDisplay, CtrlBreakHaltsTheRun) {
#if !TESSALOOM_HAVE_WINDOW
  GTEST_SKIP() << "built without SDL2: there is no window display";
#endif
  Sandbox box;
  Outcome o = RunInWindow(box, "key:ctrl+Pause\n");
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started";
  EXPECT_EQ(o.status, 255) << "steps: " << o.steps << "\nstandard error: " << o.err;
}

}  // namespace
}  // namespace tl::e2e
