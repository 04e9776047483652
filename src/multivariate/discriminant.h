// Discriminant scoring and classification.
#pragma once

namespace tl {

struct Workspace;

void DiscriminantPass(Workspace& ws, int group);  // the group step for one group of range-1
void ScoreFiles(Workspace& ws, int first, int last);
void ClassifyFiles(Workspace& ws);

}  // namespace tl
