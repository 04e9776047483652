/*
 * Exercises the file writer in a fresh folder under /tmp and judges it by what stays on disk:
 * contents, modes, owners and directory entries. The fixture prepares and reads files with
 * ordinary library calls, so the checks do not lean on the writer itself. Several tests finish by
 * comparing the folder's entries, where a leftover temporary or record would show. Tests that need
 * an ended or a live writer fork a child and put its process id into a temporary's name.
 */
#include "platform/files/file_writer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

class Writer : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tl_writer_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  void Make(const std::string& name, const std::string& bytes) const {
    std::ofstream(P(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(P(name), std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Sorted because directory iteration has no set order. Names starting with a dot are included,
  // so a leftover .tl temporary shows up here.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The span only points into the string, which must outlive every use of it.
  static std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
  }
  bool Write(const std::string& name, const std::string& bytes, WriteProblem* problem = nullptr,
             FileWriter::Mode mode = FileWriter::Mode::kReplace) const {
    WriteProblem ignored;
    return WriteWholeFile(P(name), Bytes(bytes), problem ? problem : &ignored, mode);
  }
  // A pair that a run killed at its renames left: its temporaries, named as
  // a dead writer's, and the record of what they become.
  void LeaveHalfWrittenPair(pid_t dead, bool firstPlaced, bool secondWhole) const {
    const std::string avg = "new average", cov = "new covariance";
    const std::string t1 = P(".tl" + std::to_string(dead) + "-aaaaaa"), t2 = P(".tl" + std::to_string(dead) + "-bbbbbb");
    Make(t1.substr(dir_.size() + 1), avg);
    Make(t2.substr(dir_.size() + 1), secondWhole ? cov : cov.substr(0, 3));
    std::string record = "tessaloom files written together\n";
    // Each file takes three lines in the record: byte count with hash, temporary, target. Count
    // and hash come from the intended text, so "new covariance" is entered with 14 bytes even when
    // its temporary was cut to 3, and the mismatch shows that it is not whole.
    for (const auto& [bytes, temp, target] : {std::tuple{avg, t1, P("S.avg")}, std::tuple{cov, t2, P("S.cov")}}) {
      uint64_t h = 14695981039346656037ull;
      for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
      char head[64];
      std::snprintf(head, sizeof head, "%zu %016llx\n", bytes.size(), static_cast<unsigned long long>(h));
      record += head + temp + "\n" + target + "\n";
    }
    std::ofstream(PendingRecordFor(P("S.avg")), std::ios::binary) << record;
    // The rename uses up the first temporary: its target has the new bytes and only the second
    // file is still waiting.
    if (firstPlaced) fs::rename(t1, P("S.avg"));
  }

  std::string dir_;
};

// A process id that is no one's: a child's, once it has ended.
pid_t DeadPid() {
  // The wait matters: until it is reaped, an ended child stays a zombie whose id still counts as
  // in use.
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(Writer, NewFilesGetTheUsualModeAndReplacedOnesKeepTheirs) {
  // New files get 0666 less the umask: 022 gives 0644, and 0 gives 0666.
  const mode_t old = umask(022);
  ASSERT_TRUE(Write("new", "n"));
  umask(0);
  ASSERT_TRUE(Write("open", "o"));
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(P("new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  ASSERT_EQ(stat(P("open").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  Make("kept", "old");
  chmod(P("kept").c_str(), 0640);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(P("kept").c_str(), 1234, 5678), 0);
  }
  ASSERT_TRUE(Write("kept", "new"));
  ASSERT_EQ(stat(P("kept").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (geteuid() == 0) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
  }
  EXPECT_EQ(Read("kept"), "new");
}

TEST_F(Writer, ALongestNameIsWrittenAndATakenNameIsLeftForNewFiles) {
  // 255 bytes is the longest name on the usual Linux file systems, so a temporary named by adding
  // to the target's name would not fit.
  const std::string longest(255, 'n');
  ASSERT_TRUE(Write(longest, "whole"));
  EXPECT_EQ(Read(longest), "whole");
  WriteProblem problem;
  EXPECT_FALSE(Write(longest, "other", &problem, FileWriter::Mode::kNew));
  EXPECT_EQ(problem.err, EEXIST);
  EXPECT_EQ(Read(longest), "whole");
  // Taken by anything, a folder too: the caller may try another name.
  mkdir(P("taken").c_str(), 0755);
  EXPECT_FALSE(Write("taken", "other", &problem, FileWriter::Mode::kNew));
  EXPECT_EQ(problem.err, EEXIST);
  EXPECT_EQ(Entries(), (std::vector<std::string>{longest, "taken"}));
}

TEST_F(Writer, AFailureOfTheCallersOwnIsReportedAndLeavesNothing) {
  Make("out", "old");
  FileWriter w;
  WriteProblem problem;
  ASSERT_TRUE(w.Open(P("out"), &problem));
  const std::string half = "half";
  // Bytes go in before the failure is declared, so Commit has unfinished work to drop and must
  // still keep the old file.
  w.Write(Bytes(half));
  w.Fail(EIO, "the encoder gave up");
  EXPECT_FALSE(w.Commit(&problem));
  EXPECT_EQ(problem.reason, "the encoder gave up");
  EXPECT_EQ(Read("out"), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out"});
}

TEST_F(Writer, FilesWrittenTogetherLeaveNoRecord) {
  Make("S.avg", "old average");
  const std::string a = "a", c = "c";
  const FileToPlace files[] = {{P("S.avg"), Bytes(a)}, {P("S.cov"), Bytes(c)}};
  WriteProblem problem;
  size_t failed = 9;
  ASSERT_TRUE(WriteFilesTogether(files, &problem, &failed)) << problem.reason;
  EXPECT_EQ(Read("S.avg"), "a");
  EXPECT_EQ(Read("S.cov"), "c");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"S.avg", "S.cov"}));
  // A file cannot replace a folder, so the second target fails with EISDIR. T.avg, though
  // writable, must not appear, and failed gives the index of the refused file, 1.
  mkdir(P("T.cov").c_str(), 0755);
  const FileToPlace refused[] = {{P("T.avg"), Bytes(a)}, {P("T.cov"), Bytes(c)}};
  EXPECT_FALSE(WriteFilesTogether(refused, &problem, &failed));
  EXPECT_EQ(failed, 1u);
  EXPECT_EQ(problem.err, EISDIR);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"S.avg", "S.cov", "T.cov"}));
}

