#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/pc_font.h"

namespace tl {
namespace {

// A graph in graphics mode on the given adapter, as the program opens it.
struct Opened {
  explicit Opened(AdapterKind kind = AdapterKind::kVga) : g(kind) {
    int driver = kDetect, mode = 0;
    g.InitGraph(driver, mode, "");
    EXPECT_EQ(g.GraphResult(), kGrOk);
  }
  int Lit() const {
    int n = 0;
    for (uint8_t p : g.framebuffer().pixels) n += p != 0;
    return n;
  }
  // The pixels (screen coordinates) of colour c, as "x,y" strings.
  std::vector<std::string> PixelsOf(int c) const {
    std::vector<std::string> out;
    const Framebuffer& fb = g.framebuffer();
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x)
        if (fb.At(x, y) == c) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
  }
  Graph g;
};

TEST(Adapters, DetectionReportsEachAdapter) {
  struct Case {
    const char* option;
    int driver, mode, width, height, maxColour;
    const char* driverName;
    const char* modeName;
  };
  const Case cases[] = {
      {"vga", 9, 2, 640, 480, 15, "EGAVGA", "640 x 480 VGA"},
      {"ega", 3, 1, 640, 350, 15, "EGAVGA", "640 x 350 EGA"},
      {"cga", 1, 4, 640, 200, 1, "CGA", "640 x 200 CGA"},
      {"herc", 7, 0, 720, 348, 1, "HERC", "720 x 348 HERC"},
      {"att400", 8, 5, 640, 400, 1, "ATT", "640 x 400 ATT"},
      {"pc3270", 10, 0, 720, 350, 1, "PC3270", "720 x 350 PC3270"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    auto kind = ParseAdapter(c.option);
    ASSERT_TRUE(kind);
    Graph g(*kind);
    for (auto d : {LinkedDriver::kCga, LinkedDriver::kEgaVga, LinkedDriver::kHerc, LinkedDriver::kAtt,
                   LinkedDriver::kPc3270})
      EXPECT_GE(g.RegisterBGIdriver(d), 0);
    int driver = kDetect, mode = -1;
    g.InitGraph(driver, mode, "");
    EXPECT_EQ(g.GraphResult(), kGrOk);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(g.GetGraphMode(), c.mode);
    EXPECT_EQ(g.GetMaxX(), c.width - 1);
    EXPECT_EQ(g.GetMaxY(), c.height - 1);
    EXPECT_EQ(g.GetMaxColor(), c.maxColour);
    EXPECT_EQ(g.GetDriverName(), c.driverName);
    EXPECT_EQ(g.GetModeName(mode), c.modeName);
    EXPECT_TRUE(g.framebuffer().graphicsMode);
    // The program's start-up: open with the detected values again.
    g.CloseGraph();
    EXPECT_FALSE(g.framebuffer().graphicsMode);
    g.InitGraph(driver, mode, "");
    EXPECT_EQ(g.GraphResult(), kGrOk);
    g.SetGraphMode(g.GetGraphMode());
    EXPECT_EQ(g.GraphResult(), kGrOk);
  }
  EXPECT_FALSE(ParseAdapter("VGA"));
  EXPECT_FALSE(ParseAdapter(""));
  EXPECT_EQ(AdapterChoices(), "vga|ega|cga|herc|att400|pc3270|none");
}

TEST(Adapters, NoAdapterFailsDetection) {
  Graph g(AdapterKind::kNone);
  int driver = kDetect, mode = 0;
  g.InitGraph(driver, mode, "");
  EXPECT_EQ(driver, kGrNotDetected);
  EXPECT_EQ(g.GraphResult(), kGrNotDetected);
  EXPECT_EQ(g.GraphResult(), kGrOk);  // read once
  EXPECT_EQ(Graph::GraphErrorMsg(driver), "Graphics hardware not detected");
  EXPECT_FALSE(g.framebuffer().graphicsMode);
  // Drawing by mistake is harmless.
  g.LineTo(100000, -5);
  g.OutTextXY(3, 3, "x");
}

TEST(Adapters, WrongDriverOrModeIsRefused) {
  Graph g(AdapterKind::kEga);
  int driver = kCgaDriver, mode = 4;
  g.InitGraph(driver, mode, "");
  EXPECT_EQ(driver, kGrNotDetected);
  EXPECT_EQ(g.GraphResult(), kGrNotDetected);
  driver = kEgaDriver;
  mode = 7;
  g.InitGraph(driver, mode, "");
  EXPECT_EQ(driver, kGrInvalidMode);
  EXPECT_EQ(g.GraphResult(), kGrInvalidMode);
  EXPECT_EQ(Graph::GraphErrorMsg(kGrInvalidMode), "Invalid graphics mode for selected driver");
  EXPECT_EQ(Graph::GraphErrorMsg(0), "No error");
  EXPECT_EQ(Graph::GraphErrorMsg(-99), "Graphics error #-99");
  // Another mode of the same driver changes the screen size.
  driver = kEgaDriver;
  mode = 0;
  g.InitGraph(driver, mode, "");
  EXPECT_EQ(g.GraphResult(), kGrOk);
  EXPECT_EQ(g.GetMaxY(), 199);
  g.SetGraphMode(1);
  EXPECT_EQ(g.GetMaxY(), 349);
  EXPECT_EQ(g.framebuffer().pixels.size(), 640u * 350u);
  g.SetGraphMode(9);
  EXPECT_EQ(g.GraphResult(), kGrInvalidMode);
  EXPECT_EQ(g.GetGraphMode(), 1);
}

TEST(GraphViewport, CoordinatesAreRelativeAndClipped) {
  Opened o;
  Graph& g = o.g;
  g.SetViewPort(10, 20, 19, 29, true);
  g.PutPixel(0, 0, 5);
  g.PutPixel(9, 9, 6);
  g.PutPixel(10, 0, 7);   // right of the viewport
  g.PutPixel(-1, 3, 7);   // left of it
  g.PutPixel(3, 10, 7);   // below it
  EXPECT_EQ(g.framebuffer().At(10, 20), 5);
  EXPECT_EQ(g.framebuffer().At(19, 29), 6);
  EXPECT_TRUE(o.PixelsOf(7).empty());
  EXPECT_EQ(g.GetPixel(0, 0), 5);
  EXPECT_EQ(g.GetPixel(9, 9), 6);
  EXPECT_EQ(g.GetPixel(-10, -20), 0);
  EXPECT_EQ(g.GetPixel(100000, 5), 0);
  // A line across the viewport is cut at its edges.
  g.Line(-50, 5, 50, 5);
  EXPECT_EQ(o.PixelsOf(15).size(), 10u);
  // Without clipping, drawing reaches the rest of the screen.
  g.SetViewPort(10, 20, 19, 29, false);
  g.PutPixel(10, 0, 7);
  EXPECT_EQ(g.framebuffer().At(20, 20), 7);
  ViewPortType vp = g.GetViewSettings();
  EXPECT_EQ(vp.x1, 10);
  EXPECT_EQ(vp.y2, 29);
  EXPECT_FALSE(vp.clip);
}

TEST(GraphViewport, BadViewportIsRefusedAndClearViewPortClearsOnlyIt) {
  Opened o;
  Graph& g = o.g;
  g.SetColor(4);
  g.Line(0, 5, 639, 5);
  g.SetViewPort(100, 0, 199, 9, true);
  g.MoveTo(7, 7);
  g.SetViewPort(10, 10, 630, 480, true);  // beyond the screen's last row
  EXPECT_EQ(g.GraphResult(), kGrError);
  g.SetViewPort(50, 0, 40, 9, true);      // reversed
  EXPECT_EQ(g.GraphResult(), kGrError);
  EXPECT_EQ(g.GetViewSettings().x1, 100);
  EXPECT_EQ(g.GetX(), 7);
  g.ClearViewPort();
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  EXPECT_EQ(o.PixelsOf(4).size(), 540u);
  EXPECT_EQ(g.framebuffer().At(99, 5), 4);
  EXPECT_EQ(g.framebuffer().At(100, 5), 0);
  EXPECT_EQ(g.framebuffer().At(200, 5), 4);
  g.MoveTo(3, 3);
  g.ClearDevice();
  EXPECT_EQ(o.Lit(), 0);
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetViewSettings().x1, 100);  // the viewport stays
}

TEST(GraphLines, IncludeBothEndsAndMoveThePosition) {
  Opened o;
  Graph& g = o.g;
  g.SetColor(2);
  g.MoveTo(2, 3);
  g.LineTo(6, 3);
  EXPECT_EQ(o.PixelsOf(2), (std::vector<std::string>{"2,3", "3,3", "4,3", "5,3", "6,3"}));
  EXPECT_EQ(g.GetX(), 6);
  EXPECT_EQ(g.GetY(), 3);
  g.LineRel(0, 2);
  EXPECT_EQ(g.GetY(), 5);
  EXPECT_EQ(g.framebuffer().At(6, 5), 2);
  g.MoveRel(-6, 0);
  EXPECT_EQ(g.GetX(), 0);
  g.Line(20, 20, 23, 20);  // Line leaves the position alone
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 5);
  // A single point, and a diagonal of one pixel per column.
  g.ClearDevice();
  g.Line(9, 9, 9, 9);
  EXPECT_EQ(o.PixelsOf(2), std::vector<std::string>{"9,9"});
  g.ClearDevice();
  g.Line(0, 0, 10, 5);
  auto pts = o.PixelsOf(2);
  EXPECT_EQ(pts.size(), 11u);
  for (int x = 0; x <= 10; ++x) EXPECT_NE(g.GetPixel(x, (x + 1) / 2), 0) << x;
  // The symbol path of a block: lines relative to the position light the
  // full 3 x 3 square and end where they began.
  g.ClearDevice();
  g.MoveTo(50, 50);
  for (auto [dx, dy] : {std::pair{-1, -1}, {0, 2}, {2, 0}, {0, -2}, {-2, 0}, {1, 1}}) g.LineRel(dx, dy);
  EXPECT_EQ(o.PixelsOf(2).size(), 9u);
  EXPECT_EQ(g.GetX(), 50);
  EXPECT_EQ(g.GetY(), 50);
}

