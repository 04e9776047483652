#include "base/exact_arithmetic.h"
#include "fitting/residual_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/format.h"
#include "base/vector_unit.h"

namespace tl {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kCondensedPrint = 15;

// A text right-aligned in `width` columns, written whole when longer.
void AppendRightAligned(std::string& out, std::string_view s, int width) {
  if (static_cast<int>(s.size()) < width) out.append(width - s.size(), ' ');
  out.append(s);
}

// Copies s, at most 16 characters, to p in copies of fixed size.
void CopyShort(char* p, std::string_view s) {
  const size_t n = s.size();
  if (n >= 8) {
    std::memcpy(p, s.data(), 8);
    std::memcpy(p + n - 8, s.data() + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(p, s.data(), 4);
    std::memcpy(p + n - 4, s.data() + n - 4, 4);
  } else {
    for (size_t k = 0; k < n; ++k) p[k] = s[k];
  }
}

// The usual row, names of at most 14 characters and numbers that fit their
// fields, has fixed columns: it is laid out in one buffer and appended in
// one piece. Returns false, having appended nothing, for any other row.
bool AppendFixedColumnRow(std::string_view name1, std::string_view name2, const ResidualMeasurement& m,
                          std::string& listing) {
  constexpr size_t kName = 14;
  if (name1.size() > kName || name2.size() > kName) return false;
  constexpr size_t kMost = 3 + kName + 2 + kName + 18 + 18 + 10;
  char row[kMost + 16];
  std::memset(row, ' ', sizeof row);
  std::memcpy(row, "\x0f\r\n", 3);  // condensed print, then the line end that starts the row
  CopyShort(row + 3 + kName - name1.size(), name1);
  std::memcpy(row + 3 + kName, " |", 2);
  CopyShort(row + 3 + kName + 2 + kName - name2.size(), name2);
  char* end = row + 3 + kName + 2 + kName;
  bool fits = true;
  // Each number ends its field; one that needs more room than the field
  // (or is not written in integers) sends the row the general way.
  const auto field = [&](double x, int width) {
    end += width;
    const char* first = FixedBefore(end, x, 4);
    fits = fits && first && first >= end - width;
  };
  if (m.hasLengths) {
    field(m.metrics.avRelLength, 18);
    field(m.metrics.rmsRelLength, 18);
  }
  field(m.metrics.rho, 10);
  if (fits) listing.append(row, static_cast<size_t>(end - row));
  return fits;
}

// The names of a table row whose columns are not fixed.
void AppendTableRowNames(std::string_view name1, std::string_view name2, std::string& listing) {
  listing += kCondensedPrint;
  listing += kLineEnd;
  AppendRightAligned(listing, name1, 14);
  listing += " |";
  AppendRightAligned(listing, name2, 14);
}

// The coordinates of both shapes, line by line, with the residual vectors
// and lengths of a fit made.
void AppendCoordinates(std::string_view name1, std::string_view name2, const PointSet& xy,
                       const PointSet& fitUV, bool fitMade, const ResidualMeasurement& m,
                       std::string& listing) {
  listing += name1;
  listing += ": x,  y      | ";
  listing += name2;
  listing += ":  u,  v    ";
  if (fitMade) listing += " *  residual vectors and length ";
  listing += kLineEnd;
  for (int i = 1; i <= m.count; ++i) {
    AppendFixed(listing, xy.X[i], 10, 3);
    AppendFixed(listing, xy.Y[i], 10, 3);
    listing += "  | ";
    AppendFixed(listing, fitUV.X[i], 10, 3);
    AppendFixed(listing, fitUV.Y[i], 10, 3);
    if (fitMade) {
      listing += " | ";
      AppendFixed(listing, m.dx[i], 11, 4);
      AppendFixed(listing, m.dy[i], 11, 4);
      AppendFixed(listing, m.length[i], 11, 4);
    }
    listing += kLineEnd;
  }
}

}  // namespace

namespace {

// Four landmarks at a time. Returns the first landmark left.
TL_WIDE int MeasureFours(const PointSet& xy, const PointSet& fitUV, int i, int n, ResidualMeasurement& out) {
  for (; i + 3 <= n; i += 4) {
    Lanes4 dx, dy, squared;
    const Lanes4 fx = LoadLanes(&fitUV.X[i]), fy = LoadLanes(&fitUV.Y[i]);
    const Lanes4 x = LoadLanes(&xy.X[i]), y = LoadLanes(&xy.Y[i]);
    Residual(fx, fy, x, y, dx, dy, squared);
    StoreLanes(&out.dx[i], dx);
    StoreLanes(&out.dy[i], dy);
    StoreLanes(&out.length[i], SqrtLanes(squared));
  }
  return i;
}

}  // namespace

void MeasureResiduals(const PointSet& xy, const PointSet& fitUV, int n, const Transform& t,
                      ResidualMeasurement& out) {
  n = std::clamp(n, 0, kMaxPoints);
  out.count = n;
  int i = 1;
  if (HaveWideVectors()) i = MeasureFours(xy, fitUV, i, n, out);
  for (; i <= n; ++i) {
    double squared;
    Residual(fitUV.X[i], fitUV.Y[i], xy.X[i], xy.Y[i], out.dx[i], out.dy[i], squared);
    out.length[i] = std::sqrt(squared);
  }
  // The sum of the lengths and of their squares in index order, side by
  // side in the two lanes of one vector: one chain of additions, not two.
  Lanes2 sums = {0, 0};
  for (i = 1; i <= n; ++i) {
    const double l = out.length[i];
    sums += Lanes2{l, l * l};
  }
  out.hasLengths = sums[1] > 0;
  out.metrics = ResidualMetrics{};
  double av, meanSquare, scaleSquare;
  MetricsBeforeRoots(sums[0], sums[1], t.a, t.b, static_cast<double>(n), av, meanSquare, scaleSquare);
  if (out.hasLengths) {
    out.metrics.avRelLength = av;
    out.metrics.rmsRelLength = std::sqrt(meanSquare);
  }
  out.metrics.rho = std::sqrt(scaleSquare);
}

bool CountsAsFit(const Transform& t) { return (t.tx + t.ty) + t.b != 0; }

void AppendResidualListing(ResidualListing kind, std::string_view name1, std::string_view name2,
                           const PointSet& xy, const PointSet& fitUV, const ResidualMeasurement& m,
                           std::string& listing) {
  switch (kind) {
    case ResidualListing::kNone: return;
    case ResidualListing::kTableRow:
      if (AppendFixedColumnRow(name1, name2, m, listing)) return;
      AppendTableRowNames(name1, name2, listing);
      break;
    case ResidualListing::kCoordinates:
    case ResidualListing::kFull:
      AppendCoordinates(name1, name2, xy, fitUV, kind == ResidualListing::kFull, m, listing);
      break;
  }
  // Every listing ends in the metrics: the mean and rms lengths (none
  // where no fit was made, or no residual has a length), then rho.
  if (kind != ResidualListing::kCoordinates && m.hasLengths) {
    AppendFixed(listing, m.metrics.avRelLength, 18, 4);
    AppendFixed(listing, m.metrics.rmsRelLength, 18, 4);
  }
  AppendFixed(listing, m.metrics.rho, 10, 4);
}

}  // namespace tl
