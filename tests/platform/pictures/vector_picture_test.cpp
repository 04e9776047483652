// The record of drawing operations kept with the graphics page, and the SVG
// and PDF pictures drawn from it, against the framebuffer's pixels.
#include "platform/pictures/vector_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/pictures/picture_files.h"
#include "platform/pictures/png_writer.h"
#include "support/png_reader.h"
#include "support/test_machine.h"
#include "support/vector_check.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

Graph Opened(AdapterKind kind) {
  Graph g(kind);
  int driver = kDetect, mode = 0;
  g.InitGraph(driver, mode, "");
  EXPECT_EQ(g.GraphResult(), kGrOk);
  return g;
}

double Luminance(uint32_t rgb) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(((rgb >> 16) & 0xFF) / 255.0) + 0.7152 * lin(((rgb >> 8) & 0xFF) / 255.0) +
         0.0722 * lin((rgb & 0xFF) / 255.0);
}

TEST(DrawRecord, ClearsDropWhatTheyCoverSoRedrawnLabelsKeepTheListSmall) {
  Graph g = Opened(AdapterKind::kVga);
  auto ops = [&] { return g.framebuffer().record.Ops(); };
  g.ClearDevice();
  EXPECT_TRUE(ops().empty()) << "a clear of an empty page draws nothing";
  g.Line(0, 240, 639, 240);
  g.OutTextXY(20, 300, "kept");
  for (int k = 0; k < 1000; ++k) {
    g.SetViewPort(200, 460, 639, 470, true);
    g.ClearViewPort();
    g.OutTextXY(0, 0, "# " + std::to_string(k));
    g.SetViewPort(0, 0, 639, 479, true);
  }
  // Dots set again and again at the same few places, a symbol redrawn.
  for (int k = 0; k < 100000; ++k) g.PutPixel(300 + k % 7, 100, k & 15);
  for (int k = 0; k < 1000; ++k) {
    g.MoveTo(300, 100);
    g.LineRel(3, 3);
    g.LineRel(-3, 3);
  }
  // The line, "kept", the last clear and label, the dots and the symbol.
  ASSERT_EQ(ops().size(), 13u);
  EXPECT_EQ(ops()[2].kind, DrawOp::Kind::kFill);
  EXPECT_EQ(ops()[3].text, "# 999");
  EXPECT_EQ(ops()[4].colour, (100000 - 7) & 15);
  // A clear partly over the line keeps it, and paints over its middle; one
  // over the dots drops them.
  g.SetViewPort(100, 200, 199, 279, true);
  g.ClearViewPort();
  g.SetViewPort(290, 90, 320, 110, true);
  g.ClearViewPort();
  ASSERT_EQ(ops().size(), 6u);
  EXPECT_EQ(ops()[0].kind, DrawOp::Kind::kLine);
  EXPECT_EQ(ops()[4].kind, DrawOp::Kind::kFill);
  EXPECT_EQ(ops()[5].kind, DrawOp::Kind::kFill);
  // A new mode is a new page.
  g.SetGraphMode(g.GetGraphMode());
  EXPECT_TRUE(ops().empty());
}

TEST(DrawRecord, TextKeepsTheCharactersDrawnAndNothingOffThePageIsKept) {
  Graph g = Opened(AdapterKind::kVga);
  g.SetViewPort(100, 100, 139, 199, true);
  g.OutTextXY(-4, 0, "abcdefg");  // 'a' sticks out left, "fg" right
  g.Line(-50, -50, -10, -10);     // wholly outside the viewport
  g.SetLineStyle(kUserBitLn, 0, kNormWidth);
  g.Line(0, 0, 30, 0);  // an empty pattern draws nothing
  const auto ops = g.framebuffer().record.Ops();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].text, "bcde");
  EXPECT_EQ(ops[0].x1, 104);
}

