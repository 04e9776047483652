// Checks of the vector pictures saved beside a PNG of the graphics screen:
// the SVG, rasterised with librsvg's rsvg-convert at the PNG's size, draws
// the same picture as the PNG outside the text (whose font differs), in the
// same colours; its texts are listed; the PDF is one page whose text can be
// extracted (poppler's pdfinfo and pdftotext).
//
// The tolerance, for antialiased edges: outside the text boxes (widened by
// two pixels), at most 1% of the PNG's lit pixels (other than the
// background) may lack a lit pixel of the rasterised SVG within one pixel,
// and at most 1% of the rasterised pixels drawn in a full pen colour may
// lack a PNG pixel of that very colour within one pixel.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/read_file.h"

namespace tl::test {

struct SvgText {
  int x = 0, y = 0, w = 0, h = 0;  // the box on the screen
  std::string text;                // UTF-8
};

inline size_t CodePoints(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The <text> elements of an SVG picture with their boxes.
inline std::vector<SvgText> SvgTexts(const std::string& svg) {
  static const std::regex text(
      "<text transform=\"translate\\(([-0-9.]+) ([-0-9.]+)\\)( rotate\\(-90\\))? scale\\([0-9.]+ 1\\)\""
      "[^>]*font-size=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
  std::vector<SvgText> out;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it) {
    const std::smatch& m = *it;
    SvgText t;
    std::string s = m[5];
    for (auto [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
      for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    t.text = s;
    const double x = std::stod(m[1]), y = std::stod(m[2]), cell = std::stod(m[4]);
    const int length = static_cast<int>(CodePoints(s) * cell);
    const bool vertical = m[3].matched;
    t.x = static_cast<int>(x);
    t.y = static_cast<int>(vertical ? y - length : y);
    t.w = vertical ? static_cast<int>(cell) : length;
    t.h = vertical ? length : static_cast<int>(cell);
    out.push_back(t);
  }
  return out;
}

inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

struct PictureDifference {
  size_t lit = 0, litMissed = 0;      // PNG pixels lit / without a lit raster pixel near
  size_t drawn = 0, drawnMissed = 0;  // raster pixels in a pen colour / without that PNG colour near
};

inline int ChannelDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s <= 16; s += 8) d = std::max(d, std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)));
  return d;
}

// Compares the rasterised SVG with the PNG outside the text boxes; the pen
// colours are those of the PNG and `pens` (the colours the SVG names).
inline PictureDifference ComparePictures(const RgbImage& png, const RgbImage& raster, uint32_t background,
                                         const std::vector<SvgText>& texts, std::vector<uint32_t> pens = {}) {
  PictureDifference d;
  std::vector<bool> text(png.pixels.size(), false);
  for (const SvgText& t : texts)
    for (int y = std::max(0, t.y - 2); y < std::min(png.height, t.y + t.h + 2); ++y)
      for (int x = std::max(0, t.x - 2); x < std::min(png.width, t.x + t.w + 2); ++x) text[y * png.width + x] = true;
  for (uint32_t c : png.pixels)
    if (c != background && std::find(pens.begin(), pens.end(), c) == pens.end()) pens.push_back(c);
  auto near = [&](const RgbImage& img, int x, int y, auto&& test) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int u = x + dx, v = y + dy;
        if (u >= 0 && v >= 0 && u < img.width && v < img.height && test(img.At(u, v))) return true;
      }
    return false;
  };
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      if (text[y * png.width + x]) continue;
      if (png.At(x, y) != background) {
        ++d.lit;
        d.litMissed += !near(raster, x, y, [&](uint32_t c) { return ChannelDistance(c, background) > 48; });
      }
      const uint32_t r = raster.At(x, y);
      for (uint32_t pen : pens)
        if (ChannelDistance(r, pen) <= 8 && ChannelDistance(r, background) > 8) {
          ++d.drawn;
          d.drawnMissed += !near(png, x, y, [&](uint32_t c) { return c == pen; });
          break;
        }
    }
  return d;
}

// The SVG and PDF beside `png` draw its picture; returns the SVG's texts.
inline std::vector<SvgText> ExpectVectorPicturesOf(const std::filesystem::path& png) {
  std::filesystem::path svg = png, pdf = png;
  svg.replace_extension(".svg");
  pdf.replace_extension(".pdf");
  RgbImage screen, raster;
  EXPECT_TRUE(ReadPng(png.string(), &screen)) << png;
  EXPECT_TRUE(std::filesystem::exists(svg)) << svg;
  EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
  if (screen.width == 0 || !std::filesystem::exists(svg)) return {};
  const std::string doc = ReadWholeFile(svg);
  const std::filesystem::path rendered = svg.string() + ".rendered.png";
  const std::string command = "rsvg-convert -w " + std::to_string(screen.width) + " -h " + std::to_string(screen.height) +
                              " '" + svg.string() + "' -o '" + rendered.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(ReadPng(rendered.string(), &raster)) << rendered;
  std::filesystem::remove(rendered);
  std::vector<SvgText> texts = SvgTexts(doc);
  if (raster.width == screen.width && raster.height == screen.height) {
    // The background: the colour of the SVG's first rectangle.
    std::smatch m;
    static const std::regex first("<rect width=\"[0-9]+\" height=\"[0-9]+\" fill=\"#([0-9A-F]{6})\"/>");
    EXPECT_TRUE(std::regex_search(doc, m, first)) << svg;
    const uint32_t background = m.empty() ? 0 : static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
    std::vector<uint32_t> named;
    static const std::regex colour("=\"#([0-9A-F]{6})\"");
    for (std::sregex_iterator it(doc.begin(), doc.end(), colour), end; it != end; ++it)
      named.push_back(static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16)));
    std::erase(named, background);
    const PictureDifference d = ComparePictures(screen, raster, background, texts, named);
    EXPECT_LE(d.litMissed * 100, d.lit) << svg << ": " << d.litMissed << " of " << d.lit << " lit pixels not drawn";
    EXPECT_LE(d.drawnMissed * 100, d.drawn) << svg << ": " << d.drawnMissed << " of " << d.drawn
                                            << " pixels drawn where the screen has not that colour";
  }
  if (std::filesystem::exists(pdf)) {
    static const std::regex onePage("Pages: +1\n");
    EXPECT_TRUE(std::regex_search(CommandOutput("pdfinfo '" + pdf.string() + "'"), onePage)) << pdf;
    std::string extracted = CommandOutput("pdftotext -raw '" + pdf.string() + "' -");
    extracted.erase(std::remove_if(extracted.begin(), extracted.end(), [](char c) { return c == ' ' || c == '\n'; }),
                    extracted.end());
    for (const SvgText& t : texts) {
      std::string want = t.text;
      want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
      EXPECT_NE(extracted.find(want), std::string::npos) << pdf << " has no text \"" << t.text << "\"";
    }
  }
  return texts;
}

// Every NNNN.png of a snapshot folder has its SVG and PDF drawing it.
inline void ExpectVectorPicturesInFolder(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> pngs;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".png") pngs.push_back(e.path());
  EXPECT_FALSE(pngs.empty()) << dir;
  for (const auto& png : pngs) ExpectVectorPicturesOf(png);
}

}  // namespace tl::test
