// Loading the window display, a module of its own (window_display.h), only
// when a window is asked for: a run in the terminal or script mode never
// maps SDL2 and the many libraries under it.
//
// The module is looked for only where the program itself lies: beside the
// program's own file (the build folder), then in the install's module folder
// beside its bin folder (PREFIX/lib/tessaloom for PREFIX/bin/tessaloom). The
// program's own file is its real location (/proc/self/exe, every link
// resolved), so a link to the program in a folder someone else can write
// does not make it load a library put beside the link; neither the working
// directory nor any environment variable is searched.
#pragma once
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/display_factory.h"

namespace tl {

// Loads the module from the first of those places that holds it and opens
// the window; nullptr with *error set (one line) when the module is not
// there, cannot be loaded (SDL2 missing, say) or is of another version, or
// when no window can be opened.
std::unique_ptr<Display> LoadWindowDisplay(const DisplayOptions& options, std::string* error);

}  // namespace tl
