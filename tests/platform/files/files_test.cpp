/*
 * Checks that file access follows DOS rules on top of a Unix file system: wildcards, names in any
 * case, error codes, and writes that replace a file as a whole or not at all. The fixture gives
 * each test a folder of its own with helpers to fill, read and list it. Failures arrive as
 * RunError exceptions, which Code turns into plain numbers to compare. Write failures are provoked
 * with a file size limit or with permissions, and the old contents and the list of entries are
 * checked afterwards.
 */
#include "platform/files/files.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tl {
namespace {

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tl_files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // mkdtemp makes the folder 0700; the child that gives up root further down must be able to
    // pass through it.
    chmod(dir_.c_str(), 0755);
  }
  void TearDown() override {
    // Write permission comes back first, or the read-only folder of one test could keep its
    // contents from being removed.
    std::string cmd = "chmod -R u+w '" + dir_ + "' && rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string P(const std::string& rel) const { return dir_ + "/" + rel; }
  void Make(const std::string& rel, const std::string& content = "x") const {
    FILE* f = std::fopen(P(rel).c_str(), "wb");
    ASSERT_NE(f, nullptr) << rel;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  void MakeDir(const std::string& rel) const { ASSERT_EQ(mkdir(P(rel).c_str(), 0755), 0); }
  std::string Read(const std::string& path) const { return test::ReadWholeFile(path, "<missing>"); }
  std::vector<std::string> Entries(const std::string& rel = "") const {
    std::vector<std::string> names;
    DIR* d = opendir(rel.empty() ? dir_.c_str() : P(rel).c_str());
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

  std::string dir_;
};

// Gives the code of the RunError that f throws, or 0 when f returns normally. Other exceptions
// pass through and fail the test.
uint16_t Code(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunError& e) {
    return e.code;
  }
  return 0;
}

TEST(DosWildcard, Matches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "shape.dat", true},   {"*.*", "noext", true},     {"*.*", "a.b.c", true},
      {"*.", "noext", true},        {"*.", "shape.dat", false}, {"*.", "trail.", true},
      {"*", "noext", true},         {"*", "shape.dat", false},  // a pattern without a dot: no extension
      {"*.lst", "LIST1.LST", true}, {"*.LST", "list1.lst", true}, {"*.lst", "list.lst2", false},
      {"*.svd", "a.svd", true},     {"*.svd", "a.sv", false},
      {"?.dat", "a.dat", true},     {"?.dat", "ab.dat", false}, {"a?.dat", "a.dat", true},  // ? may be nothing at the end
      {"a?c.dat", "ac.dat", false}, {"a?c.dat", "abc.dat", true}, {"???.*", "ab.x", true},
      {"s*", "shape", true},        {"s*x", "shape", true},     // after * the rest of the part is ignored
      {"sh*.d?t", "SHAPE.DAT", true}, {"sh*.d?t", "shape.dt", false},
      {"file.txt", "FILE.TXT", true}, {"file.txt", "file.txt~", false},
      {"*.t*", "a.txt", true},      {"*.t*", "a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST_F(DosFiles, ListingsFollowDosRules) {
  Make("b.TXT");
  Make("a.txt");
  Make("C.lst");
  Make("noext");
  Make(".hidden.txt");
  MakeDir("sub.txt");       // a directory is not listed
  MakeDir("Data");
  Make("Data/z.SVD");
  Make("Data/y.svd");
  symlink("a.txt", P("link.txt").c_str());  // a link to a file counts as a file

  using V = std::vector<std::string>;
  EXPECT_EQ(ListMatchingFiles(dir_ + "/*.txt"), (V{"a.txt", "b.TXT", "link.txt"}));
  EXPECT_EQ(ListMatchingFiles(dir_ + "/*."), (V{"noext"}));
  // The order ignores case: by byte value C.lst would come first. The name starting with a dot is
  // left out.
  EXPECT_EQ(ListMatchingFiles(dir_ + "/*.*"), (V{"a.txt", "b.TXT", "C.lst", "link.txt", "noext"}));
  EXPECT_EQ(ListMatchingFiles(dir_ + "\\DATA\\*.svd"), (V{"y.svd", "z.SVD"}));  // DOS path, any case
  // The drive letter is dropped, and a path ending in a slash lists the whole folder.
  EXPECT_EQ(ListMatchingFiles("C:" + dir_ + "/data/"), (V{"y.svd", "z.SVD"}));
  EXPECT_EQ(ListMatchingFiles(dir_ + "/missing/*.*"), V{});
}

TEST_F(DosFiles, DosNamesResolveWithoutRegardToCase) {
  MakeDir("Shapes");
  Make("Shapes/Bird.DAT", "bird");
  // These two names differ only in case, so the test needs a case-sensitive file system.
  Make("exact.dat", "lower");
  Make("EXACT.DAT", "upper");
  struct Case {
    std::string dos, want;
  };
  // Parts of a path take the spelling found on disk; a part that matches nothing keeps the
  // caller's, so "shapes/new.dat" becomes "Shapes/new.dat". Blanks before the extension and at the
  // end are dropped, unless the name is nothing but blanks.
  const Case cases[] = {
      {"C:" + dir_ + "\\SHAPES\\bird.dat", P("Shapes/Bird.DAT")},
      {dir_ + "/shapes/BIRD.dat   ", P("Shapes/Bird.DAT")},   // trailing blanks of a list file
      {dir_ + "/shapes/bird   .dat", P("Shapes/Bird.DAT")},   // a padded name and an extension
      {dir_ + "/shapes/bird   .avg", P("Shapes/bird.avg")},   // ... also for a new file
      {dir_ + "/shapes/   .avg", P("Shapes/   .avg")},        // a name of blanks stays as it is
      {"  " + dir_ + "/Shapes/Bird.DAT", P("Shapes/Bird.DAT")},
      {dir_ + "/EXACT.DAT", P("EXACT.DAT")},                  // the exact name wins
      {dir_ + "/exact.dat", P("exact.dat")},
      {dir_ + "/shapes/new.dat", P("Shapes/new.dat")},        // a new file in an existing folder
      {dir_ + "/NoSuch/File.dat", P("NoSuch/File.dat")},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveDosPath(c.dos), c.want) << c.dos;
  EXPECT_EQ(ReadFileBytes(dir_ + "\\shapes\\BIRD.DAT", 100, {}), Bytes("bird"));
  // The limit cuts the result without an error: 2 bytes of "bird" give "bi".
  EXPECT_EQ(ReadFileBytes(dir_ + "/Shapes/Bird.DAT", 2, {}), Bytes("bi"));
}

// The look-ups given one listing per folder resolve against the folder as
// first read; look-ups without it, or with another, read the folder again.
TEST_F(DosFiles, OneListingPerFolderResolvesAsAtOneMoment) {
  MakeDir("Shapes");
  Make("Shapes/Bird.DAT", "bird");
  {
    OneListingPerFolder one;
    EXPECT_EQ(ResolveDosPath(dir_ + "/shapes/bird.dat", &one), P("Shapes/Bird.DAT"));
    // No such file yet, so the typed spelling stands, and this listing goes on giving it after
    // FISH.DAT appears.
    EXPECT_EQ(ResolveDosPath(dir_ + "/shapes/fish.dat", &one), P("Shapes/fish.dat"));
    Make("Shapes/FISH.DAT", "fish");  // after the folder was read
    EXPECT_EQ(ResolveDosPath(dir_ + "/shapes/fish.dat", &one), P("Shapes/fish.dat"));
    OneListingPerFolder other;
    EXPECT_EQ(ResolveDosPath(dir_ + "/shapes/fish.dat", &other), P("Shapes/FISH.DAT"));
    EXPECT_EQ(ResolveDosPath(dir_ + "/shapes/fish.dat"), P("Shapes/FISH.DAT"));
    // The folder reads made for the other look-ups have not refreshed this listing.
    EXPECT_EQ(ResolveDosPath(dir_ + "/shapes/fish.dat", &one), P("Shapes/fish.dat"));
  }
  EXPECT_EQ(ResolveDosPath(dir_ + "/shapes/fish.dat"), P("Shapes/FISH.DAT"));
}

TEST_F(DosFiles, ReadFailuresCarryDosCodes) {
  MakeDir("d");
  Make("file");
  Location here{7, 42};
  try {
    ReadFileBytes(P("missing.dat"), 10, here);
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, kFileNotFound);
    EXPECT_EQ(e.where.segment, 7);
    EXPECT_EQ(e.where.offset, 42);
  }
  // The system reports ENOENT for a missing file and a missing folder alike, yet the codes differ
  // here. A file used as a folder counts as a missing path too.
  EXPECT_EQ(Code([&] { ReadFileBytes(P("nodir/x.dat"), 10, {}); }), kPathNotFound);
  EXPECT_EQ(Code([&] { ReadFileBytes(P("file/x.dat"), 10, {}); }), kPathNotFound);
  EXPECT_EQ(Code([&] { ReadFileBytes(P("d"), 10, {}); }), kAccessDenied);
  EXPECT_EQ(Code([&] { ReadFileBytes("", 10, {}); }), kFileNotFound);
}

