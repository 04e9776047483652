// Landmark data for the acceptance tests and an independent computation of
// what the program should make of it: groups of specimens, each a random
// similarity image of its group's base shape plus noise from a fixed seed;
// least-squares fits in complex numbers; landmark-wise means, variances and
// covariances (divisor n - 1); per-landmark eigen-decomposition and the
// Mahalanobis-type sum of a discrimination.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "shapes/shape_codec.h"

namespace tl::e2e::accept {

using C = std::complex<double>;
using Shape = std::vector<C>;

// Uniform and normal deviates from the standard Mersenne twister, so the
// data are the same with every standard library.
class Noise {
 public:
  explicit Noise(uint32_t seed) : gen_(seed) {}
  double Uniform() { return (gen_() + 0.5) / 4294967296.0; }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  double Normal() {
    const double r = std::sqrt(-2 * std::log(Uniform())), t = 2 * M_PI * Uniform();
    return r * std::cos(t);
  }

 private:
  std::mt19937 gen_;
};

struct Specimen {
  std::string name;
  int group = 0;  // 1-based
  Shape points;   // as written to the file (six-byte reals)
};

// A shape file's first list as the program reads it.
inline Shape DecodeFirst(const std::string& bytes, Shape* second = nullptr) {
  ShapeFileContents c;
  EXPECT_EQ(DecodeShapeFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), c),
            ShapeFileProblem::kNone);
  Shape s;
  for (int k = 1; k <= c.count1; ++k) s.emplace_back(c.first.X[k], c.first.Y[k]);
  if (second) {
    second->clear();
    for (int k = 1; k <= c.count2; ++k) second->emplace_back(c.second.X[k], c.second.Y[k]);
  }
  return s;
}

inline std::string FileOf(const Shape& s) {
  std::vector<std::pair<double, double>> pts;
  for (C z : s) pts.emplace_back(z.real(), z.imag());
  return ShapeFileOf(pts);
}

// Groups of specimens: sizes[g] specimens of group g + 1, named G<g>S<nn>.SHP.
// The group bases differ from a common base (an oval about 20 wide and 12
// high) by moves of about groupSpread; each specimen is its base with noise,
// turned, scaled and shifted (the very first one only when `turnFirst`).
inline std::vector<Specimen> MakeSpecimens(uint32_t seed, std::vector<int> sizes, int landmarks,
                                           double noise, double groupSpread = 1.2,
                                           bool turnFirst = true) {
  Noise rnd(seed);
  Shape common;
  for (int k = 0; k < landmarks; ++k) {
    const double t = 2 * M_PI * k / landmarks;
    common.emplace_back(10 * std::cos(t) + rnd.Uniform(-1.5, 1.5), 6 * std::sin(t) + rnd.Uniform(-1.5, 1.5));
  }
  std::vector<Specimen> out;
  for (size_t g = 0; g < sizes.size(); ++g) {
    Shape base = common;
    for (C& z : base) z += groupSpread * C(rnd.Normal(), rnd.Normal());
    for (int s = 1; s <= sizes[g]; ++s) {
      C turn = std::polar(rnd.Uniform(0.6, 1.8), rnd.Uniform(-M_PI, M_PI));
      C shift(rnd.Uniform(-20, 20), rnd.Uniform(-20, 20));
      if (!turnFirst && out.empty()) turn = 1, shift = 0;
      Shape p;
      for (C z : base) p.push_back(turn * (z + noise * C(rnd.Normal(), rnd.Normal())) + shift);
      char name[16];
      std::snprintf(name, sizeof name, "G%dS%02d.SHP", static_cast<int>(g % 9) + 1, s % 100);
      // Through the codec, so the points are those the file holds.
      out.push_back({name, static_cast<int>(g + 1), DecodeFirst(FileOf(p))});
    }
  }
  return out;
}

inline void WriteSpecimens(const Sandbox& box, const std::vector<Specimen>& all) {
  for (const Specimen& s : all) box.WriteFile(s.name, FileOf(s.points));
}

inline std::string ListFileOf(const std::vector<std::string>& names) {
  std::string s = std::to_string(names.size()) + "\r\n";
  for (const std::string& n : names) s += n + "\r\n";
  return s;
}

// The least-squares similarity fit of w onto z, in complex numbers: the
// c and t that make c*w + t nearest z in the sum of squares.
struct Fit {
  Shape fitted;
  double av = 0, rms = 0, rho = 0;
};

inline Fit FitOnto(const Shape& z, const Shape& w) {
  const double n = static_cast<double>(z.size());
  C zm, wm;
  for (size_t k = 0; k < z.size(); ++k) zm += z[k], wm += w[k];
  zm /= n, wm /= n;
  C num;
  double den = 0;
  for (size_t k = 0; k < z.size(); ++k) {
    num += std::conj(w[k] - wm) * (z[k] - zm);
    den += std::norm(w[k] - wm);
  }
  const C c = num / den;
  Fit f;
  double sum = 0, sum2 = 0;
  for (size_t k = 0; k < z.size(); ++k) {
    f.fitted.push_back(c * (w[k] - wm) + zm);
    const double l = std::abs(f.fitted.back() - z[k]);
    sum += l, sum2 += l * l;
  }
  f.av = sum / n;
  f.rms = std::sqrt(sum2 / n);
  f.rho = std::abs(c);
  return f;
}

