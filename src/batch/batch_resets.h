// The resets of the batch tables.
#pragma once

namespace tl {

struct Workspace;

void SetGroupDefaults(Workspace& ws);
void ResetSvdColumns(Workspace& ws);
void ResetBatchSums(Workspace& ws);
void KeepFirstModel(Workspace& ws);
void BeginBatchRun(Workspace& ws);

}  // namespace tl
