// The window display (SDL2), built only when SDL2 is available, as a module
// of its own (tessaloom-window.so) that the program loads only when a window
// is asked for (modules.h): the program itself links no SDL2. A build
// without it finds no module, as an install that lacks it.
//
// One window shows the model as a PC monitor would: the text screen (9 x 16
// cells of the PC font, 16 colours, blinking characters and the cursor at
// the VGA's rates) while the framebuffer is in text mode, the framebuffer
// through its palette while it is in graphics mode, both scaled into the
// 4:3 shape of a monitor and letterboxed. Keys arrive as PC key codes
// (sdl_keys.h); F12 or PrtSc saves the screen as tessaloom-NNNN.png in the
// working directory; closing the window is Ctrl-Break. Tones are square
// waves on the audio device, silent pauses of the same length without one.
// The screen is presented at most about 60 times a second while the
// program draws, and always before it waits for input; with --snapshots
// the plots are written as pictures at each wait (snapshots.h).
#pragma once
#include <string>

#include "platform/displays/display.h"
#include "platform/displays/display_factory.h"

namespace tl {

// What the program looks up in the module (once its build identity is found
// to be the program's: module_identity.h): the function that opens the
// window: a new display, or nullptr with *error set when no window can be
// opened.
constexpr char kOpenWindowSymbol[] = "tessaloom_open_window";
using OpenWindowFunction = Display* (*)(const DisplayOptions* options, std::string* error);

}  // namespace tl

extern "C" {
tl::Display* tessaloom_open_window(const tl::DisplayOptions* options, std::string* error);
}
