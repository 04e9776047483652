// The end of a run: the exit handler, installed by the first text-file
// prompt, and the default report before it is installed.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/errors.h"

namespace tl {

struct Workspace;

// Puts the exit handler in place (once; later calls do nothing).
void InstallExitHandler(Workspace& ws);

// Ends the run: writes what the exit handler (when installed) or the default
// report says for `code` and `where` (none for a halt or a normal end), and
// returns the process exit status.
int FinishRun(Workspace* ws, uint16_t code, std::optional<Location> where);

}  // namespace tl
