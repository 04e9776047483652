// The record of the graphics page as items to draw, shared by the SVG and
// the PDF pictures.
#include "platform/pictures/vector_picture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/cp437.h"
#include "platform/machine/modules.h"

namespace tl {

std::pair<int, int> SvgPictureSize(const Framebuffer& fb) {
  const int w = std::max(640, fb.width);
  return {w, w * 3 / 4};
}

namespace {

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Encoded(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

}  // namespace

uint32_t ReadableOnWhite(uint32_t rgb) {
  double c[3];
  for (int i = 0; i < 3; ++i) c[i] = Linear(((rgb >> (16 - 8 * i)) & 0xFF) / 255.0);
  const double luminance = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  // Contrast (1 + 0.05) / (L + 0.05) is 4.5 at L = 0.183.
  constexpr double kMost = 0.18;
  if (luminance <= kMost) return rgb;
  if (c[0] == c[1] && c[1] == c[2]) return 0;
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i)
    out = out << 8 | static_cast<uint32_t>(std::lround(255 * Encoded(c[i] * kMost / luminance)));
  return out;
}

PictureColours ColoursOf(const Framebuffer& fb, bool paper) {
  PictureColours out;
  for (int c = 0; c < 16; ++c) out.pens[c] = fb.Rgb(static_cast<uint8_t>(c));
  out.background = out.pens[0];
  out.paper = paper;
  if (paper) {
    out.background = out.pens[0] = 0xFFFFFF;
    for (int c = 1; c < 16; ++c) out.pens[c] = ReadableOnWhite(out.pens[c]);
  }
  return out;
}

namespace {

using Point = std::pair<double, double>;

// The part t0..t1 (0 <= t0 <= t1 <= 1) of the segment p -> q inside the box
// [x1, x2] x [y1, y2]; false when none of it is.
bool ClipSegment(Point p, Point q, double x1, double y1, double x2, double y2, double* t0, double* t1) {
  *t0 = 0;
  *t1 = 1;
  const double d[2] = {q.first - p.first, q.second - p.second};
  const double lo[2] = {x1 - p.first, y1 - p.second}, hi[2] = {x2 - p.first, y2 - p.second};
  for (int a = 0; a < 2; ++a) {
    if (d[a] == 0) {
      if (lo[a] > 0 || hi[a] < 0) return false;
      continue;
    }
    double ta = lo[a] / d[a], tb = hi[a] / d[a];
    if (ta > tb) std::swap(ta, tb);
    *t0 = std::max(*t0, ta);
    *t1 = std::min(*t1, tb);
  }
  return *t0 < *t1;
}

// The runs of a 16-pixel line pattern as dash lengths in pixels, starting
// with a lit run; *lead is how many unlit pixels came before it.
std::vector<double> PatternRuns(uint16_t pattern, int* lead) {
  int s = 0;
  while (!(pattern & (0x8000u >> s))) ++s;
  *lead = s;
  std::vector<double> runs;
  bool lit = true;
  for (int i = 0; i < 16; ++i) {
    const bool on = pattern & (0x8000u >> ((s + i) & 15));
    if (runs.empty() || on != lit) {
      runs.push_back(0);
      lit = on;
    }
    runs.back() += 1;
  }
  return runs;
}

bool Within(const DrawBox& clip, double x1, double y1, double x2, double y2) {
  return x1 >= clip.x1 && y1 >= clip.y1 && x2 <= clip.x2 + 1.0 && y2 <= clip.y2 + 1.0;
}

struct Builder {
  const PictureColours& colours;
  std::vector<VectorItem> items;
  // Of the last item when it is a solid polyline that may go on: the half
  // pixel its ends reach past the first and last pixel centres.
  Point startReach{}, endReach{};
  bool open = false;
  int legend = 0;  // of the operation being drawn

  void Close() {
    if (!open) return;
    VectorItem& s = items.back();
    s.points.front().first -= startReach.first;
    s.points.front().second -= startReach.second;
    s.points.back().first += endReach.first;
    s.points.back().second += endReach.second;
    open = false;
  }