TEST(GraphLines, FarCoordinatesAreClippedSafely) {
  Opened o;
  Graph& g = o.g;
  g.SetColor(1);
  g.Line(-32768, 100, 32767, 100);
  EXPECT_EQ(o.PixelsOf(1).size(), 640u);
  g.ClearDevice();
  g.Line(-32768, -32768, 32767, 32767);
  EXPECT_EQ(o.PixelsOf(1).size(), 480u);
  for (int i = 0; i < 480; ++i) ASSERT_EQ(g.GetPixel(i, i), 1) << i;
  // The visible part of a far line is the part of the same line that an
  // unclipped drawing would light: y = x / 2 rounded.
  g.ClearDevice();
  g.Line(0, 0, 32000, 16000);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(g.GetPixel(x, (x + 1) / 2), 1) << x;
  EXPECT_EQ(o.PixelsOf(1).size(), 640u);
  // Lines that enter the screen part-way: each visible column holds the
  // pixel of the same line's nearest row, wherever the line starts.
  struct Far {
    int x0, y0, x1, y1;
  };
  for (Far f : {Far{-1000, -337, 2000, 700}, Far{32767, 400, -32768, 100}, Far{-30001, 29999, 30001, -29999}}) {
    g.ClearDevice();
    g.Line(f.x0, f.y0, f.x1, f.y1);
    const int64_t n = std::abs(f.x1 - f.x0), m = std::abs(f.y1 - f.y0);
    const int sx = f.x1 > f.x0 ? 1 : -1, sy = f.y1 > f.y0 ? 1 : -1;
    int shown = 0;
    for (int x = 0; x < 640; ++x) {
      const int64_t i = (x - f.x0) * sx;
      const int64_t y = f.y0 + sy * ((2 * i * m + n) / (2 * n));
      if (y < 0 || y > 479) continue;
      ASSERT_EQ(g.GetPixel(x, static_cast<int>(y)), 1) << x;
      ++shown;
    }
    EXPECT_EQ(o.PixelsOf(1).size(), static_cast<size_t>(shown));
  }
  // Lines entirely outside change nothing; extreme ints do not fault.
  g.ClearDevice();
  uint64_t v = g.framebuffer().version;
  g.Line(-32768, -5, 32767, -5);
  g.Line(INT_MIN, INT_MIN, INT_MAX, INT_MIN);
  g.MoveTo(INT_MAX, INT_MAX);
  g.LineRel(INT_MAX, INT_MAX);
  g.MoveRel(INT_MIN, INT_MIN);
  g.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(g.framebuffer().version, v);
  EXPECT_EQ(o.Lit(), 0);
  g.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(g.GetPixel(0, 0), 1);
  EXPECT_EQ(g.GetPixel(479, 479), 1);
}

