// Turns the bytes a terminal sends for keys into PC key codes: an ordinary
// key is its character code (code page 437), an extended key is 0 followed
// by its PC scan code. Knows the xterm, VT220, rxvt and Linux console forms
// of cursor, editing and function keys with their Shift, Ctrl and Alt
// modifiers, ESC followed by a key as Alt, and UTF-8 characters.
// Pure: no terminal, no clock; the caller says when input paused (Flush).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

class KeyDecoder {
 public:
  // Feeds one byte; the key codes it completes are appended to `out`.
  void Feed(uint8_t b, std::vector<int>& out);
  // The input paused with a sequence unfinished: takes it as typed (a lone
  // ESC is the Escape key, ESC and a key is Alt and that key).
  void Flush(std::vector<int>& out);
  // An unfinished sequence is held (wait a moment, then Flush).
  bool Pending() const { return !seq_.empty() || utf8Left_ > 0; }

  // Decodes a whole byte string, flushing at its end.
  static std::vector<int> DecodeAll(std::string_view bytes);

 private:
  void Plain(uint8_t b, std::vector<int>& out);
  void Alt(uint8_t b, std::vector<int>& out);
  void FinishCsi(std::vector<int>& out);
  void FinishSs3(uint8_t final, std::vector<int>& out);

  std::string seq_;  // bytes of an escape sequence from ESC on
  char32_t utf8_ = 0;
  int utf8Left_ = 0;
};

}  // namespace tl
