// The fits of a batch pass, computed ahead of the comparisons. Within a pass
// shape-1, the command and the fit mode stay the same, and every shape-2
// file is fitted onto shape-1 by a pure function of its contents: they can
// be fitted in any order and at any time before they are taken, and
// FitShape2 then takes the results in its own order and prints, draws and
// accumulates exactly as it would have after fitting each one itself.
// Robust fits are made all at once on all processors; least-squares fits,
// and robust ones on one processor, a few files at a time as the run
// reaches them, so that a file fitted is still in the caches when it is
// taken.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "fitting/comparison.h"
#include "shapes/shape_codec.h"
#include "workspace/shape_file.h"

namespace tl {

struct Workspace;

class FitsAhead {
 public:
  // Fits every named shape (names[k], kept in the run's shape memo as
  // kept[k]) as FitShape2 would with the Workspace as it is now (shape-1,
  // Name1, CommandKey, FitMode). The Workspace's session holds the memo.
  // `threads`: those of the worker pool unless given (robust fits on 1: a
  // few at a time, as Find reaches them, as least-squares fits always are).
  void Compute(const Workspace& ws, std::span<const std::string> names, std::span<const KeptShape> kept,
               int threads = 0);
  struct Entry {
    std::string name;
    KeptShape kept;  // in the shape memo; not Named when it could not be read
    Comparison result;
    // The own sums of the kept contents, made for `summed` (the same place
    // and generation: the same contents): a shape-2 file's sums are the
    // same at every pass.
    OwnSums sums;
    KeptShape summed;
    uint64_t computedIn = 0;  // the Compute whose result this is (0: none)
  };
  // The entry of `name2`, about to be restored as shape-2, with its
  // contents: the shape memo's for the name (RestoreKeptShape takes them as
  // RestoreShape would) and its result is FitShape2's for them; nothing
  // unless the Workspace is as it was for Compute and the memo unchanged
  // (a printer write to a kept file drops the memo first, as a restore
  // would).
  struct Found {
    const Entry* entry = nullptr;
    const ShapeFileContents* shape = nullptr;
  };
  Found Find(const Workspace& ws, const std::string& name2);
  void Clear();
  // The contents of an entry of the last Compute, through the memo: a stale
  // one asserts in a debug build and is nullptr in a release build.
  const ShapeFileContents* ShapeOf(const Entry& e) const { return memo_ ? memo_->Use(e.kept) : nullptr; }
  // Shape-2's landmark lists left to be written (fit_dispatch.h,
  // Shape2ListsLater): whether FitShape2 may leave them, and the entry
  // whose lists stand to be written.
  struct ListsLater {
    bool allowed = false;
    const Entry* entry = nullptr;
    int count1 = 0, count2 = 0;  // the counts of the entry's contents
  };
  ListsLater& Later() { return later_; }
  // While one stands, its owner keeps shape-1 (its landmarks and its name),
  // the command and the fit mode as they were for Compute (the comparisons
  // of one batch pass, whose steps change none of them): Find checks them
  // at its first call, not at every one. The shape memo is checked always.
  // A debug build checks the promise as the pass ends.
  class SameShapeOne {
   public:
    SameShapeOne(FitsAhead& ahead, const Workspace& ws) : ahead_(ahead), ws_(ws) { ahead_.sameShapeOne_ = true; }
    ~SameShapeOne();
    SameShapeOne(const SameShapeOne&) = delete;
    SameShapeOne& operator=(const SameShapeOne&) = delete;

   private:
    FitsAhead& ahead_;
    const Workspace& ws_;
  };
  // Whether the Workspace's shape-1, Name1, command and fit mode are those
  // of the last Compute.
  bool SameInputs(const Workspace& ws) const;
  // The buffer the run's own residual reports make their listings in.
  std::string& ListingBuffer() { return listingBuffer_; }

 private:
  // Fits entries [begin, end) not yet fitted in this Compute.
  void Fit(size_t begin, size_t end, int threads);
  // Fits the entries (at most a piece of them), their own sums made, by
  // least squares.
  void FitByLeastSquares(std::span<Entry* const> entries, std::span<const ShapeFileContents* const> kept);

  bool valid_ = false;
  uint64_t computeNumber_ = 0;  // counts the Computes
  size_t piece_ = 0;            // entries Find fits together, those at hand first
  PointSet xy_;
  OwnSums xySums_;  // of shape-1, over the count of the pass's files
  std::string name1_;
  char command_ = 0;
  bool robust_ = false;
  uint64_t generation_ = 0;
  const ShapeFileMemo* memo_ = nullptr;  // of the last Compute
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> index_;  // name -> entry, rebuilt when the names change
  size_t cursor_ = 0;  // the entry after the last one found: runs take them in order
  ListsLater later_;
  bool sameShapeOne_ = false;       // a SameShapeOne stands
  uint64_t shapeOneCheckedIn_ = 0;  // the Compute whose shape-1 Find found the same in it
  std::string listingBuffer_;
};

}  // namespace tl
