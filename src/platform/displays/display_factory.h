// Choosing and creating the display of a run.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/displays/display.h"
#include "platform/pictures/picture_style.h"

namespace tl {

enum class DisplayKind { kWindow, kTerminal, kScript };

// What --display= asks for: a kind, or none ("auto": ChooseDisplay picks it).
using DisplayRequest = std::optional<DisplayKind>;
// The request a --display= value names (auto, window, terminal, script), or
// nullopt when it names none.
std::optional<DisplayRequest> ParseDisplay(std::string_view option);
// The accepted values, joined by `separator`, for usage messages.
std::string DisplayChoices(std::string_view separator = "|");

struct DisplayOptions {
  std::string snapshotsDir;  // --snapshots: pictures of the graphics screen at each wait
  PictureStyle paper;        // --paper[=WIDTH]: the SVG and PDF pictures for print
};

// The kind asked for; for "auto", the window when a display is reachable and
// standard input is a terminal (OpenDisplay goes on without it when the
// window module is missing); else the terminal when standard input is a
// terminal; else script.
DisplayKind ChooseDisplay(DisplayRequest asked);
// Creates the display; nullptr with `error` set when it cannot be opened.
std::unique_ptr<Display> CreateDisplay(DisplayKind kind, const DisplayOptions& options,
                                       std::string* error);
// Chooses and creates the display asked for. When "auto" chose the window
// and none can be opened, the run goes on in the terminal (or in script
// mode when standard input is no terminal); *kind is the kind opened.
std::unique_ptr<Display> OpenDisplay(DisplayRequest asked, const DisplayOptions& options,
                                     DisplayKind* kind, std::string* error);

}  // namespace tl