TEST(GraphLines, StylesAndRectangle) {
  struct Case {
    int style;
    unsigned pattern;
    const char* lit;  // pixels 0..31 of a horizontal line
  };
  const Case cases[] = {
      {kSolidLn, 0, "################################"},
      {kDottedLn, 0, "##..##..##..##..##..##..##..##.."},
      {kDashedLn, 0, "#####...#####...#####...#####..."},
      {kUserBitLn, 0x8080, "#.......#.......#.......#......."},
  };
  for (const Case& c : cases) {
    Opened o;
    o.g.SetLineStyle(c.style, c.pattern, kNormWidth);
    o.g.Line(0, 10, 31, 10);
    std::string got;
    for (int x = 0; x < 32; ++x) got += o.g.GetPixel(x, 10) ? '#' : '.';
    EXPECT_EQ(got, c.lit) << c.style;
    // The pattern runs along vertical lines too, from the first end.
    o.g.Line(100, 40, 100, 9);
    EXPECT_EQ(o.g.GetPixel(100, 40) != 0, c.lit[0] == '#');
    EXPECT_EQ(o.g.GetPixel(100, 39) != 0, c.lit[1] == '#');
  }
  Opened o;
  Graph& g = o.g;
  g.SetLineStyle(9, 0, kNormWidth);
  EXPECT_EQ(g.GraphResult(), kGrError);
  g.SetLineStyle(kSolidLn, 0, kThickWidth);
  g.Line(10, 10, 20, 10);
  EXPECT_EQ(o.Lit(), 33);  // rows 9, 10 and 11
  g.ClearDevice();
  g.SetLineStyle(kSolidLn, 0, kNormWidth);
  g.MoveTo(1, 1);
  g.Rectangle(0, 0, 639, 479);  // the frame of a plot page
  EXPECT_EQ(o.Lit(), 2 * 640 + 2 * 478);
  EXPECT_EQ(g.GetPixel(639, 479), 15);
  EXPECT_EQ(g.GetPixel(1, 1), 0);
  EXPECT_EQ(g.GetX(), 1);
}

