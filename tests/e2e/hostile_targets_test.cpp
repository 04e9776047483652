// Every writer of the program and the tools against targets that must not
// be replaced (read-only files, folders, devices, FIFOs, loops of links), a
// full disk, a dangling link and the longest name: each either writes its
// file whole where the rules allow or refuses with its own status, and in
// no case is the target changed in kind or bytes or a temporary left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/bad_inputs.h"
#include "e2e/harness.h"

namespace tl::e2e {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a tool of the build in the sandbox's working directory; with
// `sizeLimit` (1 KiB blocks, as for ulimit -f) its standard error reaches
// the file through a pipe, which the limit does not touch.
RunResult RunTool(const Sandbox& box, const std::string& tool, const std::vector<std::string>& args,
                  int sizeLimit = -1) {
  const fs::path out = box.Dir().parent_path() / "tool.out", err = box.Dir().parent_path() / "tool.err";
  std::string run = "exec " + Quote(std::string(TESSALOOM_BIN_DIR) + "/" + tool);
  for (const std::string& a : args) run += " " + Quote(a);
  std::string cmd = "cd " + Quote(box.Dir().string()) + " || exit 99; ";
  if (sizeLimit >= 0)
    cmd += "( ulimit -f " + std::to_string(sizeLimit) + "; " + run + " 2>&1 >/dev/null </dev/null ) | cat >" +
           Quote(err.string()) + "; exit ${PIPESTATUS[0]}";
  else
    cmd += run + " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
  const int raw = std::system(("timeout 20 bash -c " + Quote(cmd)).c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.timedOut = r.status == 124;
  std::ifstream o(out), e(err);
  r.out.assign(std::istreambuf_iterator<char>(o), {});
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  return r;
}

std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().filename().string().rfind(".tl", 0) == 0) found.push_back(it->path().string());
  return found;
}

// A writer: what it needs in the folder `dir` ("" or "disk/"), the target it
// writes there for the base name `base`, and its run.
struct Writer {
  const char* label;
  bool tool;                // a tool: status 2 and one line naming the target
  int refused, full;        // statuses: a target refused, a full disk
  bool anyName;             // takes a name of any length
  std::function<std::string(const Sandbox&, const std::string& dir, const std::string& base)> prepare;
  std::function<RunResult(const Sandbox&, const std::string& target)> run;
};

std::string Stem(const std::string& target, size_t suffix) { return target.substr(0, target.size() - suffix); }

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"shape store (V)", false, 5, 101, false,
       [](const Sandbox& box, const std::string& dir, const std::string& base) {
         box.WriteFile("LPT1.PRN", "");
         return dir + base;
       },
       [](const Sandbox& box, const std::string& target) {
         return box.Run(kLead + "A\n" + target + "\nK\n3\n1 2\n3 4\n5 6\nV\nZ\n");
       }},
      {"text output (b)", false, 5, 101, false,
       [](const Sandbox& box, const std::string& dir, const std::string& base) {
         WriteThreeShapesAndList(box, dir);
         return dir + base + ".txt";
       },
       [](const Sandbox& box, const std::string& target) {
         return box.Run("b\nL\n1\n1 3\n" + Stem(target, 4) + "\nZ\nZ\n");
       }},
      {"average pair (G)", false, 5, 101, false,
       [](const Sandbox& box, const std::string& dir, const std::string&) {
         WriteThreeShapesAndList(box, dir);
         return dir + "A.avg";
       },
       [](const Sandbox& box, const std::string&) { return box.Run("G\nL\n1\n1 3\n1\n1 3\nZ\nZ\n"); }},
      {"tessaloom-print --pdf", true, 2, 2, true,
       [](const Sandbox& box, const std::string& dir, const std::string& base) {
         box.WriteFile("P.PRN", "a printed line\r\n");
         return dir + base + ".pdf";
       },
       [](const Sandbox& box, const std::string& target) {
         return RunTool(box, "tessaloom-print", {"P.PRN", "--pdf", target});
       }},
      {"tessaloom-convert export", true, 2, 2, true,
       [](const Sandbox& box, const std::string& dir, const std::string& base) {
         WriteThreeShapesAndList(box);
         return dir + base + ".tps";
       },
       [](const Sandbox& box, const std::string& target) {
         return RunTool(box, "tessaloom-convert", {"export", "L.LST", "--to", target, "--force"});
       }},
  };
  return writers;
}

