// The window display on a virtual X server: keys typed into the window with
// xdotool drive the stats menu and the main loop to the end, and the plot
// shows in the window, in its F12 picture and in its snapshot.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "e2e/harness.h"
#include "e2e/plot_scene.h"
#include "platform/graph/pc_font.h"
#include "platform/displays/text_render.h"
#include "support/list_help_text.h"
#include "support/png_reader.h"
#include "support/vector_check.h"

namespace tl::e2e {
namespace {

// Starts Xvfb on a free display (-displayfd), starts the program with the
// window display, waits for its window to show, focuses it and carries out
// $ACTIONS, one a line:
//   line:TEXT   types TEXT and Enter      key:KEYS  presses xdotool KEYS
//   wait:FILE   waits up to 20 s for FILE  shot:FILE saves the root window
//   taken:N     waits up to 20 s until the key journal holds N bytes (the
//               program has taken the keys typed) and the program sleeps
//               (it has drawn what they asked for and waits for the next)
// then waits for the program to end. Every wait gives up as soon as the
// program has ended. The program is killed after 90 s, or 30 s after the
// last action; the whole script after 150 s (by the test): generous, for
// loaded machines. With xev at hand, xev.log records the windows mapped.
// Exit 77: no X server started (no-x.txt says why).
constexpr char kScript[] = R"SH(#!/bin/bash
set -u
nox() { echo "$1" >no-x.txt; exit 77; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || nox "Xvfb or xdotool is not installed"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>display.txt 2>xvfb.log &
xpid=$!
evpid=""
trap 'kill $xpid $evpid 2>/dev/null' EXIT
for i in $(seq 200); do [ -s display.txt ] || ! kill -0 $xpid 2>/dev/null && break; sleep 0.05; done
[ -s display.txt ] || nox "Xvfb named no display: $(tail -3 xvfb.log)"
export DISPLAY=":$(cat display.txt)"
# Under load the server may name its display seconds before it answers.
for i in $(seq 600); do
  e=$(xdotool getdisplaygeometry 2>&1 >/dev/null) && break
  kill -0 $xpid 2>/dev/null || nox "Xvfb ended: $(tail -3 xvfb.log)"
  sleep 0.05
done
e=$(xdotool getdisplaygeometry 2>&1 >/dev/null) || nox "the X server on $DISPLAY does not answer: $e; $(ls -la /tmp/.X11-unix/X$(cat display.txt) /tmp/.X$(cat display.txt)-lock 2>&1; cat /tmp/.X$(cat display.txt)-lock) xvfb $xpid $(tail -2 xvfb.log)"
touch x-started
if command -v xev >/dev/null && command -v xprop >/dev/null; then
  # Listening once it reports a property set on the root window.
  for i in $(seq 200); do
    if [ -z "$evpid" ] || ! kill -0 $evpid 2>/dev/null; then
      xev -root -event substructure -event property >xev.log 2>&1 &
      evpid=$!
    fi
    xprop -root -f TL_LISTENING 8s -set TL_LISTENING 1 2>/dev/null
    grep -q PropertyNotify xev.log && break
    sleep 0.05
  done
  grep -q PropertyNotify xev.log || rm -f xev.log
fi
timeout -s KILL 90 "$BIN" --display=window $ARGS >out.txt 2>err.txt &
pid=$!
prog=""  # the program itself, the child of timeout
for i in $(seq 100); do prog=$(cat /proc/$pid/task/$pid/children 2>/dev/null); [ -n "$prog" ] && break; sleep 0.01; done
prog=${prog%% *}
running() { [ -n "$(ps -o stat= -p $pid 2>/dev/null | grep -v Z)" ]; }
sleeping() { [ "$(ps -o stat= -p "$prog" 2>/dev/null | cut -c1)" = S ]; }
wid=""
for i in $(seq 1200); do
  running || break
  wid=$(xdotool search --onlyvisible --name '^Tessaloom' 2>/dev/null | head -1)
  # A title with a notice beyond ASCII (the em dash) may not be matched by
  # name: the window's class is the program's own.
  [ -n "$wid" ] || wid=$(xdotool search --onlyvisible --class '^tessaloom$' 2>/dev/null | head -1)
  if [ -n "$wid" ]; then
    timeout 10 xdotool windowfocus --sync "$wid" 2>>focus.txt
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && break
  fi
  wid=""
  sleep 0.05
done
if [ -n "$wid" ]; then
  echo window >steps.txt
  while IFS= read -r act; do
    running || { echo "the program ended before $act" >>steps.txt; break; }
    case "$act" in
      line:*) txt=${act#line:}
              [ -n "$txt" ] && xdotool type --delay 20 -- "$txt"
              xdotool key --delay 20 Return ;;
      key:*)  xdotool key --delay 20 ${act#key:} ;;
      wait:*) for i in $(seq 400); do [ -s "${act#wait:}" ] || ! running && break; sleep 0.05; done
              [ -s "${act#wait:}" ] || echo "gave up waiting for ${act#wait:}" >>steps.txt ;;
      shot:*) import -window root "${act#shot:}" 2>>steps.txt || true ;;
      taken:*) idle=0
               for i in $(seq 400); do
                 running || break
                 if [ "$(stat -c %s .tessaloom-keys 2>/dev/null || echo 0)" -ge "${act#taken:}" ] && sleeping; then
                   idle=$((idle + 1))
                   [ $idle -ge 3 ] && break
                 else
                   idle=0
                 fi
                 sleep 0.05
               done
               [ $idle -ge 3 ] || echo "gave up waiting: the journal holds $(stat -c %s .tessaloom-keys 2>/dev/null) bytes" >>steps.txt ;;
    esac
    echo "$act" >>steps.txt
  done <<<"$ACTIONS"
  for i in $(seq 600); do running || break; sleep 0.05; done
  running && echo "still running 30 s after the last action" >>steps.txt
