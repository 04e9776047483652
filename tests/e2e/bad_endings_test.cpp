// The catalogue of bad inputs, continued: endings of a run that the user did
// not plan (signals, a printer that fills, the file-size limit) and names
// that stand for what a store must not replace or a restore must not wait
// on (read-only files, symbolic links, pipes, devices, folders, blank
// names). After each, every file in the folder is as it was or complete and
// new, and no temporary file is left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/bad_inputs.h"
#include "e2e/harness.h"
#include "support/numbered_name.h"

namespace tl::e2e {
namespace {
namespace fs = std::filesystem;

// Two shapes, a fit and the full residual listing on the printer.
const std::string kListing = kLead + "X\ns1\nY\ns2\nS\nL\nJ\n";

void WriteTwoShapes(const Sandbox& box) {
  box.WriteFile("s1", ShapeFileOf({{0, 0}, {10, 0}, {0, 10}}));
  box.WriteFile("s2", ShapeFileOf({{0, 0}, {10, 1}, {0, 10}}));
}

// ---- the printer file and the signals that end a run ------------------------------

// The run ended with `code` at the J of kListing, before anything after it.
void ExpectEndedAtTheListing(const RunResult& r, int code) {
  const size_t at = r.out.find("Runtime error " + std::to_string(code) + " at ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string before = r.out.substr(0, at);
  EXPECT_TRUE(before.ends_with("STATS OPTION: J") || before.ends_with("STATS OPTION: J\r"))
      << before.substr(before.size() > 100 ? before.size() - 100 : 0);
}

TEST(BadEndings, PrinterFileHoldsEverythingPrintedWhileTheProgramWaitsAndAfterASignal) {
  std::string whole;  // the listing of a run that ends normally
  {
    Sandbox box;
    WriteTwoShapes(box);
    ASSERT_EQ(box.Run(kListing + "Z\nZ\n").status, 0);
    whole = box.ReadFile("LPT1.PRN");
    ASSERT_FALSE(whole.empty());
  }
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    Sandbox box;
    WriteTwoShapes(box);
    std::optional<std::string> atWait;
    // The stats menu asks again after J: the program waits for a key.
    RunResult r = box.RunAndSignal(
        kListing,
        [&](const std::string& out) {
          if (out.find("STATS OPTION: J\rSTATS OPTION: ") == std::string::npos) return false;
          atWait = box.ReadFile("LPT1.PRN");
          return true;
        },
        sig, {}, std::chrono::seconds(20));
    ASSERT_TRUE(atWait.has_value()) << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
    EXPECT_EQ(*atWait, whole);
    EXPECT_EQ(r.status, 255) << r.out;  // as Ctrl-Break
    EXPECT_EQ(box.ReadFile("LPT1.PRN"), whole);
    ExpectClean(r, box);
  }
}

TEST(BadEndings, SignalsHaltWithTheExitHandlerOnceATextFileIsNamed) {
  Sandbox box;
  WriteThreeShapesAndList(box);
  box.WriteFile("out.txt", "old table");
  // A printed table to a text file, then the program waits in the stats menu.
  RunResult r = box.RunAndSignal(
      "b\nL\n1\n1 3\nout\n",
      [](const std::string& out) { return Count(out, "STATS OPTION: ") >= 2; }, SIGTERM);
  EXPECT_EQ(r.status, 255) << r.out;
  EXPECT_NE(r.out.find("Program halted!\nExit code = 255\n"), std::string::npos) << r.out;
  EXPECT_NE(box.ReadFile("out.txt"), "old table");  // the run had written it whole
  ExpectClean(r, box);
}

// The first print onto a full disk, or beyond the file-size limit, ends the
// run there, with 159.
TEST(BadEndings, PrinterThatCannotTakeTheFirstPrintEndsTheRunAtIt) {
  {
    SCOPED_TRACE("full disk");
    Sandbox box;
    SmallDisk disk(box, "disk");
    REQUIRE_MOUNTED(disk);
    WriteTwoShapes(box);
    disk.Fill(0);
    RunResult r = box.Run(kListing + "A\nZ\nZ\n", {"--printer=disk/LPT1.PRN"});
    ExpectRunError(r, 159);
    ExpectEndedAtTheListing(r, 159);
    ExpectClean(r, box);
  }
  {
    SCOPED_TRACE("file-size limit");
    Sandbox box;
    WriteTwoShapes(box);
    const std::string old(64 * 1024, 'p');  // as large as the limit allows
    box.WriteFile("LPT1.PRN", old);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = old.size();
    void (*before)(int) = signal(SIGXFSZ, SIG_IGN);  // this process writes nothing large meanwhile
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    RunResult r = box.Run(kListing + "A\nZ\nZ\n");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, before);
    ExpectRunError(r, 159);
    ExpectEndedAtTheListing(r, 159);
    EXPECT_EQ(box.ReadFile("LPT1.PRN"), old);
    ExpectClean(r, box);
  }
}

TEST(BadEndings, PrinterOnAPipeWhoseReaderWentAwayIsADeviceFault) {
  Sandbox box;
  WriteTwoShapes(box);
  // A pipe whose reading end is closed before the run starts.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  RunResult r = box.Run(kListing + "Z\nZ\n", {"--printer=/dev/fd/" + std::to_string(fds[1])});
  close(fds[1]);
  ExpectRunError(r, 160);  // not death by SIGPIPE
  ExpectEndedAtTheListing(r, 160);
  ExpectClean(r, box);
}

// A printer pipe whose reader stops reading: the write that waits for it
// gives way to SIGTERM and SIGHUP, which end the run as Ctrl-Break does.
TEST(BadEndings, SignalsEndARunWaitingOnAPrinterPipeThatIsNotRead) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    Sandbox box;
    WriteTwoShapes(box);
    ASSERT_EQ(mkfifo((box.Dir() / "printer").c_str(), 0644), 0);
    const int reader = open((box.Dir() / "printer").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int capacity = fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_GT(capacity, 0);
    std::string keys = kListing;
    for (int i = 0; i < 100; ++i) keys += "J\n";  // far more than the pipe holds
    // Signalled once the pipe is nearly full and stays so: the program waits.
    int last = -1, still = 0;
    RunResult r = box.RunAndSignal(
        keys,
        [&](const std::string&) {
          int held = 0;
          ioctl(reader, FIONREAD, &held);
          still = held == last ? still + 1 : 0;
          last = held;
          return held > capacity / 2 && still >= 20;
        },
        sig, {"--printer=printer"}, std::chrono::seconds(30));
    close(reader);
    EXPECT_FALSE(r.timedOut) << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
    EXPECT_EQ(r.status, 255) << r.out;
    EXPECT_EQ(r.out.find("Runtime error"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_fifo(box.Dir() / "printer"));
    ExpectClean(r, box);
  }
}

// A read-only printer file is refused as a store would refuse it, also for
// root, and keeps its bytes.
TEST(BadEndings, AReadOnlyPrinterFileEndsTheStartUpWithFive) {
  Sandbox box;
  box.WriteFile("LPT1.PRN", "printed before\n");
  ASSERT_EQ(chmod((box.Dir() / "LPT1.PRN").c_str(), 0444), 0);
  RunResult r = box.RunMain("Z\n");
  EXPECT_EQ(r.status, 5) << r.out;
  EXPECT_NE(r.out.find("Runtime error 5 at "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("LPT1.PRN: "), std::string::npos) << r.err;
  EXPECT_EQ(box.ReadFile("LPT1.PRN"), "printed before\n");
}

// 600 files, each compared with all 600: a run of some seconds, signalled
// when it has written a few average files.
void WriteSixHundred(const Sandbox& box) {
  std::string list = "600\n";
  const std::string shape = ShapeFileOf({{0, 0}, {10, 0}, {0, 10}, {5, 5}});
  for (int i = 1; i <= 600; ++i) {
    std::string name = test::Numbered("S", 1000 + i);
    box.WriteFile(name, shape);
    box.WriteFile(name + ".avg", "old avg");
    box.WriteFile(name + ".cov", "old cov");
    list += name + "\n";
  }
  box.WriteFile("L.LST", list);
}

size_t NewAverages(const Sandbox& box) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(box.Dir(), ec))
    if (e.path().extension() == ".avg" && e.file_size(ec) == 1536) ++n;
  return n;
}