// What a target is before and after: its kind, mode and bytes.
struct Seen {
  bool exists = false;
  mode_t mode = 0;
  std::string bytes;
  bool operator==(const Seen&) const = default;
};

Seen Look(const fs::path& p) {
  Seen s;
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return s;
  s.exists = true;
  s.mode = st.st_mode;
  if (S_ISREG(st.st_mode)) {
    std::ifstream in(p, std::ios::binary);
    s.bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  return s;
}

enum class Outcome { kRefused, kFull, kWritten };

struct Target {
  const char* label;
  bool needsRoot;
  Outcome outcome;
  std::function<void(const fs::path&)> make;  // makes the hostile thing at the target's path
};

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"read-only file", false, Outcome::kRefused,
       [](const fs::path& p) {
         std::ofstream(p) << "kept";
         chmod(p.c_str(), 0444);
       }},
      {"folder", false, Outcome::kRefused, [](const fs::path& p) { fs::create_directory(p); }},
      {"device", true, Outcome::kRefused,
       [](const fs::path& p) { ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0); }},
      {"FIFO", false, Outcome::kRefused, [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }},
      {"loop of links", false, Outcome::kRefused,
       [](const fs::path& p) {
         fs::create_symlink(p.filename().string() + ".loop", p);
         fs::create_symlink(p.filename(), p.string() + ".loop");
       }},
      {"dangling link", false, Outcome::kWritten,
       [](const fs::path& p) { fs::create_symlink(p.filename().string() + ".made", p); }},
      {"full disk", true, Outcome::kFull, [](const fs::path&) {}},
      {"255-byte name", false, Outcome::kWritten, [](const fs::path&) {}},
  };
  return targets;
}

TEST(HostileTargets, EveryWriterRefusesWhatItMustNotReplaceAndLeavesNoTemporary) {
  const bool root = geteuid() == 0;
  const mode_t oldMask = umask(022);
  for (const Writer& w : Writers()) {
    for (const Target& t : Targets()) {
      SCOPED_TRACE(std::string(w.label) + " onto a " + t.label);
      const bool longName = std::string(t.label) == "255-byte name";
      if (longName && !w.anyName) continue;  // a name typed at the program's prompt is short
      if (t.needsRoot && !root) {
        std::printf("skipped: %s onto a %s needs root\n", w.label, t.label);
        continue;
      }
      Sandbox box;
      std::optional<SmallDisk> disk;
      std::string dir;
      if (t.outcome == Outcome::kFull) {
        disk.emplace(box, "disk");
        if (!disk->Mounted()) {
          std::printf("skipped: %s onto a full disk: %s\n", w.label, disk->Error().c_str());
          continue;
        }
        dir = "disk/";
      }
      std::string base = "T";
      if (longName) base = std::string(255 - 4, 'n');
      const std::string target = w.prepare(box, dir, base);
      const fs::path path = box.Dir() / target;
      t.make(path);
      if (disk) disk->Fill();
      const Seen before = Look(path);
      RunResult r = w.run(box, target);
      EXPECT_FALSE(r.timedOut);
      EXPECT_TRUE(Temporaries(box.Dir()).empty()) << Temporaries(box.Dir())[0];
      switch (t.outcome) {
        case Outcome::kRefused:
        case Outcome::kFull:
          if (w.tool) {
            EXPECT_EQ(r.status, t.outcome == Outcome::kFull ? w.full : w.refused) << r.err;
            EXPECT_NE(r.err.find(target), std::string::npos) << r.err;
          } else {
            ExpectRunError(r, t.outcome == Outcome::kFull ? w.full : w.refused);
          }
          EXPECT_TRUE(Look(path) == before) << "the target changed";
          if (std::string(w.label).find("(G)") != std::string::npos) {
            EXPECT_FALSE(fs::exists(box.Dir() / (dir + "A.cov"))) << "half a pair";
          }
          break;
        case Outcome::kWritten: {
          EXPECT_EQ(r.status, 0) << r.out << r.err;
          const fs::path made = longName ? path : fs::path(path.string() + ".made");
          struct stat st;
          ASSERT_EQ(stat(made.c_str(), &st), 0);
          EXPECT_TRUE(S_ISREG(st.st_mode));
          EXPECT_EQ(st.st_mode & 07777, 0644u);
          EXPECT_GT(st.st_size, 0);
          if (!longName) {
            EXPECT_TRUE(fs::is_symlink(path)) << "the link stays a link";
          }
          break;
        }
      }
    }
  }
  umask(oldMask);
}

