#include "platform/key_journal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/script_keys.h"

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
      {"Z\nX\nGORF1\n", {'Z', 13, 'X', 13}},  // the line that ended the run
      {"Z\nX\nGOR", {'Z', 13, 'X', 13}},      // a line cut short
      {"Z\n\0\x0dq"s, {'Z', 13}},             // a scan code 13 ends no line
      {"GORF1\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysToResume(c.journal), c.keys) << c.journal;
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
  JournalDisplay d(std::move(inner), fd, {'X', 13});
  std::vector<int> got;
  for (int k; (k = d.ReadKey()) != Display::kEndOfInput;) got.push_back(k);
  EXPECT_EQ(got, (std::vector<int>{'X', 13, 0x82, 0, 0x3B, 13}));
  EXPECT_EQ(Slurp(reader), "X\n\xc3\xa9\0\x3b\n"s);
  ASSERT_EQ(notices.size(), 1u);  // the keyboard handed over once
  EXPECT_NE(notices[0].find("2 keys"), std::string::npos) << notices[0];
  ::close(reader);
}

}  // namespace
}  // namespace tl
