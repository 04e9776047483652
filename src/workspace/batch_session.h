// What a batch run keeps for its length: the shape files it reads again and
// again (the memo), the fits computed ahead of its comparisons, its progress
// notice and the buffer of its text output's lines. A run makes one; while it lives it is the Workspace's
// (ws.session), and RestoreShape, FitShape2 and the operations that write
// files use it through the Workspace. Outside a run there is none: every
// restore reads the disk.
#pragma once

#include <string>

#include "workspace/fits_ahead.h"
#include "workspace/shape_file.h"

namespace tl {

struct Workspace;
class Console;

class BatchSession {
 public:
  // Installs the session in `ws` (the one there before comes back at the
  // end); a notice shows the progress of `plannedComparisons` when above 0.
  BatchSession(Workspace& ws, long plannedComparisons);
  ~BatchSession();
  BatchSession(const BatchSession&) = delete;
  BatchSession& operator=(const BatchSession&) = delete;

  ShapeFileMemo& Memo() { return memo_; }
  FitsAhead& Ahead() { return ahead_; }
  // One comparison: a long run stops here at Ctrl-Break or a signal, and the
  // notice changes once every 8192 comparisons (a few times a second at the
  // speed of a printed table).
  void Step();
  // A line buffer for the run's text output, reused from line to line.
  std::string& LineScratch() { return line_; }

 private:
  void ShowProgress();

  Workspace& ws_;
  BatchSession* outer_;
  ShapeFileMemo memo_;
  FitsAhead ahead_;
  Console& console_;
  long planned_;
  long done_ = 0;
  std::string line_;
};

}  // namespace tl
