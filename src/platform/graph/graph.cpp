// Set-up, modes, colours and viewport of the graphics layer.
#include "platform/graph/graph.h"

#include <algorithm>

namespace tl {

// Sizes the framebuffer for the default mode but leaves graphicsMode false, so drawing has pixels
// to land in before InitGraph.
Graph::Graph(AdapterKind adapter) : adapter_(AdapterFor(adapter)) {
  const GraphModeInfo& m = adapter_.DefaultMode();
  mode_ = m.mode;
  fb_.Reset(m.width, m.height, m.colours);
  SetDefaults();
}

int Graph::RegisterBGIdriver(LinkedDriver driver) {
  switch (driver) {
    case LinkedDriver::kCga: return kCgaDriver;
    case LinkedDriver::kEgaVga: return kEgaDriver;
    case LinkedDriver::kHerc: return kHercMonoDriver;
    case LinkedDriver::kAtt: return kAtt400Driver;
    case LinkedDriver::kPc3270: return kPc3270Driver;
  }
  return kGrInvalidDriver;
}

void Graph::InitGraph(int& driver, int& mode, std::string_view /*path*/) {
  int code = kGrOk;
  // Tested before detection, so kDetect fails too when no adapter is present. A failure leaves
  // mode and the screen as they were.
  if (!adapter_.present) {
    code = kGrNotDetected;
  } else if (driver == kDetect) {
    driver = adapter_.driver;
    mode = adapter_.mode;
  } else if (driver != adapter_.driver) {
    code = kGrNotDetected;
  } else if (!adapter_.CanSetMode(mode)) {
    code = kGrInvalidMode;
  }
  if (code != kGrOk) {
    driver = code;
    result_ = code;
    return;
  }
  // The result of FindMode is dereferenced unchecked: a mode that gets here, detected or passed
  // in, must be one it can find.
  EnterMode(*adapter_.FindMode(mode));
  result_ = kGrOk;
}

int Graph::GraphResult() {
  int r = result_;
  result_ = kGrOk;
  return r;
}

std::string Graph::GraphErrorMsg(int code) {
  switch (code) {
    case kGrOk: return "No error";
    case kGrNoInitGraph: return "(BGI) graphics not installed (use InitGraph)";
    case kGrNotDetected: return "Graphics hardware not detected";
    case kGrFileNotFound: return "Device driver file not found";
    case kGrInvalidDriver: return "Invalid device driver file";
    case kGrNoLoadMem: return "Not enough memory to load driver";
    case kGrNoScanMem: return "Out of memory in scan fill";
    case kGrNoFloodMem: return "Out of memory in flood fill";
    case kGrFontNotFound: return "Font file not found";
    case kGrNoFontMem: return "Not enough memory to load font";
    case kGrInvalidMode: return "Invalid graphics mode for selected driver";
    case kGrError: return "Graphics error";
    case kGrIOerror: return "Graphics I/O error";
    case kGrInvalidFont: return "Invalid font file";
    case kGrInvalidFontNum: return "Invalid font number";
  }
  return "Graphics error #" + std::to_string(code);
}

void Graph::CloseGraph() { RestoreCrtMode(); }

void Graph::SetGraphMode(int mode) {
  if (!adapter_.CanSetMode(mode)) {
    result_ = kGrInvalidMode;
    return;
  }
  EnterMode(*adapter_.FindMode(mode));
}

void Graph::RestoreCrtMode() {
  // The pixels stay, so GetPixel still reads the last picture; a second call finds the flag clear
  // and does not move the version.
  if (fb_.graphicsMode) {
    fb_.graphicsMode = false;
    ++fb_.version;
  }
}

void Graph::EnterMode(const GraphModeInfo& m) {
  mode_ = m.mode;
  if (fb_.width != m.width || fb_.height != m.height) {
    fb_.Reset(m.width, m.height, m.colours);
  } else {
    // At an unchanged size the pixel storage is kept and only its contents, the record and the
    // palette start afresh.
    std::fill(fb_.pixels.begin(), fb_.pixels.end(), 0);
    fb_.record.Clear();
    fb_.ResetPalette();
  }
  fb_.graphicsMode = true;
  // Moves even if the pixels were 0 already, because leaving text mode is itself a visible change.
  ++fb_.version;
  SetDefaults();
}

// Needs the final framebuffer size and colour count, from which the viewport and drawing colour
// come. Print colour, legend entry and an open curve are not reset here, so they outlast a mode
// change.
void Graph::SetDefaults() {
  vp_ = ViewPortType{0, 0, GetMaxX(), GetMaxY(), true};
  cpX_ = cpY_ = 0;
  colour_ = GetMaxColor();
  bkColour_ = 0;
  lineStyle_ = kSolidLn;
  linePattern_ = 0xFFFF;
  thickness_ = kNormWidth;
  direction_ = kHorizDir;
  charSize_ = 1;
  hJustify_ = kLeftText;
  vJustify_ = kTopText;
}

std::string Graph::GetDriverName() const { return std::string(adapter_.driverName); }

std::string Graph::GetModeName(int mode) const {
  const GraphModeInfo* m = adapter_.FindMode(mode);
  return m ? std::string(m->name) : std::string();
}

// Keeps the low four bits (17 becomes 1). On 2-colour adapters GetColor still returns this number;
// Ink reduces it to 0 or 1 when drawing.
void Graph::SetColor(int colour) { colour_ = colour & 15; }

void Graph::SetBkColor(int colour) {
  bkColour_ = colour & 15;
  if (fb_.colours == 2) return;  // no palette: nothing changes on screen
  // Looks up the default palette, not the current one: SetBkColor(6) puts 20 in entry 0 even after
  // SetPalette has changed entry 6.
  uint8_t hw = kDefaultEgaPalette[bkColour_];
  if (fb_.palette[0] != hw) {
    fb_.palette[0] = hw;
    ++fb_.version;
  }
}

void Graph::SetPalette(int entry, int colour) {
  // Checked before the 2-colour exit, so bad arguments set the error on those adapters as well.
  if (entry < 0 || entry > 15 || colour < 0 || colour > 63) {
    result_ = kGrError;
    return;
  }
  if (fb_.colours == 2) return;
  if (fb_.palette[entry] != colour) {
    fb_.palette[entry] = static_cast<uint8_t>(colour);
    ++fb_.version;
  }
}

void Graph::SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // Keeps the viewport inside the screen, which Plot relies on: it tests only the clip rectangle
  // before indexing pixels. Corners are inclusive, so x1 == x2 is a viewport one pixel wide.
  if (x1 < 0 || y1 < 0 || x2 > GetMaxX() || y2 > GetMaxY() || x1 > x2 || y1 > y2) {
    result_ = kGrError;  // the viewport stays as it was
    return;
  }
  vp_ = ViewPortType{x1, y1, x2, y2, clip};
  cpX_ = cpY_ = 0;
}

