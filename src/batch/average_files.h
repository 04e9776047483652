#pragma once

namespace tl {

struct Workspace;
// The .avg and .cov files of an averaging run, named after shape-1.
void WriteAverageFiles(Workspace& ws);

}  // namespace tl
