#include "workspace/fits_ahead.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "fitting/four_fits.h"
#include "fitting/robust_fit.h"
#include "fitting/transform.h"
#include "shapes/point_set.h"
#include "platform/machine/worker_pool.h"
#include "workspace/batch_session.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

namespace {

bool Robust(const Workspace& ws) { return ws.fit.FitMode == FitType::kRobust; }

// Fits made a few at a time, just before they are taken: what a fit reads
// and writes is then still in the caches. Also the least-squares fits one
// thread takes at a time.
constexpr int kFilesAtATime = 16;

// The comparison of one entry, its listing that of the pass's names and key.
void CompareEntry(const PointSet& xy, const std::string& name1, char command, bool robust,
                  const ShapeFileContents& shape, FitsAhead::Entry& e, FitOwnSums sums = {}) {
  CompareInto(xy, shape.first, shape.count1, {robust, command, name1, e.name}, e.result, sums);
}

}  // namespace

void FitsAhead::Clear() {
  valid_ = false;
  cursor_ = 0;
}

void FitsAhead::Compute(const Workspace& ws, std::span<const std::string> names, std::span<const KeptShape> kept,
                        int threads) {
  Clear();
  if (!ws.session) return;
  memo_ = &ws.session->Memo();
  const size_t count = std::min(names.size(), kept.size());
  bool sameNames = entries_.size() == count;
  for (size_t k = 0; sameNames && k < count; ++k) sameNames = entries_[k].name == names[k];
  if (!sameNames) {
    entries_.resize(count);
    index_.clear();
    for (size_t k = 0; k < count; ++k) {
      entries_[k].name = names[k];
      index_.emplace(names[k], static_cast<int>(k));
    }
  }
  // A file dropped since it was handed out is fitted as the run comes to it.
  for (size_t k = 0; k < count; ++k) entries_[k].kept = memo_->Current(kept[k]) ? kept[k] : KeptShape{};

  xy_ = ws.shapes.XY;
  // Shape-1's own sums over the count of the files (all of one count as a
  // rule; a file of another count is fitted without them).
  const auto first = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.kept.Named(); });
  xySums_ = OwnSumsOf(xy_, first != entries_.end() ? ShapeOf(*first)->count1 : 0);
  name1_ = ws.names.Name1;
  command_ = ws.command.CommandKey;
  robust_ = Robust(ws);
  generation_ = memo_->Generation();
  ++computeNumber_;
  valid_ = true;

  // Robust fits, some microseconds each, are made at once on all
  // processors. Least-squares fits, a tenth of a microsecond, are made a few
  // at a time as the run reaches them, on its own thread: waking others
  // would cost more than the fits, and a fit taken soon after it is made is
  // still in the caches.
  if (threads <= 0) threads = WorkerPool::Shared().Threads();
  if (robust_ && threads > 1) {
    piece_ = count;
    Fit(0, count, threads);
  } else {
    piece_ = kFilesAtATime;
  }
}

void FitsAhead::Fit(size_t begin, size_t end, int threads) {
  // Robust fits one at a time on every thread; least-squares fits in pieces
  // (on one thread, as Compute and Find ask).
  const int piece = robust_ ? 1 : kFilesAtATime;
  threads = std::min(threads, WorkerPool::Shared().Threads());
  WorkerPool::Shared().For(static_cast<int>(end - begin), piece, threads, [this, begin](int from, int to) {
    std::array<Entry*, kFilesAtATime> toFit;
    std::array<const ShapeFileContents*, kFilesAtATime> shapes;
    size_t count = 0;
    for (size_t k = begin + from; k < begin + to; ++k) {
      Entry& e = entries_[k];
      if (!e.kept.Named() || e.computedIn == computeNumber_) continue;
      const ShapeFileContents* shape = ShapeOf(e);
      if (!shape) continue;  // stale (a release build): fitted when taken
      if (robust_) {
        CompareEntry(xy_, name1_, command_, robust_, *shape, e);
        e.computedIn = computeNumber_;
        continue;
      }
      if (e.summed != e.kept) {
        e.sums = OwnSumsOf(shape->first, shape->count1);
        e.summed = e.kept;
      }
      shapes[count] = shape;
      toFit[count++] = &e;
    }
    FitByLeastSquares(std::span<Entry* const>(toFit.data(), count),
                      std::span<const ShapeFileContents* const>(shapes.data(), count));
  });
}

