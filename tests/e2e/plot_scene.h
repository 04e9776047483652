// One comparison plotted with stats key A, for the end-to-end tests of the
// pictures: two shapes with accents restored from files, and where the plot
// puts each part of them on the VGA screen (640 x 480) with the start view
// (centre 20, 20; magnification 12; aspect 1), in the colours of the pens.
#pragma once
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "support/png_reader.h"

namespace tl::e2e {

struct PlotScene {
  using Points = std::vector<std::pair<double, double>>;
  Points shape1{{20, 20}, {25, 20}, {20, 25}};
  Points accents1{{10, 10}, {10, 30}};
  Points shape2{{21, 21}, {27, 19}, {19, 27}};
  Points accents2{{12, 10}, {12, 30}};

  // The colours the pens show on the colour scheme: background (colour 0
  // showing colour 8), frame 15, circles 14, blocks 4, residuals 11,
  // accents of shape-1 12 and of shape-2 9.
  static constexpr uint32_t kBackground = 0x555555, kFrame = 0xFFFFFF, kCircle = 0xFFFF55,
                            kBlock = 0xAA0000, kResidual = 0x55FFFF, kAccent1 = 0xFF5555,
                            kAccent2 = 0x5555FF;
  static constexpr int kWidth = 640, kHeight = 480;

  // The screen position of world point p: centre (319, 239), 12 pixels a unit.
  static std::pair<int, int> Map(std::pair<double, double> p) {
    return {static_cast<int>(std::lround(319 + (p.first - 20) * 12)),
            static_cast<int>(std::lround(239 - (p.second - 20) * 12))};
  }

  void WriteFiles(const Sandbox& box) const {
    box.WriteFile("s1", ShapeFileOf(shape1, accents1));
    box.WriteFile("s2", ShapeFileOf(shape2, accents2));
  }

  // The keys: leave the stats menu of the start, restore both shapes, enter
  // the stats menu again and plot with A (a plain key confirmed by Enter).
  static std::string KeysUpToPlot() { return "Z\nX\ns1\nY\ns2\nS\nA\n"; }
  // Then leave the stats menu and the program.
  static std::string KeysToEnd() { return "Z\nZ\n"; }

  // Checks the picture of the plot pixel by pixel where the plot put its
  // parts; the failures name what is wrong.
  static void ExpectPlot(const test::RgbImage& img, const PlotScene& s);
};

inline void PlotScene::ExpectPlot(const test::RgbImage& img, const PlotScene& s) {
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  auto at = [&](std::pair<int, int> p, int dx = 0, int dy = 0) {
    return img.At(p.first + dx, p.second + dy);
  };
  // The frame round the whole screen, the background inside it.
  EXPECT_EQ(img.At(0, 240), kFrame);
  EXPECT_EQ(img.At(639, 240), kFrame);
  EXPECT_EQ(img.At(320, 479), kFrame);
  EXPECT_EQ(img.At(600, 400), kBackground);
  EXPECT_EQ(img.At(40, 300), kBackground);
  for (size_t i = 0; i < s.shape1.size(); ++i) {
    const auto p = Map(s.shape1[i]);
    const auto q = Map(s.shape2[i]);
    // Shape-1: circles of radius 2 whose centre is left to the residual
    // that starts there.
    EXPECT_EQ(at(p, 0, 2), kCircle) << "circle below point " << i + 1;
    EXPECT_EQ(at(p, 2, 0), kCircle) << "circle right of point " << i + 1;
    EXPECT_EQ(at(p, 0, -2), kCircle) << "circle above point " << i + 1;
    EXPECT_EQ(at(p), kResidual) << "residual at point " << i + 1;
    // Fitted shape-2 (unfitted: the shapes as restored): 3 x 3 blocks.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        EXPECT_EQ(at(q, dx, dy), kBlock) << "block of point " << i + 1;
    // The residual line between them, half-way along.
    const std::pair<int, int> mid{(p.first + q.first) / 2, (p.second + q.second) / 2};
    bool onLine = false;
    for (int d = -1; d <= 1 && !onLine; ++d)
      onLine = at(mid, 0, d) == kResidual || at(mid, d, 0) == kResidual;
    EXPECT_TRUE(onLine) << "residual " << i + 1 << " half-way at " << mid.first << ","
                        << mid.second;
  }
  // The accents as polylines, half-way along their one segment.
  auto midOf = [](const Points& a) {
    const auto p = Map(a[0]), q = Map(a[1]);
    return std::pair<int, int>{(p.first + q.first) / 2, (p.second + q.second) / 2};
  };
  EXPECT_EQ(at(midOf(s.accents1)), kAccent1);
  EXPECT_EQ(at(midOf(s.accents2)), kAccent2);
  // The caption's first line at the top left (text centred on y = 5) and
  // its second line (y = 15), in the pen of the circles.
  auto count = [&](int x0, int y0, int x1, int y1, uint32_t c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += img.At(x, y) == c;
    return n;
  };
  EXPECT_GT(count(5, 1, 200, 9, kCircle), 40) << "caption line 1";
  EXPECT_GT(count(5, 11, 200, 19, kCircle), 40) << "caption line 2";
  EXPECT_EQ(count(5, 25, 635, 100, kCircle), 0) << "nothing yellow below the caption";
}

}  // namespace tl::e2e
