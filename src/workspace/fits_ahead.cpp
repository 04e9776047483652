#include "workspace/fits_ahead.h"

#include <algorithm>
#include <cstring>

#include "workspace/fit_dispatch.h"
#include "fitting/robust_fit.h"
#include "fitting/transform.h"
#include "platform/worker_pool.h"
#include "workspace/batch_session.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

namespace {

bool SamePoints(const PointSet& a, const PointSet& b) {
  return std::memcmp(&a, &b, sizeof(PointSet)) == 0;  // to the bit, zeros' signs included
}

bool Robust(const Workspace& ws) { return ws.fit.FitMode == FitType::kRobust; }

constexpr int kLeastSquaresThreads = 4;

}  // namespace

void ComputeShape2Fit(const PointSet& xy, const std::string& name1, const std::string& name2,
                      char commandKey, bool robust, const ShapeFileContents& shape, Shape2Fit& out,
                      FitOwnSums sums) {
  ResidualMeasurement m;
  // As FitShape2: the Transform reset, the fit taken unless refused, the
  // fitted points from the Transform that stands, the residual report.
  const int n = shape.count1;
  if (robust)
    out.fit = RobustFit(xy, shape.first, n);
  else if (sums.xy && sums.uv)
    out.fit = LeastSquaresFit(xy, *sums.xy, shape.first, *sums.uv, n);
  else
    out.fit = LeastSquaresFit(xy, shape.first, n);
  const Transform t = out.fit.problem == FitProblem::kNone ? out.fit.transform : Transform{};
  ApplyTransform(t, shape.first, n, out.fitted);
  MeasureResiduals(xy, out.fitted, n, t, m);
  out.metrics = m.metrics;
  out.listing.clear();
  AppendResidualListing(ResidualListingFor(commandKey, t), name1, name2, xy, out.fitted, m, out.listing);
}

void FitsAhead::Clear() {
  valid_ = false;
  cursor_ = 0;
}

void FitsAhead::Compute(const Workspace& ws, std::span<const std::string> names,
                        std::span<const ShapeFileContents* const> shapes, uint64_t generation) {
  Clear();
  const size_t count = std::min(names.size(), shapes.size());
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
  for (size_t k = 0; k < count; ++k) entries_[k].shape = shapes[k];

  xy_ = ws.shapes.XY;
  // Shape-1's own sums over the count of the files (all of one count as a
  // rule; a file of another count is fitted without them).
  const auto firstShape = std::find_if(shapes.begin(), shapes.begin() + count, [](auto* p) { return p != nullptr; });
  xySums_ = OwnSumsOf(xy_, firstShape != shapes.begin() + count ? (*firstShape)->count1 : 0);
  name1_ = ws.names.Name1;
  command_ = ws.command.CommandKey;
  robust_ = Robust(ws);
  generation_ = generation;

  // A robust fit takes some tens of microseconds: one at a time on every
  // thread. A least-squares fit and its report take well under one: a few
  // threads take them in pieces, as waking more would cost more than the
  // work.
  const int piece = robust_ ? 1 : 16;
  const int threads = robust_ ? WorkerPool::Shared().Threads() : kLeastSquaresThreads;
  WorkerPool::Shared().For(static_cast<int>(count), piece, threads, [this](int begin, int end) {
    for (int k = begin; k < end; ++k) {
      Entry& e = entries_[k];
      if (!e.shape) continue;
      FitOwnSums sums;
      if (!robust_) {
        if (e.summed != e.shape || e.summedGeneration != generation_) {
          e.sums = OwnSumsOf(e.shape->first, e.shape->count1);
          e.summed = e.shape;
          e.summedGeneration = generation_;
        }
        sums = {&xySums_, &e.sums};  // sums of other counts are not used
      }
      ComputeShape2Fit(xy_, name1_, e.name, command_, robust_, *e.shape, e.result, sums);
    }
  });
  valid_ = true;
}

const FitsAhead::Entry* FitsAhead::Find(const Workspace& ws) {
  if (!valid_ || !ws.session) return nullptr;
  ShapeFileMemo& memo = ws.session->Memo();
  memo.DropIfWritten();
  if (memo.Generation() != generation_) return nullptr;
  if (ws.command.CommandKey != command_ || Robust(ws) != robust_ || ws.names.Name1 != name1_) return nullptr;
  if (!SamePoints(ws.shapes.XY, xy_)) return nullptr;
  size_t k = cursor_;
  if (k >= entries_.size() || entries_[k].name != ws.names.Name2) {
    auto it = index_.find(ws.names.Name2);
    if (it == index_.end()) return nullptr;
    k = static_cast<size_t>(it->second);
  }
  const Entry& e = entries_[k];
  if (!e.shape) return nullptr;
  cursor_ = k + 1;
  return &e;
}

}  // namespace tl
