#include "fitting/residual_report.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"

namespace tl {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kCondensedPrint = 15;

// A text right-aligned in `width` columns, written whole when longer.
void AppendRightAligned(std::string& out, std::string_view s, int width) {
  if (static_cast<int>(s.size()) < width) out.append(width - s.size(), ' ');
  out.append(s);
}

}  // namespace

ResidualMetrics ResidualReport(char commandKey, std::string_view name1, std::string_view name2,
                               const PointSet& xy, const PointSet& fitUV, int n,
                               const Transform& t, std::string& listing) {
  n = std::clamp(n, 0, kMaxPoints);
  const bool full = commandKey == 'J';
  const bool row = commandKey == 'j';
  const double S = (t.tx + t.ty) + t.b;  // 0: no fit has been made

  if (row) {
    listing += kCondensedPrint;
    listing += kLineEnd;
    AppendRightAligned(listing, name1, 14);
    listing += " |";
    AppendRightAligned(listing, name2, 14);
  } else if (full) {
    listing += name1;
    listing += ": x,  y      | ";
    listing += name2;
    listing += ":  u,  v    ";
    if (S != 0) listing += " *  residual vectors and length ";
    listing += kLineEnd;
  }

  double sum = 0, sumOfSquares = 0;
  for (int i = 1; i <= n; ++i) {
    if (full) {
      AppendFixed(listing, xy.X[i], 10, 3);
      AppendFixed(listing, xy.Y[i], 10, 3);
      listing += "  | ";
      AppendFixed(listing, fitUV.X[i], 10, 3);
      AppendFixed(listing, fitUV.Y[i], 10, 3);
      if (S == 0) {
        listing += kLineEnd;
        continue;
      }
    }
    const double dx = fitUV.X[i] - xy.X[i];
    const double dy = fitUV.Y[i] - xy.Y[i];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (full) {
      listing += " | ";
      AppendFixed(listing, dx, 11, 4);
      AppendFixed(listing, dy, 11, 4);
      AppendFixed(listing, length, 11, 4);
      listing += kLineEnd;
    }
    sum += length;
    sumOfSquares += length * length;
  }

  ResidualMetrics m;
  if (sumOfSquares > 0) {
    m.avRelLength = sum / n;
    m.rmsRelLength = std::sqrt(sumOfSquares / n);
    if (full || row) {
      AppendFixed(listing, m.avRelLength, 18, 4);
      AppendFixed(listing, m.rmsRelLength, 18, 4);
    }
  }
  m.rho = std::sqrt(t.b * t.b + t.a * t.a);
  if (full || row) AppendFixed(listing, m.rho, 10, 4);
  return m;
}

}  // namespace tl
