/*
 * Draws the pages with cairo and streams the PDF into a FileWriter. For each page, GroupBands
 * joins bit images that continue one another, DrawPicture paints each result as one bitmap, and
 * DrawText sets the text on top. XPt and YPt turn the page model's units into points from the top
 * left corner of the paper. Cairo keeps its first error as a status, so RenderPdf checks for
 * trouble after the drawing instead of at each call.
 */
#include "pdf_renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/files/file_writer.h"

#include <algorithm>
#include <cerrno>

namespace tl {
namespace {

// Cairo calls this with each piece of the PDF. A failed write becomes the surface's error status,
// which RenderPdf looks at after finishing.
cairo_status_t WriteToFile(void* file, const unsigned char* data, unsigned int size) {
  return static_cast<FileWriter*>(file)->Write(data, size) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

constexpr double kPageWidthPt = 8.5 * 72;
constexpr double kPageHeightPt = 11 * 72;
constexpr double kLeftMarginPt = 0.25 * 72;  // paper edge to print column 0
constexpr double kTopMarginPt = kMarginFeed * 72.0 / kFeedPerInch;  // paper edge to the form
constexpr double kBaselinePt = 7;            // capitals fill the top 7 pins
constexpr double kEmPt = 9.6;                // font size whose capitals are 7 pt high
constexpr const char* kFont = "DejaVu Sans Mono";

// Column 1440 is one inch from the margin: 18 + 72 = 90 points. In YPt, one default line of 36
// units adds 12 points.
double XPt(int x) { return kLeftMarginPt + x * 72.0 / kTwipsPerInch; }
double YPt(int y) { return kTopMarginPt + y * 72.0 / kFeedPerInch; }

void DrawText(cairo_t* cr, const std::vector<TextRun>& runs) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 1.0);
  cairo_text_extents_t one;
  cairo_text_extents(cr, "M", &one);
  // Measured at font size 1, this is the advance as a fraction of the size; 0.6 stands in if the
  // font reports none.
  const double advance = one.x_advance > 0 ? one.x_advance : 0.6;
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const TextRun& run : runs) {
    cairo_matrix_t m;
    // Only the width follows the pitch. With an advance of 0.6, pitch 144 is 7.2 points and scales
    // by 12, pitch 84 is 4.2 points and scales by 7; the height stays the same.
    cairo_matrix_init_scale(&m, run.pitch * 72.0 / kTwipsPerInch / advance, kEmPt);
    cairo_set_font_matrix(cr, &m);
    cairo_move_to(cr, XPt(run.x), YPt(run.y) + kBaselinePt);
    cairo_show_text(cr, run.text.c_str());
  }
}

// Bands that continue one another (same place and density, one band height
// apart) are drawn as one picture.
struct Picture {
  int x, y, dpi;
  size_t width = 0;
  // Pointers into the page's images, so the page must stay unchanged while the pictures are in
  // use.
  std::vector<const BitImage*> bands;
};

std::vector<Picture> GroupBands(const std::vector<BitImage>& images) {
  std::vector<Picture> pictures;
  for (const BitImage& image : images) {
    if (!pictures.empty()) {
      Picture& p = pictures.back();
      // Only the last picture can grow, so the order of the images matters. One that starts at y=0
      // and has two bands takes the next at y=48.
      if (p.x == image.x && p.dpi == image.dpi &&
          image.y == p.y + kBandHeight * static_cast<int>(p.bands.size())) {
        p.bands.push_back(&image);
        // Bands may differ in length; the widest sets the bitmap's width, and shorter ones leave
        // transparent pixels at the right.
        p.width = std::max(p.width, image.columns.size());
        continue;
      }
    }
    pictures.push_back(Picture{image.x, image.y, image.dpi, image.columns.size(), {&image}});
  }
  return pictures;
}

void DrawPicture(cairo_t* cr, const Picture& p) {
  const int width = static_cast<int>(p.width);
  const int height = 8 * static_cast<int>(p.bands.size());
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return;
  }
  // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may use stale contents.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (size_t band = 0; band < p.bands.size(); ++band) {
    const auto& columns = p.bands[band]->columns;
    for (size_t col = 0; col < columns.size(); ++col)
      for (int pin = 0; pin < 8; ++pin)
        if (columns[col] & (0x80 >> pin)) {
          // The stride is in bytes, so the row offset is added before the cast and the column
          // after it. Pin 3 of band 1 lands in row 11.
          auto* px = reinterpret_cast<uint32_t*>(data + (band * 8 + pin) * stride) + col;
          *px = 0xFF000000u;  // opaque black; the rest stays transparent
        }
  }
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  cairo_translate(cr, XPt(p.x), YPt(p.y));
  cairo_scale(cr, 72.0 / p.dpi, 1.0);  // dots 1/dpi inch apart, pins 1/72 inch
  cairo_set_source_surface(cr, s, 0, 0);
  // Applies to the source set just before, so it has to follow that call. Nearest keeps the dots
  // hard-edged when scaled.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

}  // namespace

std::string RenderPdf(const std::vector<PrintedPage>& pages, const std::string& path) {
  FileWriter file;
  WriteProblem problem;
  if (!file.Open(path, &problem)) return problem.reason;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(WriteToFile, &file, kPageWidthPt, kPageHeightPt);
  cairo_t* cr = cairo_create(surface);
  for (const PrintedPage& page : pages) {
    for (const Picture& p : GroupBands(page.images)) DrawPicture(cr, p);
    DrawText(cr, page.text);
    cairo_show_page(cr);
  }
  std::string drawing;
  // Read before cairo_destroy, after which the context can no longer be asked.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) drawing = cairo_status_to_string(cairo_status(cr));
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF through WriteToFile, so the file must still be open
  // and the status is checked again afterwards.
  cairo_surface_finish(surface);
  if (drawing.empty() && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    drawing = cairo_status_to_string(cairo_surface_status(surface));
  cairo_surface_destroy(surface);
  if (!drawing.empty()) file.Fail(EIO, drawing);
  if (!file.Commit(&problem)) return problem.reason;
  return "";
}

}  // namespace tl
