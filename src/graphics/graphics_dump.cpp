/*
 * Prints the graphics screen on a dot-matrix printer. DumpGraphics gets the printer command for
 * the mode from BitImageCommand, sets the line spacing, and sends the viewport in bands of eight
 * pixel rows, each built by DumpBand through a callback that reads pixels. AskPrintType lets the
 * user change the stored mode.
 */
#include "graphics/graphics_dump.h"

#include "base/format.h"
#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "workspace/workspace.h"

namespace tl {

std::optional<std::string> BitImageCommand(int mode) {
  switch (mode) {
    case -1: return std::string("\x1B" "K");
    case -2: return std::string("\x1B" "L");
    case -3: return std::string("\x1B" "Y");
    case -4: return std::string("\x1B" "Z");
    default:
      // The mode goes out as a raw byte, not a digit. Appending it as a char keeps the zero byte
      // of mode 0 in the string.
      if (mode >= 0 && mode <= 7) return std::string("\x1B*") + static_cast<char>(mode);
      return std::nullopt;
  }
}

std::string DumpBand(const std::string& command, int columns, int r, int last,
                     const std::function<bool(int x, int y)>& lit) {
  static constexpr uint8_t kRowMask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  std::string band = command;
  // The column count goes low byte first: 640 is sent as 128 and 2, since 2 * 256 + 128 = 640.
  band += static_cast<char>(columns % 256);
  band += static_cast<char>(columns / 256);
  // The last band may be short: with last = 349 and r = 344, k is 5, so rows 344..349 are read and
  // the two low bits stay 0.
  const int k = r + 7 <= last ? 7 : last - r;
  for (int x = 0; x < columns; ++x) {
    uint8_t b = 0;
    for (int j = 0; j <= k; ++j)
      if (lit(x, r + j)) b |= kRowMask[j];
    band += static_cast<char>(b);
  }
  band += "\r\n";
  return band;
}

void DumpGraphics(Workspace& ws, int mode) {
  std::optional<std::string> command = BitImageCommand(mode);
  if (!command) return;
  const Graph& g = ws.pc.graph;
  const ViewPortType vp = g.GetViewSettings();
  // The viewport corners are inclusive, so the width needs the 1; `last` is a row index counted
  // from 0 and does not.
  const int columns = vp.x2 - vp.x1 + 1;
  const int last = vp.y2 - vp.y1;
  auto lit = [&](int x, int y) { return g.GetPixel(x, y) != 0; };
  // The digit 3 is written as \x33 because a plain 3 after \x1B would be taken into the hex
  // escape. The spacing equals 8/72 inch, so bands of eight dots at 1/72 inch join without gaps.
  ws.report.Write("\x1B\x33\x18", TL_HERE);
  // One write per band: a printer fault stops the dump at that band.
  for (int r = 0; r <= last; r += 8) ws.report.Write(DumpBand(*command, columns, r, last, lit), TL_HERE);
}

void AskPrintType(Workspace& ws) {
  Console& con = ws.pc.console;
  con.WriteLine(" DefaultGraf: " + Int(ws.display.DefaultGraf, 3));
  for (;;) {
    con.Write("Graphics-Print type (Epson|IBM <-1 to -4>, Epson <1-6>):");
    int v = con.ReadIntegerLine();
    if (v < -4 || v > 6) continue;  // asked again, without a word
    // 0 keeps the present type, so mode 0 cannot be chosen here.
    if (v != 0) ws.display.DefaultGraf = v;
    con.WriteLine("New DefaultGraf= " + Int(ws.display.DefaultGraf, 2));
    return;
  }
}

}  // namespace tl
