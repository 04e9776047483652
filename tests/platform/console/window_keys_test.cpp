// The window's keyboard: SDL key presses and text input as PC key codes.
#include <gtest/gtest.h>

#if TESSALOOM_HAVE_SDL2
#include "platform/displays/display.h"
#include "platform/console/keys.h"
#include "platform/console/sdl_keys.h"

namespace tl {
namespace {

using Codes = std::vector<int>;

TEST(WindowKeys, KeyPressesGiveThePcCodes) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    Codes want;
  } cases[] = {
      // Plain characters come as text input, not from the key press.
      {SDLK_a, KMOD_NONE, {}},
      {SDLK_a, KMOD_LSHIFT, {}},
      {SDLK_5, KMOD_NONE, {}},
      {SDLK_SPACE, KMOD_NONE, {}},
      {SDLK_LSHIFT, KMOD_LSHIFT, {}},
      {SDLK_LALT, KMOD_LALT, {}},
      // Keys with their own codes.
      {SDLK_RETURN, KMOD_NONE, {13}},
      {SDLK_KP_ENTER, KMOD_NONE, {13}},
      {SDLK_RETURN, KMOD_LCTRL, {10}},
      {SDLK_ESCAPE, KMOD_NONE, {27}},
      {SDLK_BACKSPACE, KMOD_NONE, {8}},
      {SDLK_TAB, KMOD_NONE, {9}},
      {SDLK_TAB, KMOD_LSHIFT, {0, 15}},
      // The cursor block, with Ctrl.
      {SDLK_UP, KMOD_NONE, {0, key::kUp}},
      {SDLK_DOWN, KMOD_NONE, {0, key::kDown}},
      {SDLK_LEFT, KMOD_NONE, {0, key::kLeft}},
      {SDLK_RIGHT, KMOD_RSHIFT, {0, key::kRight}},
      {SDLK_HOME, KMOD_NONE, {0, key::kHome}},
      {SDLK_END, KMOD_NONE, {0, key::kEnd}},
      {SDLK_PAGEUP, KMOD_NONE, {0, key::kPgUp}},
      {SDLK_PAGEDOWN, KMOD_NONE, {0, key::kPgDn}},
      {SDLK_INSERT, KMOD_NONE, {0, key::kIns}},
      {SDLK_DELETE, KMOD_NONE, {0, key::kDel}},
      {SDLK_LEFT, KMOD_LCTRL, {0, key::kCtrlLeft}},
      {SDLK_RIGHT, KMOD_RCTRL, {0, key::kCtrlRight}},
      {SDLK_HOME, KMOD_LCTRL, {0, key::kCtrlHome}},
      {SDLK_END, KMOD_LCTRL, {0, key::kCtrlEnd}},
      {SDLK_PAGEUP, KMOD_LCTRL, {0, key::kCtrlPgUp}},
      {SDLK_PAGEDOWN, KMOD_LCTRL, {0, key::kCtrlPgDn}},
      // The keypad moves the cursor with Num Lock off and types with it on.
      {SDLK_KP_8, KMOD_NONE, {0, key::kUp}},
      {SDLK_KP_3, KMOD_NONE, {0, key::kPgDn}},
      {SDLK_KP_PERIOD, KMOD_NONE, {0, key::kDel}},
      {SDLK_KP_8, KMOD_NUM, {}},
      // Function keys and their Shift, Ctrl and Alt forms.
      {SDLK_F1, KMOD_NONE, {0, key::kF1}},
      {SDLK_F10, KMOD_NONE, {0, key::kF10}},
      {SDLK_F1, KMOD_LSHIFT, {0, key::kShiftF1}},
      {SDLK_F10, KMOD_LSHIFT, {0, 93}},
      {SDLK_F3, KMOD_LCTRL, {0, key::kCtrlF3}},
      {SDLK_F10, KMOD_RCTRL, {0, key::kCtrlF10}},
      {SDLK_F1, KMOD_LALT, {0, key::kAltF1}},
      {SDLK_F10, KMOD_LALT, {0, 113}},
      {SDLK_F11, KMOD_NONE, {0, key::kF11}},
      // Alt-letters, Alt-digits, Alt-minus and Alt-=.
      {SDLK_q, KMOD_LALT, {0, key::kAltQ}},
      {SDLK_a, KMOD_RALT, {0, key::kAltA}},
      {SDLK_m, KMOD_LALT | KMOD_LSHIFT, {0, key::kAltM}},
      {SDLK_z, KMOD_LALT, {0, key::kAltZ}},
      {SDLK_1, KMOD_LALT, {0, key::kAlt1}},
      {SDLK_9, KMOD_LALT, {0, 128}},
      {SDLK_0, KMOD_LALT, {0, key::kAlt0}},
      {SDLK_MINUS, KMOD_LALT, {0, key::kAltMinus}},
      {SDLK_EQUALS, KMOD_LALT, {0, key::kAltEquals}},
      // Ctrl-letters are the control characters.
      {SDLK_a, KMOD_LCTRL, {1}},
      {SDLK_z, KMOD_RCTRL, {26}},
      {SDLK_LEFTBRACKET, KMOD_LCTRL, {27}},
      // Ctrl-Break and Ctrl-C break; F12 and PrtSc save the screen.
      {SDLK_PAUSE, KMOD_LCTRL, {Display::kBreak}},
      {SDLK_c, KMOD_LCTRL, {Display::kBreak}},
      {SDLK_PAUSE, KMOD_NONE, {}},
      {SDLK_F12, KMOD_NONE, {kSaveScreenKey}},
      {SDLK_PRINTSCREEN, KMOD_NONE, {kSaveScreenKey}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyDownCodes(c.sym, c.mod), c.want)
        << SDL_GetKeyName(c.sym) << " with modifiers " << std::hex << c.mod;
}

TEST(WindowKeys, TextOfKeysThatGaveCodesIsDropped) {
  EXPECT_TRUE(KeyAlsoSendsText(SDLK_x, KMOD_LALT));      // Alt-X, not Alt-X and "x"
  EXPECT_TRUE(KeyAlsoSendsText(SDLK_MINUS, KMOD_LALT));
  EXPECT_TRUE(KeyAlsoSendsText(SDLK_MINUS, KMOD_LCTRL));
  EXPECT_FALSE(KeyAlsoSendsText(SDLK_x, KMOD_NONE));     // the text is the key
  EXPECT_FALSE(KeyAlsoSendsText(SDLK_x, KMOD_LSHIFT));
  EXPECT_FALSE(KeyAlsoSendsText(SDLK_UP, KMOD_NONE));    // no text at all
}

TEST(WindowKeys, TextInputBecomesCodePage437) {
  EXPECT_EQ(TextInputCodes("Az 9"), (Codes{'A', 'z', ' ', '9'}));
  EXPECT_EQ(TextInputCodes("\xC3\xA9"), (Codes{130}));          // é
  EXPECT_EQ(TextInputCodes("\xC3\x9F\xC2\xB5"), (Codes{225, 230}));  // ß µ
  EXPECT_EQ(TextInputCodes("\xE2\x82\xAC"), Codes{});           // € has no byte
  EXPECT_EQ(TextInputCodes("a\x01\x7F" "b"), (Codes{'a', 'b'}));   // control characters
  EXPECT_EQ(TextInputCodes("\xC3"), Codes{});                   // cut-off UTF-8
  EXPECT_EQ(TextInputCodes("\xFF" "a"), (Codes{'a'}));
}

}  // namespace
}  // namespace tl
#else
TEST(WindowKeys, NeedsSdl2) { GTEST_SKIP() << "built without SDL2: there is no window display"; }
#endif