TEST_F(Writer, AHalfPlacedPairIsCompletedOrUndoneByItsNextReaderOrWriter) {
  struct Case {
    const char* label;
    bool firstPlaced, secondWhole;
    PendingFiles settled;
    const char *avg, *cov;
  };
  // Completing needs each file to be either placed or whole in its temporary. With the second cut
  // to 3 bytes that is impossible, so both files keep their old text.
  const Case cases[] = {
      {"killed before the first rename", false, true, PendingFiles::kCompleted, "new average", "new covariance"},
      {"killed between the renames", true, true, PendingFiles::kCompleted, "new average", "new covariance"},
      {"a temporary not whole", false, false, PendingFiles::kUndone, "old average", "old covariance"},
  };
  for (const Case& c : cases) {
    // The pair is settled either through its second file, spelled in capitals although the record
    // is named after S.avg, or by tidying the folder.
    for (const char* reader : {"S.COV", "a write into the folder"}) {
      SCOPED_TRACE(std::string(c.label) + ", settled by " + reader);
      Make("S.avg", "old average");
      Make("S.cov", "old covariance");
      LeaveHalfWrittenPair(DeadPid(), c.firstPlaced, c.secondWhole);
      if (reader[0] == 'S') {
        EXPECT_EQ(SettlePendingFiles(P(reader)), c.settled);
      } else {
        TidyFolder(dir_);
      }
      EXPECT_EQ(Read("S.avg"), c.avg);
      EXPECT_EQ(Read("S.cov"), c.cov);
      EXPECT_EQ(Entries(), (std::vector<std::string>{"S.avg", "S.cov"}));
    }
  }
  EXPECT_EQ(SettlePendingFiles(P("S.avg")), PendingFiles::kNone);
}

TEST_F(Writer, OnlyTheTemporariesOfEndedWritersAreTidiedAway) {
  // A temporary's name is .tl, a process id, a dash and six characters. The two names marked
  // "kept" miss that form: one has a longer ending, the other no number.
  const std::string dead = ".tl" + std::to_string(DeadPid()) + "-dddddd";
  // Holds no lock; the id of this running process must be enough to keep it.
  const std::string mine = ".tl" + std::to_string(getpid()) + "-mmmmmm";
  Make(dead, "left by a killed run");
  Make(mine, "being written");
  Make(".tl123-not-a-temporary", "kept");
  Make(".tlx-abcdef", "kept");
  // A live writer of another process, holding its temporary's lock.
  int ready[2];
  // The child writes to the pipe only once it holds the lock, so the read below stops the tidying
  // from running too early.
  ASSERT_EQ(pipe(ready), 0);
  pid_t live = fork();
  if (live == 0) {
    const std::string name = P(".tl" + std::to_string(getpid()) + "-llllll");
    int fd = open(name.c_str(), O_CREAT | O_WRONLY, 0600);
    flock(fd, LOCK_EX);
    (void)!write(ready[1], "r", 1);
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  TidyFolder(dir_);
  // Ending the child closes its descriptor, which drops the lock, and the wait frees its id. Its
  // file stays behind.
  kill(live, SIGKILL);
  waitpid(live, nullptr, 0);
  std::vector<std::string> want = {".tl" + std::to_string(live) + "-llllll", ".tl123-not-a-temporary", mine,
                                   ".tlx-abcdef"};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Entries(), want);
  // Once its writer has ended, the next tidying takes it.
  TidyFolder(dir_);
  want.erase(std::find(want.begin(), want.end(), ".tl" + std::to_string(live) + "-llllll"));
  EXPECT_EQ(Entries(), want);
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace tl
