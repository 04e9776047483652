#include "platform/console/key_journal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console/script_keys.h"

namespace tl {
namespace {

using namespace std::string_literals;

TEST(ScriptKeys, BytesToKeys) {
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"ab", {'a', 'b'}},
      {"a\nb\r\nc\rd", {'a', 13, 'b', 13, 'c', 13, 'd'}},
      {"\0\x0d\0\x0a"s, {0, 13, 0, 10}},           // a scan code is taken as it is
      {"\0\xc3\xa9"s, {0, 0xC3, 0xA9}},            // also when it looks like UTF-8
      {"\xc3\xa9\xe2\x96\x91", {0x82, 0xB0}},      // é and ░ are one key each
      {"\x82x", {0x82, 'x'}},                      // a byte outside UTF-8 is its own key
      {"\xc3x\xe2\x96", {0xC3, 'x', 0xE2, 0x96}},  // broken characters: their bytes
      {"\xc3\n", {0xC3, 13}},
      {"\xe2\x82\xac", {'?'}},                     // € is not in code page 437
      {"\xed\xa0\x80", {0xED, 0xA0, 0x80}},        // no surrogates
      {"\xe0\x82\xa9", {0xE0, 0x82, 0xA9}},        // no overlong forms
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptKeyDecoder::DecodeAll(c.bytes), c.keys) << c.bytes;
}

TEST(ScriptKeys, EveryKeyReadsBackAsItself) {
  std::vector<int> keys;
  for (int k = 1; k < 256; ++k) keys.push_back(k == 10 ? 'x' : k);  // LF is read back as Enter
  for (int scan : {0, 10, 13, 0x30, 0x78, 0x84, 0xFF}) keys.insert(keys.end(), {0, scan});
  ScriptKeyEncoder enc;
  std::string bytes;
  for (int k : keys) bytes += enc.Encode(k);
  EXPECT_EQ(ScriptKeyDecoder::DecodeAll(bytes), keys);
}

TEST(KeyJournal, ResumeLeavesOutTheLastLine) {
  struct Case {
    std::string journal;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"Z\nX\nGORF1\n", {'Z', 13, 'X', 13}},        // the line that ended the run
      {"Z\nX\nGOR", {'Z', 13, 'X', 13}},            // a line cut short
      {"Z\r\nX\r\nGORF1\r\n", {'Z', 13, 'X', 13}},  // CR LF is one Enter
      {"Z\rX\rGOR", {'Z', 13, 'X', 13}},
      {"Z\n\0\x0dq"s, {'Z', 13}},                   // a scan code 13 ends no line
      {"Z\n\0\0\nq"s, {'Z', 13, 0, 0, 13}},         // ... but the Enter after scan code 0 does
      {"GORF1\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const size_t n = ResumeLength(c.journal);
    EXPECT_EQ(ScriptKeyDecoder::DecodeAll(c.journal.substr(0, n)), c.keys) << c.journal;
    ResumeCut bytewise;  // a journal is read in pieces: a CR LF may be cut in two
    for (char ch : c.journal) bytewise.Feed(std::string_view(&ch, 1));
    EXPECT_EQ(bytewise.Length(), n) << c.journal;
  }
}

