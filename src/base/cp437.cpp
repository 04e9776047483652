/*
 * Translates between the bytes of code page 437, Unicode characters and UTF-8. Two tables and the
 * ASCII range give the character of each byte, and the reverse map is filled from that same
 * function, so the two directions agree. The string conversions and the incremental decoder are
 * built on this pair. They treat malformed UTF-8 differently: Utf8ToCp437 writes a question mark,
 * while the decoder lets the bytes through unchanged. The decoder keeps an unfinished character
 * between calls, so its user has to call Flush when the input ends.
 */
#include "base/cp437.h"

#include <array>
#include <unordered_map>

namespace tl {
namespace {

constexpr std::array<char32_t, 32> kLow = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙',
    U'♂', U'♀', U'♪', U'♫', U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§',
    U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};

// Indexed by the byte less 128: byte 0xE1 is entry 97, 'ß'. The order is the code page's own and
// must not change.
constexpr std::array<char32_t, 128> kHigh = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

// Built on first use and deliberately never freed, so it stays valid while other static objects
// are being destroyed.
const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  static const auto* table = [] {
    auto* t = new std::unordered_map<char32_t, uint8_t>;
    // Byte 0 is left out because it also shows as a blank, and a blank has to map back to 32.
    // Counting down would let the lower byte win if two shared a character.
    for (int b = 255; b >= 1; --b) (*t)[Cp437ToUnicode(static_cast<uint8_t>(b))] = static_cast<uint8_t>(b);
    (*t)[U' '] = ' ';
    return t;
  }();
  return *table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t b) {
  if (b < 32) return kLow[b];
  // Has to come before the ASCII test, which would return the control code 127 instead of the
  // glyph.
  if (b == 127) return U'⌂';
  if (b < 128) return b;
  return kHigh[b - 128];
}

int UnicodeToCp437(char32_t c) {
  if (c >= 32 && c < 127) return static_cast<int>(c);
  // The map holds the glyphs of bytes 1 to 31, not the control codes themselves: '◙' gives 10, but
  // U+000A gives -1.
  auto it = ReverseTable().find(c);
  return it == ReverseTable().end() ? -1 : it->second;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // The lead byte holds the top bits and each following byte six more: 'é', U+00E9, gives 0xC3
    // 0xA9.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view pcText) {
  std::string out;
  out.reserve(pcText.size());
  for (char ch : pcText) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(ch)));
  return out;
}

std::string Utf8ToCp437(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<uint8_t>(s[i]);
    char32_t c;
    int len;
    // The leading bits 110, 1110 and 11110 announce two, three and four bytes. A byte that fits no
    // pattern costs one question mark, and reading resumes at the next byte.
    if (b < 0x80) { c = b; len = 1; }
    else if ((b >> 5) == 6) { c = b & 0x1F; len = 2; }
    else if ((b >> 4) == 14) { c = b & 0x0F; len = 3; }
    else if ((b >> 3) == 30) { c = b & 0x07; len = 4; }
    else { out.push_back('?'); ++i; continue; }
    // A character cut off by the end of the text becomes a single question mark, however many of
    // its bytes are present.
    if (i + len > s.size()) { out.push_back('?'); break; }
    for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    i += len;
    int pc = UnicodeToCp437(c);
    out.push_back(pc < 0 ? '?' : static_cast<char>(pc));
  }
  return out;
}

// ---- input that arrives as UTF-8 ------------------------------------------------

namespace {

// The continuation bytes a lead byte wants (0: not a lead byte of a valid
// character).
int ContinuationsOf(uint8_t lead) {
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would exceed U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// Whether `b` may follow the bytes held so far (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
bool MayContinue(std::string_view held, uint8_t b) {
  if ((b & 0xC0) != 0x80) return false;
  // Only the second byte has a narrower range that depends on the lead. For example, 0xED 0xA0
  // would begin a surrogate, and 0xE0 0x9F a character that fits in two bytes.
  if (held.size() != 1) return true;
  switch (static_cast<uint8_t>(held[0])) {
    case 0xE0: return b >= 0xA0;
    case 0xED: return b <= 0x9F;
    case 0xF0: return b >= 0x90;
    case 0xF4: return b <= 0x8F;
    default: return true;
  }
}

}  // namespace

void Utf8InputDecoder::Feed(uint8_t b, std::string& out) {
  if (!held_.empty()) {
    if (MayContinue(held_, b)) {
      held_.push_back(static_cast<char>(b));
      if (--left_ > 0) return;
      // The shift fits the mask to the length, 0x1F, 0x0F or 0x07 for two, three or four bytes.
      // 0xE2 0x96 0x88 thus starts from 2 and grows to 0x96, then 0x2588, '█', which goes out as
      // byte 0xDB.
      char32_t c = static_cast<uint8_t>(held_[0]) & (0x7F >> held_.size());
      for (size_t i = 1; i < held_.size(); ++i) c = (c << 6) | (static_cast<uint8_t>(held_[i]) & 0x3F);
      held_.clear();
      int pc = UnicodeToCp437(c);
      out.push_back(pc < 0 ? '?' : static_cast<char>(pc));
      return;
    }
    Flush(out);  // a broken character: its bytes as they are, then this byte afresh
  }
  if (int n = ContinuationsOf(b)) {
    held_.assign(1, static_cast<char>(b));
    left_ = n;
    return;
  }
  // ASCII, control codes included, and bytes that cannot start a character pass unchanged, so a
  // lone 0x82 stays 0x82.
  out.push_back(static_cast<char>(b));
}

void Utf8InputDecoder::Flush(std::string& out) {
  out += held_;
  held_.clear();
  left_ = 0;
}

std::string DecodeUtf8Input(std::string_view bytes) {
  Utf8InputDecoder d;
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) d.Feed(static_cast<uint8_t>(c), out);
  // Without this, a character left unfinished at the end of the text would be lost.
  d.Flush(out);
  return out;
}

std::string DiskName(std::string_view pcName) {
  std::string out;
  out.reserve(pcName.size());
  for (char ch : pcName) {
    auto b = static_cast<uint8_t>(ch);
    // ASCII bypasses the table so that control bytes and 127 stay as they are, where Cp437ToUtf8
    // would turn them into glyphs.
    if (b < 0x80) out.push_back(ch);
    else AppendUtf8(out, Cp437ToUnicode(b));
  }
  return out;
}

}  // namespace tl