  void Rect(uint8_t colour, double x, double y, double w, double h) {
    Close();
    VectorItem r;
    r.kind = VectorItem::Kind::kRect;
    r.rgb = colours.pens[colour & 15];
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.legend = legend;
    items.push_back(std::move(r));
  }

  void Text(const DrawOp& op) {
    Close();
    VectorItem t;
    t.kind = VectorItem::Kind::kText;
    t.rgb = colours.pens[(colours.paper && op.printColour >= 0 ? op.printColour : op.colour) & 15];
    t.x = static_cast<double>(op.x1);
    t.y = static_cast<double>(op.y1);
    t.cell = 8.0 * op.charSize;
    t.length = t.cell * static_cast<double>(op.text.size());
    t.vertical = op.vertical;
    t.utf8 = Cp437ToUtf8(op.text);
    t.clip = op.clip;
    t.legend = legend;
    t.clipped = !Within(op.clip, t.x, t.y, t.x + (t.vertical ? t.cell : t.length), t.y + (t.vertical ? t.length : t.cell));
    items.push_back(std::move(t));
  }

  // A curve through its points as cubic pieces whose tangents at each point
  // run parallel to the chord of its neighbours (a Catmull-Rom spline).
  void Curve(const DrawOp& op) {
    Close();
    std::vector<Point> p;
    for (const auto& [x, y] : op.points) {
      const Point at{x + 0.5, y + 0.5};  // the centres of the pixels of its lines
      if (p.empty() || std::hypot(at.first - p.back().first, at.second - p.back().second) > 1e-3) p.push_back(at);
    }
    if (p.size() < 2) return;
    const size_t n = p.size();
    const double spread = op.thickness > 1 ? 1 : 0;
    VectorItem s;
    s.kind = VectorItem::Kind::kStroke;
    s.cubic = true;
    s.closed = op.closed;
    s.rgb = colours.pens[op.colour & 15];
    s.width = 1 + 2 * spread;
    s.clip = op.clip;
    s.legend = legend;
    double x1 = p[0].first, y1 = p[0].second, x2 = x1, y2 = y1;
    for (const Point& q : p) {
      x1 = std::min(x1, q.first), y1 = std::min(y1, q.second);
      x2 = std::max(x2, q.first), y2 = std::max(y2, q.second);
    }
    s.clipped = !Within(op.clip, x1 - 0.5 - spread, y1 - 0.5 - spread, x2 + 0.5 + spread, y2 + 0.5 + spread);
    auto at = [&](ptrdiff_t i) -> Point {
      if (op.closed) return p[static_cast<size_t>((i % static_cast<ptrdiff_t>(n) + static_cast<ptrdiff_t>(n)) % static_cast<ptrdiff_t>(n))];
      return p[static_cast<size_t>(std::clamp<ptrdiff_t>(i, 0, static_cast<ptrdiff_t>(n) - 1))];
    };
    s.points.push_back(p[0]);
    const size_t pieces = op.closed ? n : n - 1;
    for (size_t k = 0; k < pieces; ++k) {
      const auto i = static_cast<ptrdiff_t>(k);
      const Point a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
      s.points.push_back({b.first + (c.first - a.first) / 6, b.second + (c.second - a.second) / 6});
      s.points.push_back({c.first - (d.first - b.first) / 6, c.second - (d.second - b.second) / 6});
      s.points.push_back(c);
    }
    if (op.pattern != 0xFFFF) {
      int lead = 0;
      s.dashes = PatternRuns(op.pattern, &lead);
      s.dashOffset = 16 - lead;
    }
    items.push_back(std::move(s));
  }