TEST(BadEndings, SignalDuringALongRunLeavesNoTemporaryAndEveryAverageWithItsCovariance) {
  struct Case {
    const char* label;
    std::string script;
  };
  for (const Case& c : {Case{"G", "G\nL\n1\n1 600\n1\n1 600\n"}, Case{"b", "b\nL\n1\n1 600\nout\n"}}) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    WriteSixHundred(box);
    box.WriteFile("out.txt", "old table");
    // G: some average files are written; b: the text output is being written.
    RunResult r = box.RunAndSignal(
        c.script,
        [&](const std::string&) {
          if (c.label[0] == 'G') return NewAverages(box) >= 3;
          std::error_code ec;
          for (const auto& e : fs::directory_iterator(box.Dir(), ec))
            if (e.path().filename().string().rfind(".tl", 0) == 0) return true;
          return false;
        },
        SIGTERM, {}, std::chrono::seconds(60));
    EXPECT_EQ(r.status, 255) << r.out;
    ExpectClean(r, box);
    // Both files of a pair old, or both new.
    for (int i = 1; i <= 600; ++i) {
      std::string name = test::Numbered("S", 1000 + i);
      const bool avgOld = box.ReadFile(name + ".avg") == "old avg";
      const bool covOld = box.ReadFile(name + ".cov") == "old cov";
      EXPECT_EQ(avgOld, covOld) << name;
    }
    if (c.label[0] == 'b') {
      EXPECT_EQ(box.ReadFile("out.txt"), "old table");
    }
  }
}