else
  running && echo "no window" >steps.txt || echo "no window: the program ended" >steps.txt
fi
running && kill -9 "$prog" 2>/dev/null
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
  std::string noX;  // why no X server started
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
  o.noX = box.Exists("no-x.txt")     ? box.ReadFile("no-x.txt")
           : WIFEXITED(wstatus)       ? "the script ended with status " + std::to_string(WEXITSTATUS(wstatus))
                                      : "the script was killed";
  if (box.Exists("status.txt")) o.status = std::atoi(box.ReadFile("status.txt").c_str());
  o.steps = box.Exists("steps.txt") ? box.ReadFile("steps.txt") : "";
  o.err = box.Exists("err.txt") ? box.ReadFile("err.txt") : "";
  return o;
}

// A window that never shows within a minute is taken as the virtual X
// server failing under load (seen rarely on busy machines), and the run is
// tried once more from the folder as the test made it; a second miss fails
// the test. The steps then tell what became of the first try.
Outcome RunInWindow(const Sandbox& box, const std::string& actions, const std::string& args = "") {
  const std::filesystem::path made = box.Dir().parent_path() / "window-test-inputs";
  std::filesystem::copy(box.Dir(), made, std::filesystem::copy_options::recursive);
  Outcome o = RunInWindowOnce(box, actions, args);
  if (o.steps.rfind("no window", 0) != 0) return o;
  for (const std::string& name : box.Files()) std::filesystem::remove_all(box.Dir() / name);
  std::filesystem::copy(made, box.Dir(), std::filesystem::copy_options::recursive);
  Outcome again = RunInWindowOnce(box, actions, args);
  again.steps = "first try: " + o.steps + "its standard error: " + o.err + "\n" + again.steps;
  return again;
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
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started: " << o.noX;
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
  // F12 saves what the window shows at once: it waits until the program
  // has taken F1 (the journal holds its 0 and scan code after the three
  // lines) and drawn the panel.
  const std::string typed = "N\nL\n1\n";
  const std::string actions = Lines(typed) + "key:F1\ntaken:" + std::to_string(typed.size() + 2) +
                              "\nkey:F12\nwait:tessaloom-0001.png\n" + Lines("1 3\nZ\nZ\n");
  Outcome o = RunInWindow(box, actions);
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started: " << o.noX;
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

// The windows mapped on the screen, in the order xev saw them, each once;
// nullopt when xev did not run.
std::optional<std::vector<std::string>> MappedWindows(const Sandbox& box) {
  if (!box.Exists("xev.log")) return std::nullopt;
  std::istringstream log(box.ReadFile("xev.log"));
  std::vector<std::string> mapped;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("MapNotify event", 0) != 0 || !std::getline(log, line)) continue;
    const size_t at = line.find(", window ");
    if (at == std::string::npos) continue;
    std::string id = line.substr(at + 9, line.find(',', at + 9) - at - 9);
    if (std::find(mapped.begin(), mapped.end(), id) == mapped.end()) mapped.push_back(id);
  }
  return mapped;
}