// The 8 x 8 glyph of ch drawn at screen (x, y), read back.
bool GlyphAt(const Graph& g, uint8_t ch, int x, int y, bool vertical = false) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      bool on = kFont8x8[ch][r] & (0x80 >> c);
      int px = vertical ? x + r : x + c, py = vertical ? y + 7 - c : y + r;
      if ((g.framebuffer().At(px, py) != 0) != on) return false;
    }
  return true;
}

TEST(GraphText, DefaultFontAndJustification) {
  struct Case {
    int h, v;
    int left, top;  // where the box of "AB" drawn at (100, 50) begins
  };
  const Case cases[] = {
      {kLeftText, kTopText, 100, 50},  {kLeftText, kCenterText, 100, 46},
      {kLeftText, kBottomText, 100, 43}, {kCenterText, kCenterText, 92, 46},
      {kRightText, kTopText, 85, 50},
  };
  for (const Case& c : cases) {
    Opened o;
    o.g.SetTextJustify(c.h, c.v);
    o.g.OutTextXY(100, 50, "AB");
    EXPECT_TRUE(GlyphAt(o.g, 'A', c.left, c.top)) << c.h << "," << c.v;
    EXPECT_TRUE(GlyphAt(o.g, 'B', c.left + 8, c.top)) << c.h << "," << c.v;
  }
  Opened o;
  Graph& g = o.g;
  EXPECT_EQ(g.TextWidth("abc"), 24);
  EXPECT_EQ(g.TextHeight("abc"), 8);
  g.SetTextJustify(3, 0);
  EXPECT_EQ(g.GraphResult(), kGrError);
  // Code page 437 bytes draw their own glyphs (Θ and δ of the captions).
  g.SetColor(14);
  g.OutTextXY(0, 0, "\xE9\xEB");
  EXPECT_TRUE(GlyphAt(g, 0xE9, 0, 0));
  EXPECT_TRUE(GlyphAt(g, 0xEB, 8, 0));
  EXPECT_EQ(o.PixelsOf(14).size(), static_cast<size_t>(o.Lit()));
  // Magnified text doubles every pixel.
  g.ClearDevice();
  g.SetTextStyle(kDefaultFont, kHorizDir, 2);
  EXPECT_EQ(g.TextWidth("ab"), 32);
  g.OutTextXY(0, 0, "I");
  int lit = 0;
  for (int r = 0; r < 8; ++r) lit += __builtin_popcount(kFont8x8['I'][r]);
  EXPECT_EQ(o.Lit(), 4 * lit);
}

