// The start of a run and main key I: every part of the Workspace back to its
// start values, the display set up, the main menu shown.
#pragma once

namespace tl {

struct Workspace;

void Initialize(Workspace& ws);

}  // namespace tl
