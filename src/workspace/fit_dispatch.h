// The fitting operations on the Workspace: reset and apply the Transform, the
// two fits, the fit dispatch and the residual report. The arithmetic is in
// the pure functions of transform.h, least_squares.h, robust_fit.h and
// residual_report.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fitting/comparison.h"

namespace tl {

struct Workspace;

void ApplyTransform(Workspace& ws);   // FitUV, FitUA from UV, UA
void ResetTransform(Workspace& ws);   // identity, applied
// Fits by least squares / repeated medians; a degenerate shape is refused
// with a message and leaves the Transform as it was (returns false).
bool LeastSquaresFit(Workspace& ws);
bool RobustFit(Workspace& ws);
void ToggleFitMode(Workspace& ws);
// What the steps after fitting shape-2 take (the printed table, the sums,
// the plots, the text outputs): the metrics of the fit, the listing its
// residual report prints, and shape-2's fitted landmarks 1..count (the
// Workspace's FitUV; none while Shape2ListsLater leaves them unwritten).
// Valid until the next fit of shape-2.
struct Shape2Compared {
  ResidualMetrics metrics;
  const PointSet* fitted = nullptr;
  int count = 0;
  // A batch run's listing lies in the run's buffers (`kept`); outside a run
  // the comparison holds its own.
  std::string_view kept;
  std::shared_ptr<const std::string> held;
  std::string_view Listing() const { return held ? std::string_view(*held) : kept; }
};
// Restores shape-2 from the file `name2` and fits it onto shape-1 by the
// current FitMode, measured by the residual report of CommandKey: the
// Workspace's shape-2, Name2, Transform, fit mode and metrics are updated
// once, and the comparison is returned; nothing when the file was refused.
// The listing is not written (PrintListing).
std::optional<Shape2Compared> CompareShape2(Workspace& ws, const std::string& name2);
void PrintListing(Workspace& ws, const Shape2Compared& c);
// CompareShape2 of the Workspace's own Name2 (a key's refit), its listing
// written. Returns false when the file was refused.
bool FitShape2(Workspace& ws);
// While one stands, a batch pass's FitShape2 leaves shape-2's landmark
// lists (UV, UA and their fitted copies FitUV, FitUA) unwritten where it
// takes a least-squares fit computed ahead, for a pass whose steps read
// nothing of them from one comparison to the next (the printed table).
// They are written as the last such comparison leaves them before any
// other comparison, before one of other counts, and when it ends (by an
// error or a halt too): every list then holds what fitting each file in
// turn would have left in it.
class Shape2ListsLater {
 public:
  explicit Shape2ListsLater(Workspace& ws);
  ~Shape2ListsLater();
  Shape2ListsLater(const Shape2ListsLater&) = delete;
  Shape2ListsLater& operator=(const Shape2ListsLater&) = delete;

 private:
  Workspace& ws_;
};
// Sets AvRelLength, RmsRelLength, Rho from the measurement of the fitted
// shape-2, then writes the listing CommandKey asks for to the listing
// channel.
void ResidualReport(Workspace& ws);

}  // namespace tl
