#include "workspace/fit_dispatch.h"

#include <algorithm>
#include <string>

#include "fitting/least_squares.h"
#include "fitting/residual_report.h"
#include "fitting/robust_fit.h"
#include "fitting/transform.h"
#include "platform/console/console.h"
#include "workspace/batch_session.h"
#include "workspace/fits_ahead.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

void ApplyTransform(Workspace& ws) {
  ApplyTransform(ws.fit.transform, ws.shapes.UV, ws.shapes.N, ws.shapes.FitUV);
  ApplyTransform(ws.fit.transform, ws.shapes.UA, ws.shapes.NUA, ws.shapes.FitUA);
}

void ResetTransform(Workspace& ws) {
  ws.fit.transform = Transform{};
  ApplyTransform(ws);
}

namespace {

const FitResult& FitOf(const FitResult& fit) { return fit; }
const FitResult& FitOf(const Comparison& ahead) { return ahead.fit; }

// Takes a fit's result into the Workspace; a degenerate shape is refused
// with a message and the Transform stays as it was.
bool TakeFit(Workspace& ws, const FitResult& fit) {
  if (fit.problem != FitProblem::kNone) {
    ws.pc.console.WriteLine(FitProblemMessage(fit.problem));
    return false;
  }
  ws.fit.transform = fit.transform;
  ApplyTransform(ws);
  return true;
}

// The fitted lists of a fit computed ahead (taken) for shape-2's lists of
// counts n and na: its fitted landmarks, made from the same shape by the
// same Transform, are copied when kept, not made again.
void TakeFittedLists(Workspace& ws, const Comparison& ahead, int n, int na) {
  n = std::clamp(n, 0, kMaxPoints);
  if (ahead.fittedKept) {
    std::copy_n(&ahead.fitted.X[1], n, &ws.shapes.FitUV.X[1]);
    std::copy_n(&ahead.fitted.Y[1], n, &ws.shapes.FitUV.Y[1]);
  } else {
    ApplyTransform(ahead.fit.transform, ws.shapes.UV, n, ws.shapes.FitUV);
  }
  if (na > 0) ApplyTransform(ahead.fit.transform, ws.shapes.UA, na, ws.shapes.FitUA);
}

bool TakeFit(Workspace& ws, const Comparison& ahead) {
  if (ahead.fit.problem != FitProblem::kNone) return TakeFit(ws, ahead.fit);
  ws.fit.transform = ahead.fit.transform;
  TakeFittedLists(ws, ahead, ws.shapes.N, ws.shapes.NUA);
  return true;
}

template <typename Fit>
bool TakeRobustFit(Workspace& ws, const Fit& fit) {
  if (!TakeFit(ws, fit)) return false;
  ws.fit.TakeMedianRatio(FitOf(fit).rho);
  return true;
}

void TakeMetrics(Workspace& ws, const ResidualMetrics& m) { ws.fit.TakeMetrics(m.avRelLength, m.rmsRelLength, m.rho); }

void WriteListing(Workspace& ws, std::string_view listing) {
  if (!listing.empty()) ws.listing.Write(listing, TL_HERE);
}

// Writes the lists left unwritten, as the comparison that left them would
// have written them.
void WriteListsLeft(Workspace& ws, FitsAhead& ahead) {
  FitsAhead::ListsLater& later = ahead.Later();
  if (!later.entry) return;
  const FitsAhead::Entry& e = *later.entry;
  later.entry = nullptr;
  if (const ShapeFileContents* shape = ahead.ShapeOf(e)) {
    TakeKeptLists(*shape, ws.shapes.UV, ws.shapes.UA);
    TakeFittedLists(ws, e.result, shape->count1, shape->count2);
    return;
  }
  // Dropped meanwhile (a fault a debug build has stopped at): read again
  // and fitted by the Transform taken.
  ShapeFileMemo& memo = ws.session->Memo();
  const KeptShape again = memo.Load(e.name);
  if (const ShapeFileContents* shape = memo.Current(again) ? memo.Use(again) : nullptr) {
    TakeKeptLists(*shape, ws.shapes.UV, ws.shapes.UA);
    ApplyTransform(e.result.fit.transform, ws.shapes.UV, shape->count1, ws.shapes.FitUV);
    ApplyTransform(e.result.fit.transform, ws.shapes.UA, shape->count2, ws.shapes.FitUA);
  }
}

// FitShape2 of a least-squares fit computed ahead and taken, its lists left
// unwritten (Shape2ListsLater): all the rest as FitShape2 leaves it.
bool TakeLeavingLists(Workspace& ws, FitsAhead& ahead, const FitsAhead::Found& found) {
  FitsAhead::ListsLater& later = ahead.Later();
  const FitsAhead::Entry& e = *found.entry;
  if (!later.allowed || ws.fit.FitMode == FitType::kRobust || e.result.fit.problem != FitProblem::kNone) return false;
  // The lists written beyond the counts of a comparison stay as they were:
  // those left are written before a comparison of other counts.
  if (later.entry && (later.count1 != found.shape->count1 || later.count2 != found.shape->count2))
    WriteListsLeft(ws, ahead);
  RestoreKeptCounts(ws, ShapeSlot::kShape2, *found.shape, e.name);
  ws.fit.transform = e.result.fit.transform;
  ws.fit.FitMode = FitType::kLeastSquares;
  later.entry = &e;
  later.count1 = found.shape->count1;
  later.count2 = found.shape->count2;
  TakeMetrics(ws, e.result.metrics);
  return true;
}

// The residual report of the Workspace's fit: its metrics taken, its
// listing made in `listing`. A batch run's fits ahead keep the buffer the
// listings are made in, so that a run allocates none per comparison;
// outside a run a listing is made for a key pressed.
ResidualMetrics MeasureFit(Workspace& ws, std::string& listing) {
  const ResidualListing kind = ResidualListingFor(ws.command.CommandKey, ws.fit.transform);
  ResidualMeasurement m;
  MeasureResiduals(ws.shapes.XY, ws.shapes.FitUV, ws.shapes.N, ws.fit.transform, m);
  listing.clear();
  AppendResidualListing(kind, ws.names.Name1, ws.names.Name2, ws.shapes.XY, ws.shapes.FitUV, m, listing);
  TakeMetrics(ws, m.metrics);
  return m.metrics;
}

}  // namespace

