// The batch comparison run.
#pragma once

namespace tl {

struct Workspace;

void RunBatch(Workspace& ws);
void ComparePair(Workspace& ws);
void ReplotDefault(Workspace& ws);

}  // namespace tl
