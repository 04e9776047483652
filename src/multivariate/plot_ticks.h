// The ticks of the batch plot of Av-Rel-Length against RMS-rel-length: the
// divisions per unit follow the size of the largest x, so the axes carry a
// handful of labelled ticks whatever the range.
#pragma once

namespace tl {

struct Ticks {
  int divisions = 1;  // d: ticks per unit
  int count = 0;      // n: ticks beyond zero (at most kMaxTicks)
  double step = 1;    // s = HPlotFactor / d
};

inline constexpr int kMaxTicks = 1000;  // a bound, so a huge extent cannot stall the plot

// r = Round(xmax + 0.5): d = 10 for r = 1, 5 for 2, 2 for 3 or 4, else 1;
// n = Round(d xmax / hPlotFactor + 0.5).
Ticks TicksFor(double xmax, int hPlotFactor);

}  // namespace tl