TEST(DosCodes, FromErrno) {
  const std::pair<int, uint16_t> cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5}, {EISDIR, 5}, {EROFS, 5},
      {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101}, {EIO, 5}};
  for (auto [err, code] : cases) EXPECT_EQ(DosCodeForErrno(err, "name.dat"), code) << err;
  // ENOENT alone does not say what is missing, so the folder in the name decides: /tmp exists and
  // gives 2, /no/such/dir does not and gives 3.
  EXPECT_EQ(DosCodeForErrno(ENOENT, "/no/such/dir/name.dat"), 3);
  EXPECT_EQ(DosCodeForErrno(ENOENT, "/tmp/name.dat"), 2);
}

TEST_F(DosFiles, AtomicWritesReplaceWholeFilesOnly) {
  WriteFileAtomically(P("new.dat"), Bytes("first"), {});
  EXPECT_EQ(Read(P("new.dat")), "first");
  WriteFileAtomically(dir_ + "\\NEW.DAT", Bytes("second"), {});  // replaces the file of that name
  EXPECT_EQ(Read(P("new.dat")), "second");
  EXPECT_EQ(Entries(), std::vector<std::string>{"new.dat"});  // no temporary file left
  struct stat st;
  ASSERT_EQ(stat(P("new.dat").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0044, 0u);  // an ordinary file's mode, not the temporary's 0600

  EXPECT_EQ(Code([&] { WriteFileAtomically(P("nodir/x.dat"), Bytes("x"), {}); }), kPathNotFound);
  MakeDir("adir");
  EXPECT_EQ(Code([&] { WriteFileAtomically(P("adir"), Bytes("x"), {}); }), kAccessDenied);
}

TEST_F(DosFiles, AFailedWriteKeepsTheOldFile) {
  Make("keep.dat", "old contents");
  // Files may not grow past 4 bytes: the write fails as on a full disk.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the old one can be set again without privileges.
  small.rlim_cur = 4;
  // The signal's default action would end the process; when it is ignored, the write fails with
  // EFBIG, which maps to the disk-full code.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  uint16_t code = Code([&] { WriteFileAtomically(P("keep.dat"), Bytes("new and longer"), {}); });
  // The same 14 bytes through the text writer. The error may come from Write or from Commit, since
  // output is first held in memory.
  uint16_t textCode = Code([&] {
    TextOutputFile t;
    t.Create(P("keep.dat"), {});
    t.Write("new and longer", {});
    t.Commit({});
  });
  // Restored before the checks, because the limit applies to every file the process writes, a test
  // report included.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, kDiskFull);
  EXPECT_EQ(textCode, kDiskFull);
  EXPECT_EQ(Read(P("keep.dat")), "old contents");
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.dat"});
}

// Files written as one result: when one cannot be written, none replaces
// what was there, and no temporary file is left.
TEST_F(DosFiles, FilesWrittenTogetherAreAllNewOrAllOld) {
  Make("a.avg", "old a");
  Make("a.cov", "old c");
  const auto small = Bytes("abc"), large = Bytes("new and longer");
  auto writeBoth = [&](std::span<const uint8_t> second) {
    const std::string a = P("a.avg"), c = P("a.cov");
    const FileToWrite files[] = {{a, small}, {c, second}};
    return Code([&] { WriteFilesAtomically(files, {}); });
  };
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit limited = old;
  limited.rlim_cur = 4;  // the first fits, the second does not
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limited);
  uint16_t code = writeBoth(large);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, kDiskFull);
  EXPECT_EQ(Read(P("a.avg")), "old a");
  EXPECT_EQ(Read(P("a.cov")), "old c");
  // A rename asks for write permission on the folder, not on the file it replaces, so the writer
  // has to heed the old file's own mode. The first file must stay old although nothing stands in
  // its way.
  chmod(P("a.cov").c_str(), 0444);  // the second may not be replaced
  EXPECT_EQ(writeBoth(small), kAccessDenied);
  EXPECT_EQ(Read(P("a.avg")), "old a");
  chmod(P("a.cov").c_str(), 0644);
  EXPECT_EQ(writeBoth(small), 0);
  EXPECT_EQ(Read(P("a.avg")), "abc");
  EXPECT_EQ(Read(P("a.cov")), "abc");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.avg", "a.cov"}));
}

