#include "platform/console/key_decoder.h"

#include <cstring>

#include "base/cp437.h"
#include "platform/console/keys.h"

namespace tl {
namespace {

constexpr size_t kMaxSequence = 32;  // longer sequences are garbage: dropped

// The keys that terminals send as escape sequences, with their PC scan codes
// plain, with Shift, with Ctrl and with Alt.
enum class K { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
               kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kNone };

struct Scans {
  int plain, shift, ctrl, alt;
};

constexpr Scans kScans[] = {
    {72, 72, 141, 152},  // Up
    {80, 80, 145, 160},  // Down
    {77, 77, 116, 157},  // Right
    {75, 75, 115, 155},  // Left
    {71, 71, 119, 151},  // Home
    {79, 79, 117, 159},  // End
    {73, 73, 132, 153},  // PgUp
    {81, 81, 118, 161},  // PgDn
    {82, 82, 146, 162},  // Ins
    {83, 83, 147, 163},  // Del
    {59, 84, 94, 104},   {60, 85, 95, 105},  {61, 86, 96, 106},  {62, 87, 97, 107},
    {63, 88, 98, 108},   {64, 89, 99, 109},  {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112},  {68, 93, 103, 113},  // F1..F10
    {133, 135, 137, 139},                     // F11
    {134, 136, 138, 140},                     // F12
};

// Modifier parameter of xterm sequences: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
enum class Mod { kPlain, kShift, kCtrl, kAlt };

Mod ModFromParam(int p) {
  if (p < 2) return Mod::kPlain;
  int bits = p - 1;
  if (bits & 4) return Mod::kCtrl;
  if (bits & (2 | 8)) return Mod::kAlt;
  if (bits & 1) return Mod::kShift;
  return Mod::kPlain;
}

void EmitKey(K k, Mod m, std::vector<int>& out) {
  if (k == K::kNone) return;
  const Scans& s = kScans[static_cast<int>(k)];
  int scan = m == Mod::kShift ? s.shift : m == Mod::kCtrl ? s.ctrl : m == Mod::kAlt ? s.alt : s.plain;
  out.push_back(0);
  out.push_back(scan);
}

K TildeKey(int n) {
  switch (n) {
    case 1: case 7: return K::kHome;
    case 2: return K::kIns;
    case 3: return K::kDel;
    case 4: case 8: return K::kEnd;
    case 5: return K::kPgUp;
    case 6: return K::kPgDn;
    case 11: return K::kF1;
    case 12: return K::kF2;
    case 13: return K::kF3;
    case 14: return K::kF4;
    case 15: return K::kF5;
    case 17: return K::kF6;
    case 18: return K::kF7;
    case 19: return K::kF8;
    case 20: return K::kF9;
    case 21: return K::kF10;
    case 23: return K::kF11;
    case 24: return K::kF12;
    default: return K::kNone;
  }
}

// rxvt's Shift-F3 .. Shift-F10 (its Shift-F1 and F2 coincide with F11, F12).
K RxvtShiftedF(int n) {
  switch (n) {
    case 25: return K::kF3;
    case 26: return K::kF4;
    case 28: return K::kF5;
    case 29: return K::kF6;
    case 31: return K::kF7;
    case 32: return K::kF8;
    case 33: return K::kF9;
    case 34: return K::kF10;
    default: return K::kNone;
  }
}

K LetterKey(char f) {
  switch (f) {
    case 'A': return K::kUp;
    case 'B': return K::kDown;
    case 'C': return K::kRight;
    case 'D': return K::kLeft;
    case 'H': return K::kHome;
    case 'F': return K::kEnd;
    case 'P': return K::kF1;
    case 'Q': return K::kF2;
    case 'R': return K::kF3;
    case 'S': return K::kF4;
    default: return K::kNone;
  }
}

// PC scan codes of Alt with a character key.
int AltScan(uint8_t b) {
  static constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kFirst[] = {16, 30, 44};
  uint8_t lower = (b >= 'A' && b <= 'Z') ? static_cast<uint8_t>(b + 32) : b;
  for (int r = 0; r < 3; ++r)
    if (const char* p = std::strchr(kRows[r], lower); p && lower)
      return kFirst[r] + static_cast<int>(p - kRows[r]);
  if (b >= '1' && b <= '9') return key::kAlt1 + (b - '1');
  switch (b) {
    case '0': return key::kAlt0;
    case '-': return key::kAltMinus;
    case '=': return key::kAltEquals;
    case '[': return 26;
    case ']': return 27;
    case ';': return 39;
    case '\'': return 40;
    case '`': return 41;
    case '\\': return 43;
    case ',': return 51;
    case '.': return 52;
    case '/': return 53;
    case 127: case 8: return 14;  // Alt-Backspace
    case 13: return 28;           // Alt-Enter
    case 9: return 165;           // Alt-Tab
    default: return -1;
  }
}

// Splits "12;5" into numbers; an empty field is -1. False when the
// parameters hold anything but digits and semicolons (private sequences).
bool ParseParams(std::string_view p, std::vector<int>& nums) {
  nums.clear();
  int cur = -1;
  for (char c : p) {
    if (c >= '0' && c <= '9') {
      cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
      if (cur > 100000) cur = 100000;
    } else if (c == ';') {
      nums.push_back(cur);
      cur = -1;
    } else {
      return false;
    }
  }
  nums.push_back(cur);
  return true;
}

}  // namespace

void KeyDecoder::Plain(uint8_t b, std::vector<int>& out) {
  if (b == 0) {  // Ctrl-@ on the PC: extended code 3
    out.push_back(0);
    out.push_back(3);
  } else if (b == 127) {
    out.push_back(key::kBackspace);
  } else if (b < 128) {
    out.push_back(b);
  }
}

void KeyDecoder::Alt(uint8_t b, std::vector<int>& out) {
  int scan = AltScan(b);
  if (scan >= 0) {
    out.push_back(0);
    out.push_back(scan);
    return;
  }
  out.push_back(key::kEscape);  // not an Alt key of the PC: Escape, then the key
  Feed(b, out);
}

void KeyDecoder::Feed(uint8_t b, std::vector<int>& out) {
  if (utf8Left_ > 0) {
    if ((b & 0xC0) == 0x80) {
      utf8_ = (utf8_ << 6) | (b & 0x3F);
      if (--utf8Left_ == 0) {
        int pc = UnicodeToCp437(utf8_);
        if (pc > 0) out.push_back(pc);
      }
      return;
    }
    utf8Left_ = 0;  // broken character: dropped, the byte starts afresh
  }
  if (seq_.empty()) {
    if (b == 27) {
      seq_.push_back(static_cast<char>(b));
    } else if (b >= 0xC2 && b <= 0xDF) {
      utf8_ = b & 0x1F;
      utf8Left_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      utf8_ = b & 0x0F;
      utf8Left_ = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      utf8_ = b & 0x07;
      utf8Left_ = 3;
    } else {
      Plain(b, out);
    }
    return;
  }
  if (seq_.size() == 1) {  // after ESC
    if (b == '[' || b == 'O') {
      seq_.push_back(static_cast<char>(b));
    } else if (b == 27) {
      out.push_back(key::kEscape);  // ESC ESC: the first is a key, the second may start a sequence
    } else {
      seq_.clear();
      Alt(b, out);
    }
    return;
  }
  bool csi = seq_[1] == '[';
  if (b < 0x20 || b >= 0x7F) {  // a control byte cuts the sequence short
    seq_.clear();
    Feed(b, out);
    return;
  }
  if (csi) {
    bool linuxF = seq_.size() >= 3 && seq_[2] == '[';
    if (seq_.size() == 2 && b == '[') {  // Linux console F1..F5: ESC [ [ A..E
      seq_.push_back(static_cast<char>(b));
      return;
    }
    bool final = linuxF || (b >= 0x40 && b <= 0x7E) || b == '$';
    seq_.push_back(static_cast<char>(b));
    if (final) {
      FinishCsi(out);
      seq_.clear();
    } else if (seq_.size() > kMaxSequence) {
      seq_.clear();
    }
    return;
  }
  // SS3: ESC O, an optional modifier digit, a final letter.
  if (b >= '0' && b <= '9') {
    seq_.push_back(static_cast<char>(b));
    if (seq_.size() > kMaxSequence) seq_.clear();
    return;
  }
  FinishSs3(b, out);
  seq_.clear();
}

void KeyDecoder::FinishCsi(std::vector<int>& out) {
  std::string_view body(seq_);
  body.remove_prefix(2);
  char f = body.back();
  body.remove_suffix(1);
  if (!body.empty() && body[0] == '[') {  // Linux console
    if (body.size() == 1 && f >= 'A' && f <= 'E') EmitKey(static_cast<K>(static_cast<int>(K::kF1) + (f - 'A')), Mod::kPlain, out);
    return;
  }
  std::vector<int> p;
  if (!ParseParams(body, p)) return;  // private or report sequences: not keys
  int p1 = p[0] < 0 ? 1 : p[0];
  int mod = p.size() > 1 && p[1] > 0 ? p[1] : 1;
  switch (f) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F':
    case 'P': case 'Q': case 'R': case 'S':
      EmitKey(LetterKey(f), ModFromParam(mod), out);
      return;
    case 'Z':  // Shift-Tab
      out.push_back(0);
      out.push_back(15);
      return;
    case '~': case '^': case '@': case '$': {
      Mod m = ModFromParam(mod);
      if (f == '^' || f == '@') m = Mod::kCtrl;
      if (f == '$') m = Mod::kShift;
      if (p1 == 27 && p.size() >= 3 && p[2] >= 0) {  // xterm modifyOtherKeys: 27;mod;code~
        int code = p[2];
        Mod om = ModFromParam(mod);
        if (code >= 128) return;
        if (om == Mod::kAlt) Alt(static_cast<uint8_t>(code), out);
        else if (om == Mod::kCtrl && ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))) out.push_back(code & 0x1F);
        else Plain(static_cast<uint8_t>(code), out);
        return;
      }
      K k = TildeKey(p1);
      if (k == K::kNone && (k = RxvtShiftedF(p1)) != K::kNone) m = Mod::kShift;
      EmitKey(k, m, out);
      return;
    }
    case 'u': {  // CSI code;mod u
      int code = p[0];
      if (code < 0 || code >= 128) return;
      Mod m = ModFromParam(mod);
      if (m == Mod::kAlt) Alt(static_cast<uint8_t>(code), out);
      else if (m == Mod::kCtrl && ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))) out.push_back(code & 0x1F);
      else Plain(static_cast<uint8_t>(code), out);
      return;
    }
    default:
      return;  // focus reports, keypad 5 and the like: not keys of the PC
  }
}