  void Line(const DrawOp& op) {
    const double dx = static_cast<double>(op.x2 - op.x1), dy = static_cast<double>(op.y2 - op.y1);
    const double n = std::max(std::abs(dx), std::abs(dy));
    const double spread = op.thickness > 1 ? 1 : 0;
    if (n == 0) {  // one pixel, widened across like an x-major line
      if (op.pattern & 0x8000u)
        Rect(op.colour, static_cast<double>(op.x1), static_cast<double>(op.y1) - spread, 1, 1 + 2 * spread);
      return;
    }
    const Point step{dx / n, dy / n};
    const Point reach{step.first / 2, step.second / 2};
    const Point a{static_cast<double>(op.x1) + 0.5, static_cast<double>(op.y1) + 0.5};
    const Point b{static_cast<double>(op.x2) + 0.5, static_cast<double>(op.y2) + 0.5};
    const double width = 1 + 2 * spread;
    const double stepLength = std::hypot(step.first, step.second);
    const uint32_t rgb = colours.pens[op.colour & 15];
    const bool solid = op.pattern == 0xFFFF;
    // The stroke's ends, half a pixel beyond the end pixels' centres.
    const Point p{a.first - reach.first, a.second - reach.second};
    const Point q{b.first + reach.first, b.second + reach.second};
    // Every pixel of the line inside the clip rectangle: the stroke stays
    // on those pixels and needs no clip path.
    const bool inside = Within(op.clip, std::min(a.first, b.first) - 0.5 - spread, std::min(a.second, b.second) - 0.5 - spread,
                               std::max(a.first, b.first) + 0.5 + spread, std::max(a.second, b.second) + 0.5 + spread);
    if (solid && inside && open) {
      VectorItem& last = items.back();
      if (last.rgb == rgb && last.width == width && last.legend == legend && last.points.back() == a) {
        last.points.push_back(b);
        endReach = reach;
        return;
      }
    }
    Close();
    VectorItem s;
    s.kind = VectorItem::Kind::kStroke;
    s.rgb = rgb;
    s.width = width;
    s.clip = op.clip;
    s.legend = legend;
    double t0 = 0, t1 = 1;
    if (inside) {
      s.points = {a, b};
    } else {
      // Far end points are cut to the clip rectangle (with a margin the
      // clip path then trims), so the numbers written stay small.
      if (!ClipSegment(p, q, op.clip.x1 - 2.0, op.clip.y1 - 2.0, op.clip.x2 + 3.0, op.clip.y2 + 3.0, &t0, &t1)) return;
      s.clipped = true;
      s.points = {{p.first + t0 * (q.first - p.first), p.second + t0 * (q.second - p.second)},
                  {p.first + t1 * (q.first - p.first), p.second + t1 * (q.second - p.second)}};
    }
    if (!solid) {
      int lead = 0;
      s.dashes = PatternRuns(op.pattern, &lead);
      for (double& d : s.dashes) d *= stepLength;
      const double start = t0 * (n + 1);  // pixels of the pattern cut off
      s.dashOffset = std::fmod(start - lead + 16, 16) * stepLength;
    }
    items.push_back(std::move(s));
    if (inside) {
      // Reaches half a pixel past its end pixels; a solid one may go on.
      open = true;
      startReach = endReach = reach;
      if (!solid) Close();
    }
  }
};

}  // namespace

std::vector<VectorItem> VectorItems(const Framebuffer& fb, const PictureColours& colours) {
  Builder b{colours, {}};
  for (const DrawOp& op : fb.record.Ops()) {
    b.legend = op.legendEntry;
    switch (op.kind) {
      case DrawOp::Kind::kLine: b.Line(op); break;
      case DrawOp::Kind::kFill:
        b.Rect(op.colour, static_cast<double>(op.x1), static_cast<double>(op.y1), static_cast<double>(op.x2 - op.x1 + 1),
               static_cast<double>(op.y2 - op.y1 + 1));
        break;
      case DrawOp::Kind::kText: b.Text(op); break;
      case DrawOp::Kind::kCurve: b.Curve(op); break;
    }
  }
  b.Close();
  return std::move(b.items);
}

namespace {

struct Box {
  double x1, y1, x2, y2;
  bool Overlaps(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

// The characters of UTF-8 text (well formed: the program wrote it).
std::u32string Characters(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

Box BoxOf(const VectorItem& t) {
  return {t.x, t.y, t.x + (t.vertical ? t.cell : t.length), t.y + (t.vertical ? t.length : t.cell)};
}

// What an item covers, its line's width included.
Box ExtentOf(const VectorItem& item) {
  if (item.kind == VectorItem::Kind::kText) return BoxOf(item);
  if (item.kind == VectorItem::Kind::kRect) return {item.x, item.y, item.x + item.w, item.y + item.h};
  Box b{item.points.front().first, item.points.front().second, item.points.front().first, item.points.front().second};
  for (const auto& [x, y] : item.points)  // a curve's control points bound it
    b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
  const double half = item.width / 2;
  return {b.x1 - half, b.y1 - half, b.x2 + half, b.y2 + half};
}

void Shift(VectorItem& item, double dx, double dy) {
  item.x += dx;
  item.y += dy;
  for (auto& [x, y] : item.points) x += dx, y += dy;
  item.clipped = false;  // the plot's clip rectangle lies elsewhere
}

// The texts that found no place in the plot, set left to right in lines
// under it (a text too long for a line broken at its blanks), a legend's
// text after its entry's symbol (`symbols`, by entry, taken from there);
// returns the height the lines take.
double SetCaptionLines(std::vector<VectorItem>& items, const std::vector<VectorItem>& captions,
                       std::map<int, std::vector<VectorItem>>& symbols, double top, double width, double cell) {
  const double gap = cell / 2, lineHeight = cell * 1.25;
  const auto perLine = static_cast<size_t>(std::max(1.0, std::floor((width - 2 * gap) / cell)));
  double x = gap, y = top + gap;
  bool any = false;
  for (const VectorItem& c : captions) {
    std::vector<VectorItem> symbol;
    if (auto it = symbols.find(c.legend); c.legend != 0 && it != symbols.end()) {
      symbol = std::move(it->second);
      symbols.erase(it);
    }
    // The symbol's box, and the room it takes before the text.
    Box mark{0, 0, 0, 0};
    for (size_t i = 0; i < symbol.size(); ++i) {
      const Box e = ExtentOf(symbol[i]);
      mark = i == 0 ? e : Box{std::min(mark.x1, e.x1), std::min(mark.y1, e.y1), std::max(mark.x2, e.x2), std::max(mark.y2, e.y2)};
    }
    double lead = symbol.empty() ? 0 : mark.x2 - mark.x1 + cell / 4;
    // Its pieces: the text itself, or what fits of it up to a blank, the
    // first after the symbol.
    std::vector<std::u32string> pieces;
    std::u32string rest = Characters(c.utf8);
    while (!rest.empty()) {
      const size_t room = pieces.empty() ? static_cast<size_t>(std::max(1.0, static_cast<double>(perLine) - std::ceil(lead / cell)))
                                         : perLine;
      size_t take = rest.size();
      if (take > room) {
        take = rest.rfind(U' ', room);
        if (take == std::u32string::npos || take == 0) take = room;
      }
      pieces.push_back(rest.substr(0, take));
      rest.erase(0, take);
      while (!rest.empty() && rest.front() == U' ') rest.erase(0, 1);
    }
    for (const std::u32string& piece : pieces) {
      const double length = cell * static_cast<double>(piece.size());
      if (any && x + lead + length > width - gap) {
        x = gap;
        y += lineHeight;
      }
      for (VectorItem& s : symbol) {  // centred on the text's cell
        Shift(s, x - mark.x1, y + cell / 2 - (mark.y1 + mark.y2) / 2);
        items.push_back(std::move(s));
      }
      symbol.clear();
      x += lead;
      lead = 0;
      VectorItem t = c;
      t.x = x;
      t.y = y;
      t.cell = cell;
      t.length = length;
      t.vertical = false;
      t.clipped = false;
      t.utf8.clear();
      for (char32_t ch : piece) AppendUtf8(t.utf8, ch);
      items.push_back(std::move(t));
      x += length + cell;
      any = true;
    }
  }
  return any ? y + lineHeight - top + gap : 0;
}

}  // namespace

PictureLayout LayOutPicture(const Framebuffer& fb, const PictureStyle& style) {
  PictureLayout out;
  out.colours = ColoursOf(fb, style.paper);
  out.items = VectorItems(fb, out.colours);
  out.width = fb.width;
  out.height = fb.height;
  out.pageWidthPt = style.paper && style.widthPt > 0 ? style.widthPt : kPdfPictureWidthPt;
  out.pageHeightPt = out.pageWidthPt * 3 / 4;
  if (!style.paper || fb.width <= 0 || fb.height <= 0) return out;
  const double unitX = out.pageWidthPt / fb.width, unitY = out.pageHeightPt / fb.height;
  const double leastCell = 7 / unitY;                          // 7 pt text
  const double leastWidth = 0.5 / std::min(unitX, unitY);     // 0.5 pt lines
  for (VectorItem& item : out.items) {
    if (item.kind == VectorItem::Kind::kStroke) item.width = std::max(item.width, leastWidth);
    if (item.kind == VectorItem::Kind::kText && item.cell < leastCell) {  // grown about its top left corner, its anchor
      item.length *= leastCell / item.cell;
      item.cell = leastCell;
      item.clipped = false;
    }
  }
  // Which texts are set under the plot: those that would cross the page's
  // edge or a text kept before them. A legend (a plot has one) is read as a
  // whole: when one of its texts goes under the plot, all of them do, each
  // with its entry's symbol.
  std::vector<bool> under(out.items.size(), false);
  const Box page{0, 0, static_cast<double>(fb.width), static_cast<double>(fb.height)};
  auto setUnder = [&](bool legendUnder) {
    bool legendMoves = false;
    std::vector<Box> texts;
    for (size_t i = 0; i < out.items.size(); ++i) {
      const VectorItem& item = out.items[i];
      if (item.kind != VectorItem::Kind::kText) continue;
      const Box b = BoxOf(item);
      const bool inside = b.x1 >= page.x1 && b.y1 >= page.y1 && b.x2 <= page.x2 && b.y2 <= page.y2;
      under[i] = (legendUnder && item.legend != 0) || !inside ||
                 std::any_of(texts.begin(), texts.end(), [&](const Box& o) { return o.Overlaps(b); });
      if (under[i]) legendMoves |= item.legend != 0;
      else texts.push_back(b);
    }
    return legendMoves;
  };
  const bool legendMoves = setUnder(false) && setUnder(true);
  std::vector<VectorItem> placed, captions;
  std::map<int, std::vector<VectorItem>> symbols;
  for (size_t i = 0; i < out.items.size(); ++i) {
    VectorItem& item = out.items[i];
    if (under[i])
      captions.push_back(std::move(item));
    else if (legendMoves && item.legend != 0)
      symbols[item.legend].push_back(std::move(item));
    else
      placed.push_back(std::move(item));
  }
  out.items = std::move(placed);
  out.height += SetCaptionLines(out.items, captions, symbols, out.height, out.width, leastCell);
  for (auto& [entry, marks] : symbols)  // an entry without a text to go with stays
    for (VectorItem& item : marks) out.items.push_back(std::move(item));
  out.pageHeightPt = out.height * unitY;
  return out;
}

namespace {
constexpr ModuleKind kPdfModule{"tessaloom-pdf.so", "the PDF module"};
}  // namespace

bool RenderPaperPicture(const Framebuffer& fb, const PictureStyle& style, PaperPixels* out, std::string* error) {
  std::string why;
  auto render = reinterpret_cast<RenderPaperFunction>(ModuleSymbol(kPdfModule, kRenderPaperSymbol, &why));
  if (render) return render(&fb, &style, out, error);
  if (error) *error = why;
  return false;
}

bool WritePdfPicture(const Framebuffer& fb, const std::string& path, const PictureStyle& style, std::string* error) {
  std::string why;
  auto write = reinterpret_cast<WritePdfFunction>(ModuleSymbol(kPdfModule, kWritePdfSymbol, &why));
  if (write) return write(&fb, &path, &style, error);
  if (error) *error = path + ": " + why;
  return false;
}

}  // namespace tl