TEST_F(DosFiles, AReadOnlyFolderKeepsTheOldFile) {
  MakeDir("ro");
  Make("ro/keep.dat", "old");
  // Without write permission on the folder, no temporary can be made in it and no entry replaced.
  chmod(P("ro").c_str(), 0555);
  auto attempt = [&] { return Code([&] { WriteFileAtomically(P("ro/keep.dat"), Bytes("new"), {}); }); };
  if (geteuid() != 0) {
    EXPECT_EQ(attempt(), kAccessDenied);
  } else {
    // Root writes anywhere: try as an ordinary user in a child process.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The group goes first, because after setuid the process may no longer change it. Status 200
      // tells the parent that the switch failed, so it skips the test.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(200);
      // An exit status keeps only the low 8 bits, enough for the code expected here. _exit also
      // stops the child from running on into the checks and TearDown.
      _exit(attempt());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 200) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), kAccessDenied);
  }
  EXPECT_EQ(Read(P("ro/keep.dat")), "old");
  EXPECT_EQ(Entries("ro"), std::vector<std::string>{"keep.dat"});
}

TEST_F(DosFiles, TextOutputAppearsWhenCommitted) {
  Make("out.txt", "old");
  {
    TextOutputFile t;
    t.Create(dir_ + "\\OUT.TXT", {});
    EXPECT_TRUE(t.IsOpen());
    t.Write("line 1\r\n", {});
    // Large enough to force bytes out before Commit, so the next check shows that they did not go
    // into out.txt itself.
    t.Write(std::string(100000, 'x'), {});  // past what is held in memory
    EXPECT_EQ(Read(P("out.txt")), "old");
    t.Commit({});
    EXPECT_FALSE(t.IsOpen());
  }
  EXPECT_EQ(Read(P("out.txt")), "line 1\r\n" + std::string(100000, 'x'));
  {
    TextOutputFile t;
    t.Create(P("out.txt"), {});
    t.Write("dropped", {});
  }  // never committed: the old file stays, the temporary goes
  EXPECT_EQ(Read(P("out.txt")).substr(0, 6), "line 1");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
  // A missing folder is reported by Create, before anything is written.
  TextOutputFile t;
  EXPECT_EQ(Code([&] { t.Create(P("nodir/out.txt"), {}); }), kPathNotFound);
}

// The amount depends on the machine, so only a nonzero figure can be expected.
TEST(FreeSpace, IsReported) { EXPECT_GT(FreeSpaceBytes(), 0u); }

}  // namespace
}  // namespace tl
