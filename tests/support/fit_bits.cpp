// The fits of the program's own core, to the bit, for the R package's test
// that its copy of the core computes the same: reads pairs of shapes from
// standard input as "k robust" and then 2k numbers of A and 2k of B (all x,
// then all y, as R writes a k x 2 matrix), and prints for each pair the
// transform (a, b, tx, ty) and the three metrics in hexadecimal.
#include <cstdio>

#include "fitting/least_squares.h"
#include "fitting/residual_report.h"
#include "fitting/robust_fit.h"
#include "fitting/transform.h"

namespace {

bool ReadShape(int k, tl::PointSet& s) {
  for (int i = 1; i <= k; ++i)
    if (std::scanf("%la", &s.X[i]) != 1) return false;
  for (int i = 1; i <= k; ++i)
    if (std::scanf("%la", &s.Y[i]) != 1) return false;
  return true;
}

}  // namespace

int main() {
  int k = 0, robust = 0;
  while (std::scanf("%d %d", &k, &robust) == 2) {
    if (k < 2 || k > tl::kMaxPoints) return 2;
    tl::PointSet a, b, fitted;
    if (!ReadShape(k, a) || !ReadShape(k, b)) return 2;
    const tl::FitResult f = robust ? tl::RobustFit(a, b, k) : tl::LeastSquaresFit(a, b, k);
    if (f.problem != tl::FitProblem::kNone) {
      std::printf("refused\n");
      continue;
    }
    const tl::Transform& t = f.transform;
    tl::ApplyTransform(t, b, k, fitted);
    tl::ResidualMeasurement m;
    tl::MeasureResiduals(a, fitted, k, t, m);
    std::printf("%a %a %a %a %a %a %a\n", t.a, t.b, t.tx, t.ty, m.metrics.avRelLength,
                m.metrics.rmsRelLength, m.metrics.rho);
  }
  return 0;
}
