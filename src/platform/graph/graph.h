// The graphics library of the PC, rebuilt as a software rasteriser over the
// adapter's framebuffer. The operations carry the library's own names and
// keep the behaviour the program relies on:
//  - coordinates are relative to the viewport, (0, 0) top left, y down;
//    drawing is clipped to the viewport (or to the screen when clipping is
//    off); any int coordinate is safe;
//  - lines include both end points; LineTo and LineRel move the current
//    position (CP) to the end point, Line does not;
//  - text uses the 8 x 8 default font; OutText moves CP by the text width
//    only for horizontal, left-justified text; vertical text is turned 90
//    degrees counter-clockwise and reads upwards; with clipping on, a
//    character of the default font that does not fit the viewport whole is
//    not drawn;
//  - SetBkColor and SetPalette change what a colour number shows, never the
//    pixels; GetPixel returns colour numbers;
//  - SetGraphMode clears the screen and restores every default.
// On the 2-colour adapters every colour number other than 0 draws lit
// pixels (colour 1), and the palette calls have no visible effect.
// Drawing while in text mode still goes to the framebuffer; it is just not
// shown until the next SetGraphMode clears it.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/graph/adapters.h"
#include "platform/graph/framebuffer.h"

namespace tl {

// GraphResult codes.
enum GraphErrorCode : int {
  kGrOk = 0,
  kGrNoInitGraph = -1,
  kGrNotDetected = -2,
  kGrFileNotFound = -3,
  kGrInvalidDriver = -4,
  kGrNoLoadMem = -5,
  kGrNoScanMem = -6,
  kGrNoFloodMem = -7,
  kGrFontNotFound = -8,
  kGrNoFontMem = -9,
  kGrInvalidMode = -10,
  kGrError = -11,
  kGrIOerror = -12,
  kGrInvalidFont = -13,
  kGrInvalidFontNum = -14,
};

// The drivers linked into the program, in the order it registers them.
enum class LinkedDriver { kCga, kEgaVga, kHerc, kAtt, kPc3270 };

// Line styles and widths (SetLineStyle).
enum LineStyle : int { kSolidLn = 0, kDottedLn = 1, kCenterLn = 2, kDashedLn = 3, kUserBitLn = 4 };
enum LineWidth : int { kNormWidth = 1, kThickWidth = 3 };

// Text (SetTextStyle, SetTextJustify).
enum TextFont : int { kDefaultFont = 0 };
enum TextDirection : int { kHorizDir = 0, kVertDir = 1 };
enum TextJustify : int { kLeftText = 0, kCenterText = 1, kRightText = 2, kBottomText = 0, kTopText = 2 };

// A viewport position.
struct GraphPoint {
  int x = 0, y = 0;
};

struct ViewPortType {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // screen coordinates, inclusive
  bool clip = true;
};

class Graph {
 public:
  explicit Graph(AdapterKind adapter);

  Framebuffer& framebuffer() { return fb_; }
  const Framebuffer& framebuffer() const { return fb_; }
  const Adapter& adapter() const { return adapter_; }

  // --- set-up -----------------------------------------------------------
  // Links a driver into the program; its driver number (>= 0).
  int RegisterBGIdriver(LinkedDriver driver);
  // driver 0 detects the adapter and sets driver and mode. On failure
  // driver is set to the (negative) error code, which GraphResult gives.
  void InitGraph(int& driver, int& mode, std::string_view path);
  // The code of the last failed operation, then 0 again.
  int GraphResult();
  static std::string GraphErrorMsg(int code);
  void CloseGraph();
  void SetGraphMode(int mode);
  int GetGraphMode() const { return mode_; }
  void RestoreCrtMode();
  int GetMaxX() const { return fb_.width - 1; }
  int GetMaxY() const { return fb_.height - 1; }
  int GetMaxColor() const { return fb_.colours - 1; }
  std::string GetDriverName() const;
  std::string GetModeName(int mode) const;

  // --- colours ----------------------------------------------------------
  void SetColor(int colour);
  int GetColor() const { return colour_; }
  // Colour 0 shows the default colour of `colour`.
  void SetBkColor(int colour);
  int GetBkColor() const { return bkColour_; }
  // Palette entry `entry` shows the hardware colour `colour` (EGA 0..63).
  void SetPalette(int entry, int colour);

  // --- viewport and position --------------------------------------------
  void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
  ViewPortType GetViewSettings() const { return vp_; }
  void ClearViewPort();
  void ClearDevice();
  void MoveTo(int x, int y);
  void MoveRel(int dx, int dy);
  int GetX() const { return cpX_; }
  int GetY() const { return cpY_; }

