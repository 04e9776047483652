// The stats menu: the single-key command loop where the program starts.
#pragma once

namespace tl {

struct Workspace;

void StatsMenu(Workspace& ws);

}  // namespace tl
