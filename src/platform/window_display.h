// The window display (SDL2), built only when SDL2 is available and
// window_display.cpp is present (TESSALOOM_HAVE_WINDOW).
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
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/display_factory.h"

namespace tl {

// Opens the window; nullptr with `error` set when no window can be opened.
std::unique_ptr<Display> CreateWindowDisplay(const DisplayOptions& options, std::string* error);

}  // namespace tl