// A scene of every kind of operation, on each kind of screen.
void DrawScene(Graph& g) {
  g.SetBkColor(1);
  g.SetPalette(3, 36);
  g.Rectangle(0, 0, g.GetMaxX(), g.GetMaxY());
  const int styles[] = {kSolidLn, kDottedLn, kCenterLn, kDashedLn};
  for (int s = 0; s < 4; ++s) {
    g.SetColor(2 + s);
    for (int thickness : {kNormWidth, kThickWidth}) {
      g.SetLineStyle(styles[s], 0, thickness);
      const int y = 20 + 24 * s + (thickness == kThickWidth ? 10 : 0);
      g.Line(20, y, 300, y);                    // across
      g.Line(320 + 30 * s, 20, 330 + 30 * s, 140);  // steep
      g.Line(20, y + 100, 300, y + 160);        // shallow
    }
  }
  g.SetLineStyle(kUserBitLn, 0x3C0F, kNormWidth);
  g.Line(20, 300, 600, 310);
  g.SetLineStyle(kSolidLn, 0, kNormWidth);
  // A symbol of relative moves, pixels, a polyline round an ellipse.
  g.SetColor(14);
  g.MoveTo(400, 200);
  for (auto [dx, dy] : std::vector<std::pair<int, int>>{{4, 0}, {2, 2}, {0, 4}, {-2, 2}, {-4, 0}, {-2, -2}, {0, -4}, {2, -2}})
    g.LineRel(dx, dy);
  for (int k = 0; k < 40; ++k) g.PutPixel(450 + k, 210 + k % 3, 12);
  g.MoveTo(560, 220);
  for (int k = 1; k <= 36; ++k) {
    const double t = 6.283185307179586 * k / 36;
    g.LineTo(static_cast<int>(std::lround(500 + 60 * std::cos(t))), static_cast<int>(std::lround(220 + 30 * std::sin(t))));
  }
  // Far end points through a clipping viewport.
  g.SetViewPort(50, 180, 250, 280, true);
  g.SetColor(10);
  g.Line(-100000, -750, 400000, 3250);
  g.SetColor(11);
  g.OutTextXY(0, 0, "in the viewport");
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
  // Text: sizes, directions, justifications.
  g.SetColor(15);
  g.OutTextXY(20, g.GetMaxY() - 30, "Least Sq & <fit>: 1.57");
  g.SetTextStyle(kDefaultFont, kHorizDir, 2);
  g.SetTextJustify(kCenterText, kTopText);
  g.OutTextXY(g.GetMaxX() / 2, g.GetMaxY() - 60, "Big");
  g.SetTextJustify(kLeftText, kTopText);
  g.SetTextStyle(kDefaultFont, kVertDir, 1);
  g.OutTextXY(g.GetMaxX() - 20, 30, "upwards");
  // A cleared box over part of the lines.
  g.SetViewPort(100, 30, 160, 60, true);
  g.ClearViewPort();
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
}

TEST(DrawRecord, SwitchedOffItKeepsNothingAndThePixelsAreTheSame) {
  Graph kept = Opened(AdapterKind::kVga), bare = Opened(AdapterKind::kVga);
  bare.framebuffer().record.Keep(false);
  DrawScene(kept);
  DrawScene(bare);
  EXPECT_EQ(bare.framebuffer().pixels, kept.framebuffer().pixels);
  EXPECT_TRUE(bare.framebuffer().record.Ops().empty());
  EXPECT_FALSE(kept.framebuffer().record.Ops().empty());
}

TEST(VectorPictures, SvgDrawsTheScreensPictureAndPdfHoldsItsText) {
  for (AdapterKind kind : {AdapterKind::kVga, AdapterKind::kEga, AdapterKind::kCga, AdapterKind::kHerc}) {
    SCOPED_TRACE(static_cast<int>(kind));
    test::TempDir tmp;
    Graph g = Opened(kind);
    DrawScene(g);
    std::string error;
    const auto written = WritePictureFiles(g.framebuffer(), "scene.png", false, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(NamesOfFiles(written), "scene.png .svg .pdf");
    std::vector<std::string> texts;
    for (const test::SvgText& t : test::ExpectVectorPicturesOf("scene.png")) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"in the viewport", "Least Sq & <fit>: 1.57", "Big", "upwards"}));
    // 4:3 whatever the adapter's pixels.
    const std::string svg = test::ReadWholeFile("scene.svg");
    const auto [w, h] = SvgPictureSize(g.framebuffer());
    EXPECT_EQ(w * 3, h * 4);
    EXPECT_NE(svg.find("width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " +
                       std::to_string(g.GetMaxX() + 1) + " " + std::to_string(g.GetMaxY() + 1) + "\""),
              std::string::npos);
  }
}

// A curve traced by lines between BeginCurve and EndCurve: the screen gets
// the very pixels of the lines, the record one curve, and the pictures one
// smooth closed path that still covers the screen's pixels.
TEST(VectorPictures, ACurveIsOneSmoothPathOverTheSamePixels) {
  test::TempDir tmp;
  std::vector<std::pair<double, double>> circle;
  for (int k = 0; k < 90; ++k) circle.emplace_back(320 + 150 * std::cos(k * M_PI / 45), 240 + 100 * std::sin(k * M_PI / 45));
  auto trace = [&](Graph& g) {
    g.SetColor(14);
    g.MoveTo(std::lround(circle[0].first), std::lround(circle[0].second));
    for (size_t k = 1; k <= circle.size(); ++k)
      g.LineTo(std::lround(circle[k % circle.size()].first), std::lround(circle[k % circle.size()].second));
  };
  Graph plain = Opened(AdapterKind::kVga), curved = Opened(AdapterKind::kVga);
  trace(plain);
  curved.BeginCurve();
  trace(curved);
  curved.EndCurve(circle, true);
  EXPECT_EQ(curved.framebuffer().pixels, plain.framebuffer().pixels);
  const std::vector<DrawOp> ops = curved.framebuffer().record.Ops();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::kCurve);
  EXPECT_EQ(ops[0].mark.x1, 170);
  EXPECT_EQ(ops[0].mark.y2, 340);

  std::string error;
  WritePictureFiles(curved.framebuffer(), "curve.png", false, &error);
  EXPECT_EQ(error, "");
  test::ExpectVectorPicturesOf("curve.png");
  const std::string svg = test::ReadWholeFile("curve.svg");
  size_t paths = 0;
  for (size_t at = 0; (at = svg.find("<path", at)) != std::string::npos; ++at) ++paths;
  EXPECT_EQ(paths, 1u);
  EXPECT_NE(svg.find(" C"), std::string::npos);
  EXPECT_NE(svg.find(" Z\""), std::string::npos);
}

