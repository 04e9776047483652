/*
 * Turns landmark covariances into principal-axis segments and closed ellipse outlines in world
 * coordinates. FiguresOf walks the landmarks, storing axes per landmark and appending the ellipses
 * to one shared point list with start offsets. Both figures first take the axis direction as a
 * slope from the eigenvalues; when that slope is undefined or a result is not finite, they switch
 * to the angle from MajorAxisAngle, which has no such gaps.
 */
#include "multivariate/landmark_figures.h"

#include <algorithm>
#include <cmath>

namespace tl {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.570796327;  // pi/2 as the six-byte real holds it

bool Finite(double v) { return std::isfinite(v); }

// The ends of a segment of half-length h through m along the unit direction
// (dx, dy), the end with the larger y (or, level, the larger x) first.
void Ends(WorldPoint m, double dx, double dy, double h, WorldPoint& from, WorldPoint& to) {
  if (dy < 0 || (dy == 0 && dx < 0)) {
    dx = -dx;
    dy = -dy;
  }
  from = {m.x + h * dx, m.y + h * dy};
  to = {m.x - h * dx, m.y - h * dy};
}

// Axis-parallel or flat figures: direction from MajorAxisAngle, half-lengths
// from the eigenvalues directly.
AxesFigure FallbackAxes(const LandmarkStats& s, const Eigenvalues& e, double cF) {
  AxesFigure fig;
  // The negated comparison also catches a NaN eigenvalue, which a plain lambda1 <= 0 would let
  // through.
  if (!(e.lambda1 > 0) || !Finite(e.lambda1) || !Finite(cF)) return fig;
  double phi = MajorAxisAngle(s.vx, s.vy, s.c);
  double h1 = SqrtAbs(cF * e.lambda1);
  // Rounding can leave lambda2 slightly negative; it then counts as a flat figure, where SqrtAbs
  // alone would give it a false width.
  double h2 = e.lambda2 > 0 ? SqrtAbs(cF * e.lambda2) : 0.0;
  WorldPoint m{s.mx, s.my};
  Ends(m, std::cos(phi), std::sin(phi), h1, fig.majorFrom, fig.majorTo);
  Ends(m, -std::sin(phi), std::cos(phi), h2, fig.minorFrom, fig.minorTo);
  fig.drawn = true;
  return fig;
}

// The cosine and sine of the ellipse's 181 angles j * pi / 90, made once:
// every ellipse of every pass goes round the same angles.
struct EllipseAngles {
  double cos[181], sin[181];
  EllipseAngles() {
    for (int j = 0; j <= 180; ++j) {
      const double alpha = (j * kPi) / 90;
      cos[j] = std::cos(alpha);
      sin[j] = std::sin(alpha);
    }
  }
};

void EllipsePoints(const LandmarkStats& s, double cosT, double sinT, double cosT2, double sinT2,
                   double a, double b, std::vector<WorldPoint>& out) {
  static const EllipseAngles angles;
  // The angles run from 0 to 2 pi inclusive, so the last point falls on the first, up to rounding,
  // and the outline closes.
  for (int j = 0; j <= 180; ++j) {
    double p = angles.cos[j] * a;
    double q = angles.sin[j] * b;
    out.push_back({(cosT * p + s.mx) + cosT2 * q, (sinT * p + s.my) + sinT2 * q});
  }
}

}  // namespace

AxesFigure PrincipalAxesOf(const LandmarkStats& s, int n, int k) {
  Eigenvalues e = LandmarkEigen(s.vx, s.vy, s.c);
  double f = FQuantile95(n - 1);
  double big = DispersionScale(e, n, k, f);
  double denom = e.lambda1 - s.vx;
  // The slope form needs a tilted axis and a real width: u divides by denom, w by u, and h by the
  // eigenvalues. A tiny c can still leave lambda1 equal to vx after rounding, so denom is tested
  // as well as c.
  if (s.c != 0 && denom != 0 && e.lambda1 > 0 && e.lambda2 > 0) {
    AxesFigure fig;
    double u = s.c / denom;  // dx/dy of the major axis
    // big holds lambda1 * lambda2, so dividing by lambda2 leaves the squared half-length, and u *
    // u + 1 reduces that to its y part. With vx 5, vy 2, c 2 and a factor of 1, u = 2 and big = 6:
    // h = sqrt(6 / 5), the x offset is 2h, and the length is sqrt(6).
    double h = SqrtAbs(big / ((u * u + 1) * e.lambda2));
    double y = h + s.my;
    fig.majorFrom = {(y - s.my) * u + s.mx, y};
    y = s.my - h;
    fig.majorTo = {(y - s.my) * u + s.mx, y};
    double w = -1 / u;  // dx/dy of the minor axis
    h = SqrtAbs(big / ((w * w + 1) * e.lambda1));
    y = h + s.my;
    fig.minorFrom = {(y - s.my) * w + s.mx, y};
    y = s.my - h;
    fig.minorTo = {(y - s.my) * w + s.mx, y};
    fig.drawn = Finite(fig.majorFrom.x) && Finite(fig.majorTo.x) && Finite(fig.minorFrom.x) &&
                Finite(fig.minorTo.x) && Finite(fig.majorFrom.y) && Finite(fig.minorFrom.y);
    if (fig.drawn) return fig;
  }
  return FallbackAxes(s, e, DispersionFactor(n, k, f));
}