TEST(GraphText, OutTextMovesOnlyLeftJustifiedHorizontalText) {
  Opened o;
  Graph& g = o.g;
  g.MoveTo(10, 10);
  g.OutText("abc");
  EXPECT_EQ(g.GetX(), 34);
  g.OutText("d");
  EXPECT_TRUE(GlyphAt(g, 'd', 34, 10));
  EXPECT_EQ(g.GetX(), 42);
  g.OutTextXY(200, 200, "xyz");  // OutTextXY never moves it
  EXPECT_EQ(g.GetX(), 42);
  g.SetTextJustify(kCenterText, kCenterText);
  g.OutText("abc");
  EXPECT_EQ(g.GetX(), 42);
  g.SetTextJustify(kLeftText, kTopText);
  g.SetTextStyle(kDefaultFont, 90, 1);
  g.OutText("abc");
  EXPECT_EQ(g.GetX(), 42);
  EXPECT_EQ(g.GetY(), 10);
}

TEST(GraphText, VerticalTextTurnsCounterClockwise) {
  Opened o;
  Graph& g = o.g;
  // Direction given as the angle, as the batch plots do, or as the
  // library's vertical constant.
  for (int direction : {90, static_cast<int>(kVertDir)}) {
    g.ClearDevice();
    g.SetTextStyle(kDefaultFont, direction, 1);
    g.SetTextJustify(kLeftText, kTopText);
    g.OutTextXY(100, 100, "AV");
    // The first character at the bottom, the text reading upwards.
    EXPECT_TRUE(GlyphAt(g, 'A', 100, 108, true)) << direction;
    EXPECT_TRUE(GlyphAt(g, 'V', 100, 100, true)) << direction;
    // Centre/centre puts the middle of the turned box at the point.
    g.ClearDevice();
    g.SetTextJustify(kCenterText, kCenterText);
    g.OutTextXY(100, 100, "AV");
    EXPECT_TRUE(GlyphAt(g, 'A', 96, 100, true)) << direction;
    EXPECT_TRUE(GlyphAt(g, 'V', 96, 92, true)) << direction;
  }
  g.SetTextStyle(3, kHorizDir, 1);  // a stroked font is not linked in
  EXPECT_EQ(g.GraphResult(), kGrFontNotFound);
  g.ClearDevice();
  g.SetTextJustify(kLeftText, kTopText);
  g.OutTextXY(0, 0, "A");
  EXPECT_TRUE(GlyphAt(g, 'A', 0, 0));
}