void FitsAhead::FitByLeastSquares(std::span<Entry* const> entries, std::span<const ShapeFileContents* const> kept) {
  // Four at a time where the vector unit takes them (all of one count, as a
  // rule), each as fitted alone; the rest one at a time.
  const size_t byFours = entries.size() / 4 * 4;
  const int n = byFours > 0 ? kept[0]->count1 : 0;
  std::array<const PointSet*, kFilesAtATime> shapes;
  std::array<const OwnSums*, kFilesAtATime> sums;
  std::array<LeastSquaresComparison, kFilesAtATime> made;
  for (size_t k = 0; k < byFours; ++k) shapes[k] = &kept[k]->first, sums[k] = &entries[k]->sums;
  size_t done = 0;
  if (byFours > 0 && CompareByLeastSquaresInFours(xy_, xySums_, std::span(shapes.data(), byFours),
                                                  std::span(sums.data(), byFours), n,
                                                  std::span(made.data(), byFours))) {
    for (; done < byFours; ++done) {
      Entry& e = *entries[done];
      const LeastSquaresComparison& c = made[done];
      const Transform t = c.fit.problem == FitProblem::kNone ? c.fit.transform : Transform{};
      const ResidualListing kind = ResidualListingFor(command_, t);
      if (kind == ResidualListing::kFull || kind == ResidualListing::kCoordinates) {
        // A listing of the residual vectors: measured again, one at a time.
        CompareEntry(xy_, name1_, command_, false, *kept[done], e, {&xySums_, &e.sums});
      } else {
        ResidualMeasurement m;
        m.count = n;
        m.hasLengths = c.hasLengths;
        m.metrics = c.metrics;
        e.result.fit = c.fit;
        e.result.fittedKept = false;
        e.result.metrics = c.metrics;
        e.result.listing.clear();
        AppendResidualListing(kind, name1_, e.name, xy_, e.result.fitted, m, e.result.listing);
      }
      e.computedIn = computeNumber_;
    }
  }
  for (; done < entries.size(); ++done) {
    Entry& e = *entries[done];
    CompareEntry(xy_, name1_, command_, false, *kept[done], e, {&xySums_, &e.sums});
    e.computedIn = computeNumber_;
  }
}

bool FitsAhead::SameInputs(const Workspace& ws) const {
  return ws.command.CommandKey == command_ && Robust(ws) == robust_ && ws.names.Name1 == name1_ &&
         SameBits(ws.shapes.XY, xy_);
}

FitsAhead::Found FitsAhead::Find(const Workspace& ws, const std::string& name2) {
  if (!valid_ || !ws.session || &ws.session->Memo() != memo_) return {};
  ShapeFileMemo& memo = ws.session->Memo();
  memo.DropIfWritten();
  if (memo.Generation() != generation_) return {};
  if (!(sameShapeOne_ && shapeOneCheckedIn_ == computeNumber_)) {
    if (!SameInputs(ws)) return {};
    if (sameShapeOne_) shapeOneCheckedIn_ = computeNumber_;
  }
  size_t k = cursor_;
  if (k >= entries_.size() || entries_[k].name != name2) {
    auto it = index_.find(name2);
    if (it == index_.end()) return {};
    k = static_cast<size_t>(it->second);
  }
  const Entry& e = entries_[k];
  if (!e.kept.Named()) return {};
  // Fitted now if not yet, with the next few (the contents and the inputs
  // are those of Compute, as checked above: the same results).
  if (e.computedIn != computeNumber_) Fit(k, std::min(k + piece_, entries_.size()), 1);
  const ShapeFileContents* shape = ShapeOf(e);
  if (!shape || e.computedIn != computeNumber_) return {};
  cursor_ = k + 1;
  return {&e, shape};
}

FitsAhead::SameShapeOne::~SameShapeOne() {
  ahead_.sameShapeOne_ = false;
  // The pass kept shape-1, the command and the fit mode as they were.
  assert(!ahead_.valid_ || ahead_.SameInputs(ws_));
}

}  // namespace tl