std::vector<WorldPoint> EllipseOf(const LandmarkStats& s, int n, int k) {
  std::vector<WorldPoint> out;
  AppendEllipse(s, n, k, out);
  return out;
}

void AppendEllipse(const LandmarkStats& s, int n, int k, std::vector<WorldPoint>& out) {
  Eigenvalues e = LandmarkEigen(s.vx, s.vy, s.c);
  // The quantile takes n - 2 here but n - 1 in PrincipalAxesOf, so the ellipse's semi-axes are not
  // the lengths of the drawn axes.
  double f = FQuantile95(n - 2);
  double big = DispersionScale(e, n, k, f);
  double denom = e.lambda1 - s.vy;
  if (s.c != 0 && denom != 0 && e.lambda1 > 0 && e.lambda2 > 0) {
    double t = s.c / denom;  // dy/dx of the major axis
    double w = -1 / t;
    double x0 = SqrtAbs(big / ((t * t + 1) * e.lambda2)) + s.mx;
    double y0 = (x0 - s.mx) * t + s.my;
    double y1 = SqrtAbs(big / ((w * w + 1) * e.lambda1)) + s.my;
    double rx = (x0 - s.mx) * t;
    // rx is the y offset of the major tip and the second term its squared x offset, so a is the
    // full semi-axis; b is built the same way from the minor tip.
    double a = SqrtAbs(rx * rx + big / ((t * t + 1) * e.lambda2));
    double ry = (y1 - s.my) * w;
    double b = SqrtAbs(ry * ry + big / ((w * w + 1) * e.lambda1));
    double theta = std::atan(t);
    if (Finite(x0) && Finite(y0) && Finite(a) && Finite(b)) {
      // The major tip goes in ahead of the 181 outline points, making 182 for each ellipse; the
      // other branch keeps the same layout.
      out.push_back({x0, y0});
      EllipsePoints(s, std::cos(theta), std::sin(theta), std::cos(theta + kHalfPi),
                    std::sin(theta + kHalfPi), a, b, out);
      return;
    }
  }
  double cF = DispersionFactor(n, k, f);
  if (!(e.lambda1 > 0) || !Finite(e.lambda1) || !Finite(cF)) return;
  double phi = MajorAxisAngle(s.vx, s.vy, s.c);
  double a = SqrtAbs(cF * e.lambda1);
  double b = e.lambda2 > 0 ? SqrtAbs(cF * e.lambda2) : 0.0;
  double cosT = std::cos(phi), sinT = std::sin(phi);
  out.push_back({cosT * a + s.mx, sinT * a + s.my});
  EllipsePoints(s, cosT, sinT, std::cos(phi + kHalfPi), std::sin(phi + kHalfPi), a, b, out);
}

LandmarkFigures FiguresOf(std::span<const LandmarkStats> landmarks, int count, int n, bool standardErrors,
                          bool axes, bool ellipses) {
  const int k = standardErrors ? n : 1;
  LandmarkFigures f;
  // Entry 0 of the span is not a landmark, so 11 entries allow at most 10.
  f.count = std::clamp(count, 0, std::min(kMaxPoints, static_cast<int>(landmarks.size()) - 1));
  f.axesAsked = axes;
  f.ellipsesAsked = ellipses;
  // At n = 2 both the quantile's argument and the divisor k * (n - 2) would be 0.
  const bool withEllipses = ellipses && n > 2;
  if (withEllipses) f.ellipsePoints.reserve(static_cast<size_t>(f.count) * kEllipsePoints);
  for (int i = 1; i <= f.count; ++i) {
    if (axes && n > 5) f.axes[i] = PrincipalAxesOf(landmarks[i], n, k);
    // Recorded even when nothing is appended: landmark i owns the points from ellipseStart[i] up
    // to ellipseStart[i + 1], and equal offsets mean it has no ellipse.
    f.ellipseStart[i] = f.ellipsePoints.size();
    if (withEllipses) AppendEllipse(landmarks[i], n, k, f.ellipsePoints);
  }
  // Closes the range of the last landmark.
  f.ellipseStart[f.count + 1] = f.ellipsePoints.size();
  return f;
}

}  // namespace tl
