// The average and covariance files of an averaging run (G, O), named after
// shape-1: Name1 + ".avg" holds the mean shape (count N) and an empty second
// list; Name1 + ".cov" holds the variances of the residual x and y as its
// first list and the covariance as the x of its second list (both count N).
#pragma once

namespace tl {

struct Workspace;
struct BatchStatistics;

// Written from the finished statistics of the pass.
void WriteAverageFiles(Workspace& ws, const BatchStatistics& stats);

}  // namespace tl