bool LeastSquaresFit(Workspace& ws) { return TakeFit(ws, LeastSquaresFit(ws.shapes.XY, ws.shapes.UV, ws.shapes.N)); }

bool RobustFit(Workspace& ws) { return TakeRobustFit(ws, RobustFit(ws.shapes.XY, ws.shapes.UV, ws.shapes.N)); }

void ToggleFitMode(Workspace& ws) {
  ws.fit.FitMode = ws.fit.FitMode == FitType::kLeastSquares ? FitType::kRobust : FitType::kLeastSquares;
}

Shape2ListsLater::Shape2ListsLater(Workspace& ws) : ws_(ws) {
  // Not while the printer's file is kept: a write to it drops the contents
  // the lists would be written from.
  if (ws.session && !ws.session->Memo().KeepsPrinterFile()) ws.session->Ahead().Later().allowed = true;
}

Shape2ListsLater::~Shape2ListsLater() {
  if (!ws_.session) return;
  WriteListsLeft(ws_, ws_.session->Ahead());
  ws_.session->Ahead().Later().allowed = false;
}

std::optional<Shape2Compared> CompareShape2(Workspace& ws, const std::string& name2) {
  // In a batch pass the fit and its report may have been computed ahead,
  // from the contents the memo keeps for shape-2: they are taken as they
  // stand, in the same steps.
  FitsAhead* fitsAhead = ws.session ? &ws.session->Ahead() : nullptr;
  // Lists left unwritten are written before anything kept may be dropped.
  if (fitsAhead && ws.session->Memo().KeepsPrinterFile()) WriteListsLeft(ws, *fitsAhead);
  const FitsAhead::Found found = fitsAhead ? fitsAhead->Find(ws, name2) : FitsAhead::Found{};
  const FitsAhead::Entry* entry = found.entry;
  if (entry && TakeLeavingLists(ws, *fitsAhead, found))
    return Shape2Compared{entry->result.metrics, nullptr, ws.shapes.N, entry->result.listing, {}};
  if (fitsAhead) WriteListsLeft(ws, *fitsAhead);
  if (entry) RestoreKeptShape(ws, ShapeSlot::kShape2, *found.shape, entry->name);
  else if (!RestoreShape(ws, ShapeSlot::kShape2, name2)) return std::nullopt;
  const Comparison* ahead = entry ? &entry->result : nullptr;
  // A fit that is taken writes the fitted copies over all that the reset
  // would write: then only the Transform needs resetting.
  if (ahead && ahead->fit.problem == FitProblem::kNone) ws.fit.transform = Transform{};
  else ResetTransform(ws);
  if (ws.fit.FitMode == FitType::kRobust) {
    if (ahead) TakeRobustFit(ws, *ahead);
    else RobustFit(ws);
  } else {
    if (ahead) TakeFit(ws, *ahead);
    else LeastSquaresFit(ws);
    ws.fit.FitMode = FitType::kLeastSquares;
  }
  if (ahead) {
    TakeMetrics(ws, ahead->metrics);
    return Shape2Compared{ahead->metrics, &ws.shapes.FitUV, ws.shapes.N, ahead->listing, {}};
  }
  Shape2Compared c{{}, &ws.shapes.FitUV, ws.shapes.N, {}, {}};
  if (ws.session) {
    std::string& listing = ws.session->Ahead().ListingBuffer();
    c.metrics = MeasureFit(ws, listing);
    c.kept = listing;
  } else {
    auto listing = std::make_shared<std::string>();
    c.metrics = MeasureFit(ws, *listing);
    c.held = std::move(listing);
  }
  return c;
}

void PrintListing(Workspace& ws, const Shape2Compared& c) { WriteListing(ws, c.Listing()); }

bool FitShape2(Workspace& ws) {
  const std::optional<Shape2Compared> c = CompareShape2(ws, ws.names.Name2);
  if (c) PrintListing(ws, *c);
  return c.has_value();
}

void ResidualReport(Workspace& ws) {
  std::string local;
  std::string& listing = ws.session ? ws.session->Ahead().ListingBuffer() : local;
  MeasureFit(ws, listing);
  WriteListing(ws, listing);
}

}  // namespace tl
