// The two tone sequences.
#pragma once

namespace tl {

struct Workspace;

void RisingChirp(Workspace& ws);
void FallingChirp(Workspace& ws);

}  // namespace tl
