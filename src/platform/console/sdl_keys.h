// The keyboard of the window display: SDL key events turned into the key
// codes a PC keyboard gives (an ordinary key its code page 437 character, an
// extended key 0 then its scan code). Pure functions, so the tables can be
// tested without a window. Part of the window module (SDL2).
#pragma once
#include <SDL_keyboard.h>

#include <string_view>
#include <vector>

namespace tl {

// Not a PC key: the window saves its screen as a picture (F12, PrtSc).
constexpr int kSaveScreenKey = -3;

// The PC codes of a key press, in order: one code, 0 and a scan code,
// Display::kBreak (Ctrl-Break, Ctrl-C) or kSaveScreenKey. Empty when the key
// gives nothing by itself: plain characters come as text input instead
// (TextInputCodes), and modifier keys alone give nothing.
std::vector<int> KeyDownCodes(SDL_Keycode sym, Uint16 mod);

// Whether a key press that gave codes also makes SDL send text input for the
// same key (Alt-letters and the like), which must then be dropped.
bool KeyAlsoSendsText(SDL_Keycode sym, Uint16 mod);

// The code page 437 bytes of typed text (UTF-8); characters the PC has no
// byte for and control characters are dropped.
std::vector<int> TextInputCodes(std::string_view utf8);

}  // namespace tl
