// The fitting operations on the Workspace: reset and apply the Transform, the
// two fits, the fit dispatch and the residual report. The arithmetic is in
// the pure functions of transform.h, least_squares.h, robust_fit.h and
// residual_report.h.
#pragma once

#include "fitting/residual_report.h"

namespace tl {

struct Workspace;

void ApplyTransform(Workspace& ws);   // FitUV, FitUA from UV, UA
void ResetTransform(Workspace& ws);   // identity, applied
// Fits by least squares / repeated medians; a degenerate shape is refused
// with a message and leaves the Transform as it was (returns false).
bool LeastSquaresFit(Workspace& ws);
bool RobustFit(Workspace& ws);
void ToggleFitMode(Workspace& ws);
// Reloads shape-2 from Name2 and fits it by the current FitMode, then runs
// the residual report. Returns false when the file was refused.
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
// The listing a key prints: J the full listing (the coordinates alone while
// the Transform counts as no fit made), j a row of the batch table, any
// other key none.
ResidualListing ResidualListingFor(char commandKey, const Transform& t);

}  // namespace tl