// A display that hands out queued keys and records its notices.
class QueueDisplay : public Display {
 public:
  explicit QueueDisplay(std::deque<int> keys) : keys_(std::move(keys)) {}
  int ReadKey() override {
    if (keys_.empty()) return kEndOfInput;
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void Notice(std::string_view text) override { notices->push_back(std::string(text)); }
  void StandardOutput(std::string_view) override {}
  std::deque<int> keys_;
  std::vector<std::string>* notices;
};

std::string Slurp(int fd) {
  std::string out;
  char buf[256];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  return out;
}

TEST(KeyJournal, ReplayedKeysComeFirstAndEveryKeyIsJournaled) {
  char path[] = "/tmp/tl-journal-XXXXXX";
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  int reader = ::open(path, O_RDONLY);
  ::unlink(path);
  std::vector<std::string> notices;
  auto inner = std::make_unique<QueueDisplay>(std::deque<int>{0x82, 0, 0x3B, 13});
  inner->notices = &notices;
  int handedOver = 0;
  JournalDisplay d(std::move(inner), fd, "X\r\n\0\x3b"s, [&] { ++handedOver; }, ", not printed");
  std::vector<int> got;
  for (int k; (k = d.ReadKey()) != Display::kEndOfInput;) {
    got.push_back(k);
    // The keyboard takes over when the first key is asked for beyond the
    // replay, not before: the replay's last key still belongs to it.
    EXPECT_EQ(handedOver, got.size() > 4 ? 1 : 0) << got.size();
  }
  EXPECT_EQ(got, (std::vector<int>{'X', 13, 0, 0x3B, 0x82, 0, 0x3B, 13}));
  EXPECT_EQ(Slurp(reader), "X\n\0\x3b\xc3\xa9\0\x3b\n"s);
  ASSERT_EQ(notices.size(), 1u);  // the keyboard handed over once
  EXPECT_NE(notices[0].find("4 keys, not printed"), std::string::npos) << notices[0];
  EXPECT_TRUE(d.Kept());
  ::close(reader);
}

// The journal's file in a folder of the test's own.
class JournalFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tl-journal-dir-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  void Write(const char* name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string dir_;
};

// What a session refuses to journal into, each left as it was.
TEST_F(JournalFile, OnlyAnOrdinaryWritableFileOtherThanThePrinterIsUsed) {
  Write("OV02", "shape bytes\n");
  ::chmod(Path("OV02").c_str(), 0444);
  Write("LPT1.PRN", "printed before\n");
  ::mkfifo(Path("fifo").c_str(), 0666);
  ::mkdir(Path("folder").c_str(), 0777);
  ::symlink("LPT1.PRN", Path("printer-link").c_str());
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"OV02", "read-only"},                    // also for root, who may write it
      {"LPT1.PRN", "the printer's file"},
      {"printer-link", "the printer's file"},  // the same file by another name
      {"fifo", "not an ordinary file"},         // no reader: never waited on
      {"folder", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(OpenJournal(Path(c.name), Path("LPT1.PRN"), &error), -1) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.rfind(Path(c.name), 0), 0u) << error;
  }
  // A FIFO that someone reads is no journal either.
  int reader = ::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  std::string error;
  EXPECT_EQ(OpenJournal(Path("fifo"), "", &error), -1);
  EXPECT_NE(error.find("not an ordinary file"), std::string::npos) << error;
  ::close(reader);
  EXPECT_EQ(Read("OV02"), "shape bytes\n");
  EXPECT_EQ(Read("LPT1.PRN"), "printed before\n");
}

TEST_F(JournalFile, ASessionLocksItsJournalAgainstASecondAndAgainstResuming) {
  Write("keys", "old session\n");
  std::string error;
  int first = OpenJournal(Path("keys"), Path("LPT1.PRN"), &error);
  ASSERT_GE(first, 0) << error;
  EXPECT_EQ(Read("keys"), "");  // started afresh
  ASSERT_EQ(::write(first, "A\nB\nC", 5), 5);
  // The second session keeps none and changes nothing.
  EXPECT_EQ(OpenJournal(Path("keys"), Path("LPT1.PRN"), &error), -1);
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  std::string replay = "untouched";
  EXPECT_FALSE(ReadJournalToResume(Path("keys"), Path("LPT1.PRN"), &replay, &error));
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  EXPECT_EQ(Read("keys"), "A\nB\nC");
  ::close(first);
  // Once the session is over, its journal is resumed: all but the last line.
  replay.clear();
  ASSERT_TRUE(ReadJournalToResume(Path("keys"), Path("LPT1.PRN"), &replay, &error)) << error;
  EXPECT_EQ(replay, "A\nB\n");
  int next = OpenJournal(Path("keys"), Path("LPT1.PRN"), &error);
  EXPECT_GE(next, 0) << error;
  ::close(next);
}

TEST_F(JournalFile, ANewJournalHasTheUsualModeAndOnlyAnOrdinaryFileIsResumed) {
  const mode_t mask = ::umask(022);
  std::string error;
  int fd = OpenJournal(Path("new"), "", &error);
  ::umask(mask);
  ASSERT_GE(fd, 0) << error;
  struct stat st;
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ::close(fd);

  ::mkfifo(Path("fifo").c_str(), 0666);
  ::mkdir(Path("folder").c_str(), 0777);
  Write("LPT1.PRN", "printed\n");
  for (const char* name : {"fifo", "folder", "missing", "LPT1.PRN"}) {
    std::string replay;
    EXPECT_FALSE(ReadJournalToResume(Path(name), Path("LPT1.PRN"), &replay, &error)) << name;
    EXPECT_EQ(error.rfind(Path(name), 0), 0u) << error;
  }
}

}  // namespace
}  // namespace tl
