#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tl {
namespace {

std::vector<int> Ext(int scan) { return {0, scan}; }

TEST(KeyDecoder, EscapeSequencesToPcKeys) {
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      // Plain keys.
      {"a", {'a'}},
      {"\r", {13}},
      {"\x7f", {8}},  // Backspace as DEL
      {"\x08", {8}},
      {"\x03", {3}},  // Ctrl-C (the display makes it Ctrl-Break)
      {"\t", {9}},
      {std::string("\0", 1), Ext(3)},  // Ctrl-@
      {"\x1b", {27}},                  // a lone ESC
      {"\x1b\x1b", {27, 27}},
      // Cursor keys, normal and application mode.
      {"\x1b[A", Ext(72)}, {"\x1b[B", Ext(80)}, {"\x1b[C", Ext(77)}, {"\x1b[D", Ext(75)},
      {"\x1bOA", Ext(72)}, {"\x1bOD", Ext(75)},
      {"\x1b[H", Ext(71)}, {"\x1b[F", Ext(79)}, {"\x1bOH", Ext(71)}, {"\x1bOF", Ext(79)},
      {"\x1b[1~", Ext(71)}, {"\x1b[4~", Ext(79)}, {"\x1b[7~", Ext(71)}, {"\x1b[8~", Ext(79)},
      {"\x1b[2~", Ext(82)}, {"\x1b[3~", Ext(83)}, {"\x1b[5~", Ext(73)}, {"\x1b[6~", Ext(81)},
      // Ctrl and Alt with cursor keys.
      {"\x1b[1;5D", Ext(115)}, {"\x1b[1;5C", Ext(116)}, {"\x1b[1;5A", Ext(141)},
      {"\x1b[1;5B", Ext(145)}, {"\x1b[1;5H", Ext(119)}, {"\x1b[1;5F", Ext(117)},
      {"\x1b[5;5~", Ext(132)}, {"\x1b[6;5~", Ext(118)}, {"\x1b[3;5~", Ext(147)},
      {"\x1b[1;3A", Ext(152)}, {"\x1b[1;3D", Ext(155)}, {"\x1b[6;3~", Ext(161)},
      {"\x1b[1;2A", Ext(72)},   // Shift-Up is Up
      {"\x1b[1;7D", Ext(115)},  // Ctrl-Alt: Ctrl wins
      {"\x1bOd", Ext(115)}, {"\x1bOc", Ext(116)},                    // rxvt
      {"\x1b[5^", Ext(132)}, {"\x1b[6^", Ext(118)}, {"\x1b[7^", Ext(119)},
      // Function keys: xterm, VT220, Linux console.
      {"\x1bOP", Ext(59)}, {"\x1bOQ", Ext(60)}, {"\x1bOR", Ext(61)}, {"\x1bOS", Ext(62)},
      {"\x1b[11~", Ext(59)}, {"\x1b[12~", Ext(60)}, {"\x1b[15~", Ext(63)}, {"\x1b[17~", Ext(64)},
      {"\x1b[18~", Ext(65)}, {"\x1b[19~", Ext(66)}, {"\x1b[20~", Ext(67)}, {"\x1b[21~", Ext(68)},
      {"\x1b[23~", Ext(133)}, {"\x1b[24~", Ext(134)},
      {"\x1b[[A", Ext(59)}, {"\x1b[[E", Ext(63)},
      {"\x1b[1;5P", Ext(94)}, {"\x1b[1;5Q", Ext(95)}, {"\x1b[1;5S", Ext(97)},
      {"\x1b[15;5~", Ext(98)}, {"\x1b[21;5~", Ext(103)}, {"\x1b[24;5~", Ext(138)},
      {"\x1b[1;3P", Ext(104)}, {"\x1b[21;3~", Ext(113)}, {"\x1b[1;2P", Ext(84)},
      {"\x1b[21;2~", Ext(93)}, {"\x1bO5P", Ext(94)}, {"\x1b[11^", Ext(94)}, {"\x1b[25~", Ext(86)},
      // Alt with letters, digits, minus and equals (ESC prefix).
      {"\x1b" "a", Ext(30)}, {"\x1bG", Ext(34)}, {"\x1bq", Ext(16)}, {"\x1bp", Ext(25)},
      {"\x1bm", Ext(50)}, {"\x1bz", Ext(44)}, {"\x1b" "1", Ext(120)}, {"\x1b" "9", Ext(128)},
      {"\x1b" "0", Ext(129)}, {"\x1b-", Ext(130)}, {"\x1b=", Ext(131)},
      {"\x1bO", Ext(24)},  // Alt-O, told from SS3 by the pause after it
      {"\x1b[", Ext(26)},  // Alt-[
      {"\x1b!", {27, '!'}},  // no Alt key on the PC: Escape, then the key
      // Shift-Tab, keypad, modern forms.
      {"\x1b[Z", Ext(15)}, {"\x1bOM", {13}}, {"\x1bOp", {'0'}}, {"\x1bOk", {'+'}},
      {"\x1b[27;3;97~", Ext(30)}, {"\x1b[97;3u", Ext(30)}, {"\x1b[99;5u", {3}},
      // Sequences that are not keys are dropped; what follows is read.
      {"\x1b[I", {}}, {"\x1b[<0;1;2M", {}}, {"\x1b[?1;2c", {}}, {"\x1b[99~", {}},
      {"\x1b[Ax", {0, 72, 'x'}},
      {"\x1b[1\x1b[B", Ext(80)},  // a new ESC cuts the old sequence
      // UTF-8 characters to code page 437.
      {"\xc3\xa9", {130}}, {"\xe2\x95\x91", {186}}, {"\xe2\x82\xac", {}}, {"\xc3", {}},
      // Several keys in one read.
      {"ab\x1b[Dc\x1bOP", {'a', 'b', 0, 75, 'c', 0, 59}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (unsigned char b : c.bytes) shown += b < 32 || b > 126 ? "\\x" + std::to_string(b) + " " : std::string(1, b);
    EXPECT_EQ(KeyDecoder::DecodeAll(c.bytes), c.keys) << shown;
  }
}

TEST(KeyDecoder, AnEscapeHeldUntilThePause) {
  KeyDecoder d;
  std::vector<int> out;
  d.Feed(0x1b, out);
  EXPECT_TRUE(d.Pending());
  EXPECT_TRUE(out.empty());
  d.Feed('[', out);
  d.Feed('1', out);
  d.Feed(';', out);
  EXPECT_TRUE(out.empty());
  d.Feed('5', out);
  d.Feed('C', out);
  EXPECT_EQ(out, Ext(116));
  EXPECT_FALSE(d.Pending());
  out.clear();
  d.Feed(0x1b, out);
  d.Flush(out);
  EXPECT_EQ(out, std::vector<int>{27});
  EXPECT_FALSE(d.Pending());
}

// Whatever the bytes, every key is a PC code and every 0 has a scan code after it.
TEST(KeyDecoder, RandomBytesGiveWellFormedKeys) {
  std::mt19937 rng(12345);
  const std::string alphabet = "\x1b[O;0123456789~^$@ABCDHFPQRSZabcdu\x7f\x03\xc3\xe2\x95\x91";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    int len = static_cast<int>(rng() % 40);
    for (int i = 0; i < len; ++i)
      bytes.push_back(rng() % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()]);
    std::vector<int> keys = KeyDecoder::DecodeAll(bytes);
    for (size_t i = 0; i < keys.size(); ++i) {
      ASSERT_GE(keys[i], 0);
      ASSERT_LE(keys[i], 255);
      if (keys[i] == 0) {
        ASSERT_LT(i + 1, keys.size());
        ASSERT_GT(keys[++i], 0);
      }
    }
  }
}

}  // namespace
}  // namespace tl
