// A figure for a journal's column: the demo's group plot with each group's
// ellipse at --paper=3.5in. Its SVG holds a few elements, every text at
// least 7 pt, inside the page and clear of the others, every line at least
// 0.5 pt; the PNG beside, drawn from the same layout at 300 dpi, shows what
// the SVG shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "support/png_reader.h"
#include "support/vector_check.h"

namespace tl::e2e {
namespace {

namespace fs = std::filesystem;

struct TextBox {
  double x1, y1, x2, y2, pt;
  std::string text;
};

// The SVG's texts, their sizes in points at `pt` points to the unit.
std::vector<TextBox> TextsOf(const std::string& svg, double pt) {
  std::vector<TextBox> texts;
  static const std::regex text("<text transform=\"translate\\(([-0-9.]+) ([-0-9.]+)\\) scale\\(([0-9.]+) 1\\)\"[^>]*"
                               "font-size=\"([0-9.]+)\" textLength=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), stretch = std::stod((*it)[3]);
    const double size = std::stod((*it)[4]), length = std::stod((*it)[5]) * stretch;
    texts.push_back({x, y, x + length, y + size, size * pt, (*it)[6]});
  }
  return texts;
}

// The group legend of a plot whose texts are set under its 480 rows: three
// entries, each symbol (the paths and squares there) on the line of its
// range's text and just before it, clear of every text.
void ExpectLegendUnderThePlot(const std::string& svg) {
  const std::vector<TextBox> texts = TextsOf(svg, 1);
  static const std::regex range(": *[0-9]+- *[0-9]+");
  std::vector<const TextBox*> entries;
  for (const TextBox& t : texts)
    if (std::regex_match(t.text, range)) entries.push_back(&t);
  ASSERT_EQ(entries.size(), 3u);
  std::vector<bool> marked(entries.size(), false);
  static const std::regex path("<path d=\"([^\"]*)\"");
  size_t symbols = 0;
  for (std::sregex_iterator it(svg.begin(), svg.end(), path), end; it != end; ++it) {
    const std::string d = (*it)[1];
    std::vector<double> v;
    static const std::regex number("-?[0-9.]+");
    for (std::sregex_iterator n(d.begin(), d.end(), number); n != end; ++n) v.push_back(std::stod((*n)[0]));
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (size_t k = 0; k + 1 < v.size(); k += 2)
      x1 = std::min(x1, v[k]), x2 = std::max(x2, v[k]), y1 = std::min(y1, v[k + 1]), y2 = std::max(y2, v[k + 1]);
    if (y1 < 480) continue;  // in the plot
    ++symbols;
    SCOPED_TRACE(d);
    for (const TextBox& t : texts) EXPECT_FALSE(x1 < t.x2 && t.x1 < x2 && y1 < t.y2 && t.y1 < y2) << "on " << t.text;
    size_t e = 0;
    while (e < entries.size() && !(y1 > entries[e]->y1 && y2 < entries[e]->y2 && x2 <= entries[e]->x1 &&
                                   x2 > entries[e]->x1 - (entries[e]->y2 - entries[e]->y1)))
      ++e;
    ASSERT_LT(e, entries.size()) << "a symbol under the plot before no legend text";
    marked[e] = true;
  }
  EXPECT_GE(symbols, entries.size());
  for (size_t e = 0; e < entries.size(); ++e) EXPECT_TRUE(marked[e]) << entries[e]->text << " without its symbol";
}

TEST(PaperFigures, TheGroupPlotAtColumnWidth) {
  Sandbox box;
  const fs::path demo = fs::path(TESSALOOM_SOURCE_DIR) / "examples" / "demo";
  for (const auto& e : fs::directory_iterator(demo))
    if (e.path().filename() != "LPT1.PRN") fs::copy_file(e.path(), box.Dir() / e.path().filename());
  // g over the three groups, then F4 (the group plot is the default) and
  // Alt-F (the group pass: each group's mean and ellipse).
  const std::string keys = std::string("g\nDEMO\n2\n1 1\n1 60\n3\n1 20\n21 40\n41 60\n") + '\0' + '\x3e' + '\0' +
                           '\x21' + "Z\nZ\n";
  RunResult r = box.Run(keys, {"--snapshots=figures", "--paper=3.5in", "--clock=2027-01-01T12:00:00"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = box.ReadFile("figures/0002.svg");

  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, std::regex("width=\"([0-9.]+)pt\" height=\"([0-9.]+)pt\" viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"")));
  const double widthPt = std::stod(m[1]), heightPt = std::stod(m[2]), w = std::stod(m[3]), h = std::stod(m[4]);
  EXPECT_EQ(widthPt, 252);
  EXPECT_GT(h, 480) << "the captions that did not fit are set under the plot";
  const double pt = widthPt / w;
  EXPECT_NEAR(heightPt / h, pt, 1e-3);  // one scale across and down (640 x 480 on a 4:3 plot)

  size_t elements = 0;
  for (size_t at = 0; (at = svg.find('<', at)) != std::string::npos; ++at)
    elements += svg[at + 1] != '/' && svg[at + 1] != '?';
  EXPECT_LT(elements, 400u);

  const std::vector<TextBox> texts = TextsOf(svg, pt);
  ASSERT_GE(texts.size(), 8u);
  for (size_t i = 0; i < texts.size(); ++i) {
    const TextBox& t = texts[i];
    EXPECT_GE(t.pt, 7 - 1e-3) << t.text;
    EXPECT_TRUE(t.x1 >= 0 && t.y1 >= 0 && t.x2 <= w + 1e-3 && t.y2 <= h + 1e-3) << t.text << " leaves the page";
    for (size_t j = 0; j < i; ++j) {
      const TextBox& o = texts[j];
      EXPECT_FALSE(t.x1 < o.x2 - 1e-3 && o.x1 < t.x2 - 1e-3 && t.y1 < o.y2 - 1e-3 && o.y1 < t.y2 - 1e-3)
          << "\"" << t.text << "\" overlaps \"" << o.text << "\"";
    }
  }
  static const std::regex pathElement("<path [^>]*>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), pathElement), end; it != end; ++it) {
    std::smatch width;
    const std::string path = (*it)[0];
    ASSERT_TRUE(std::regex_search(path, width, std::regex("stroke-width=\"([0-9.]+)\""))) << path.substr(0, 80);
    EXPECT_GE(std::stod(width[1]) * pt, 0.5 - 1e-3);
  }
  EXPECT_NE(svg.find(" C"), std::string::npos) << "the ellipses are curves";
  ExpectLegendUnderThePlot(svg);

  // The PNG beside is the same layout drawn at 300 dpi by the PDF module;
  // the SVG rasterised by librsvg at that size shows the same picture, but
  // for the edges of lines and glyphs.
  const std::string dir = (box.Dir() / "figures").string();
  test::RgbImage png, fromSvg;
  ASSERT_TRUE(test::ReadPng(dir + "/0002.png", &png));
  EXPECT_EQ(png.width, 1050);  // 3.5 inches at 300 dpi
  EXPECT_EQ(png.height, static_cast<int>(std::lround(heightPt / 72 * 300)));
  ASSERT_EQ(std::system(("rsvg-convert -w 1050 -h " + std::to_string(png.height) + " '" + dir + "/0002.svg' -o '" + dir +
                         "/svg.png'").c_str()), 0);
  ASSERT_TRUE(test::ReadPng(dir + "/svg.png", &fromSvg));
  ASSERT_EQ(fromSvg.width, png.width);
  ASSERT_EQ(fromSvg.height, png.height);
  // The glyphs' shapes are each renderer's own: the text boxes are left out.
  const double px = png.width / w;
  auto inText = [&](int x, int y) {
    return std::any_of(texts.begin(), texts.end(), [&](const TextBox& t) {
      return x >= t.x1 * px - 2 && x <= t.x2 * px + 2 && y >= t.y1 * px - 2 && y <= t.y2 * px + 2;
    });
  };
  size_t inked = 0, differ = 0;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      if (inText(x, y)) continue;
      const uint32_t a = fromSvg.At(x, y), b = png.At(x, y);
      inked += a != 0xFFFFFF || b != 0xFFFFFF;
      differ += test::ChannelDistance(a, b) > 96;
    }
  EXPECT_GT(inked, 5000u);
  EXPECT_LT(differ * 10, inked) << differ << " of " << inked << " inked pixels differ";
}

// The discriminant plot draws each group's profiles in the group's pen
// (blue, green, cyan) and writes its legend in one pen: in the pictures for
// print each range of the legend takes its group's line colour; the screen
// and the pictures in the screen's colours keep the one pen.
TEST(PaperFigures, TheDiscriminantLegendNamesEachGroupsLinesInTheirColour) {
  Sandbox box;
  const fs::path demo = fs::path(TESSALOOM_SOURCE_DIR) / "examples" / "demo";
  for (const auto& e : fs::directory_iterator(demo))
    if (e.path().filename() != "LPT1.PRN") fs::copy_file(e.path(), box.Dir() / e.path().filename());
  const std::string keys = "e\nDEMOAVG\n1 3\n1 60\n3\n1 20 61\n21 40 62\n41 60 63\nZ\nZ\n";
  const std::string clock = "--clock=2027-01-01T12:00:00";
  ASSERT_EQ(box.Run(keys, {"--snapshots=screen", clock}).status, 0);
  ASSERT_EQ(box.Run(keys, {"--snapshots=paper", "--paper", clock}).status, 0);
  ASSERT_EQ(box.Run(keys, {"--snapshots=column", "--paper=3.5in", clock}).status, 0);
  auto legend = [&](const std::string& svg) {
    std::vector<std::string> fills;
    static const std::regex entry("fill=\"(#[0-9A-F]{6})\">: *[0-9]+- *[0-9]+</text>");
    for (std::sregex_iterator it(svg.begin(), svg.end(), entry), end; it != end; ++it) fills.push_back((*it)[1]);
    return fills;
  };
  const std::string paper = box.ReadFile("paper/0001.svg");
  const std::vector<std::string> fills = legend(paper);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_NE(fills[0], fills[1]);
  EXPECT_NE(fills[1], fills[2]);
  for (const std::string& fill : fills)
    EXPECT_NE(paper.find("stroke=\"" + fill + "\""), std::string::npos) << fill << " draws no line";
  EXPECT_EQ(legend(box.ReadFile("screen/0001.svg")), std::vector<std::string>(3, "#00AA00"));
  // On the default page the legend keeps its place in the plot; at column
  // width it goes under the plot, each range after its symbol.
  EXPECT_NE(paper.find("viewBox=\"0 0 640 480\""), std::string::npos);
  const std::string column = box.ReadFile("column/0001.svg");
  EXPECT_EQ(legend(column), fills);
  ExpectLegendUnderThePlot(column);
}

}  // namespace
}  // namespace tl::e2e