TEST(VectorPictures, TheComparisonSeesAPictureThatDiffers) {
  test::TempDir tmp;
  Graph g = Opened(AdapterKind::kVga);
  DrawScene(g);
  ASSERT_TRUE(WriteFramebufferPng(g.framebuffer(), "scene.png", nullptr));
  test::RgbImage png;
  ASSERT_TRUE(test::ReadPng("scene.png", &png));
  const uint32_t background = g.framebuffer().Rgb(0);
  // Moved by three pixels; in another colour.
  test::RgbImage moved = png, recoloured = png;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      moved.pixels[y * png.width + x] = x >= 3 ? png.At(x - 3, y) : background;
      if (png.At(x, y) == g.framebuffer().Rgb(2)) recoloured.pixels[y * png.width + x] = g.framebuffer().Rgb(9);
    }
  const auto same = test::ComparePictures(png, png, background, {});
  EXPECT_EQ(same.litMissed + same.drawnMissed, 0u);
  const auto m = test::ComparePictures(png, moved, background, {});
  EXPECT_GT(m.drawnMissed * 100, m.drawn);
  const auto r = test::ComparePictures(png, recoloured, background, {}, {g.framebuffer().Rgb(9)});
  EXPECT_GT(r.drawnMissed * 100, r.drawn);
}

TEST(VectorPictures, PaperIsWhiteWithEveryPenReadable) {
  for (int c = 0; c < 16; ++c) {
    const uint32_t screen = EgaToRgb(kDefaultEgaPalette[c]);
    const uint32_t paper = ReadableOnWhite(screen);
    SCOPED_TRACE(c);
    EXPECT_GE(1.05 / (Luminance(paper) + 0.05), 4.5) << std::hex << paper;
    if (Luminance(screen) <= 0.18) {
      EXPECT_EQ(paper, screen) << "dark pens are kept";
    }
  }
  EXPECT_EQ(ReadableOnWhite(0xFFFFFF), 0u);
  EXPECT_EQ(ReadableOnWhite(0xAAAAAA), 0u);
  const uint32_t yellow = ReadableOnWhite(0xFFFF55);
  EXPECT_GT(yellow >> 16, 2 * (yellow & 0xFF)) << "yellow stays yellowish";

  test::TempDir tmp;
  Graph g = Opened(AdapterKind::kVga);
  DrawScene(g);
  std::string error;
  ASSERT_EQ(WritePictureFiles(g.framebuffer(), "paper.png", true, &error).size(), 3u) << error;
  const std::string svg = test::ReadWholeFile("paper.svg");
  EXPECT_NE(svg.find("fill=\"#FFFFFF\"/>"), std::string::npos);
  for (size_t at = 0; (at = svg.find("=\"#", at)) != std::string::npos; at += 3) {
    const uint32_t rgb = static_cast<uint32_t>(std::stoul(svg.substr(at + 3, 6), nullptr, 16));
    if (rgb != 0xFFFFFF) {
      EXPECT_GE(1.05 / (Luminance(rgb) + 0.05), 4.5) << svg.substr(at - 10, 20);
    }
  }
  // The PNG is the same picture for print, 8 inches at 300 dpi, on white
  // and without the screen's light pens.
  test::RgbImage png;
  ASSERT_TRUE(test::ReadPng("paper.png", &png));
  EXPECT_EQ(png.width, 2400);
  EXPECT_EQ(png.height, 1800);
  EXPECT_EQ(png.At(1200, 600), 0xFFFFFFu);
  EXPECT_EQ(std::count(png.pixels.begin(), png.pixels.end(), 0xFFFF55u), 0);
}

