// Acceptance of the pictures of the batch runs, from the snapshots of script
// runs (VGA, 640 x 480, the colour scheme): the g run's shape-1, fitted
// dots, principal axes and ellipse of the whole batch; the group pass's mean
// shapes, ellipses and axes; the batch plots of Ctrl-F7, F8 and F9; and the
// pair keys, whose plot shows the pair stepped to and its "#k of P" label.
// Where the picture should hold a figure is computed here from the data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/acceptance_data.h"
#include "platform/graph/graph.h"
#include "support/png_reader.h"
#include "support/vector_check.h"

namespace tl::e2e::accept {
namespace {

using namespace std::string_literals;
using Px = std::pair<int, int>;

const std::vector<std::string> kArgs = {"--snapshots=shots", "--clock=1994-03-07T14:09:30"};

// What the colour numbers show (the default palette; colour 0 shows 8).
constexpr uint32_t kBackground = 0x555555, kPen1 = 0x0000AA, kPen2 = 0x00AA00, kPen3 = 0x00AAAA,
                   kBlock = 0xAA0000, kResidual = 0x55FFFF, kCircle = 0xFFFF55, kWhite = 0xFFFFFF,
                   kLegend = kPen2;

// Extended keys: a zero and the scan code.
const std::string kF2 = "\0\x3c"s, kF3 = "\0\x3d"s, kF4 = "\0\x3e"s, kAltF = "\0\x21"s, kAltH = "\0\x23"s, kAltP = "\0\x19"s,
                  kCtrlF7 = "\0\x64"s, kCtrlF8 = "\0\x65"s, kCtrlF9 = "\0\x66"s, kCtrlPgUp = "\0\x84"s,
                  kCtrlPgDn = "\0\x76"s, kCtrlHome = "\0\x77"s;

test::RgbImage Shot(const Sandbox& box, int k) {
  char name[32];
  std::snprintf(name, sizeof name, "shots/%04d.png", k);
  test::RgbImage img;
  EXPECT_TRUE(test::ReadPng((box.Dir() / name).string(), &img)) << name;
  if (img.width == 0) img = {640, 480, std::vector<uint32_t>(640 * 480, 0)};
  return img;
}

// The pictures of the run (each a PNG with its SVG and PDF beside it);
// ACCEPT_KEEP=DIR keeps a copy of them to look at.
size_t ShotCount(const Sandbox& box) {
  if (const char* keep = std::getenv("ACCEPT_KEEP")) {
    std::filesystem::remove_all(keep);
    std::filesystem::copy(box.Dir() / "shots", keep);
  }
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(box.Dir() / "shots")) n += e.path().extension() == ".png";
  return n;
}

// Inside the plot, away from the frame and the caption lines.
bool Inside(Px p) { return p.first >= 4 && p.first <= 635 && p.second >= 24 && p.second <= 455; }

// The pixels of the symbols, relative to their point.
const std::vector<Px> kOctagon = {{0, 2}, {1, 2}, {2, 1}, {2, 0}, {2, -1}, {1, -2},
                                  {0, -2}, {-1, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {-1, 2}};
std::vector<Px> Block() {
  std::vector<Px> v;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) v.push_back({dx, dy});
  return v;
}
std::vector<Px> SquareOutline() {
  std::vector<Px> v;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      if (std::max(std::abs(dx), std::abs(dy)) == 2) v.push_back({dx, dy});
  return v;
}

int Lit(const test::RgbImage& img, Px p, const std::vector<Px>& at, uint32_t colour) {
  int n = 0;
  for (Px d : at) n += img.At(p.first + d.first, p.second + d.second) == colour;
  return n;
}

// The colour at p or at one of its eight neighbours (a mapped point of a line
// may round to the pixel beside it).
bool Near(const test::RgbImage& img, Px p, uint32_t colour) { return Lit(img, p, Block(), colour) > 0; }
// Something drawn at p or beside it.
bool Drawn(const test::RgbImage& img, Px p) { return Lit(img, p, Block(), kBackground) < 9; }

// Counts what holds: a figure at most places is drawn, a few may be covered
// by what is drawn after it.
struct Tally {
  int checked = 0, held = 0;
  void Add(bool ok) { ++checked, held += ok; }
  void ExpectMost(const char* what, double share = 0.8) const {
    EXPECT_GE(checked, 5) << what;
    EXPECT_GE(held, share * checked) << what << ": " << held << " of " << checked;
  }
};

// A text as the program writes it with the default font, compared with the
// picture: in the text's cells exactly the pixels of its glyphs have
// `colour` (0: the colour of its first lit pixel). The text is left-aligned,
// centred on y or (top) hanging from it.
void ExpectText(const test::RgbImage& img, int x, int y, const std::string& text, uint32_t colour = 0,
                bool top = false) {
  Graph g(AdapterKind::kVga);
  g.RegisterBGIdriver(LinkedDriver::kEgaVga);
  int driver = kDetect, mode = 0;
  g.InitGraph(driver, mode, "");
  g.SetColor(15);
  g.SetTextJustify(kLeftText, top ? kTopText : kCenterText);
  g.OutTextXY(x, y, text);
  const Framebuffer& fb = g.framebuffer();
  const int w = 8 * static_cast<int>(text.size()), y0 = top ? y : y - 4;
  int inCells = 0, lit = 0;
  for (int yy = 0; yy < fb.height; ++yy)
    for (int xx = 0; xx < fb.width; ++xx) {
      if (fb.At(xx, yy) != 15) continue;
      ++lit;
      inCells += xx >= x && xx < x + w && yy >= y0 && yy < y0 + 8;
      if (!colour) colour = img.At(xx, yy);
    }
  ASSERT_EQ(inCells, lit) << "the cells of \"" << text << "\"";
  int wrong = 0;
  for (int yy = y0; yy < y0 + 8; ++yy)
    for (int xx = x; xx < x + w; ++xx) wrong += (fb.At(xx, yy) == 15) != (img.At(xx, yy) == colour);
  EXPECT_EQ(wrong, 0) << "\"" << text << "\" at " << x << "," << y;
}

// How many of the glyph pixels of `text` (placed as ExpectText places it)
// have `colour` in the picture, and how many glyph pixels there are.
std::pair<int, int> TextPixelsShown(const test::RgbImage& img, int x, int y, const std::string& text,
                                    uint32_t colour) {
  Graph g(AdapterKind::kVga);
  g.RegisterBGIdriver(LinkedDriver::kEgaVga);
  int driver = kDetect, mode = 0;
  g.InitGraph(driver, mode, "");
  g.SetColor(15);
  g.SetTextJustify(kLeftText, kCenterText);
  g.OutTextXY(x, y, text);
  const Framebuffer& fb = g.framebuffer();
  int shown = 0, glyph = 0;
  for (int yy = 0; yy < fb.height; ++yy)
    for (int xx = 0; xx < fb.width; ++xx)
      if (fb.At(xx, yy) == 15) ++glyph, shown += img.At(xx, yy) == colour;
  return {shown, glyph};
}

double FQuantile95(int m) {
  const double r = m;
  return std::exp(1.0973 + (2.9891 + (1.5623 - (0.2557 - 0.1 / r) / r) / r) / r);
}

// Where the figures of one landmark lie: the principal axes (F with n - 1
// degrees of freedom) and the ellipse (n - 2), from the eigen-decomposition.
struct Figure {
  C mean, major;             // major: unit vector with a positive x
  double axis1, axis2;       // half-lengths of the axes
  double semi1, semi2;       // semi-axes of the ellipse
};

Figure FigureOf(const LandmarkStat& s, int n) {
  const Eigen e = EigenOf(s);
  Figure f;
  f.mean = s.mean;
  f.major = e.major.real() < 0 ? -e.major : e.major;
  const double cAxes = 2.0 * (n - 1) * FQuantile95(n - 1) / (n - 2);
  const double cEllipse = 2.0 * (n - 1) * FQuantile95(n - 2) / (n - 2);
  f.axis1 = std::sqrt(cAxes * e.l1), f.axis2 = std::sqrt(cAxes * e.l2);
  f.semi1 = std::sqrt(cEllipse * e.l1), f.semi2 = std::sqrt(cEllipse * e.l2);
  return f;
}

// Points of the axes half-way out (their ends lie under the ellipse) and the
// crossing at the mean.
std::vector<C> AxisPoints(const Figure& f) {
  const C minor = f.major * C(0, 1);
  return {f.mean, f.mean + 0.5 * f.axis1 * f.major, f.mean - 0.5 * f.axis1 * f.major,
          f.mean + 0.5 * f.axis2 * minor, f.mean - 0.5 * f.axis2 * minor};
}

// The ellipse's first vertex (the end of its major axis, where the polyline
// starts and ends) and the vertex a quarter turn on (the end of the minor).
std::vector<C> EllipsePoints(const Figure& f) {
  return {f.mean + f.semi1 * f.major, f.mean + f.semi2 * f.major * C(0, 1)};
}

std::vector<std::string> NamesOf(const std::vector<Specimen>& sp) {
  std::vector<std::string> names;
  for (const Specimen& s : sp) names.push_back(s.name);
  return names;
}

std::vector<Shape> FittedOnto(const Shape& ref, const std::vector<Specimen>& sp, int first, int last) {
  std::vector<Shape> out;
  for (int i = first; i <= last; ++i) out.push_back(FitOnto(ref, sp[i - 1].points).fitted);
  return out;
}

TEST(AcceptPlots, GroupRunDrawsShapeOneDotsAxesAndEllipseOfTheBatch) {
  Sandbox box;
  // Shape-1 (file 1) upright, so the centred view shows all of it.
  const std::vector<Specimen> sp = MakeSpecimens(52, {10}, 11, 0.3, 1.5, false);
  WriteSpecimens(box, sp);
  box.WriteFile("ALL.LST", ListFileOf(NamesOf(sp)));
  // g over the ten files; then F4 (g becomes the default plot), Alt-P (the
  // batch's principal axes on) and F3 (the run again).
  RunResult r = box.Run("g\nALL\n2\n1 1\n1 10\n1\n1 10\n" + kF4 + kAltP + kF3 + "Z\nZ\n", kArgs);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(ShotCount(box), 2u);
  test::ExpectVectorPicturesInFolder(box.Dir() / "shots");
  const test::RgbImage img = Shot(box, 2);

  const Shape& xy = sp[0].points;
  const View view = CentredOn(xy);
  const std::vector<Shape> fitted = FittedOnto(xy, sp, 1, 10);
  const std::vector<LandmarkStat> stats = StatsOf(xy, fitted);
  Tally circles, dots, axes, ellipse;
  for (size_t k = 0; k < xy.size(); ++k) {
    const Px p = view.Map(xy[k]);
    if (Inside(p)) circles.Add(Lit(img, p, kOctagon, kCircle) >= 8);  // the axes may cross them
    for (const Shape& f : fitted)
      if (Inside(view.Map(f[k]))) dots.Add(img.At(view.Map(f[k]).first, view.Map(f[k]).second) == kBlock);
    const Figure fig = FigureOf(stats[k], 10);
    for (C z : AxisPoints(fig))
      if (Inside(view.Map(z))) axes.Add(Near(img, view.Map(z), kResidual));
    for (C z : EllipsePoints(fig))
      if (Inside(view.Map(z))) ellipse.Add(Near(img, view.Map(z), kCircle));
  }
  circles.ExpectMost("circles of shape-1", 0.9);
  dots.ExpectMost("dots of the fitted shapes", 0.7);
  axes.ExpectMost("principal axes at the means", 0.9);
  ellipse.ExpectMost("ellipse vertices", 0.9);
  // The batch caption counts the files; the name of shape-1 at the bottom.
  ExpectText(img, 250, 15, "n=  10", kCircle);
  // Before Alt-P no axes were drawn.
  const test::RgbImage before = Shot(box, 1);
  Tally noAxes;
  for (const LandmarkStat& s : stats)
    if (Inside(view.Map(s.mean))) noAxes.Add(!Near(before, view.Map(s.mean), kResidual));
  noAxes.ExpectMost("no axes before Alt-P", 1.0);
}

// Three groups of the same list: the group pass (Alt-F) plots each group's
// mean shape with its symbol and its ellipses in the group's pen; the switch
// dialog (Alt-H) turns on group 1's axes.
TEST(AcceptPlots, GroupPassDrawsEachGroupsMeanShapeEllipsesAndAxes) {
  Sandbox box;
  const std::vector<Specimen> sp = MakeSpecimens(51, {10, 9, 11}, 11, 0.3, 1.5, false);
  WriteSpecimens(box, sp);
  box.WriteFile("ALL.LST", ListFileOf(NamesOf(sp)));
  const std::string run = "g\nALL\n2\n1 1\n1 30\n3\n1 10\n11 19\n20 30\n";
  // Alt-H shows the switches of each group: 3 turns on the axes of group 1.
  const std::string keys = run + kF4 + kAltF + kAltH + "3 0\n0 0\n0 0\n0 0\n" + kCtrlF7 + kCtrlF7 + kCtrlF8 +
                           kCtrlF9 + "Z\nZ\n";
  RunResult r = box.Run(keys, kArgs);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(ShotCount(box), 7u);
  test::ExpectVectorPicturesInFolder(box.Dir() / "shots");

  const Shape& xy = sp[0].points;
  const View view = CentredOn(xy);
  struct Group {
    int first, last;
    std::vector<Px> symbol;
    int least;  // pixels of the symbol that must show
    uint32_t symbolColour, pen;
  } groups[] = {{1, 10, kOctagon, 9, kCircle, kPen1},
                {11, 19, Block(), 7, kBlock, kPen2},
                {20, 30, SquareOutline(), 13, kWhite, kPen3}};
  const test::RgbImage pass = Shot(box, 2), withAxes = Shot(box, 3);
  for (const Group& g : groups) {
    SCOPED_TRACE("group of " + std::to_string(g.first) + " to " + std::to_string(g.last));
    const std::vector<LandmarkStat> stats = StatsOf(xy, FittedOnto(xy, sp, g.first, g.last));
    const int n = g.last - g.first + 1;
    Tally means, ellipses, axes;
    for (const LandmarkStat& s : stats) {
      if (Inside(view.Map(s.mean))) means.Add(Lit(pass, view.Map(s.mean), g.symbol, g.symbolColour) >= g.least);
      const Figure fig = FigureOf(s, n);
      for (C z : EllipsePoints(fig))
        if (Inside(view.Map(z))) ellipses.Add(Near(pass, view.Map(z), g.pen));
      if (g.first == 1)
        for (C z : AxisPoints(fig))
          if (Inside(view.Map(z))) axes.Add(Near(withAxes, view.Map(z), kResidual));
    }
    means.ExpectMost("mean shape", 0.9);
    ellipses.ExpectMost("ellipses", 0.75);
    if (g.first == 1) axes.ExpectMost("axes", 0.75);
  }
  // Alt-F turned the dots and the ellipse off (the axes were off): the
  // whole-batch pass compared nothing, so it has no caption of its 30 files.
  const auto [shown, glyph] = TextPixelsShown(pass, 250, 15, "n=  30", kCircle);
  EXPECT_LT(shown, glyph / 4) << "the whole batch's caption over the group pass";
  // The group legend at the lower left: each group's symbol, then its range.
  ExpectText(pass, 11, 472, ":  1- 10", kLegend);
  EXPECT_GE(Lit(pass, {6, 472}, kOctagon, kCircle), 11);
  EXPECT_GE(Lit(pass, {99, 472}, Block(), kBlock), 9);
  EXPECT_GE(Lit(pass, {192, 472}, SquareOutline(), kWhite), 16);

  // The batch plots from the stored table: Ctrl-F7 type 2 (metrics against
  // rho), again type 1 (against the list number), Ctrl-F8 type 3 (Av-Rel
  // against RMS-rel), Ctrl-F9 type 4 (per group, with a cross-hair).
  std::vector<Fit> fits;
  for (int i = 1; i <= 30; ++i) fits.push_back(FitOnto(xy, sp[i - 1].points));
  auto extent = [&](auto value) {
    double lo = value(fits[0]), hi = lo;
    for (const Fit& f : fits) lo = std::min(lo, value(f)), hi = std::max(hi, value(f));
    return std::pair{lo, hi};
  };
  // The scale of the batch plots: x over 96 % of the width, y over 86.4 %
  // of the height, centred 10 pixels below the middle.
  auto scaled = [](std::pair<double, double> x, std::pair<double, double> y) {
    View v;
    v.MidX = 319, v.MidY = 249;
    v.Mag = v.MidX * 1.92 / (x.second - x.first);
    v.CX = (x.first + x.second) * 0.5, v.CY = (y.first + y.second) * 0.5;
    v.Asp = ((v.MidY - 10.0) / v.MidX) * 0.9 * (x.second - x.first) / (y.second - y.first);
    return v;
  };
  const auto rho = extent([](const Fit& f) { return f.rho; });
  const auto av = extent([](const Fit& f) { return f.av; });
  const auto rms = extent([](const Fit& f) { return f.rms; });
  {
    SCOPED_TRACE("type 2");
    const test::RgbImage img = Shot(box, 4);
    const View v = scaled(rho, av);
    Tally circles;
    for (const Fit& f : fits)
      if (Inside(v.Map(C(f.rho, f.av)))) circles.Add(Lit(img, v.Map(C(f.rho, f.av)), kOctagon, kCircle) >= 8);
    circles.ExpectMost("Av-Rel-Length against rho");
  }
  {
    SCOPED_TRACE("type 1");
    const test::RgbImage img = Shot(box, 5);
    // Its own scale: x from 0 to 600 list numbers, y from 0 to 2.
    View v;
    v.CX = 300, v.CY = 1, v.Mag = 1, v.Asp = 479 / 2.3, v.MidX = 319, v.MidY = 249;
    for (int i = 0; i <= 2; ++i) {
      const int y = v.Map(C(0, i)).second;
      int lit = 0;
      for (int x = v.Map(C(0, 0)).first; x <= v.Map(C(600, 0)).first; ++x) lit += img.At(x, y) != kBackground;
      EXPECT_GT(lit, 250) << "grid line " << i << " at y = " << y;
    }
    for (int i = 1; i <= 12; ++i) {
      const int x = v.Map(C(50 * i, 0)).first;
      int lit = 0;
      for (int y = v.Map(C(0, 2.05)).second; y <= v.Map(C(0, 0)).second; ++y) lit += img.At(x, y) != kBackground;
      EXPECT_GT(lit, 40) << "grid line of list number " << 50 * i;
    }
    // Numbers under the grid lines, hanging from 5 pixels below the line's
    // foot and 5 to its left.
    ExpectText(img, v.Map(C(600, 0)).first - 5, v.Map(C(600, 0)).second + 5, "600", kCircle, true);
    ExpectText(img, v.Map(C(50, 0)).first - 5, v.Map(C(50, 0)).second + 5, "50", kCircle, true);
    // RMS-rel-length of the last file, as a block at its list number.
    const Px last = v.Map(C(30, fits[29].rms));
    EXPECT_EQ(Lit(img, last, Block(), kBlock), 9);
  }
  {
    SCOPED_TRACE("type 3");
    const test::RgbImage img = Shot(box, 6);
    const View v = scaled(rms, av);
    // Axes from the origin, the x axis labelled below; the dotted diagonal.
    const Px o = v.Map(C(0, 0));
    int lit = 0;
    for (int x = o.first; x <= o.first + 400; ++x) lit += img.At(x, o.second) == kLegend;
    EXPECT_GT(lit, 390) << "x axis";
    lit = 0;
    for (int y = o.second - 300; y <= o.second; ++y) lit += img.At(o.first, y) == kLegend;
    EXPECT_GT(lit, 290) << "y axis";
    Tally diagonal;
    for (double t = 0.2; t < 2.0; t += 0.1) diagonal.Add(Drawn(img, v.Map(C(t, t))));
    diagonal.ExpectMost("diagonal", 0.6);
    ExpectText(img, v.Map(C(1, 0)).first - 12, o.second + 15, "1.0", kLegend);
    Tally points;
    for (const Group& g : groups)
      for (int i = g.first; i <= g.last; ++i)
        if (Inside(v.Map(C(fits[i - 1].rms, fits[i - 1].av))))
          points.Add(Lit(img, v.Map(C(fits[i - 1].rms, fits[i - 1].av)), g.symbol, g.symbolColour) >= g.least - 2);
    points.ExpectMost("files with their group's symbol");
  }
  {
    SCOPED_TRACE("type 4");
    const test::RgbImage img = Shot(box, 7);
    const View v = scaled(rms, av);
    int lit = 0;
    for (int y = v.Map(C(0, av.second)).second; y <= v.Map(C(0, av.first)).second; ++y) lit += img.At(319, y) == kLegend;
    EXPECT_GT(lit, 380) << "vertical line of the cross-hair";
    lit = 0;
    for (int x = v.Map(C(rms.first, 0)).first; x <= v.Map(C(rms.second, 0)).first; ++x) lit += img.At(x, 249) == kLegend;
    EXPECT_GT(lit, 590) << "horizontal line of the cross-hair";
    ExpectText(img, 11, 472, ":  1- 10", kLegend);
    EXPECT_GE(Lit(img, {6, 472}, kOctagon, kCircle), 11);
  }
}

// The pair keys step over the files of range-2, and the plot's label says
// which of them is shown.
TEST(AcceptPlots, PairKeysStepOverRangeTwoAndTheLabelCountsIt) {
  Sandbox box;
  const std::vector<Specimen> sp = MakeSpecimens(53, {10, 9, 11}, 11, 0.3, 1.5, false);
  WriteSpecimens(box, sp);
  box.WriteFile("ALL.LST", ListFileOf(NamesOf(sp)));
  struct Step {
    int shot, listNumber;
    std::string label;
  };
  struct Case {
    const char* what;
    std::string keys;
    int shape1;
    std::vector<Step> steps;
  } cases[] = {
      // g in two passes over 1..30 with its group pass (F4, Alt-F), then F4
      // again: A is the default plot, which the keys need.
      {"after g",
       "g\nALL\n2\n1 2\n1 30\n3\n1 10\n11 19\n20 30\n" + kF4 + kAltF + kF4 + kCtrlPgUp + kCtrlPgDn + kCtrlPgDn +
           kCtrlHome,
       2,
       {{3, 1, "#  1 of  30"}, {4, 30, "# 30 of  30"}, {5, 29, "# 29 of  30"}, {6, 16, "# 16 of  30"}}},
      // The printed table over range-2 3..8 in two passes; A shows the pair
      // compared last, F2 centres the view on shape-1 and plots it again.
      {"after B", "B\nALL\n2\n1 2\n3 8\n1\n3 8\nA\n" + kF2 + kCtrlPgUp + kCtrlHome + kCtrlPgDn, 2,
       {{2, 8, "#  6 of   6"}, {3, 3, "#  1 of   6"}, {4, 6, "#  4 of   6"}, {5, 5, "#  3 of   6"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(box.Dir() / "shots");
    RunResult r = box.Run(c.keys + "Z\nZ\n", kArgs);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(ShotCount(box), c.steps.back().shot);
    const Shape& xy = sp[c.shape1 - 1].points;
    const View view = CentredOn(xy);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.label);
      const test::RgbImage img = Shot(box, s.shot);
      ExpectText(img, 250, 15, s.label);
      // The vector pictures draw it too, the label as text.
      char png[32];
      std::snprintf(png, sizeof png, "shots/%04d.png", s.shot);
      const std::vector<test::SvgText> texts = test::ExpectVectorPicturesOf(box.Dir() / png);
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const test::SvgText& t) { return t.text == s.label; }))
          << "no text \"" << s.label << "\" in the SVG of " << png;
      // Plot A of the pair: fitted shape-2 as blocks.
      Tally blocks;
      for (C z : FitOnto(xy, sp[s.listNumber - 1].points).fitted)
        if (Inside(view.Map(z))) blocks.Add(Lit(img, view.Map(z), Block(), kBlock) == 9);
      blocks.ExpectMost("fitted shape-2", 0.9);
    }
  }
}

}  // namespace
}  // namespace tl::e2e::accept