void Graph::ClearViewPort() {
  // Clears the whole viewport whether or not clipping is on, and to colour number 0, not to
  // bkColour_.
  FillRect(vp_.x1, vp_.y1, vp_.x2, vp_.y2, 0);
  cpX_ = cpY_ = 0;
  Commit();
}

void Graph::ClearDevice() {
  FillRect(0, 0, GetMaxX(), GetMaxY(), 0);
  // The viewport is kept, so the position returns to its origin, not necessarily to the screen's
  // corner.
  cpX_ = cpY_ = 0;
  Commit();
}

namespace {
int Saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

// The operation's mark is `touched` within the clip rectangle.
void Graph::Record(DrawOp op, const Rect& touched) {
  if (!fb_.record.Kept()) return;
  // While a curve is open its lines are held back and merged into one operation; operations of
  // other kinds are still added at once, and so precede the curve in the record.
  if (curve_ && op.kind == DrawOp::Kind::kLine) {  // a piece of the curve
    if (curveLine_.kind == DrawOp::Kind::kCurve) {  // drawn with the first piece's pen
      // Grows the mark to cover both pieces: x ranges 10..20 and 18..40 become 10..40.
      curveMark_ = Rect{std::min(curveMark_.x1, touched.x1), std::min(curveMark_.y1, touched.y1),
                        std::max(curveMark_.x2, touched.x2), std::max(curveMark_.y2, touched.y2)};
    } else {
      curveMark_ = touched;
      curveLine_ = std::move(op);
      // The kind also serves as the flag that a first piece has arrived; BeginCurve clears it.
      curveLine_.kind = DrawOp::Kind::kCurve;
    }
    return;
  }
  op.printColour = printColour_;
  op.legendEntry = legendEntry_;
  // For a curve this is the clip rectangle at EndCurve, so the viewport must stay the same while
  // the curve is open.
  const Rect clip = ClipRect();
  op.clip = DrawBox{Saturate(clip.x1), Saturate(clip.y1), Saturate(clip.x2), Saturate(clip.y2)};
  // A line wholly beside the clip rectangle can give an inverted mark: 700..710 against 0..639
  // becomes 700..639.
  op.mark = DrawBox{Saturate(std::max(touched.x1, clip.x1)), Saturate(std::max(touched.y1, clip.y1)),
                    Saturate(std::min(touched.x2, clip.x2)), Saturate(std::min(touched.y2, clip.y2))};
  fb_.record.Add(std::move(op));
}

void Graph::BeginCurve() {
  curve_ = true;
  curveLine_ = DrawOp{};
}

void Graph::EndCurve(std::span<const std::pair<double, double>> points, bool closed) {
  curve_ = false;
  // The kind is still unset if no line reached the record, for instance when each piece was
  // clipped away along its longer axis.
  if (curveLine_.kind != DrawOp::Kind::kCurve || points.size() < 2) return;  // nothing drawn
  DrawOp op = std::move(curveLine_);
  curveLine_ = DrawOp{};
  op.closed = closed;
  op.points.reserve(points.size());
  // Shifts by the viewport origin without rounding: (1.5, 2) in a viewport at (100, 50) is stored
  // as (101.5, 52).
  for (const auto& [x, y] : points) op.points.emplace_back(static_cast<double>(vp_.x1) + x, static_cast<double>(vp_.y1) + y);
  Record(std::move(op), curveMark_);
}

void Graph::MoveTo(int x, int y) {
  cpX_ = x;
  cpY_ = y;
}

void Graph::MoveRel(int dx, int dy) {
  // Widened before adding, so a sum beyond the int range stops at its limit instead of
  // overflowing.
  cpX_ = Saturate(int64_t{cpX_} + dx);
  cpY_ = Saturate(int64_t{cpY_} + dy);
}

void Graph::LineTo(int x, int y) {
  DrawLine(AbsX(cpX_), AbsY(cpY_), AbsX(x), AbsY(y));
  Commit();
  // The position moves even when the line was clipped away entirely, and it stays in viewport
  // coordinates.
  MoveTo(x, y);
}

void Graph::LineRel(int dx, int dy) {
  LineTo(Saturate(int64_t{cpX_} + dx), Saturate(int64_t{cpY_} + dy));
}

void Graph::Line(int x1, int y1, int x2, int y2) {
  DrawLine(AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2));
  Commit();
}