// ---- standard descriptors ------------------------------------------------------

// Runs `command` with bash in the working directory ($BIN the program);
// returns what it prints as its last line (an exit status, as asked).
std::string Shell(const Sandbox& box, const std::string& command) {
  const fs::path script = box.Dir().parent_path() / "run.sh", out = box.Dir().parent_path() / "run.out";
  {
    std::ofstream f(script);
    f << "cd '" << box.Dir().string() << "' || exit 1\nBIN='" << TESSALOOM_BIN << "'\n" << command << "\n";
  }
  int rc = std::system(("bash '" + script.string() + "' > '" + out.string() + "' 2>/dev/null").c_str());
  EXPECT_EQ(rc, 0) << command;
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last;
}

TEST(BadEndings, ClosedOrFailingStandardDescriptors) {
  struct Case {
    const char* label;
    const char* command;  // prints the program's exit status
    const char* status;
  };
  const std::vector<Case> cases = {
      // The printer file must not take the closed descriptor's place.
      {"closed standard output", "printf 'Z\\nX\\ns1\\nZ\\n' | $BIN --display=script >&-; echo $?", "0"},
      {"closed standard error", "printf 'Z\\nZ\\n' | $BIN --display=script >/dev/null 2>&-; echo $?", "0"},
      {"closed standard input", "$BIN --display=script <&- >/dev/null; echo $?", "100"},
      {"standard output on a full device", "printf 'Z\\nZ\\n' | $BIN --display=script >/dev/full; echo $?", "101"},
      {"standard output into a pipe that closed",
       // The keys come when the reader has surely gone.
       "(sleep 0.5; printf 'Z\\nX\\ns1\\nZ\\n') | $BIN --display=script | true; echo ${PIPESTATUS[1]}",
       "160"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    WriteTwoShapes(box);
    EXPECT_EQ(Shell(box, c.command), c.status);
    EXPECT_EQ(box.ReadFile("LPT1.PRN"), "");
    EXPECT_EQ(box.Files(), (std::vector<std::string>{"LPT1.PRN", "s1", "s2"}));
  }
}

// ---- what a store may replace ---------------------------------------------------

TEST(BadEndings, StoresReplaceOnlyOrdinaryWritableFilesAndFollowLinks) {
  const std::string shape = ShapeFileOf({{0, 0}, {10, 0}, {0, 10}});
  struct Case {
    const char* label;
    std::function<void(const Sandbox&)> make;
    std::string name;  // as typed at A, stored by V
    int status;
  };
  const std::vector<Case> cases = {
      {"read-only file", [](const Sandbox& b) { b.WriteFile("ro", "kept"); chmod((b.Dir() / "ro").c_str(), 0444); },
       "ro", 5},
      {"pipe", [](const Sandbox& b) { mkfifo((b.Dir() / "fifo").c_str(), 0644); }, "fifo", 5},
      {"device", [](const Sandbox& b) { mknod((b.Dir() / "dev").c_str(), S_IFCHR | 0666, makedev(1, 3)); },
       "dev", 5},
      {"socket",
       [](const Sandbox& b) {
         int s = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         std::string p = (b.Dir() / "sock").string();
         if (p.size() < sizeof a.sun_path) {
           p.copy(a.sun_path, p.size());
           bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
         }
         close(s);
       },
       "sock", 5},
      {"folder", [](const Sandbox& b) { b.WriteFile("sub/keep", "kept"); }, "sub", 5},
      {"name ending in a separator", [](const Sandbox& b) { b.WriteFile("sub/keep", "kept"); }, "sub/", 3},
      {"blank name", [](const Sandbox&) {}, "   ", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    c.make(box);
    box.WriteFile("LPT1.PRN", "");
    std::vector<std::string> before = box.Files();
    struct stat st0 {};
    lstat((box.Dir() / c.name).c_str(), &st0);
    RunResult r = box.Run(kLead + "A\n" + c.name + "\nK\n3\n1 2\n3 4\n5 6\nV\nZ\n");
    ExpectRunError(r, c.status);
    EXPECT_EQ(box.Files(), before);
    struct stat st1 {};
    lstat((box.Dir() / c.name).c_str(), &st1);
    EXPECT_EQ(st0.st_ino, st1.st_ino);
    EXPECT_EQ(st0.st_mode, st1.st_mode);
    if (std::string(c.label) == "read-only file") {
      EXPECT_EQ(box.ReadFile("ro"), "kept");
    }
    ExpectClean(r, box);
  }
}

TEST(BadEndings, StoreThroughASymbolicLinkReplacesTheTargetAndKeepsTheLink) {
  Sandbox box;
  box.WriteFile("s1", ShapeFileOf({{0, 0}, {10, 0}, {0, 10}}));
  box.WriteFile("data/target", "old");
  fs::create_symlink("data/target", box.Dir() / "link");
  RunResult r = box.Run(kLead + "X\ns1\nA\nlink\nK\n3\n1 2\n3 4\n5 6\nV\nZ\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::is_symlink(box.Dir() / "link"));
  EXPECT_EQ(fs::read_symlink(box.Dir() / "link"), "data/target");
  EXPECT_EQ(box.ReadFile("data/target"), ShapeFileOf({{1, 2}, {3, 4}, {5, 6}}));
  ExpectClean(r, box);
}

TEST(BadEndings, BlankTextOutputAnswerIsAnEmptyName) {
  for (const char* answer : {"", "   "}) {
    SCOPED_TRACE(std::string("'") + answer + "'");
    Sandbox box;
    WriteThreeShapesAndList(box);
    RunResult r = box.Run(std::string("b\nL\n1\n1 3\n") + answer + "\nZ\nZ\n");
    ExpectRunError(r, 3);
    EXPECT_EQ(box.Files(), (std::vector<std::string>{"A", "B", "C", "L.LST", "LPT1.PRN"}));
    ExpectClean(r, box);
  }
}

// ---- what a restore opens ---------------------------------------------------------

TEST(BadEndings, RestoresRefusePipesDevicesAndFoldersAtOnceAndKeepTheName) {
  const std::string good = ShapeFileOf({{1, 2}, {3, 4}, {5, 6}});
  struct Case {
    const char* label;
    std::function<void(const Sandbox&)> make;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"pipe", [](const Sandbox& b) { mkfifo((b.Dir() / "fifo").c_str(), 0644); }, "fifo"},
      {"device", [](const Sandbox& b) { mknod((b.Dir() / "dev").c_str(), S_IFCHR | 0666, makedev(1, 3)); }, "dev"},
      {"folder", [](const Sandbox& b) { b.WriteFile("sub/keep", "kept"); }, "sub"},
      {"current folder", [](const Sandbox&) {}, "."},
      {"not a shape file", [](const Sandbox& b) { b.WriteFile("bad", "abc"); }, "bad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    box.WriteFile("good", good);
    c.make(box);
    box.WriteFile("LPT1.PRN", "");
    std::vector<std::string> before = box.Files();
    // X and Y refuse it; V and W then store to the name restored before.
    const std::string n = c.name;
    RunResult r = box.Run(kLead + "X\ngood\nY\ngood\nX\n" + n + "\nY\n" + n + "\nV\nW\nZ\n",
                          {}, std::chrono::seconds(10));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Count(r.out, n + ": not a shape file ("), 2u) << r.out;
    EXPECT_EQ(box.Files(), before);
    EXPECT_EQ(box.ReadFile("good").size(), good.size());
    if (n == "bad") {
      EXPECT_EQ(box.ReadFile("bad"), "abc");
    }
    ExpectClean(r, box);
  }
}

// A batch run that meets a file it refuses leaves Name2 at the file before
// it, so W afterwards stores there and not over the refused file.
TEST(BadEndings, BatchRefusalKeepsTheNameBeforeIt) {
  for (const char* kind : {"not a shape file", "pipe"}) {
    SCOPED_TRACE(kind);
    Sandbox box;
    WriteThreeShapesAndList(box);
    if (std::string(kind) == "pipe") ASSERT_EQ(mkfifo((box.Dir() / "BAD").c_str(), 0644), 0);
    else box.WriteFile("BAD", "abc");
    box.WriteFile("L.LST", "3\nA\nB\nBAD\n");
    RunResult r = box.Run("b\nL\n1\n1 3\nout\nZ\nW\nM\nZ\n", {}, std::chrono::seconds(10));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("BAD: not a shape file ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2:B"), std::string::npos) << r.out;  // the status panel's shape-2
    if (std::string(kind) == "pipe") EXPECT_TRUE(fs::is_fifo(box.Dir() / "BAD"));
    else EXPECT_EQ(box.ReadFile("BAD"), "abc");
    ExpectClean(r, box);
  }
}

TEST(BadEndings, ListFilesThatArePipesOrTooLargeAreRefusedWithOneLine) {
  struct Case {
    const char* label;
    std::function<void(const Sandbox&)> make;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"pipe", [](const Sandbox& b) { mkfifo((b.Dir() / "P.LST").c_str(), 0644); },
       "P.LST: not a list file (not an ordinary file)\n"},
      {"too large",
       [](const Sandbox& b) { b.WriteFile("P.LST", "3\nA\nB\nC\n" + std::string(5 << 20, ' ')); },
       "P.LST: not read, larger than 4194304 bytes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    WriteThreeShapesAndList(box);
    c.make(box);
    RunResult r = box.Run("b\nP\nZ\nZ\n", {}, std::chrono::seconds(10));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(c.refusal), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The list P.LST names no files: nothing to run."), std::string::npos) << r.out;
    ExpectClean(r, box);
  }
}

TEST(BadEndings, ListFileWithAByteOrderMarkReadsAsWithout) {
  Sandbox box;
  WriteThreeShapesAndList(box);
  box.WriteFile("L.LST", "\xEF\xBB\xBF" "3\nA\nB\nC\n");
  RunResult r = box.Run("b\nL\n1\n1 3\nout\nZ\nZ\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(box.Exists("out.txt"));
  ExpectClean(r, box);
}

// ---- the window display where none can open ---------------------------------------

TEST(BadEndings, WindowDisplayWithoutAnyDisplayEndsAtOnce) {
  RunResult window, automatic;
  std::chrono::steady_clock::duration took;
  {
    WithoutWindowSystem none;
    Sandbox box;
    auto start = std::chrono::steady_clock::now();
    window = box.Run("Z\nZ\n", {"--display=window"}, std::chrono::seconds(20));
    took = std::chrono::steady_clock::now() - start;
    automatic = box.Run("Z\nZ\n", {"--display=auto"}, std::chrono::seconds(20));
  }
  EXPECT_EQ(window.status, 1) << window.err;
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ(Count(window.err, "\n"), 1u) << window.err;
  EXPECT_EQ(window.err.rfind("tessaloom: ", 0), 0u) << window.err;
  EXPECT_EQ(automatic.status, 0) << automatic.err;  // script mode: no terminal here
  EXPECT_NE(automatic.out.find("MAIN OPTION: Z"), std::string::npos);
}

}  // namespace
}  // namespace tl::e2e
