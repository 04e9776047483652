// The main menu with its STATUS panel, written from the cursor position.
#pragma once
#include <string>
#include <string_view>

namespace tl {

struct Workspace;
void ShowMainMenu(Workspace& ws);

// The fit-mode line of the menu, in two pieces: the 16-character box
// ("* " + FitMode + " *" padded, cut to 16) shown blinking white on red,
// and the separator and blanks that follow it up to column 62.
std::string FitModeBox(std::string_view fitMode);
std::string FitModeFiller(std::string_view fitMode);

}  // namespace tl
