// How well the fitted shape-2 lies on shape-1: the residual vector of every
// landmark (from shape-1's landmark to the fitted shape-2 landmark), the mean
// and root-mean-square residual lengths and the scale of the transform, and
// the printed listing of them.
#pragma once
#include <string>
#include <string_view>

#include "fitting/transform.h"

namespace tl {

struct ResidualMetrics {
  double avRelLength = 0, rmsRelLength = 0, rho = 0;
};

// Measures fitUV[1..n] against xy[1..n]. With command key 'J' appends the
// full listing to `listing`, with 'j' one row of the batch table (the line
// end that starts it included, none at its end); other keys append nothing.
// Printer line ends are "\r\n". In the 'J' listing a transform with
// tx + ty + b = 0 counts as no fit made: the residual columns are left out
// and nothing is measured.
ResidualMetrics ResidualReport(char commandKey, std::string_view name1, std::string_view name2,
                               const PointSet& xy, const PointSet& fitUV, int n,
                               const Transform& t, std::string& listing);

}  // namespace tl
