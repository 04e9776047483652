/*
 * Changes points in place: one routine lists them and lets the user overwrite single pairs by
 * index, the other multiplies a landmark and an accent list by one factor. Both leave the counts
 * as they are.
 */
#include "shapes/point_editing.h"

#include <algorithm>
#include <string>

#include "base/format.h"
#include "platform/console/console.h"
#include "shapes/point_set.h"

namespace tl {

void EditPoints(Console& con, int count, PointSet& points) {
  // Ten points to a block: a count of 23 gives blocks 1-10, 11-20 and 21-23, min() cutting the
  // last one short.
  for (int r = 1; r <= count / 10 + 1; ++r) {
    int first = (r - 1) * 10 + 1;
    int last = std::min(first + 9, count);
    std::string idx, xs, ys;
    for (int k = first; k <= last; ++k) {
      idx += Int(k, 7);
      xs += Fixed(points.X[k], 7, 1);
      ys += Fixed(points.Y[k], 7, 1);
    }
    con.WriteLine(idx);
    con.WriteLine(xs);
    con.WriteLine(ys);
    con.WriteLine();
  }
  for (;;) {
    con.Write("index of pair to change ( >60 exits ):");
    int k = con.ReadIntegerLine();
    // The limit is the size of the arrays, not count: entries beyond count can be changed too,
    // while 61 or a negative index leaves.
    if (k > kMaxPoints || k < 0) return;
    if (k == 0) {
      // There is no point 0: the index is asked for again.
      con.WriteLine("points are numbered 1 to 60");
      continue;
    }
    con.WriteLine(" current X-Y: " + Fixed(points.X[k], 9, 2) + Fixed(points.Y[k], 9, 2));
    con.Write("new X-Y pair: ");
    double x = con.ReadReal();
    double y = con.ReadReal();
    con.SkipRestOfLine();
    points.X[k] = x;
    points.Y[k] = y;
  }
}

void ScaleShape(Console& con, double m, int shapeNumber, int count, int accentCount,
                PointSet& landmarks, PointSet& accents) {
  // Scaling by 1 would change nothing, so that value is free to serve as the request to ask.
  if (m == 1.0) {
    con.WriteLine("current unit multiplier for shape-" + std::to_string(shapeNumber) + ": " +
                  Floating(m));
    con.WriteLine("new multiplier for shape-1: ");
    m = con.ReadReal();
    // The rest of the line is discarded, so that what follows the factor is
    // not taken as the next command.
    con.SkipRestOfLine();
  }
  for (int i = 1; i <= count; ++i) {
    landmarks.X[i] *= m;
    landmarks.Y[i] *= m;
  }
  for (int i = 1; i <= accentCount; ++i) {
    accents.X[i] *= m;
    accents.Y[i] *= m;
  }
}

}  // namespace tl
