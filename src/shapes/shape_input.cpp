/*
 * Asks where a shape's points come from and, for the keyboard, reads a checked count and then one
 * X-Y pair a line into entries 1 to count.
 */
#include "shapes/shape_input.h"

#include <string>

#include "platform/console/console.h"
#include "shapes/point_set.h"

namespace tl {

char ShapeInput(Console& con, int& count, PointSet& points) {
  con.Write("Input from textfile (.txt) or keyboard? <T/K/exit>: ");
  // Cleared before the answer is read: any answer but K or k leaves the shape with no points,
  // though the point array keeps its values.
  count = 0;
  std::string answer = con.ReadLine();
  const char choice = answer.empty() ? '\r' : answer[0];

  if (choice == 'K' || choice == 'k') {
    int n;
    for (;;) {
      con.Write("# of coordinates, n= ");
      n = con.ReadIntegerLine();
      if (n >= 0 && n <= kMaxPoints) break;
      // A shape holds at most 60 points: a count outside 0..60 is refused
      // and asked for again.
      con.WriteLine("n must lie between 0 and 60");
    }
    count = n;
    for (int i = 1; i <= count; ++i) {
      con.Write(std::to_string(i) + ": ");
      double x = con.ReadReal();
      double y = con.ReadReal();
      con.SkipRestOfLine();
      points.X[i] = x;
      points.Y[i] = y;
    }
  } else if (choice == 'T' || choice == 't') {
    con.WriteLine("not implemented yet!");
  }
  return choice;
}

}  // namespace tl
