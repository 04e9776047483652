// Start-up and the main command loop.
#pragma once

namespace tl {

struct Workspace;

// Runs the stats menu once, then reads one-letter commands until Z.
void MainLoop(Workspace& ws);
// Carries out one main command (CommandKey already set).
void MainCommand(Workspace& ws, char key);

}  // namespace tl