void Graph::Rectangle(int x1, int y1, int x2, int y2) {
  int64_t ax1 = AbsX(x1), ay1 = AbsY(y1), ax2 = AbsX(x2), ay2 = AbsY(y2);
  // Each side starts where the last one ended and restarts the line pattern. The single Commit
  // moves the version at most once for all four.
  DrawLine(ax1, ay1, ax2, ay1);
  DrawLine(ax2, ay1, ax2, ay2);
  DrawLine(ax2, ay2, ax1, ay2);
  DrawLine(ax1, ay2, ax1, ay1);
  Commit();
}

void Graph::PutPixel(int x, int y, int colour) {
  const GraphPoint p{x, y};
  PutPixels(std::span<const GraphPoint>(&p, 1), colour);
}

void Graph::PutPixels(std::span<const GraphPoint> points, int colour) {
  const Rect clip = ClipRect();
  const uint8_t ink = Ink(colour & 15);
  // Each pixel is one operation (Plot, then Commit), without a branch on
  // whether it changes: the dots of a batch run fall on set and unset
  // pixels alike, which no branch predictor follows. A pixel outside the
  // last label's box leaves the label as it was drawn (its version moves
  // along), so the next label still changes only the cells that differ.
  // The dots of a plot and a legend's pixels take one loop each: the
  // plot's loop then keeps nothing but the pixel's own steps.
  if (legendEntry_ != 0)
    PutPixelsOf<true>(points, ink, clip);
  else
    PutPixelsOf<false>(points, ink, clip);
}

template <bool kLegend>
void Graph::PutPixelsOf(std::span<const GraphPoint> points, uint8_t ink, const Rect& clip) {
  const ViewPortType& box = label_.box;
  for (const GraphPoint& p : points) {
    const int64_t ax = AbsX(p.x), ay = AbsY(p.y);
    if (ax < clip.x1 || ax > clip.x2 || ay < clip.y1 || ay > clip.y2) {
      // A clipped pixel still ends an operation, so a change left pending moves the version here.
      Commit();
      continue;
    }
    uint8_t& pixel = fb_.pixels[static_cast<size_t>(ay) * fb_.width + static_cast<size_t>(ax)];
    // Bitwise or evaluates both sides without a branch; a pending change counts as this pixel's.
    const bool moves = dirty_ | (pixel != ink);
    const bool inLabel = ax >= box.x1 && ax <= box.x2 && ay >= box.y1 && ay <= box.y2;
    pixel = ink;
    fb_.version += moves;
    // A change inside the box leaves the label's version behind the picture's, so LabelKnown fails
    // and RelabelViewPort draws the label in full.
    label_.version += moves & !inLabel;
    dirty_ = false;
    if constexpr (kLegend) {  // a legend's pixel is an operation, to carry its entry
      DrawOp op;
      op.kind = DrawOp::Kind::kFill;
      op.colour = ink;
      op.x1 = op.x2 = ax;
      op.y1 = op.y2 = ay;
      Record(std::move(op), Rect{ax, ay, ax, ay});
    } else {
      fb_.record.Pixel(static_cast<int>(ax), static_cast<int>(ay), ink);
    }
  }
}

int Graph::GetPixel(int x, int y) const {
  int64_t ax = AbsX(x), ay = AbsY(y);
  // Tests the screen, not the viewport: with the viewport at x 100, x = -10 reads column 90.
  if (ax < 0 || ay < 0 || ax >= fb_.width || ay >= fb_.height) return 0;
  return fb_.At(static_cast<int>(ax), static_cast<int>(ay));
}

void Graph::SetLineStyle(int style, unsigned pattern, int thickness) {
  static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
  if (style < kSolidLn || style > kUserBitLn || (thickness != kNormWidth && thickness != kThickWidth)) {
    result_ = kGrError;
    return;
  }
  lineStyle_ = style;
  // kPatterns has no entry for kUserBitLn, which takes the low 16 bits of pattern instead; if
  // those are 0, DrawLine draws nothing.
  linePattern_ = style == kUserBitLn ? static_cast<uint16_t>(pattern) : kPatterns[style];
  thickness_ = thickness;
}

}  // namespace tl
