// The PDF picture of the graphics page, drawn with cairo: the page is the
// screen's coordinate space scaled to 8 x 6 inches, text extractable. This
// is the PDF module (tessaloom-pdf.so), the one part of the program linked
// with cairo; the items it draws come from the program that loads it.
#include <cairo-pdf.h>
#include <cairo.h>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files/file_writer.h"
#include "platform/machine/module_identity.h"
#include "platform/pictures/vector_picture.h"

namespace tl {
namespace {

// Cairo takes each channel from 0 to 1: 0xFF8000 becomes 1.0, about 0.502 and 0.
void SetColour(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Paints one item in the layout's coordinates. `advance` is the width of a character at font size
// 1; the text case divides by it, so it must not be 0. A stroke needs at least one point.
void Draw(cairo_t* cr, const VectorItem& item, double advance) {
  SetColour(cr, item.rgb);
  switch (item.kind) {
    case VectorItem::Kind::kRect:
      cairo_rectangle(cr, item.x, item.y, item.w, item.h);
      cairo_fill(cr);
      break;
    case VectorItem::Kind::kStroke:
      cairo_move_to(cr, item.points[0].first, item.points[0].second);
      // A cubic uses three points a step, two control points and an end point: 7 points make two
      // curves, from i = 1 and i = 4. The check below leaves out an incomplete last group.
      for (size_t i = 1; i < item.points.size(); i += item.cubic ? 3 : 1) {
        if (!item.cubic) cairo_line_to(cr, item.points[i].first, item.points[i].second);
        else if (i + 2 < item.points.size())
          cairo_curve_to(cr, item.points[i].first, item.points[i].second, item.points[i + 1].first,
                         item.points[i + 1].second, item.points[i + 2].first, item.points[i + 2].second);
      }
      if (item.closed) cairo_close_path(cr);
      cairo_set_line_width(cr, item.width);
      // Set for each stroke, since the dash stays in the context from one item to the next. An
      // empty list gives a solid line.
      cairo_set_dash(cr, item.dashes.data(), static_cast<int>(item.dashes.size()), item.dashOffset);
      cairo_stroke(cr);
      break;
    case VectorItem::Kind::kText: {
      // Each character stretched to the width of its cell.
      cairo_save(cr);
      // Vertical text starts at the bottom of its box, because after the quarter turn
      // counter-clockwise it runs upwards.
      cairo_translate(cr, item.x, item.vertical ? item.y + item.length : item.y);
      if (item.vertical) cairo_rotate(cr, -M_PI / 2);
      cairo_matrix_t m;
      // With a cell of 8 and an advance of 0.6 the horizontal scale is 13.33, and 13.33 * 0.6
      // gives a character 8 wide; the height scale stays 8.
      cairo_matrix_init_scale(&m, item.cell / advance, item.cell);
      cairo_set_font_matrix(cr, &m);
      // Cairo places text by its baseline, while the item gives the top of the box, so the pen
      // moves down by a share of the cell.
      cairo_move_to(cr, 0, item.cell * kTextBaseline);
      cairo_show_text(cr, item.utf8.c_str());
      cairo_restore(cr);
      break;
    }
  }
}

// Cairo hands over the PDF in pieces through this. An error returned here stays with the surface,
// where WritePdf finds it as the status.
cairo_status_t WriteToFile(void* file, const unsigned char* data, unsigned int size) {
  return static_cast<FileWriter*>(file)->Write(data, size) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The layout on `cr`, whose units are points of the page.
void DrawLayout(cairo_t* cr, const PictureLayout& layout) {
  const PictureColours& colours = layout.colours;
  // From here on one unit is a unit of the layout: a page 576 pt wide with a layout width of 640
  // makes it 0.9 pt.
  cairo_scale(cr, layout.pageWidthPt / layout.width, layout.pageHeightPt / layout.height);
  SetColour(cr, colours.background);
  cairo_rectangle(cr, 0, 0, layout.width, layout.height);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_miter_limit(cr, 4);
  cairo_select_font_face(cr, kPictureFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // At size 1 the measured advance is a ratio that holds for any cell size. One letter stands for
  // all of them, and 0.6 steps in where the font reports no width.
  cairo_set_font_size(cr, 1.0);
  cairo_text_extents_t one;
  cairo_text_extents(cr, "M", &one);
  const double advance = one.x_advance > 0 ? one.x_advance : 0.6;
  for (const VectorItem& item : layout.items) {
    if (item.clipped) {
      cairo_save(cr);
      // The clip box is inclusive, hence the + 1: x from 10 to 19 is 10 wide. Clipping can only
      // narrow the region, so the save and restore around it give the next item the whole page
      // back.
      cairo_rectangle(cr, item.clip.x1, item.clip.y1, item.clip.x2 - item.clip.x1 + 1, item.clip.y2 - item.clip.y1 + 1);
      cairo_clip(cr);
    }
    Draw(cr, item, advance);
    if (item.clipped) cairo_restore(cr);
  }
}

// Named apart from WritePdfPicture, the program's own function that loads
// this module: the program's exported symbols come first.
bool WritePdf(const Framebuffer& fb, const std::string& path, const PictureStyle& style, std::string* error) {
  const PictureLayout layout = LayOutPicture(fb, style);
  FileWriter file;
  WriteProblem problem;
  if (!file.Open(path, &problem)) {
    if (error) *error = path + ": " + problem.reason;
    return false;
  }
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(WriteToFile, &file, layout.pageWidthPt, layout.pageHeightPt);
  cairo_t* cr = cairo_create(surface);
  DrawLayout(cr, layout);
  cairo_destroy(cr);
  // Finishing sends the rest of the PDF through WriteToFile, so `file` must still be open and the
  // status is read only afterwards. It is read before the surface is destroyed, since it belongs
  // to the surface.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // A cairo error is passed to the writer before Commit, so failures of drawing and of writing are
  // reported at the same place.
  if (status != CAIRO_STATUS_SUCCESS) file.Fail(EIO, cairo_status_to_string(status));
  if (file.Commit(&problem)) return true;
  if (error) *error = path + ": " + problem.reason;
  return false;
}

// The layout drawn on pixels, kPaperDpi to the inch.
bool RenderPaper(const Framebuffer& fb, const PictureStyle& style, PaperPixels* out, std::string* error) {
  const PictureLayout layout = LayOutPicture(fb, style);
  // A point is 1/72 inch. At 300 dots to the inch this is 4.1667, and a page 576 pt wide becomes
  // 2400 pixels.
  const double dots = kPaperDpi / 72.0;
  const int w = static_cast<int>(std::lround(layout.pageWidthPt * dots));
  const int h = static_cast<int>(std::lround(layout.pageHeightPt * dots));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  // Makes the unit a point, as DrawLayout expects; its own scale is multiplied onto this one.
  cairo_scale(cr, dots, dots);
  DrawLayout(cr, layout);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // Cairo returns a surface in an error state and not null, so a failed creation shows up here
  // too. `out` is left untouched in that case.
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    out->width = w;
    out->height = h;
    out->rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so each one is found by the stride and not by w * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      // The top byte of an RGB24 pixel is unused and its content undefined; the mask leaves plain
      // 0xRRGGBB.
      for (int x = 0; x < w; ++x) out->rgb[static_cast<size_t>(y) * w + x] = row[x] & 0xFFFFFFu;
    }
  } else if (error) {
    *error = cairo_status_to_string(cairo_surface_status(surface));
  }
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace
}  // namespace tl

extern "C" {

TL_MODULE_IDENTITY(TESSALOOM_BUILD_ID);

// C linkage keeps the names unmangled, so they can be looked up as plain strings. `fb` and `style`
// are dereferenced unchecked and must not be null; `error` may be.
bool tessaloom_render_paper_picture(const tl::Framebuffer* fb, const tl::PictureStyle* style, tl::PaperPixels* out,
                                    std::string* error) {
  return tl::RenderPaper(*fb, *style, out, error);
}

bool tessaloom_write_pdf_picture(const tl::Framebuffer* fb, const std::string* path, const tl::PictureStyle* style,
                                 std::string* error) {
  return tl::WritePdf(*fb, *path, *style, error);
}

}  // extern "C"
