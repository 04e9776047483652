/*
 * Works out key codes by trying groups of keys in a fixed order: picture and break keys, function
 * keys, cursor keys, then single keys, letters, digits and signs. Where a key has several
 * variants, Alt is tested before Ctrl and Ctrl before Shift. A press that just types a character
 * gives an empty list, and its character comes through TextInputCodes; KeyAlsoSendsText tells when
 * a press would deliver both. No state is kept between calls.
 */
#include "platform/console/sdl_keys.h"

#include "base/cp437.h"
#include "platform/displays/display.h"
#include "platform/console/keys.h"

namespace tl {
namespace {

// Scan codes of the letter keys, 'a'..'z', as Alt-letters give them.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// An extended key with its plain, Ctrl and Alt scan codes (Shift gives the plain one).
struct Extended {
  int plain, ctrl, alt;
};

std::vector<int> Ext(int scan) { return {0, scan}; }

// The cursor block, and the keypad's keys when Num Lock is off.
const Extended* NavigationKey(SDL_Keycode sym, bool numLock) {
  // Static, so the pointers returned below stay valid after the call.
  static constexpr Extended kUp{key::kUp, 141, 152}, kDown{key::kDown, 145, 160},
      kLeft{key::kLeft, key::kCtrlLeft, 155}, kRight{key::kRight, key::kCtrlRight, 157},
      kHome{key::kHome, key::kCtrlHome, 151}, kEnd{key::kEnd, key::kCtrlEnd, 159},
      kPgUp{key::kPgUp, key::kCtrlPgUp, 153}, kPgDn{key::kPgDn, key::kCtrlPgDn, 161},
      kIns{key::kIns, 146, 162}, kDel{key::kDel, 147, 163};
  switch (sym) {
    case SDLK_UP: return &kUp;
    case SDLK_DOWN: return &kDown;
    case SDLK_LEFT: return &kLeft;
    case SDLK_RIGHT: return &kRight;
    case SDLK_HOME: return &kHome;
    case SDLK_END: return &kEnd;
    case SDLK_PAGEUP: return &kPgUp;
    case SDLK_PAGEDOWN: return &kPgDn;
    case SDLK_INSERT: return &kIns;
    case SDLK_DELETE: return &kDel;
    default: break;
  }
  if (numLock) return nullptr;  // the keypad types digits (text input)
  switch (sym) {
    case SDLK_KP_8: return &kUp;
    case SDLK_KP_2: return &kDown;
    case SDLK_KP_4: return &kLeft;
    case SDLK_KP_6: return &kRight;
    case SDLK_KP_7: return &kHome;
    case SDLK_KP_1: return &kEnd;
    case SDLK_KP_9: return &kPgUp;
    case SDLK_KP_3: return &kPgDn;
    case SDLK_KP_0: return &kIns;
    case SDLK_KP_PERIOD: return &kDel;
    default: return nullptr;
  }
}

}  // namespace

std::vector<int> KeyDownCodes(SDL_Keycode sym, Uint16 mod) {
  const bool shift = mod & KMOD_SHIFT;
  const bool ctrl = mod & KMOD_CTRL;
  const bool alt = mod & KMOD_ALT;

  if (sym == SDLK_F12 || sym == SDLK_PRINTSCREEN || sym == SDLK_SYSREQ) return {kSaveScreenKey};
  if ((sym == SDLK_PAUSE || sym == SDLK_CANCEL) && ctrl) return {Display::kBreak};
  // Ctrl-Alt-C is left out here and ends as Alt-C below, with scan code 46.
  if (sym == SDLK_c && ctrl && !alt) return {Display::kBreak};

  // SDL numbers F1 to F10 in sequence, and the codes of each variant are used the same way: Alt-F3
  // has i = 2 and gives 0, kAltF1 + 2.
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    const int i = static_cast<int>(sym - SDLK_F1);
    if (alt) return Ext(key::kAltF1 + i);
    if (ctrl) return Ext(key::kCtrlF1 + i);
    if (shift) return Ext(key::kShiftF1 + i);
    return Ext(key::kF1 + i);
  }
  if (sym == SDLK_F11) return Ext(alt ? 139 : ctrl ? 137 : shift ? 135 : key::kF11);

