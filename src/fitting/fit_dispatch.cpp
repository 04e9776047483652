/*
 * Runs the fits on the Workspace: the functions on point sets compute, and these overloads store
 * what they return. Both places that set ws.transform recompute FitUV and FitUA at once, so the
 * fitted points match it. FitShape2 chains the steps: restore, reset, fit, report.
 */
#include "fitting/fit_dispatch.h"

#include <string>

#include "fitting/least_squares.h"
#include "fitting/residual_report.h"
#include "fitting/robust_fit.h"
#include "fitting/transform.h"
#include "platform/console.h"
#include "shapes/shape_file.h"
#include "shell/workspace.h"

namespace tl {

void ApplyTransform(Workspace& ws) {
  ApplyTransform(ws.transform, ws.UV, ws.N, ws.FitUV);
  ApplyTransform(ws.transform, ws.UA, ws.NUA, ws.FitUA);
}

void ResetTransform(Workspace& ws) {
  ws.transform = Transform{};
  ApplyTransform(ws);
}

namespace {

// Takes a fit's result into the Workspace; a degenerate shape is refused
// with a message and the Transform stays as it was.
bool TakeFit(Workspace& ws, const FitResult& fit) {
  if (fit.problem != FitProblem::kNone) {
    ws.pc.console.WriteLine(FitProblemMessage(fit.problem));
    return false;
  }
  ws.transform = fit.transform;
  ApplyTransform(ws);
  return true;
}

}  // namespace

bool LeastSquaresFit(Workspace& ws) { return TakeFit(ws, LeastSquaresFit(ws.XY, ws.UV, ws.N)); }

bool RobustFit(Workspace& ws) {
  FitResult fit = RobustFit(ws.XY, ws.UV, ws.N);
  if (!TakeFit(ws, fit)) return false;
  ws.Rho = fit.rho;  // the median distance ratio, until the next residual report
  return true;
}

// Switches the mode only, without refitting; a mode that is neither text becomes "Least Sq".
void ToggleFitMode(Workspace& ws) {
  ws.FitMode = ws.FitMode == "Least Sq" ? "Robust fit" : "Least Sq";
}

bool FitShape2(Workspace& ws) {
  if (!RestoreShape(ws, ws.UV, ws.UA, ws.N, ws.NUA, ws.Name2)) return false;
  // A refused fit keeps the current transform, so without this reset the report would use the
  // previous shape's.
  ResetTransform(ws);
  if (ws.FitMode == "Robust fit") {
    RobustFit(ws);
  } else {
    LeastSquaresFit(ws);
    // Any mode but "Robust fit" ends up here, and is recorded even when the fit was refused.
    ws.FitMode = "Least Sq";
  }
  ResidualReport(ws);
  return true;
}

void ResidualReport(Workspace& ws) {
  std::string listing;
  ResidualMetrics m = ResidualReport(ws.CommandKey, ws.Name1, ws.Name2, ws.XY, ws.FitUV, ws.N,
                                     ws.transform, listing);
  ws.AvRelLength = m.avRelLength;
  ws.RmsRelLength = m.rmsRelLength;
  ws.Rho = m.rho;
  if (!listing.empty()) ws.listing.Write(listing, TL_HERE);
}

}  // namespace tl
