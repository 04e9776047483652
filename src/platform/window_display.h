// The window display (SDL2), built only when SDL2 is available and
// window_display.cpp is present (TESSALOOM_HAVE_WINDOW).
#pragma once
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/display_factory.h"

namespace tl {

// Opens the window; nullptr with `error` set when no window can be opened.
std::unique_ptr<Display> CreateWindowDisplay(const DisplayOptions& options, std::string* error);

}  // namespace tl
