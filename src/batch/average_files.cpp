#include "batch/average_files.h"

#include "multivariate/group_stats.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

void WriteAverageFiles(Workspace& ws, const BatchStatistics& stats) {
  // The zero parts of both files come from zeros of their own: shape-1's
  // accents stay the user's.
  PointSet mean, variance, covariance;  // all zero to begin with
  const PointSet none;
  for (int k = 1; k <= ws.shapes.N && k <= kMaxPoints; ++k) {
    const LandmarkStats& l = stats.landmarks[k];
    mean.X[k] = l.mx;
    mean.Y[k] = l.my;
    variance.X[k] = l.vx;
    variance.Y[k] = l.vy;
    covariance.X[k] = l.c;
  }
  // One result: both files are new, or both stay as they were.
  const ShapeToStore files[] = {{mean, none, ws.shapes.N, 0, ws.names.Name1 + ".avg"},
                                {variance, covariance, ws.shapes.N, ws.shapes.N, ws.names.Name1 + ".cov"}};
  StoreShapesTogether(ws, files);
}

}  // namespace tl