// Landmark-wise statistics of shapes fitted onto a reference: the mean
// position (reference plus mean residual) and the variances and covariance of
// the residuals with divisor n - 1.
struct LandmarkStat {
  C mean;
  double vx = 0, vy = 0, c = 0;
};

inline std::vector<LandmarkStat> StatsOf(const Shape& ref, const std::vector<Shape>& fitted) {
  const double n = static_cast<double>(fitted.size());
  std::vector<LandmarkStat> out(ref.size());
  for (size_t k = 0; k < ref.size(); ++k) {
    C m;
    for (const Shape& f : fitted) m += f[k] - ref[k];
    m /= n;
    LandmarkStat& s = out[k];
    s.mean = ref[k] + m;
    for (const Shape& f : fitted) {
      const C d = f[k] - ref[k] - m;
      s.vx += d.real() * d.real();
      s.vy += d.imag() * d.imag();
      s.c += d.real() * d.imag();
    }
    s.vx /= n - 1, s.vy /= n - 1, s.c /= n - 1;
  }
  return out;
}

// The eigen-decomposition of [[vx, c], [c, vy]]: eigenvalues l1 >= l2 and the
// unit eigenvector of l1 (by the Jacobi angle, defined for every matrix).
struct Eigen {
  double l1 = 0, l2 = 0;
  C major;
};

inline Eigen EigenOf(const LandmarkStat& s) {
  const double phi = 0.5 * std::atan2(2 * s.c, s.vx - s.vy);
  const C e = std::polar(1.0, phi);
  const double ex = e.real(), ey = e.imag();
  Eigen r;
  r.l1 = s.vx * ex * ex + 2 * s.c * ex * ey + s.vy * ey * ey;
  r.l2 = s.vx * ey * ey - 2 * s.c * ex * ey + s.vy * ex * ex;
  r.major = e;
  if (r.l2 > r.l1) {
    std::swap(r.l1, r.l2);
    r.major = e * C(0, 1);
  }
  return r;
}

// The summed squared distances of a fitted shape from the landmark means in
// the units of each landmark's principal spreads, and the score -ln(D).
inline double MahalanobisSum(const std::vector<LandmarkStat>& stats, const Shape& fitted) {
  double d = 0;
  for (size_t k = 0; k < stats.size(); ++k) {
    const Eigen e = EigenOf(stats[k]);
    const C r = (fitted[k] - stats[k].mean) * std::conj(e.major);  // in the axes' frame
    d += r.real() * r.real() / e.l1 + r.imag() * r.imag() / e.l2;
  }
  return d;
}

// The mean shape of a set of shapes fitted onto a reference (the .avg).
inline Shape MeanShape(const std::vector<LandmarkStat>& stats) {
  Shape m;
  for (const LandmarkStat& s : stats) m.push_back(s.mean);
  return m;
}

// A blank and an integer, as the text outputs write numbers.
inline std::string BlankInt(int v) {
  char b[16];
  std::snprintf(b, sizeof b, " %d", v);
  return b;
}

// Lines of a text, split at CR LF or LF.
inline std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// A number of a text at [from, from + width), or NaN when there is none.
inline double NumberAt(const std::string& line, size_t from, size_t width) {
  if (from >= line.size()) return NAN;
  const std::string field = line.substr(from, width);
  char* end = nullptr;
  const double v = std::strtod(field.c_str(), &end);
  return end == field.c_str() ? NAN : v;
}

// The screen position of a world point through the mapping of the plots.
struct View {
  double CX = 20, CY = 20, Mag = 12, Asp = 1;
  int MidX = 319, MidY = 239;
  std::pair<int, int> Map(C p) const {
    return {static_cast<int>(std::lround(MidX + (p.real() - CX) * Mag)),
            static_cast<int>(std::lround(MidY - ((p.imag() - CY) * Mag) * Asp))};
  }
};

// The view a batch run centres on shape-1 (VGA, 640 x 480): the centre at the
// nearest whole numbers to the middle of the extents, the x extent over 1.5
// half-widths.
inline View CentredOn(const Shape& s) {
  double x0 = s[0].real(), x1 = x0, y0 = s[0].imag(), y1 = y0;
  for (C z : s) {
    x0 = std::min(x0, z.real()), x1 = std::max(x1, z.real());
    y0 = std::min(y0, z.imag()), y1 = std::max(y1, z.imag());
  }
  View v;
  v.CX = std::round((x0 + x1) * 0.5);
  v.CY = std::round((y0 + y1) * 0.5);
  v.Mag = v.MidX * 1.5 / std::fabs(x1 - x0);
  return v;
}

}  // namespace tl::e2e::accept
