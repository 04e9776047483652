/*
 * Turns script bytes into key codes and key codes back into bytes. Feed looks first for an awaited
 * scan code, then for the LF of a CR LF, then for 0 and line ends, and leaves other bytes to the
 * UTF-8 decoder. That decoder is flushed before a 0 or Enter, so keys keep the order of their
 * bytes.
 */
#include "platform/console/script_keys.h"

#include "platform/console/keys.h"

namespace tl {

void ScriptKeyDecoder::Feed(uint8_t b, std::vector<int>& out) {
  // Tested before SkipsLf, so a scan code of 13 is not noted as a CR: bytes 0, 13, 10 give 0, 13
  // and then Enter.
  if (afterZero_) {
    afterZero_ = false;
    out.push_back(b);
    return;
  }
  if (SkipsLf(b)) return;
  if (b == 0 || b == 10 || b == 13) {
    Flush(out);
    afterZero_ = b == 0;
    out.push_back(b == 0 ? 0 : key::kEnter);
    return;
  }
  std::string got;
  utf8_.Feed(b, got);
  for (char c : got) out.push_back(static_cast<uint8_t>(c));
}

void ScriptKeyDecoder::Flush(std::vector<int>& out) {
  std::string got;
  utf8_.Flush(got);
  for (char c : got) out.push_back(static_cast<uint8_t>(c));
}

bool ScriptKeyDecoder::SkipsLf(uint8_t b) {
  bool lfOfCrLf = afterCr_ && b == 10;
  afterCr_ = b == 13;
  return lfOfCrLf;
}

std::vector<int> ScriptKeyDecoder::DecodeAll(std::string_view bytes) {
  ScriptKeyDecoder d;
  std::vector<int> keys;
  for (char c : bytes) d.Feed(static_cast<uint8_t>(c), keys);
  d.Flush(keys);
  return keys;
}

std::string ScriptKeyEncoder::Encode(int k) {
  std::string out;
  if (afterZero_) {
    afterZero_ = false;
    out.push_back(static_cast<char>(k));
  } else if (k == key::kEnter) {
    out.push_back('\n');
  } else if (k < 0x80) {
    afterZero_ = k == 0;
    out.push_back(static_cast<char>(k));
  } else {
    AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(k)));
  }
  return out;
}

}  // namespace tl
