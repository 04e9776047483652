// The stats menu's screen and its help page: shown by the menu and at the
// end of the batch runs that write files.
#pragma once

namespace tl {

struct Workspace;

void ShowStatsScreen(Workspace& ws);
void ShowStatsHelp(Workspace& ws);

}  // namespace tl
