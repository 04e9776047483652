// The graphics page drawn again from its record of drawing operations
// (draw_record.h) as vector graphics: SVG written as elements, PDF through
// cairo in a module of its own (tessaloom-pdf.so, modules.h), loaded at the
// first PDF picture, so that the program maps no cairo until then. Both keep the screen's coordinate space (one unit a pixel, y down)
// scaled to a 4:3 page, as the monitor shows the adapter's picture; text is
// text (selectable, searchable) in DejaVu Sans Mono, each character
// stretched to the cell of the PC font. Colours are those the palette shows
// when the picture is made; for paper, the background is white and the
// pens too light to read on white are darkened.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/graph/framebuffer.h"
#include "platform/pictures/picture_style.h"

namespace tl {

// The size of the SVG picture in CSS pixels: 4:3, at least 640 wide.
std::pair<int, int> SvgPictureSize(const Framebuffer& fb);
// The PDF page: 8 x 6 inches.
constexpr double kPdfPictureWidthPt = 8 * 72, kPdfPictureHeightPt = 6 * 72;
constexpr const char* kPictureFont = "DejaVu Sans Mono";
// Its advance, in ems (1233 of 2048 units).
constexpr double kPictureFontAdvance = 1233.0 / 2048;

struct PictureColours {
  uint32_t background = 0;          // 0xRRGGBB
  std::array<uint32_t, 16> pens{};  // what each colour number shows
  bool paper = false;               // for print: an operation's print colour counts
};
PictureColours ColoursOf(const Framebuffer& fb, bool paper);
// A pen colour readable on white: light colours darkened to a contrast of
// at least 4.5 : 1, light greys and white to black.
uint32_t ReadableOnWhite(uint32_t rgb);

// One thing to draw, in screen units (pixel edges at whole numbers).
struct VectorItem {
  enum class Kind { kStroke, kRect, kText };
  Kind kind = Kind::kStroke;
  uint32_t rgb = 0;
  bool clipped = false;  // drawn through `clip` (the geometry reaches past it)
  DrawBox clip;
  // Stroke: a polyline with butt caps, `width` wide, dashed when `dashes`
  // (on, off, ... lengths) is not empty, starting `dashOffset` into them.
  std::vector<std::pair<double, double>> points;
  double width = 1;
  std::vector<double> dashes;
  double dashOffset = 0;
  // A smooth stroke: `points` are p0, then for each piece its two control
  // points and its end (cubic Bezier curves); `closed` ends at p0.
  bool cubic = false;
  bool closed = false;
  // Rect: x, y, w, h. Text: the box's top left corner (x, y), the cell
  // size `cell`, the run's length along its direction `length`.
  double x = 0, y = 0, w = 0, h = 0;
  double cell = 8, length = 0;
  bool vertical = false;
  std::string utf8;  // text
  int legend = 0;    // the legend entry it belongs to (DrawOp::legendEntry); 0: none
};

// The record of `fb` as items to draw over the background, in order.
std::vector<VectorItem> VectorItems(const Framebuffer& fb, const PictureColours& colours);

// A picture's items on its page. For print the page is `widthPt` wide (the
// default page's 8 inches without it) and as high as its 4:3 plot and the
// caption lines under it: each text is at least 7 pt and each line 0.5 pt;
// a text that would then cross the page's edge or another text is set in
// the lines under the plot instead. When that is a legend's text, the whole
// legend goes there, each entry's symbol set before its text on its line.
// Otherwise the items are the screen's.
struct PictureLayout {
  PictureColours colours;
  std::vector<VectorItem> items;
  double width = 0, height = 0;              // the drawing, in screen units (height: plot and captions)
  double pageWidthPt = 0, pageHeightPt = 0;  // the PDF's page
};
PictureLayout LayOutPicture(const Framebuffer& fb, const PictureStyle& style);
// Where the text's baseline lies below the top of its cell, in cells.
constexpr double kTextBaseline = 0.875;

// The picture as an SVG document.
std::string SvgPicture(const Framebuffer& fb, const PictureStyle& style);
// Writes the picture as a PDF of one page, by way of the PDF module; false
// with *error set (the path and why) when it cannot be written, the module
// missing, unloadable or of another build included.
bool WritePdfPicture(const Framebuffer& fb, const std::string& path, const PictureStyle& style, std::string* error);

// The picture for print as pixels, kPaperDpi to the inch, drawn by the PDF
// module's renderer from the same layout as the PDF (the PNG beside the
// pictures with --paper); false with *error set (why) when it cannot be, the
// module missing included.
constexpr int kPaperDpi = 300;
struct PaperPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // row-major 0xRRGGBB
};
bool RenderPaperPicture(const Framebuffer& fb, const PictureStyle& style, PaperPixels* out, std::string* error);

// What the program looks up in the PDF module (once its build identity is
// found to be the program's: module_identity.h): its writer, which works as
// WritePdfPicture.
constexpr char kWritePdfSymbol[] = "tessaloom_write_pdf_picture";
constexpr char kRenderPaperSymbol[] = "tessaloom_render_paper_picture";
using RenderPaperFunction = bool (*)(const Framebuffer* fb, const PictureStyle* style, PaperPixels* out,
                                     std::string* error);
using WritePdfFunction = bool (*)(const Framebuffer* fb, const std::string* path, const PictureStyle* style,
                                  std::string* error);

}  // namespace tl

extern "C" {
bool tessaloom_write_pdf_picture(const tl::Framebuffer* fb, const std::string* path, const tl::PictureStyle* style,
                                 std::string* error);
bool tessaloom_render_paper_picture(const tl::Framebuffer* fb, const tl::PictureStyle* style, tl::PaperPixels* out,
                                    std::string* error);
}