// The window shows once it can be drawn in: were it shown before SDL makes
// it again for its renderer, the first one would vanish with the focus and
// the keys typed into it.
TEST(WindowDisplay, OnlyTheWindowThatStaysIsEverShown) {
#if !TESSALOOM_HAVE_WINDOW
  GTEST_SKIP() << "built without SDL2: there is no window display";
#endif
  Sandbox box;
  Outcome o = RunInWindow(box, Lines("Z\nZ\n"));
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started: " << o.noX;
  EXPECT_EQ(o.status, 0) << "steps: " << o.steps << "\nstandard error: " << o.err;
  const auto mapped = MappedWindows(box);
  if (!mapped) GTEST_SKIP() << "no xev to watch the windows";
  EXPECT_EQ(mapped->size(), 1u) << box.ReadFile("xev.log");
}

TEST(WindowDisplay, CtrlBreakHaltsTheRun) {
#if !TESSALOOM_HAVE_WINDOW
  GTEST_SKIP() << "built without SDL2: there is no window display";
#endif
  Sandbox box;
  Outcome o = RunInWindow(box, "key:ctrl+Pause\n");
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started: " << o.noX;
  EXPECT_EQ(o.status, 255) << "steps: " << o.steps << "\nstandard error: " << o.err;
}

// A typo ends the run, but the window stays with the error until a key is
// pressed; standard error says how to go on, and the resumed session does
// not print the listing again.
TEST(WindowDisplay, ATypoKeepsTheWindowUntilAKeyAndTheResumePrintsNothingTwice) {
#if !TESSALOOM_HAVE_WINDOW
  GTEST_SKIP() << "built without SDL2: there is no window display";
#endif
  Sandbox box;
  box.WriteFile("s1", ShapeFileOf({{0, 0}, {10, 0}, {0, 10}}));
  box.WriteFile("s2", ShapeFileOf({{0, 0}, {10, 1}, {0, 10}}));
  const std::string replayed = "Z\nX\ns1\nY\ns2\nS\nL\nJ\nZ\nX\n";
  const std::string keys = replayed + "GORF1\n";
  Outcome o = RunInWindow(box, Lines(keys) + "taken:" + std::to_string(keys.size()) + "\nkey:space\n");
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started: " << o.noX;
  EXPECT_EQ(o.status, 2) << "steps: " << o.steps << "\nstandard error: " << o.err;
  EXPECT_EQ(o.steps.find("ended before"), std::string::npos) << o.steps;  // the key closed it
  EXPECT_NE(o.steps.find("key:space"), std::string::npos) << o.steps;
  EXPECT_NE(o.err.find("GORF1: "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("tessaloom --resume\n"), std::string::npos) << o.err;
  const std::string printed = box.ReadFile("LPT1.PRN");
  ASSERT_FALSE(printed.empty());

  Sandbox again;  // the folder as the session left it
  for (const char* name : {"s1", "s2", "LPT1.PRN", ".tessaloom-keys"}) again.WriteFile(name, box.ReadFile(name));
  o = RunInWindow(again, "taken:" + std::to_string(replayed.size()) + "\n" + Lines("s1\nZ\n"), "--resume");
  EXPECT_EQ(o.status, 0) << "steps: " << o.steps << "\nstandard error: " << o.err;
  EXPECT_EQ(again.ReadFile("LPT1.PRN"), printed);
}

// Ctrl-Break in the window ends a run that waits for a printer pipe no
// one reads: the window's events are taken while the print waits.
TEST(WindowDisplay, CtrlBreakEndsAPrintThatWaitsForAPipe) {
#if !TESSALOOM_HAVE_WINDOW
  GTEST_SKIP() << "built without SDL2: there is no window display";
#endif
  Sandbox box;
  box.WriteFile("s1", ShapeFileOf({{0, 0}, {10, 0}, {0, 10}}));
  box.WriteFile("s2", ShapeFileOf({{0, 0}, {10, 1}, {0, 10}}));
  // Beside the working folder, which the harness copies (a pipe is no file to copy).
  const std::filesystem::path fifo = box.Dir().parent_path() / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GT(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
  std::string keys = "Z\nX\ns1\nY\ns2\nS\nL\n";
  for (int i = 0; i < 20; ++i) keys += "J\n";  // more than the pipe holds
  Outcome o = RunInWindow(box, Lines(keys) + "key:ctrl+Pause\n", "--printer=../printer");
  close(reader);
  if (!o.xStarted) GTEST_SKIP() << "no virtual X server could be started: " << o.noX;
  EXPECT_EQ(o.status, 255) << "steps: " << o.steps << "\nstandard error: " << o.err;
}

}  // namespace
}  // namespace tl::e2e
