// Writes the demo data set as one TPS file on standard output: three
// outline forms of an imaginary leaf (ovate, lanceolate, cordate), twenty
// specimens each, twelve landmarks and four accent points (the midrib and
// the petiole's end). Every specimen is its form's base shape with a little
// noise on each point, then turned, scaled and moved by a random similarity
// transform about the view centre (20, 20).
//
// The output depends only on the seed: the generator is a fixed 64-bit
// mixer, the noise a sum of uniforms, and the numbers are printed with three
// decimals, so every machine writes the same file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// splitmix64: a small, well-mixed generator with a fixed definition.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform on [0, 1) with 53 bits.
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // Close to a standard normal: the sum of twelve uniforms less six.
  double Normal() {
    double s = 0;
    for (int i = 0; i < 12; ++i) s += Uniform();
    return s - 6.0;
  }
};

struct Point {
  double x, y;
};

constexpr int kLandmarks = 12;
constexpr int kAccents = 4;
constexpr int kPerGroup = 20;

struct Form {
  const char* name;  // the specimens' ID prefix: OV01, LA01, CO01, ...
  // Landmarks in leaf units (the blade runs from y = -1 at the base to
  // y = 1 at the tip): 1 the tip, 2..6 down the right margin, 7 the base,
  // 8..12 up the left margin.
  Point landmarks[kLandmarks];
};

// The left margin mirrors the right one; the base shapes are symmetric and
// the noise makes each specimen a little lopsided.
constexpr Form Mirror(const char* name, Point tip, const Point (&right)[5], Point base) {
  Form f{name, {}};
  f.landmarks[0] = tip;
  for (int i = 0; i < 5; ++i) f.landmarks[1 + i] = right[i];
  f.landmarks[6] = base;
  for (int i = 0; i < 5; ++i) f.landmarks[7 + i] = {-right[4 - i].x, right[4 - i].y};
  return f;
}

constexpr Point kOvate[5] = {{0.22, 0.70}, {0.42, 0.35}, {0.52, 0.00}, {0.50, -0.40}, {0.30, -0.78}};
constexpr Point kLance[5] = {{0.08, 0.72}, {0.16, 0.38}, {0.24, 0.00}, {0.27, -0.40}, {0.18, -0.78}};
constexpr Point kCordate[5] = {{0.26, 0.66}, {0.50, 0.30}, {0.62, -0.08}, {0.58, -0.52}, {0.30, -0.86}};

const Form kForms[3] = {
    Mirror("OV", {0.0, 1.0}, kOvate, {0.0, -1.0}),
    Mirror("LA", {0.0, 1.08}, kLance, {0.0, -1.0}),
    Mirror("CO", {0.0, 0.94}, kCordate, {0.0, -0.70}),
};

// Accent points, the same for every form: three points on the midrib and
// the end of the petiole below the base.
constexpr Point kAccentPoints[kAccents] = {{0.0, 0.5}, {0.0, 0.0}, {0.0, -0.5}, {0.0, -1.25}};

constexpr double kHalfLength = 11.0;  // world units from the centre to the tip
constexpr double kCentre = 20.0;      // the program's start-up view centre
constexpr double kNoise = 0.30;       // world units, per coordinate

void WriteSpecimen(Random& rnd, const Form& form, int number) {
  const double angle = rnd.Between(-0.35, 0.35);
  const double scale = rnd.Between(0.85, 1.15);
  const double tx = rnd.Between(-3.0, 3.0), ty = rnd.Between(-3.0, 3.0);
  const double a = scale * std::cos(angle), b = scale * std::sin(angle);
  auto place = [&](Point p) {
    const double x = p.x * kHalfLength + kNoise * rnd.Normal();
    const double y = p.y * kHalfLength + kNoise * rnd.Normal();
    const Point q{a * x - b * y + kCentre + tx, b * x + a * y + kCentre + ty};
    std::printf("%.3f %.3f\n", q.x, q.y);
  };
  std::printf("LM=%d\n", kLandmarks);
  for (const Point& p : form.landmarks) place(p);
  std::printf("CURVES=1\nPOINTS=%d\n", kAccents);
  for (const Point& p : kAccentPoints) place(p);
  std::printf("ID=%s%02d\n", form.name, number);
}

}  // namespace

int main(int argc, char** argv) {
  Random rnd{argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1989};
  std::printf("# Tessaloom demo: three leaf forms, %d specimens each\n", kPerGroup);
  for (const Form& form : kForms)
    for (int i = 1; i <= kPerGroup; ++i) WriteSpecimen(rnd, form, i);
  return 0;
}
