// The batch comparison run: each range-1 file (or group reference) is
// shape-1 in turn and the files of range-2 are fitted onto it; what the
// results feed (the printed table, the text output, the sums, plots, the
// average files, the discriminant) depends on the command in CommandKey.
#pragma once

#include "workspace/command.h"

namespace tl {

struct Workspace;

// One run of `cmd`, the command of the current CommandKey, with the current
// ranges and groups. A run whose ranges lie outside the list, or of range
// type 4 whose range-1 names a group without a reference file, is refused
// with a notice. Progress is shown as a platform notice.
void RunBatch(Workspace& ws, Command cmd);
// Redraws or re-runs according to DefaultCommand (A and a are left pending
// for the stats menu).
void ReplotDefault(Workspace& ws);

}  // namespace tl
