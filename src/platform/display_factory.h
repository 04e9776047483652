// Choosing and creating the display of a run.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/picture_style.h"

namespace tl {

enum class DisplayKind { kWindow, kTerminal, kScript };

struct DisplayOptions {
  std::string snapshotsDir;  // --snapshots: pictures of the graphics screen at each wait
  PictureStyle paper;        // --paper[=WIDTH]: the SVG and PDF pictures for print
};

// "auto" picks window when built with the window module (SDL2), a display
// is reachable and standard input is a terminal; else terminal when
// standard input is a terminal; else script. nullopt-like failure is
// reported by CreateDisplay.
DisplayKind ChooseDisplay(std::string_view option);
// Creates the display; nullptr with `error` set when it cannot be opened.
std::unique_ptr<Display> CreateDisplay(DisplayKind kind, const DisplayOptions& options,
                                       std::string* error);
// Chooses and creates the display of `option`. When "auto" chose the
// window and none can be opened, the run goes on in the terminal (or in
// script mode when standard input is no terminal); *kind is the kind opened.
std::unique_ptr<Display> OpenDisplay(std::string_view option, const DisplayOptions& options,
                                     DisplayKind* kind, std::string* error);

}  // namespace tl
