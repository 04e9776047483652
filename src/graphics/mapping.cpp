/*
 * Turns world coordinates into screen positions and draws moves, lines and paths through them.
 * MapPoints maps whole arrays, in fours where the vector unit exists, and must agree with MapPoint
 * to the last pixel. The drawing functions instead take their position from PenX and PenY in the
 * view, so MapPath stores each point there before calling MapMoveTo or MapLineTo. MapCurve keeps
 * the unrounded positions and draws nothing.
 */
#include "graphics/mapping.h"

#include <cmath>

#include "base/vector_unit.h"
#include "platform/graph/graph.h"
#include "workspace/view_state.h"
#include "workspace/workspace.h"

#ifdef TL_X86_WIDE
#include <immintrin.h>
#endif

namespace tl {

namespace {

#ifdef TL_X86_WIDE
// RoundToInt16 in each lane: the whole part towards zero, one more or one
// less when the rest is a half or more, clamped into 16 bits; NaN and the
// infinities give 0. All of it is exact in doubles, as the integer steps
// are: the same values.
TL_WIDE_INLINE __m128i RoundFour(__m256d x) {
  // Split first, then corrected: 2.5 gives whole 2 and rest 0.5, so 3; -2.5 gives -2 and -0.5, so
  // -3. Adding 0.5 before truncating would turn 0.49999999999999994 into 1.
  const __m256d whole = _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m256d rest = _mm256_sub_pd(x, whole);
  const __m256d one = _mm256_set1_pd(1);
  __m256d r = _mm256_add_pd(whole, _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(0.5), _CMP_GE_OQ), one));
  r = _mm256_sub_pd(r, _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(-0.5), _CMP_LE_OQ), one));
  // Clamped while still a double, so the conversion to int cannot overflow: 40000 becomes 32767.
  r = _mm256_min_pd(_mm256_max_pd(r, _mm256_set1_pd(-32768)), _mm256_set1_pd(32767));
  const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
  // The comparison is false for NaN and for both infinities, and the mask then clears the lane to
  // 0. Without it an infinity would come out as a clamped limit.
  const __m256d finite = _mm256_cmp_pd(magnitude, _mm256_set1_pd(HUGE_VAL), _CMP_LT_OQ);
  return _mm256_cvtpd_epi32(_mm256_and_pd(r, finite));
}

// MapFours stores two points with one 128-bit write, which relies on this layout.
static_assert(sizeof(ScreenPoint) == 2 * sizeof(int32_t), "ScreenPoint is two ints side by side");

// Maps points while four remain and returns the index of the first one left: n = 10 maps 0..7 and
// returns 8.
TL_WIDE int MapFours(const ViewState& v, const double* xs, const double* ys, int n, double cx, double cy,
                     ScreenPoint* out) {
  const __m256d midX = _mm256_set1_pd(static_cast<double>(v.MidX));
  const __m256d midY = _mm256_set1_pd(static_cast<double>(v.MidY));
  const __m256d mag = _mm256_set1_pd(v.Mag), asp = _mm256_set1_pd(v.Asp);
  const __m256d centreX = _mm256_set1_pd(cx), centreY = _mm256_set1_pd(cy);
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m256d x = _mm256_loadu_pd(xs + k), y = _mm256_loadu_pd(ys + k);
    const __m256d sx = _mm256_add_pd(midX, _mm256_mul_pd(_mm256_sub_pd(x, centreX), mag));
    // Multiplied by mag and then by asp, the order MapExact uses; another grouping could round
    // differently and shift a pixel.
    const __m256d sy = _mm256_sub_pd(midY, _mm256_mul_pd(_mm256_mul_pd(_mm256_sub_pd(y, centreY), mag), asp));
    // x and y side by side: ScreenPoint is two ints
    const __m128i rx = RoundFour(sx), ry = RoundFour(sy);
    // The low halves interleave to x0 y0 x1 y1, the points k and k + 1; the high halves give k + 2
    // and k + 3.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi32(rx, ry));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 2), _mm_unpackhi_epi32(rx, ry));
  }
  return k;
}
#endif

// The shared steps of a move and a line; `draw` is the only difference. The pen colour is set on
// each call, so a colour 0 left by the call before does not carry over into this one.
template <typename Draw>
void MapTo(Workspace& ws, double cx, double cy, Draw draw) {
  Graph& g = ws.pc.graph;
  g.SetColor(ws.display.CurrentPen);
  ScreenPoint p = MapPoint(ws.view, ws.view.PenX, ws.view.PenY, cx, cy);
  draw(g, p);
  if (ws.view.PenSign < 0) g.SetColor(0);
}

}  // namespace

void MapPoints(const ViewState& v, const double* xs, const double* ys, int n, double cx, double cy,
               ScreenPoint* out) {
  int k = 0;
#ifdef TL_X86_WIDE
  if (HaveWideVectors()) k = MapFours(v, xs, ys, n, cx, cy, out);
#endif
  for (; k < n; ++k) out[k] = MapPoint(v, xs[k], ys[k], cx, cy);
}

void MapMoveTo(Workspace& ws, double cx, double cy) {
  MapTo(ws, cx, cy, [](Graph& g, ScreenPoint p) { g.MoveTo(p.x, p.y); });
}

void MapLineTo(Workspace& ws, double cx, double cy) {
  MapTo(ws, cx, cy, [](Graph& g, ScreenPoint p) { g.LineTo(p.x, p.y); });
}

ScreenCurve MapCurve(const ViewState& v, std::span<const WorldPoint> points) {
  ScreenCurve c;
  c.points.reserve(points.size());
  for (const WorldPoint& p : points) c.points.push_back(MapExact(v, p.x, p.y, v.CX, v.CY));
  if (c.points.empty()) return c;
  const auto& first = c.points.front();
  const auto& last = c.points.back();
  // The ends are compared in screen units, within a millionth of a pixel. A square given as five
  // points, the last repeating the first, becomes four points and closed; two coinciding points
  // stay open, as there is no outline to close.
  c.closed = c.points.size() > 2 && std::abs(first.first - last.first) < 1e-6 &&
             std::abs(first.second - last.second) < 1e-6;
  if (c.closed) c.points.pop_back();
  return c;
}

void MapPath(Workspace& ws, std::span<const WorldPoint> points) {
  ViewState& v = ws.view;
  // An empty path draws nothing and leaves PenX and PenY as they were.
  for (size_t k = 0; k < points.size(); ++k) {
    v.PenX = points[k].x;
    v.PenY = points[k].y;
    if (k == 0)
      MapMoveTo(ws, v.CX, v.CY);
    else
      MapLineTo(ws, v.CX, v.CY);
  }
}

}  // namespace tl