void KeyDecoder::FinishSs3(uint8_t f, std::vector<int>& out) {
  int mod = 1;
  if (seq_.size() > 2) {
    mod = 0;
    for (size_t i = 2; i < seq_.size() && mod < 1000; ++i) mod = mod * 10 + (seq_[i] - '0');
  }
  switch (f) {
    case 'a': EmitKey(K::kUp, Mod::kCtrl, out); return;  // rxvt Ctrl-arrows
    case 'b': EmitKey(K::kDown, Mod::kCtrl, out); return;
    case 'c': EmitKey(K::kRight, Mod::kCtrl, out); return;
    case 'd': EmitKey(K::kLeft, Mod::kCtrl, out); return;
    case 'M': out.push_back(key::kEnter); return;  // keypad Enter
    case 'X': out.push_back('='); return;
    case 'j': out.push_back('*'); return;
    case 'k': out.push_back('+'); return;
    case 'l': out.push_back(','); return;
    case 'm': out.push_back('-'); return;
    case 'n': out.push_back('.'); return;
    case 'o': out.push_back('/'); return;
    default:
      if (f >= 'p' && f <= 'y') {
        out.push_back('0' + (f - 'p'));
        return;
      }
      EmitKey(LetterKey(static_cast<char>(f)), ModFromParam(mod), out);
  }
}

void KeyDecoder::Flush(std::vector<int>& out) {
  utf8Left_ = 0;
  if (seq_.empty()) return;
  std::string held = std::move(seq_);
  seq_.clear();
  if (held.size() == 1) {
    out.push_back(key::kEscape);
    return;
  }
  // ESC and one more byte: Alt and that key (Alt-[ and Alt-O arrive so).
  Alt(static_cast<uint8_t>(held[1]), out);
  for (size_t i = 2; i < held.size(); ++i) Plain(static_cast<uint8_t>(held[i]), out);
}

std::vector<int> KeyDecoder::DecodeAll(std::string_view bytes) {
  KeyDecoder d;
  std::vector<int> out;
  for (char c : bytes) d.Feed(static_cast<uint8_t>(c), out);
  d.Flush(out);
  return out;
}

}  // namespace tl
