// The PC character set (code page 437): its Unicode characters, and the
// translation between the PC's bytes and UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

// The Unicode character a PC screen shows for byte b (0 shows as a blank,
// 1..31 and 127 as their glyphs).
char32_t Cp437ToUnicode(uint8_t b);
// The byte for a Unicode character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t c);
// Appends the UTF-8 form of Unicode character c.
void AppendUtf8(std::string& out, char32_t c);
// Text of the PC (bytes) as UTF-8; control bytes are translated as glyphs.
std::string Cp437ToUtf8(std::string_view pcText);
// UTF-8 text as PC bytes; characters without a byte become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Text that arrives as UTF-8 (script input, list files) as PC bytes, byte by
// byte: a character of code page 437 is its byte, a byte that is not part of
// valid UTF-8 is the character of that byte (so PC bytes pass as they are),
// a character code page 437 lacks is '?'.
class Utf8InputDecoder {
 public:
  // Feeds one byte; the PC bytes it completes are appended to `out`.
  void Feed(uint8_t b, std::string& out);
  // The input ended: an unfinished character is taken byte by byte.
  void Flush(std::string& out);
  bool Pending() const { return !held_.empty(); }

 private:
  std::string held_;  // the bytes of an unfinished character
  int left_ = 0;      // continuation bytes still wanted
};
std::string DecodeUtf8Input(std::string_view bytes);

// A file name of the program (PC bytes) as the disk spells it: ASCII as it
// is, the other bytes as the UTF-8 form of their characters.
std::string DiskName(std::string_view pcName);

}  // namespace tl