TEST(GraphText, CharactersThatDoNotFitTheViewportAreLeftOut) {
  Opened o;
  Graph& g = o.g;
  g.SetViewPort(10, 10, 29, 29, true);  // 20 x 20
  g.OutTextXY(0, 0, "ABC");
  EXPECT_TRUE(GlyphAt(g, 'A', 10, 10));
  EXPECT_TRUE(GlyphAt(g, 'B', 18, 10));
  EXPECT_EQ(g.framebuffer().At(27, 12) | g.framebuffer().At(29, 12), 0);
  int lit = o.Lit();
  g.SetTextJustify(kLeftText, kBottomText);
  g.OutTextXY(0, 0, "W");  // would reach above the viewport
  EXPECT_EQ(o.Lit(), lit);
  // Without clipping, the screen's edge cuts pixels, not characters.
  g.ClearDevice();
  g.SetViewPort(0, 0, 639, 479, false);
  g.SetTextJustify(kLeftText, kTopText);
  g.OutTextXY(636, 0, "\xDB");  // full block
  EXPECT_EQ(o.Lit(), 4 * 8);
  g.OutTextXY(-32768, 32767, "far away");
  EXPECT_EQ(o.Lit(), 4 * 8);
}

// A label box written again and again: RelabelViewPort leaves the pixels,
// the version's moves and the position as ClearViewPort and OutTextXY do,
// whatever came between two labels.
TEST(GraphText, RelabelViewPortIsClearThenText) {
  for (AdapterKind kind : {AdapterKind::kVga, AdapterKind::kHerc}) {
    Opened plain(kind), relabel(kind);
    // No pictures are saved: the record of drawing operations is not kept
    // (with it, every label is drawn in full).
    plain.g.framebuffer().record.Keep(false);
    relabel.g.framebuffer().record.Keep(false);
    const uint64_t start = plain.g.framebuffer().version;
    ASSERT_EQ(relabel.g.framebuffer().version, start);
    struct Step {
      const char* text;
      std::function<void(Graph&)> before;  // what is done before the label
    };
    auto nothing = [](Graph&) {};
    const std::vector<Step> steps = {
        {"B0001", nothing},
        {"B0002", nothing},                // one cell changes
        {"B0002", nothing},                // none changes, the version moves twice
        {"B0001", nothing},                // back: the cell holds what was drawn last
        {"B00", nothing},                  // shorter
        {"A much longer name than fits", nothing},
        {"A much longer name than FITS", nothing},  // differs only where it is left out
        {"   ", nothing},                  // blank: nothing lit
        {"", nothing},
        {"x y", nothing},
        {"x y", [](Graph& g) { g.SetColor(2); }},  // another ink
        {"x z", [](Graph& g) { g.SetColor(0); }},  // ink 0: nothing lit
        {"x z", [](Graph& g) { g.SetColor(14); }},
        {"line", [](Graph& g) { g.Line(470, 470, 639, 479); }},  // drawn across the box
        {"line2", nothing},
        // Dots drawn on the whole screen between labels, as a batch plot
        // draws them: outside the box, then one inside it.
        {"dots", [](Graph& g) {
           g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
           const std::vector<GraphPoint> dots = {{5, 5}, {100, 200}, {100, 200}, {g.GetMaxX(), 0}, {-3, 4}};
           g.PutPixels(dots, 13);
         }},
        {"dots1", [](Graph& g) {
           g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
           const std::vector<GraphPoint> dots = {{7, 9}, {g.GetMaxX() - 3, g.GetMaxY() - 4}, {8, 9}};
           g.PutPixels(dots, 13);
         }},
        {"dots2", nothing},
        {"centred", [](Graph& g) { g.SetTextJustify(kCenterText, kTopText); }},
        {"centred2", [](Graph& g) { g.SetTextJustify(kLeftText, kTopText); }},
        {"big", [](Graph& g) { g.SetTextStyle(kDefaultFont, kHorizDir, 2); }},
        {"small", [](Graph& g) { g.SetTextStyle(kDefaultFont, kHorizDir, 1); }},
        {"other box", [](Graph& g) { g.SetViewPort(100, 100, 200, 105, true); }},  // too low for a cell
        {"other box2", nothing},
        {"\xDB\xDB", [](Graph& g) { g.SetViewPort(10, 10, 29, 29, true); }},
        {"\xDB\x00\xFF", nothing},
    };
    for (size_t k = 0; k < steps.size(); ++k) {
      for (Opened* o : {&plain, &relabel}) {
        Graph& g = o->g;
        steps[k].before(g);
        const int maxX = g.GetMaxX(), maxY = g.GetMaxY();  // the plots' file-name box
        if (k < 22) g.SetViewPort(maxX * 3 / 4, maxY - 12, maxX - 1, maxY - 1, true);
        g.MoveTo(7, 7);
        if (o == &plain) {
          g.ClearViewPort();
          g.OutTextXY(0, 0, steps[k].text);
        } else {
          g.RelabelViewPort(steps[k].text);
        }
      }
      SCOPED_TRACE(k);
      const Framebuffer &a = plain.g.framebuffer(), &b = relabel.g.framebuffer();
      EXPECT_EQ(a.pixels, b.pixels);
      EXPECT_EQ(a.version, b.version);
      EXPECT_EQ(relabel.g.GetX(), 0);
      EXPECT_EQ(relabel.g.GetY(), 0);
    }
    EXPECT_GT(plain.g.framebuffer().version, start + 20);
  }
}

