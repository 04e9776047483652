#include "batch/average_files.h"

#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

void WriteAverageFiles(Workspace& ws) {
  // The zero parts of both files come from zeros of their own: shape-1's
  // accents stay the user's.
  const BatchSums& s = ws.sums;
  PointSet mean, variance, covariance;  // all zero to begin with
  const PointSet none;
  for (int k = 1; k <= ws.shapes.N && k <= kMaxPoints; ++k) {
    mean.X[k] = s.sumDx[k];
    mean.Y[k] = s.sumDy[k];
    variance.X[k] = s.sumDx2[k];
    variance.Y[k] = s.sumDy2[k];
    covariance.X[k] = s.sumDxDy[k];
  }
  // One result: both files are new, or both stay as they were.
  const ShapeToStore files[] = {{mean, none, ws.shapes.N, 0, ws.names.Name1 + ".avg"},
                                {variance, covariance, ws.shapes.N, ws.shapes.N, ws.names.Name1 + ".cov"}};
  StoreShapesTogether(ws, files);
}

}  // namespace tl