  if (const Extended* e = NavigationKey(sym, mod & KMOD_NUM))
    return Ext(alt ? e->alt : ctrl ? e->ctrl : e->plain);

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
      if (alt) return Ext(28);
      return {ctrl ? 10 : key::kEnter};
    case SDLK_ESCAPE: return alt ? Ext(1) : std::vector<int>{key::kEscape};
    case SDLK_BACKSPACE:
      if (alt) return Ext(14);
      return {ctrl ? 127 : key::kBackspace};
    case SDLK_TAB:
      if (alt) return Ext(165);
      if (ctrl) return Ext(148);
      if (shift) return Ext(15);
      return {key::kTab};
    // Plain space gives nothing here because it arrives as text. With Ctrl or Alt the space is
    // given here, and KeyAlsoSendsText then returns true so that it does not count twice.
    case SDLK_SPACE: return (ctrl || alt) ? std::vector<int>{' '} : std::vector<int>{};
    default: break;
  }

  if (sym >= SDLK_a && sym <= SDLK_z) {
    const int i = static_cast<int>(sym - SDLK_a);
    if (alt) return Ext(kLetterScan[i]);
    // Ctrl-A is 1 and Ctrl-Z is 26; Ctrl-C has already returned as kBreak.
    if (ctrl) return {i + 1};
    return {};
  }
  if (sym >= SDLK_0 && sym <= SDLK_9) {
    const int d = static_cast<int>(sym - SDLK_0);
    // Digit 0 has its own constant, as the row is counted from 1: Alt-3 gives kAlt1 + 2.
    if (alt) return Ext(d == 0 ? key::kAlt0 : key::kAlt1 + d - 1);
    if (ctrl && d == 2) return Ext(3);  // Ctrl-@: the NUL character
    if (ctrl && d == 6) return {30};    // Ctrl-^
    return {};
  }
  // Returns before the Ctrl signs, so Ctrl-Alt-[ gives no code, KeyAlsoSendsText is false for it
  // and text typed with that combination is kept.
  if (alt) {
    if (sym == SDLK_MINUS) return Ext(key::kAltMinus);
    if (sym == SDLK_EQUALS) return Ext(key::kAltEquals);
    return {};
  }
  if (ctrl) {
    switch (sym) {
      case SDLK_LEFTBRACKET: return {27};
      case SDLK_BACKSLASH: return {28};
      case SDLK_RIGHTBRACKET: return {29};
      case SDLK_MINUS: return {31};
      default: break;
    }
  }
  return {};
}

bool KeyAlsoSendsText(SDL_Keycode sym, Uint16 mod) {
  // The range holds the keys whose SDL code is a printable ASCII character. Alt-A (97) gives
  // codes, so its text is a duplicate; plain A gives none, so its text is the key itself; Enter
  // (13) lies outside the range.
  return sym >= 32 && sym < 127 && !KeyDownCodes(sym, mod).empty();
}

std::vector<int> TextInputCodes(std::string_view utf8) {
  std::vector<int> codes;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
    // such as 0xA9 matches none and gets 0.
    const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) {  // not UTF-8: skip the byte
      ++i;
      continue;
    }
    // Strips the length bits from the lead byte, then adds six bits for each continuation byte:
    // 0xC3 0xA9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(utf8[i + k]);
      ok = ok && (cb & 0xC0) == 0x80;
      c = (c << 6) | (cb & 0x3F);
    }
    // After a bad sequence just the lead byte is passed over, so a good character behind it
    // survives: 0xC3 followed by 'A' still yields 'A'.
    i += ok ? len : 1;
    if (!ok || c < 32 || c == 127) continue;
    const int pc = UnicodeToCp437(c);
    // Leaves out -1 (no such character) and 0, which would read as the start of an extended key.
    if (pc > 0) codes.push_back(pc);
  }
  return codes;
}

}  // namespace tl
