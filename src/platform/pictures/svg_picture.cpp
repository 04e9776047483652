// The SVG picture of the graphics page: elements written directly, text as
// <text> so that it can be selected and searched.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "platform/pictures/vector_picture.h"

namespace tl {
namespace {

// A number with at most three decimals, no trailing zeros.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Colour(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
  return buf;
}

void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

}  // namespace

std::string SvgPicture(const Framebuffer& fb, const PictureStyle& style) {
  const PictureLayout layout = LayOutPicture(fb, style);
  const PictureColours& colours = layout.colours;
  // A page of the width asked for in points; else the screen's size in
  // pixels, as high as the plot and its caption lines.
  const auto [w, h] = SvgPictureSize(fb);
  const std::string width = style.paper && style.widthPt > 0 ? Num(layout.pageWidthPt) + "pt" : std::to_string(w);
  const std::string height = style.paper && style.widthPt > 0 ? Num(layout.pageHeightPt) + "pt"
                                                               : Num(h * layout.height / std::max(fb.height, 1));
  const std::string drawingHeight = Num(layout.height);
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
         "\" viewBox=\"0 0 " + std::to_string(fb.width) + " " + drawingHeight +
         "\" preserveAspectRatio=\"none\" xml:space=\"preserve\" font-family=\"" + kPictureFont +
         "\" stroke-linecap=\"butt\" stroke-miterlimit=\"4\" fill=\"none\">\n";
  out += "<rect width=\"" + std::to_string(fb.width) + "\" height=\"" + drawingHeight + "\" fill=\"" +
         Colour(colours.background) + "\"/>\n";
  std::map<std::tuple<int, int, int, int>, int> clips;
  for (const VectorItem& item : layout.items) {
    if (item.clipped) {
      const auto key = std::make_tuple(item.clip.x1, item.clip.y1, item.clip.x2, item.clip.y2);
      auto [it, added] = clips.emplace(key, static_cast<int>(clips.size()) + 1);
      std::string id = "c";
      id += std::to_string(it->second);
      if (added)
        out += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(item.clip.x1) + "\" y=\"" +
               std::to_string(item.clip.y1) + "\" width=\"" + std::to_string(item.clip.x2 - item.clip.x1 + 1) +
               "\" height=\"" + std::to_string(item.clip.y2 - item.clip.y1 + 1) + "\"/></clipPath>\n";
      // On a group: the clip rectangle stays in the page's units whatever
      // the item's own transform.
      out += "<g clip-path=\"url(#" + id + ")\">";
    }
    switch (item.kind) {
      case VectorItem::Kind::kRect:
        out += "<rect x=\"" + Num(item.x) + "\" y=\"" + Num(item.y) + "\" width=\"" + Num(item.w) + "\" height=\"" +
               Num(item.h) + "\" fill=\"" + Colour(item.rgb) + "\"" + "/>\n";
        break;
      case VectorItem::Kind::kStroke: {
        out += "<path d=\"";
        for (size_t i = 0; i < item.points.size(); ++i)
          out += (i == 0 ? "M" : !item.cubic ? " L" : i % 3 == 1 ? " C" : " ") + Num(item.points[i].first) + " " +
                 Num(item.points[i].second);
        if (item.closed) out += " Z";
        out += "\" stroke=\"" + Colour(item.rgb) + "\"";
        if (item.width != 1) out += " stroke-width=\"" + Num(item.width) + "\"";
        if (!item.dashes.empty()) {
          out += " stroke-dasharray=\"";
          for (size_t i = 0; i < item.dashes.size(); ++i) {
            if (i) out += ' ';
            out += Num(item.dashes[i]);
          }
          out += "\"";
          if (item.dashOffset != 0) out += " stroke-dashoffset=\"" + Num(item.dashOffset) + "\"";
        }
        out += "/>\n";
        break;
      }
      case VectorItem::Kind::kText: {
        // Each character stretched to its cell: a scale across the text's
        // direction by the cell over the font's advance (textLength says
        // the same to the renderers that read it). Vertical text is turned
        // about the bottom left corner of its box.
        const double stretch = 1 / kPictureFontAdvance;
        out += "<text transform=\"translate(" + Num(item.x) + " " + Num(item.vertical ? item.y + item.length : item.y) +
               ")" + (item.vertical ? " rotate(-90)" : "") + " scale(" + Num(stretch) + " 1)\" y=\"" +
               Num(item.cell * kTextBaseline) + "\" font-size=\"" + Num(item.cell) + "\" textLength=\"" +
               Num(item.length / stretch) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + Colour(item.rgb) + "\">";
        AppendEscaped(out, item.utf8);
        out += "</text>\n";
        break;
      }
    }
    if (item.clipped) out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace tl
