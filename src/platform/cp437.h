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

}  // namespace tl
