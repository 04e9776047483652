// The main menu with its STATUS panel, written from the cursor position.
#pragma once

namespace tl {

struct Workspace;
void ShowMainMenu(Workspace& ws);

}  // namespace tl