  // --- drawing ----------------------------------------------------------
  void LineTo(int x, int y);
  void LineRel(int dx, int dy);
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  void PutPixel(int x, int y, int colour);
  // PutPixel at each point in turn.
  void PutPixels(std::span<const GraphPoint> points, int colour);
  // The colour number at a viewport position; 0 off the screen.
  int GetPixel(int x, int y) const;
  // style kUserBitLn draws `pattern` (bit 15 first); thickness 1 or 3.
  void SetLineStyle(int style, unsigned pattern, int thickness);
  // The lines drawn from BeginCurve to EndCurve trace one curve: the screen
  // gets their pixels as ever, the record of drawing the curve through
  // `points` (viewport positions, unrounded), which the vector pictures
  // draw smooth. `closed`: the curve ends where it began.
  void BeginCurve();
  void EndCurve(std::span<const std::pair<double, double>> points, bool closed);
  // What is drawn from here on is drawn in colour `colour` in the pictures
  // for print (the screen and its pictures keep the colour drawn); -1 ends it.
  void SetPrintColour(int colour) { printColour_ = static_cast<int8_t>(colour < 0 ? -1 : colour & 15); }
  // What is drawn from here on (lines, pixels, text) is entry `entry`
  // (1..255) of a legend: a symbol and the text it explains, which the
  // pictures for print move together when the text has to leave the plot;
  // 0 ends it. The screen draws as ever.
  void SetLegendEntry(int entry) { legendEntry_ = static_cast<uint8_t>(std::clamp(entry, 0, 255)); }

  // --- text (code page 437 bytes) ---------------------------------------
  void SetTextStyle(int font, int direction, int charSize);
  void SetTextJustify(int horiz, int vert);
  void OutText(std::string_view text);
  void OutTextXY(int x, int y, std::string_view text);
  // ClearViewPort, then OutTextXY(0, 0, text): a label box written again
  // and again (the file name of each comparison of a batch run). When the
  // same box was labelled last, upright, left and top justified at size 1,
  // and nothing has changed the picture since, its pixels are known: only
  // the character cells that change are written, with the same outcome to
  // the pixel and the same move of the version.
  void RelabelViewPort(std::string_view text);
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

 private:
  struct Rect {
    int64_t x1, y1, x2, y2;
  };
  void EnterMode(const GraphModeInfo& mode);
  void SetDefaults();
  // PutPixels' loop, for a legend's pixels or a plot's.
  template <bool kLegend>
  void PutPixelsOf(std::span<const GraphPoint> points, uint8_t ink, const Rect& clip);
  // The viewport while clipping is on, else the screen. Inline with Plot:
  // the dots of the batch plots set tens of millions of pixels.
  Rect ClipRect() const {
    if (vp_.clip) return Rect{vp_.x1, vp_.y1, vp_.x2, vp_.y2};
    return Rect{0, 0, GetMaxX(), GetMaxY()};
  }
  uint8_t Ink(int colour) const { return fb_.colours == 2 ? (colour != 0) : colour & 15; }
  // Absolute coordinates from viewport ones.
  int64_t AbsX(int64_t x) const { return vp_.x1 + x; }
  int64_t AbsY(int64_t y) const { return vp_.y1 + y; }
  void Plot(int64_t x, int64_t y, uint8_t ink, const Rect& clip) {
    if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) return;
    uint8_t& p = fb_.pixels[static_cast<size_t>(y) * fb_.width + static_cast<size_t>(x)];
    if (p != ink) {
      p = ink;
      dirty_ = true;
    }
  }
  void DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  void FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t ink);
  void DrawText(int64_t x, int64_t y, std::string_view text);
  void Record(DrawOp op, const Rect& touched);
  void DrawGlyph(int64_t x, int64_t y, uint8_t ch, uint8_t ink, const Rect& clip);
  // Makes the 8 x 8 cell at (x, y), on the screen and holding the glyph
  // `was` in `ink` on colour 0, hold the glyph `rows`: only its rows that
  // differ are written.
  void PutGlyphCell(int64_t x, int64_t y, const uint8_t* was, const uint8_t* rows, uint8_t ink);
  // Whether RelabelViewPort may write only the changed cells: the state of
  // the last label it wrote, and the picture's version after it.
  bool LabelDrawnPlainly() const;
  bool LabelKnown(uint8_t ink) const;
  size_t LabelCells() const;
  void RememberLabel(std::string_view text, uint8_t ink);
  // Ends an operation: a changed picture moves the version.
  void Commit() {
    if (dirty_) ++fb_.version;
    dirty_ = false;
  }

  const Adapter& adapter_;
  Framebuffer fb_;
  int mode_ = 0;
  int result_ = kGrOk;
  int colour_ = 15;
  int bkColour_ = 0;
  ViewPortType vp_;
  int cpX_ = 0, cpY_ = 0;
  int lineStyle_ = kSolidLn;
  uint16_t linePattern_ = 0xFFFF;  // the pattern drawn
  int thickness_ = kNormWidth;
  int direction_ = kHorizDir;
  int charSize_ = 1;
  int hJustify_ = kLeftText;
  int vJustify_ = kTopText;
  bool dirty_ = false;
  // Between BeginCurve and EndCurve: what the lines touched, in what ink.
  int8_t printColour_ = -1;
  uint8_t legendEntry_ = 0;
  bool curve_ = false;
  Rect curveMark_{};
  DrawOp curveLine_;
  struct LastLabel {
    bool set = false;
    ViewPortType box;
    uint8_t ink = 0;
    // The picture's version right after the label, moved along with it by
    // the pixels set outside the label's box since (PutPixels).
    uint64_t version = 0;
    std::array<uint8_t, 128> chars{};  // the characters drawn: more than the widest screen holds
    uint8_t count = 0;
    bool lit = false;  // some of them lights a pixel
  } label_;
};

}  // namespace tl