// A legend drawn as the plots draw it: per entry a symbol (lines, and a
// pixel), then its text, tagged as one entry; a data symbol beside it.
void DrawLegend(Graph& g, bool tagged = true) {
  g.SetColor(14);
  g.MoveTo(30, 450);  // data, not the legend
  g.LineRel(4, 0);
  g.LineRel(0, 4);
  struct Entry {
    int x, y;
    const char* text;
  } entries[] = {{6, 440, ": 1- 20"}, {580, 440, ": 21- 40"}};  // the second crosses the page's edge at 7 pt
  for (int e = 0; e < 2; ++e) {
    if (tagged) g.SetLegendEntry(e + 1);
    g.SetColor(12 - e);
    g.MoveTo(entries[e].x - 2, entries[e].y - 2);
    g.LineRel(4, 0);
    g.LineRel(0, 4);
    g.LineRel(-4, 0);
    g.PutPixel(entries[e].x, entries[e].y, 12 - e);
    g.SetColor(2);
    g.SetTextJustify(kLeftText, kCenterText);
    g.OutTextXY(entries[e].x + 5, entries[e].y, entries[e].text);
    g.SetLegendEntry(0);
  }
  g.SetTextJustify(kLeftText, kTopText);
  g.OutTextXY(200, 100, "kept in place");
}

// Where a legend's texts cannot stay in the plot, the whole legend goes
// under it, each symbol on its text's line just before it; the data stay.
// At the default page all stays as on the screen, and the screen's pixels
// are those of the same drawing untagged.
TEST(VectorPictures, ALegendGoesUnderThePlotEachSymbolBeforeItsText) {
  Graph g = Opened(AdapterKind::kVga);
  DrawLegend(g);
  using Kind = VectorItem::Kind;
  const PictureLayout screen = LayOutPicture(g.framebuffer(), PictureStyle(true));
  EXPECT_EQ(screen.height, 480);
  const PictureLayout column = LayOutPicture(g.framebuffer(), PictureStyle(true, 252));
  ASSERT_GT(column.height, 480);
  ASSERT_EQ(screen.items.size(), column.items.size()) << "nothing lost, nothing added";
  struct Extent {
    double x1, y1, x2, y2;
  };
  auto extent = [](const VectorItem& i) {
    if (i.kind == Kind::kText) return Extent{i.x, i.y, i.x + i.length, i.y + i.cell};
    if (i.kind == Kind::kRect) return Extent{i.x, i.y, i.x + i.w, i.y + i.h};
    Extent e{1e9, 1e9, -1e9, -1e9};
    for (const auto& [x, y] : i.points) e = {std::min(e.x1, x), std::min(e.y1, y), std::max(e.x2, x), std::max(e.y2, y)};
    return e;
  };
  for (const VectorItem& item : column.items) {
    const Extent e = extent(item);
    SCOPED_TRACE(item.utf8.empty() ? "item of legend entry " + std::to_string(item.legend) : item.utf8);
    EXPECT_TRUE(e.x1 >= 0 && e.x2 <= column.width && e.y1 >= 0 && e.y2 <= column.height);
    if (item.legend == 0) {
      EXPECT_LT(e.y2, 480) << "the data and the texts that fit stay in the plot";
      continue;
    }
    EXPECT_GT(e.y1, 480);
    EXPECT_FALSE(item.clipped);
    if (item.kind == Kind::kText) continue;
    // Its entry's text: on the same line, starting just after the symbol.
    const auto text = std::find_if(column.items.begin(), column.items.end(), [&](const VectorItem& t) {
      return t.kind == Kind::kText && t.legend == item.legend;
    });
    ASSERT_NE(text, column.items.end());
    const Extent t = extent(*text);
    EXPECT_TRUE(e.y1 > t.y1 && e.y2 < t.y2) << "on the text's line";
    EXPECT_TRUE(e.x2 <= t.x1 && e.x2 > t.x1 - text->cell) << "just before the text";
  }
  Graph untagged = Opened(AdapterKind::kVga);
  DrawLegend(untagged, false);
  EXPECT_EQ(untagged.framebuffer().pixels, g.framebuffer().pixels);
}

TEST(VectorPictures, TextModeHasOnlyThePngAndAFailedWriteLeavesNothing) {
  test::TempDir tmp;
  Graph g = Opened(AdapterKind::kVga);
  g.Line(0, 0, 10, 10);
  g.RestoreCrtMode();
  std::string error;
  EXPECT_EQ(WritePictureFiles(g.framebuffer(), "text.png", false, &error).size(), 1u);
  EXPECT_FALSE(fs::exists("text.svg"));
  g.SetGraphMode(g.GetGraphMode());
  fs::create_directory("taken.svg");  // the SVG's name is a folder
  const auto written = WritePictureFiles(g.framebuffer(), "taken.png", false, &error);
  EXPECT_EQ(NamesOfFiles(written), "taken.png .pdf");
  EXPECT_NE(error.find("taken.svg"), std::string::npos) << error;
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_NE(e.path().filename().string().rfind(".tl", 0), 0u) << e.path();
}

}  // namespace
}  // namespace tl
