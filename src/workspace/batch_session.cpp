/*
 * Links a session into the Workspace for its lifetime and counts its comparisons; as the
 * destructor puts the earlier session back, nested ones must end in reverse order.
 */
#include "workspace/batch_session.h"

#include <string>

#include "platform/console/console.h"
#include "workspace/workspace.h"

namespace tl {

namespace {
// One less than a power of two, so masking finds multiples: 8192 & 8191 is 0.
constexpr long kProgressMask = 8191;
}

BatchSession::BatchSession(Workspace& ws, long plannedComparisons)
    : ws_(ws), outer_(ws.session), memo_(ws.pc.printer), console_(ws.pc.console),
      planned_(plannedComparisons) {
  ws.session = this;
  if (planned_ > 0) ShowProgress();
}

BatchSession::~BatchSession() {
  if (planned_ > 0) console_.Status("");
  ws_.session = outer_;
}

void BatchSession::Step() {
  console_.CheckBreak();
  if ((++done_ & kProgressMask) == 0 && planned_ > 0) ShowProgress();
}

void BatchSession::ShowProgress() {
  console_.Status("comparing " + std::to_string(done_) + " of " + std::to_string(planned_));
}

}  // namespace tl
