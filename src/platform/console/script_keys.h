// Keys as script-mode bytes, both ways. Reading: 0 followed by a byte is an
// extended key with that scan code (the byte taken as it is); LF, CR or
// CR LF is Enter (13); other input is UTF-8, a character of code page 437
// one key and a byte outside valid UTF-8 the key of that byte. Writing (a
// journal of typed keys): the bytes that read back as the same keys. Pure.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/cp437.h"

namespace tl {

class ScriptKeyDecoder {
 public:
  // Feeds one byte; the keys it completes are appended to `out`.
  void Feed(uint8_t b, std::vector<int>& out);
  // The input ended (or a line read takes over): an unfinished character
  // becomes keys of its bytes.
  void Flush(std::vector<int>& out);
  // For a line read, which shares the stream: true when `b` is the LF of a
  // CR LF whose CR came before (it is skipped); notes whether `b` is a CR.
  bool SkipsLf(uint8_t b);
  // A line read follows: no scan code is expected.
  void StartLine() { afterZero_ = false; }

  static std::vector<int> DecodeAll(std::string_view bytes);

 private:
  bool afterCr_ = false;    // a LF right after a CR belongs to it
  bool afterZero_ = false;  // the byte after a 0 is a scan code, taken as is
  Utf8InputDecoder utf8_;
};

// Key codes (an extended key as 0 and its scan code) as script-mode bytes.
class ScriptKeyEncoder {
 public:
  // The bytes for key code `k` (Enter as LF).
  std::string Encode(int k);

 private:
  bool afterZero_ = false;
};

}  // namespace tl