TEST(GraphColours, PaletteAndBackgroundChangeWhatIsShownNotThePixels) {
  Opened o;
  Graph& g = o.g;
  Framebuffer& fb = g.framebuffer();
  g.SetColor(3);
  g.Line(0, 0, 9, 0);
  auto pixels = fb.pixels;
  EXPECT_EQ(fb.Rgb(0), 0x000000u);
  EXPECT_EQ(fb.Rgb(3), 0x00AAAAu);
  EXPECT_EQ(fb.Rgb(6), 0xAA5500u);  // brown
  uint64_t v = fb.version;
  g.SetBkColor(8);
  EXPECT_EQ(g.GetBkColor(), 8);
  EXPECT_EQ(fb.palette[0], 56);
  EXPECT_EQ(fb.Rgb(0), 0x555555u);
  EXPECT_GT(fb.version, v);
  v = fb.version;
  g.SetBkColor(8);  // no change, no new picture
  EXPECT_EQ(fb.version, v);
  g.SetPalette(3, 36);  // entry 3 shows pure red (both red bits)
  EXPECT_EQ(fb.Rgb(3), 0xFF0000u);
  EXPECT_EQ(fb.RgbPalette()[3], 0xFF0000u);
  EXPECT_EQ(fb.RgbPalette()[12], 0xFF5555u);
  EXPECT_GT(fb.version, v);
  EXPECT_EQ(fb.pixels, pixels);
  EXPECT_EQ(g.GetPixel(0, 0), 3);
  g.SetPalette(16, 1);
  EXPECT_EQ(g.GraphResult(), kGrError);
  g.SetPalette(1, 64);
  EXPECT_EQ(g.GraphResult(), kGrError);
  // Colour numbers above 15 wrap as the library's do.
  g.SetColor(18);
  EXPECT_EQ(g.GetColor(), 2);
}

