/*
 * Chooses tick spacing from the largest x and counts the ticks needed to reach past it.
 */
#include "multivariate/plot_ticks.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"

namespace tl {

Ticks TicksFor(double xmax, int hPlotFactor) {
  Ticks t;
  if (!std::isfinite(xmax)) xmax = 0;
  if (hPlotFactor < 1) hPlotFactor = 1;
  double r = RoundHalfAway(xmax + 0.5);
  t.divisions = r == 1 ? 10 : r == 2 ? 5 : (r == 3 || r == 4) ? 2 : 1;
  // For xmax 1.2 and factor 1, d is 5 and n = Round(6.5) = 7.
  double n = RoundHalfAway(t.divisions * xmax / hPlotFactor + 0.5);
  t.count = static_cast<int>(std::clamp(n, -1.0, static_cast<double>(kMaxTicks)));
  t.step = static_cast<double>(hPlotFactor) / t.divisions;
  return t;
}

}  // namespace tl
