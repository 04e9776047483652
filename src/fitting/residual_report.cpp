#include "base/exact_arithmetic.h"
#include "fitting/residual_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>  // SSE2, which every x86-64 processor has; AVX2 where it is found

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

void AppendMetrics(const ResidualMeasurement& m, bool withLengths, std::string& listing) {
  if (withLengths && m.hasLengths) {
    AppendFixed(listing, m.metrics.avRelLength, 18, 4);
    AppendFixed(listing, m.metrics.rmsRelLength, 18, 4);
  }
  AppendFixed(listing, m.metrics.rho, 10, 4);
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

void AppendTableRow(std::string_view name1, std::string_view name2, const ResidualMeasurement& m,
                    std::string& listing) {
  if (AppendFixedColumnRow(name1, name2, m, listing)) return;
  listing += kCondensedPrint;
  listing += kLineEnd;
  AppendRightAligned(listing, name1, 14);
  listing += " |";
  AppendRightAligned(listing, name2, 14);
  AppendMetrics(m, true, listing);
}

void AppendFullListing(std::string_view name1, std::string_view name2, const PointSet& xy,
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
  AppendMetrics(m, fitMade, listing);
}

}  // namespace

namespace {

// The residual vectors and lengths of landmarks i.. two at a time, in the
// lanes of a vector: each lane computes the same expression as one landmark
// alone, and the square root is correctly rounded either way, so the values
// are the same to the last bit. Returns the first landmark left.
int MeasurePairs(const PointSet& xy, const PointSet& fitUV, int i, int n, ResidualMeasurement& out) {
  for (; i + 1 <= n; i += 2) {
    const __m128d dx = _mm_sub_pd(_mm_loadu_pd(&fitUV.X[i]), _mm_loadu_pd(&xy.X[i]));
    const __m128d dy = _mm_sub_pd(_mm_loadu_pd(&fitUV.Y[i]), _mm_loadu_pd(&xy.Y[i]));
    const __m128d l = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
    _mm_storeu_pd(&out.dx[i], dx);
    _mm_storeu_pd(&out.dy[i], dy);
    _mm_storeu_pd(&out.length[i], l);
  }
  return i;
}

#ifdef TL_WIDE_VECTORS
// Four at a time, where the vector unit has room: the square roots go
// twice as fast.
TL_WIDE int MeasureFours(const PointSet& xy, const PointSet& fitUV, int i, int n, ResidualMeasurement& out) {
  for (; i + 3 <= n; i += 4) {
    const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(&fitUV.X[i]), _mm256_loadu_pd(&xy.X[i]));
    const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(&fitUV.Y[i]), _mm256_loadu_pd(&xy.Y[i]));
    const __m256d l = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
    _mm256_storeu_pd(&out.dx[i], dx);
    _mm256_storeu_pd(&out.dy[i], dy);
    _mm256_storeu_pd(&out.length[i], l);
  }
  return i;
}
#endif

}  // namespace

void MeasureResiduals(const PointSet& xy, const PointSet& fitUV, int n, const Transform& t,
                      ResidualMeasurement& out) {
  n = std::clamp(n, 0, kMaxPoints);
  out.count = n;
  int i = 1;
#ifdef TL_WIDE_VECTORS
  if (HaveWideVectors()) i = MeasureFours(xy, fitUV, i, n, out);
#endif
  i = MeasurePairs(xy, fitUV, i, n, out);
  for (; i <= n; ++i) {
    const double dx = fitUV.X[i] - xy.X[i];
    const double dy = fitUV.Y[i] - xy.Y[i];
    out.dx[i] = dx;
    out.dy[i] = dy;
    out.length[i] = std::sqrt(dx * dx + dy * dy);
  }
  // The sum of the lengths and of their squares in index order, side by
  // side in the two lanes of one vector: one chain of additions, not two.
  __m128d sums = _mm_setzero_pd();
  for (i = 1; i <= n; ++i) {
    const __m128d l = _mm_set_sd(out.length[i]);
    sums = _mm_add_pd(sums, _mm_unpacklo_pd(l, _mm_mul_sd(l, l)));
  }
  const double sum = _mm_cvtsd_f64(sums), sumOfSquares = _mm_cvtsd_f64(_mm_unpackhi_pd(sums, sums));
  out.hasLengths = sumOfSquares > 0;
  out.metrics = ResidualMetrics{};
  if (out.hasLengths) {
    out.metrics.avRelLength = sum / n;
    out.metrics.rmsRelLength = std::sqrt(sumOfSquares / n);
  }
  out.metrics.rho = std::sqrt(t.b * t.b + t.a * t.a);
}

bool CountsAsFit(const Transform& t) { return (t.tx + t.ty) + t.b != 0; }

void AppendResidualListing(ResidualListing kind, std::string_view name1, std::string_view name2,
                           const PointSet& xy, const PointSet& fitUV, const ResidualMeasurement& m,
                           std::string& listing) {
  switch (kind) {
    case ResidualListing::kNone: return;
    case ResidualListing::kTableRow: AppendTableRow(name1, name2, m, listing); return;
    case ResidualListing::kCoordinates:
    case ResidualListing::kFull:
      AppendFullListing(name1, name2, xy, fitUV, kind == ResidualListing::kFull, m, listing);
      return;
  }
}

}  // namespace tl