TEST(GraphColours, TwoColourAdaptersLightEveryNonZeroColour) {
  for (AdapterKind kind : {AdapterKind::kCga, AdapterKind::kHerc, AdapterKind::kAtt400, AdapterKind::kPc3270}) {
    Opened o(kind);
    Graph& g = o.g;
    Framebuffer& fb = g.framebuffer();
    EXPECT_EQ(fb.colours, 2);
    EXPECT_EQ(g.GetColor(), 1);
    g.SetColor(14);
    g.PutPixel(1, 1, 14);
    g.Line(0, 5, 3, 5);
    EXPECT_EQ(g.GetPixel(1, 1), 1);
    EXPECT_EQ(g.GetPixel(3, 5), 1);
    g.SetColor(0);
    g.Line(0, 5, 1, 5);
    EXPECT_EQ(g.GetPixel(0, 5), 0);
    EXPECT_EQ(g.GetPixel(2, 5), 1);
    auto before = fb.palette;
    g.SetBkColor(8);
    g.SetPalette(1, 4);
    EXPECT_EQ(fb.palette, before);
    EXPECT_EQ(fb.Rgb(0), 0x000000u);
    EXPECT_EQ(fb.Rgb(1), 0xFFFFFFu);
  }
}

TEST(GraphModes, SetGraphModeClearsAndRestoresEveryDefault) {
  Opened o;
  Graph& g = o.g;
  g.SetColor(4);
  g.SetBkColor(1);
  g.SetPalette(5, 9);
  g.SetLineStyle(kDottedLn, 0, kThickWidth);
  g.SetTextStyle(kDefaultFont, kVertDir, 3);
  g.SetTextJustify(kRightText, kBottomText);
  g.SetViewPort(5, 5, 50, 50, false);
  g.MoveTo(7, 8);
  g.Line(0, 0, 300, 300);
  g.RestoreCrtMode();
  EXPECT_FALSE(g.framebuffer().graphicsMode);
  // Drawing in text mode still reaches the framebuffer.
  g.PutPixel(1, 1, 9);
  EXPECT_EQ(g.GetPixel(1, 1), 9);
  uint64_t v = g.framebuffer().version;
  g.SetGraphMode(g.GetGraphMode());
  EXPECT_GT(g.framebuffer().version, v);
  EXPECT_TRUE(g.framebuffer().graphicsMode);
  EXPECT_EQ(o.Lit(), 0);
  EXPECT_EQ(g.framebuffer().palette, kDefaultEgaPalette);
  EXPECT_EQ(g.GetBkColor(), 0);
  EXPECT_EQ(g.GetColor(), 15);
  ViewPortType vp = g.GetViewSettings();
  EXPECT_EQ(vp.x1, 0);
  EXPECT_EQ(vp.y1, 0);
  EXPECT_EQ(vp.x2, 639);
  EXPECT_EQ(vp.y2, 479);
  EXPECT_TRUE(vp.clip);
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  // Solid thin lines, upright size-1 text justified left/top.
  g.Line(0, 10, 31, 10);
  EXPECT_EQ(o.Lit(), 32);
  g.OutText("A");
  EXPECT_TRUE(GlyphAt(g, 'A', 0, 0));
  EXPECT_EQ(g.GetX(), 8);
}

TEST(GraphModes, VersionMovesOnlyWhenThePictureChanges) {
  Opened o;
  Graph& g = o.g;
  uint64_t v = g.framebuffer().version;
  g.ClearViewPort();  // already clear
  g.PutPixel(-1, -1, 3);
  g.SetColor(0);
  g.Line(0, 0, 100, 0);  // draws colour 0 on colour 0
  EXPECT_EQ(g.framebuffer().version, v);
  g.PutPixel(5, 5, 3);
  EXPECT_EQ(g.framebuffer().version, v + 1);
  g.ClearViewPort();
  EXPECT_EQ(g.framebuffer().version, v + 2);
  g.RestoreCrtMode();
  EXPECT_EQ(g.framebuffer().version, v + 3);
  g.RestoreCrtMode();
  EXPECT_EQ(g.framebuffer().version, v + 3);
}

}  // namespace
}  // namespace tl