// The print tool never replaces the printer file it reads, by its name or
// through a link.
TEST(HostileTargets, ThePrintToolRefusesToWriteOverItsInput) {
  Sandbox box;
  box.WriteFile("P.PRN", "a printed line\r\n");
  fs::create_symlink("P.PRN", box.Dir() / "link.pdf");
  for (const char* out : {"P.PRN", "link.pdf"}) {
    RunResult r = RunTool(box, "tessaloom-print", {"P.PRN", "--pdf", out});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("printer file read"), std::string::npos) << r.err;
    EXPECT_EQ(box.ReadFile("P.PRN"), "a printed line\r\n");
  }
}

// Under a file-size limit the tools do not die of SIGXFSZ: the write fails,
// is reported, and the temporary goes.
TEST(HostileTargets, ToolsBeyondTheFileSizeLimitReportItAndLeaveNothing) {
  Sandbox box;
  WriteThreeShapesAndList(box);
  std::string many;
  for (int i = 0; i < 400; ++i) many += "line " + std::to_string(i) + " of a long printout\r\n";
  box.WriteFile("P.PRN", many);
  struct Case {
    const char* tool;
    std::vector<std::string> args;
    const char* target;
    int limit;
  };
  for (const Case& c : {Case{"tessaloom-print", {"P.PRN", "--pdf", "big.pdf"}, "big.pdf", 1},
                        Case{"tessaloom-convert", {"export", "L.LST", "--to", "big.tps"}, "big.tps", 0}}) {
    SCOPED_TRACE(c.tool);
    // The PDF of 400 lines is larger than 1 KiB; the TPS gets no byte at all.
    RunResult r = RunTool(box, c.tool, c.args, c.limit);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.target), std::string::npos) << r.err;
    EXPECT_FALSE(box.Exists(c.target));
    EXPECT_TRUE(Temporaries(box.Dir()).empty());
  }
}

// A tool ended by SIGTERM, SIGHUP or SIGINT while it writes removes its
// temporary; one whose reader went away (SIGPIPE) reports a failed write.
TEST(HostileTargets, ToolsEndedBySignalsLeaveNoTemporary) {
  Sandbox box;
  std::string page;
  for (int i = 0; i < 60; ++i) page += "a printed line of text that is long enough\r\n";
  std::string many;
  for (int i = 0; i < 3000; ++i) many += page + "\f";
  box.WriteFile("BIG.PRN", many);
  const std::string tool = std::string(TESSALOOM_BIN_DIR) + "/tessaloom-print";
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(box.Dir().c_str()) != 0) _exit(99);
      execl(tool.c_str(), tool.c_str(), "BIG.PRN", "--pdf", "big.pdf", static_cast<char*>(nullptr));
      _exit(98);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Temporaries(box.Dir()).empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(Temporaries(box.Dir()).empty()) << "the tool never began its PDF";
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(Temporaries(box.Dir()), std::vector<std::string>{});
    EXPECT_FALSE(box.Exists("big.pdf"));
  }
  const fs::path err = box.Dir().parent_path() / "pipe.err";
  const std::string cmd = "cd " + Quote(box.Dir().string()) + " && " + Quote(tool) + " BIG.PRN --dump 2>" +
                          Quote(err.string()) + " | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}";
  const int raw = std::system(("bash -c " + Quote(cmd)).c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << raw;
  std::ifstream in(err);
  const std::string said((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(said.find("standard output"), std::string::npos) << said;
}

// A NUL byte ends no name: a list entry holding one is refused (3), never
// read as the shorter name before it.
TEST(BadNames, AListEntryHoldingANulByteIsNotTheShorterName) {
  Sandbox box;
  WriteThreeShapesAndList(box);
  box.WriteFile("N.LST", std::string("2\nA\0X\nB\n", 9));
  RunResult r = box.Run("b\nN\n2\n1 1\n2 2\n1\n2 2\nOUT\nZ\nZ\n");
  ExpectRunError(r, 3);
  EXPECT_FALSE(box.Exists("OUT.txt"));
}

}  // namespace
}  // namespace tl::e2e
