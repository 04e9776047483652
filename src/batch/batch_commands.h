// The batch commands of the stats menu, as one entry for each kind of key.
#pragma once

#include "workspace/key_result.h"

namespace tl {

struct Workspace;

// Plain stats keys B, b, c, d, e, G, g, O, s (the range dialog, the group
// dialog where the key has one, then the run) and N (the range dialog
// alone). Returns false for any other key.
bool BatchCommand(Workspace& ws, char key);

// Extended stats keys (scan codes) of the batch switches and groups: Alt-D,
// Alt-E, Alt-F, Alt-G, Alt-H, Alt-M, Alt-P, Alt-S and the pair keys
// Ctrl-PgUp, Ctrl-PgDn, Ctrl-Home; Alt-F leaves a replay to the caller.
KeyResult BatchSwitchKey(Workspace& ws, int scan);

// The pair offset a pair key moves to among `count` pairs (count > 0).
int StepPairOffset(int offset, int count, int scan);

}  // namespace tl
