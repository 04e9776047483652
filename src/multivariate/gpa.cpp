#include "base/exact_arithmetic.h"
#include "multivariate/gpa.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "fitting/least_squares.h"
#include "fitting/robust_fit.h"
#include "multivariate/landmark_eigen.h"
#include "multivariate/spatial_median.h"

namespace tl {

namespace {

// Specimens are handled in blocks of this many: the unit of the pieces and
// of the partial sums, so that sums do not depend on the threads.
constexpr int kBlock = 64;
// The least-squares mean (unit size) is settled when no coordinate moves by
// more than this.
constexpr double kLeastSquaresTolerance = 1e-13;
// The spatial medians stop at this fraction of the consensus size, or after
// this many steps.
constexpr double kMedianTolerance = 1e-12;
constexpr int kMedianSteps = 1000;

int Blocks(int n) { return (n + kBlock - 1) / kBlock; }

// Where the fits (n x 2k) and the residuals (n x k) are written.
struct Buffers {
  double* rotated;
  double* residuals;
};

// Calls f(i) for every specimen, over the pieces of blocks.
template <class F>
void ForSpecimens(const GpaOptions& o, int n, const F& f) {
  RunPieces(o.pieces, Blocks(n), [&](int b0, int b1) {
    const int end = std::min(n, b1 * kBlock);
    for (int i = b0 * kBlock; i < end; ++i) f(i);
  });
}

PointSet Specimen(const SampleView& s, int i) {
  PointSet p;
  for (int j = 0; j < s.k; ++j) {
    p.X[j + 1] = s.X(i, j);
    p.Y[j + 1] = s.Y(i, j);
  }
  return p;
}

// A k x 2 shape (x then y) as a PointSet, and back.
PointSet ShapeOf(const std::vector<double>& m, int k) {
  PointSet p;
  for (int j = 0; j < k; ++j) {
    p.X[j + 1] = m[j];
    p.Y[j + 1] = m[k + j];
  }
  return p;
}

void Store(const PointSet& p, int k, double* out) {
  for (int j = 0; j < k; ++j) {
    out[j] = p.X[j + 1];
    out[k + j] = p.Y[j + 1];
  }
}

double CentroidSize(const double* x, const double* y, int k) {
  double cx = 0, cy = 0;
  for (int j = 0; j < k; ++j) cx += x[j], cy += y[j];
  cx /= k, cy /= k;
  double ss = 0;
  for (int j = 0; j < k; ++j) ss += (x[j] - cx) * (x[j] - cx) + (y[j] - cy) * (y[j] - cy);
  return std::sqrt(ss);
}

void Centre(std::vector<double>& m, int k) {
  double cx = 0, cy = 0;
  for (int j = 0; j < k; ++j) cx += m[j], cy += m[k + j];
  cx /= k, cy /= k;
  for (int j = 0; j < k; ++j) m[j] -= cx, m[k + j] -= cy;
}

void Scale(std::vector<double>& m, double f) {
  for (double& v : m) v *= f;
}

// Every specimen fitted onto `target` by the program's fit, into rotated.
void FitAll(const SampleView& s, const std::vector<double>& target, GpaMethod method,
            const GpaOptions& o, double* rotated) {
  const PointSet xy = ShapeOf(target, s.k);
  const long block = 2L * s.k;
  // A fit refused (not expected of a sample without a SampleProblem, once
  // rescaled) is reported from the calling thread: the workers must not throw.
  std::atomic<int> refused{-1};
  ForSpecimens(o, s.n, [&](int i) {
    const PointSet uv = Specimen(s, i);
    const FitResult f =
        method == GpaMethod::kResistant ? RobustFit(xy, uv, s.k) : LeastSquaresFit(xy, uv, s.k);
    PointSet fitted;
    if (f.problem != FitProblem::kNone)
      refused.store(i);
    else
      ApplyTransform(f.transform, uv, s.k, fitted);
    Store(fitted, s.k, rotated + block * i);
  });
  if (refused.load() >= 0)
    throw std::runtime_error("the fit of specimen " + std::to_string(refused.load() + 1) + " is refused");
}

// The mean of the rotated shapes (2k values): sums per block, then the
// blocks added in order.
std::vector<double> MeanOf(const double* rotated, int k, int n, const GpaOptions& o) {
  const int blocks = Blocks(n), w = 2 * k;
  std::vector<double> partial(static_cast<size_t>(blocks) * w, 0.0);
  RunPieces(o.pieces, blocks, [&](int b0, int b1) {
    for (int b = b0; b < b1; ++b) {
      double* sum = partial.data() + static_cast<size_t>(b) * w;
      const int end = std::min(n, (b + 1) * kBlock);
      for (int i = b * kBlock; i < end; ++i) {
        const double* r = rotated + static_cast<size_t>(i) * w;
        for (int c = 0; c < w; ++c) sum[c] += r[c];
      }
    }
  });
  std::vector<double> mean(w, 0.0);
  for (int b = 0; b < blocks; ++b)
    for (int c = 0; c < w; ++c) mean[c] += partial[static_cast<size_t>(b) * w + c];
  for (double& v : mean) v /= n;
  return mean;
}

// The sum of f(i) over the specimens, per block then in block order.
template <class F>
double SumOver(int n, const GpaOptions& o, const F& f) {
  const int blocks = Blocks(n);
  std::vector<double> partial(blocks, 0.0);
  RunPieces(o.pieces, blocks, [&](int b0, int b1) {
    for (int b = b0; b < b1; ++b) {
      const int end = std::min(n, (b + 1) * kBlock);
      for (int i = b * kBlock; i < end; ++i) partial[b] += f(i);
    }
  });
  double s = 0;
  for (double v : partial) s += v;
  return s;
}

double MaxChange(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0;
  for (size_t c = 0; c < a.size(); ++c) m = std::max(m, std::fabs(a[c] - b[c]));
  return m;
}

// Each specimen's Riemannian distance to the unit-size centred mean `unit`,
// from its least-squares fit w onto it: atan2(|unit - w|, |w|), accurate for
// small distances too. Uses `rotated` as scratch.
void RiemannianDistances(const SampleView& s, const std::vector<double>& unit, const GpaOptions& o,
                         double* rotated, GpaResult& r) {
  FitAll(s, unit, GpaMethod::kLeastSquares, o, rotated);
  const int w = 2 * s.k;
  ForSpecimens(o, s.n, [&](int i) {
    const double* f = rotated + static_cast<size_t>(i) * w;
    double off = 0, len = 0;
    for (int c = 0; c < w; ++c) off += (unit[c] - f[c]) * (unit[c] - f[c]), len += f[c] * f[c];
    r.rho[i] = std::atan2(std::sqrt(off), std::sqrt(len));
  });
}

void Residuals(const GpaOptions& o, const Buffers& b, GpaResult& r) {
  const int k = r.k;
  ForSpecimens(o, r.n, [&](int i) {
    const double* f = b.rotated + static_cast<size_t>(i) * 2 * k;
    for (int j = 0; j < k; ++j)
      b.residuals[static_cast<size_t>(i) * k + j] = std::hypot(f[j] - r.mean[j], f[k + j] - r.mean[k + j]);
  });
}

GpaResult LeastSquares(const SampleView& s, const GpaOptions& o, const Buffers& b) {
  const int k = s.k, w = 2 * k;
  GpaResult r;
  r.k = k, r.n = s.n;
  r.size.assign(s.n, 0.0);
  r.rho.assign(s.n, 0.0);
  ForSpecimens(o, s.n, [&](int i) {
    const double* p = s.data + static_cast<size_t>(i) * w;
    r.size[i] = CentroidSize(p, p + k, k);
  });
  // Start from the first specimen, centred, of unit size.
  std::vector<double> mu(s.data, s.data + w);
  Centre(mu, k);
  Scale(mu, 1 / CentroidSize(mu.data(), mu.data() + k, k));
  r.converged = false;
  for (r.iterations = 1; r.iterations <= o.maxIter; ++r.iterations) {
    FitAll(s, mu, GpaMethod::kLeastSquares, o, b.rotated);
    std::vector<double> next = MeanOf(b.rotated, k, s.n, o);
    Centre(next, k);
    Scale(next, 1 / CentroidSize(next.data(), next.data() + k, k));
    const double change = MaxChange(next, mu);
    mu = std::move(next);
    if (o.progress) o.progress(r.iterations, change);
    if (change <= kLeastSquaresTolerance) {
      r.converged = true;
      break;
    }
  }
  r.iterations = std::min(r.iterations, o.maxIter);
  PrincipalAxesFrame(mu.data(), mu.data() + k, k);
  // The fits onto the unit mean give the distances; one factor then makes
  // the fits' sum of squared sizes the sample's.
  RiemannianDistances(s, mu, o, b.rotated, r);
  const double total = SumOver(s.n, o, [&](int i) { return r.size[i] * r.size[i]; });
  const double fitted = SumOver(s.n, o, [&](int i) {
    const double* f = b.rotated + static_cast<size_t>(i) * w;
    double ss = 0;
    for (int c = 0; c < w; ++c) ss += f[c] * f[c];
    return ss;
  });
  const double factor = std::sqrt(total / fitted);
  ForSpecimens(o, s.n, [&](int i) {
    double* f = b.rotated + static_cast<size_t>(i) * w;
    for (int c = 0; c < w; ++c) f[c] *= factor;
  });
  r.mean = MeanOf(b.rotated, k, s.n, o);
  Residuals(o, b, r);
  return r;
}

// Turns m (centred) by the least-squares rotation onto `onto`.
void RotateOnto(std::vector<double>& m, const std::vector<double>& onto, int k) {
  double dot = 0, cross = 0;
  for (int j = 0; j < k; ++j) {
    dot += m[j] * onto[j] + m[k + j] * onto[k + j];
    cross += m[j] * onto[k + j] - m[k + j] * onto[j];
  }
  const double len = std::hypot(dot, cross);
  if (len == 0) return;
  const double c = dot / len, sn = cross / len;
  for (int j = 0; j < k; ++j) {
    const double x = m[j], y = m[k + j];
    m[j] = c * x - sn * y;
    m[k + j] = sn * x + c * y;
  }
}

GpaResult Resistant(const SampleView& s, const GpaOptions& o, const Buffers& b) {
  const int k = s.k, w = 2 * k;
  GpaResult r = LeastSquares(s, o, b);
  const std::vector<double> c0 = r.mean;
  const double s0 = CentroidSize(c0.data(), c0.data() + k, k);
  std::vector<double> consensus = c0;
  r.converged = false;
  int it = 1;
  for (; it <= o.maxIter; ++it) {
    FitAll(s, consensus, GpaMethod::kResistant, o, b.rotated);
    std::vector<double> next(w, 0.0);
    RunPieces(o.pieces, k, [&](int j0, int j1) {
      std::vector<double> scratch;
      for (int j = j0; j < j1; ++j) {
        const SpatialMedianResult m = SpatialMedian(b.rotated + j, b.rotated + k + j, s.n, w,
                                                    kMedianTolerance * s0, kMedianSteps, scratch);
        next[j] = m.median.x;
        next[k + j] = m.median.y;
      }
    });
    Centre(next, k);
    const double size = CentroidSize(next.data(), next.data() + k, k);
    if (size > 0) Scale(next, s0 / size);
    RotateOnto(next, c0, k);
    const double change = MaxChange(next, consensus);
    consensus = std::move(next);
    if (o.progress) o.progress(it, change);
    if (change <= o.tol * s0) {
      r.converged = true;
      break;
    }
  }
  r.iterations = std::min(it, o.maxIter);
  std::vector<double> unit = consensus;
  Scale(unit, 1 / s0);
  RiemannianDistances(s, unit, o, b.rotated, r);
  FitAll(s, consensus, GpaMethod::kResistant, o, b.rotated);
  r.mean = consensus;
  Residuals(o, b, r);
  return r;
}

// The sample scaled by a power of two (exact) when its coordinates are so
// large or small that the fits' sums would overflow or underflow; `factor`
// is what the results are multiplied by afterwards.
std::vector<double> Rescaled(const SampleView& s, double& factor) {
  const size_t count = static_cast<size_t>(s.n) * 2 * s.k;
  double most = 0;
  for (size_t c = 0; c < count; ++c) most = std::max(most, std::fabs(s.data[c]));
  factor = 1;
  if (most > 0x1p-100 && most < 0x1p100) return {};
  int e = 0;
  std::frexp(most, &e);
  factor = std::ldexp(1.0, e);
  std::vector<double> scaled(s.data, s.data + count);
  for (double& v : scaled) v = std::ldexp(v, -e);
  return scaled;
}

}  // namespace

std::string SampleProblem(const SampleView& s) {
  if (s.k < 2 || s.k > kMaxPoints)
    return "a specimen needs 2 to " + std::to_string(kMaxPoints) + " landmarks, not " + std::to_string(s.k);
  if (s.n < 1) return "the sample holds no specimen";
  for (int i = 0; i < s.n; ++i) {
    bool apart = false;
    for (int j = 0; j < s.k; ++j) {
      if (!std::isfinite(s.X(i, j)) || !std::isfinite(s.Y(i, j)))
        return "specimen " + std::to_string(i + 1) + " has a missing or infinite coordinate";
      apart = apart || s.X(i, j) != s.X(i, 0) || s.Y(i, j) != s.Y(i, 0);
    }
    if (!apart) return "all landmarks of specimen " + std::to_string(i + 1) + " lie on one point";
  }
  return "";
}

void PrincipalAxesFrame(double* x, double* y, int k) {
  double vx = 0, vy = 0, c = 0;
  for (int j = 0; j < k; ++j) vx += x[j] * x[j], vy += y[j] * y[j], c += x[j] * y[j];
  const double phi = MajorAxisAngle(vx, vy, c);
  const double cs = std::cos(-phi), sn = std::sin(-phi);
  for (int j = 0; j < k; ++j) {
    const double u = x[j], v = y[j];
    x[j] = cs * u - sn * v;
    y[j] = sn * u + cs * v;
  }
  for (int j = 0; j < k; ++j) {
    if (x[j] == 0) continue;
    if (x[j] > 0)
      for (int i = 0; i < k; ++i) x[i] = -x[i], y[i] = -y[i];
    break;
  }
}

GpaResult LeastSquaresGpa(const SampleView& sample, const GpaOptions& options) {
  return SuperimposeSample(sample, GpaMethod::kLeastSquares, options);
}

GpaResult ResistantGpa(const SampleView& sample, const GpaOptions& options) {
  return SuperimposeSample(sample, GpaMethod::kResistant, options);
}

GpaResult SuperimposeSample(const SampleView& sample, GpaMethod method, const GpaOptions& options) {
  double factor = 1;
  const std::vector<double> scaled = Rescaled(sample, factor);
  SampleView s = sample;
  if (!scaled.empty()) s.data = scaled.data();
  // The fits and residuals go where the caller asks, else into the result.
  std::vector<double> rotated, residuals;
  Buffers b{options.rotatedOut, options.residualsOut};
  const size_t cells = static_cast<size_t>(s.n) * s.k;
  if (!b.rotated) rotated.assign(2 * cells, 0.0), b.rotated = rotated.data();
  if (!b.residuals) residuals.assign(cells, 0.0), b.residuals = residuals.data();
  GpaResult r = method == GpaMethod::kResistant ? Resistant(s, options, b) : LeastSquares(s, options, b);
  if (factor != 1) {
    for (auto* v : {&r.mean, &r.size})
      for (double& e : *v) e *= factor;
    for (size_t c = 0; c < cells; ++c) b.rotated[2 * c] *= factor, b.rotated[2 * c + 1] *= factor, b.residuals[c] *= factor;
  }
  r.rotated = std::move(rotated);
  r.residuals = std::move(residuals);
  return r;
}

}  // namespace tl
