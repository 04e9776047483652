/*
 * Checks the byte stream that prints the current viewport as bit images, eight pixel rows to a
 * band. A page is drawn, dumped to the simulated printer and compared with a stream rebuilt from
 * the framebuffer; chosen bytes are also checked against literal values, so a mistake shared by
 * both streams would still show. The last test types answers to the question that sets the print
 * mode.
 */
#include "graphics/graphics_dump.h"

#include <gtest/gtest.h>

#include "graphics/display_setup.h"
#include "support/test_machine.h"

namespace tl {
namespace {

// The stream a dump of the viewport should print, built row by row from
// the framebuffer: bit 7 of a column byte is the band's top row.
std::string ExpectedDump(const Framebuffer& fb, const ViewPortType& vp, const std::string& command) {
  // These three bytes go out once, ahead of the first band.
  std::string s = "\x1B\x33\x18";
  const int columns = vp.x2 - vp.x1 + 1, rows = vp.y2 - vp.y1 + 1;
  for (int top = 0; top < rows; top += 8) {
    s += command;
    // The column count goes low byte first: 640 is 0x280, sent as 0x80 0x02.
    s += static_cast<char>(columns & 0xFF);
    s += static_cast<char>(columns >> 8);
    for (int x = 0; x < columns; ++x) {
      unsigned byte = 0;
      for (int bit = 7; bit >= 0; --bit) {
        int y = top + (7 - bit);
        // Rows past the viewport's end stay blank, so a short last band never picks up pixels from
        // below it. Any colour but 0 prints as a dot.
        if (y < rows && fb.At(vp.x1 + x, vp.y1 + y) != 0) byte |= 1u << bit;
      }
      s += static_cast<char>(byte);
    }
    s += "\r\n";
  }
  return s;
}


TEST(DumpGraphics, Ega640x350SingleDensity) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  OpenPlotPage(ws);  // the white frame
  m.graph.PutPixel(100, 100, 3);
  m.graph.PutPixel(101, 348, 9);
  DumpGraphics(ws, -1);
  const std::string printed = m.Printed();
  EXPECT_EQ(printed, ExpectedDump(m.graph.framebuffer(), m.graph.GetViewSettings(), "\x1B\x4B"));
  // 350 rows make 43 full bands and one of 6 rows. Each band is a 2-byte command, a 2-byte count,
  // 640 columns and CR LF, 646 bytes together.
  ASSERT_EQ(printed.size(), 3 + 44 * (4 + 640 + 2));
  EXPECT_EQ(printed.substr(3, 4), std::string("\x1B\x4B\x80\x02", 4));
  // The last band covers rows 344..349: its two low bits are never set.
  const std::string last = printed.substr(3 + 43 * 646 + 4, 640);
  for (char b : last) EXPECT_EQ(b & 0x03, 0);
  EXPECT_EQ(static_cast<uint8_t>(last[0]), 0xFC);    // left frame edge, rows 344..349
  EXPECT_EQ(static_cast<uint8_t>(last[5]), 0x04);    // bottom frame row 349
  // Row 344 is bit 7, so row 348 is bit 3 (0x08) and frame row 349 is bit 2 (0x04).
  EXPECT_EQ(static_cast<uint8_t>(last[101]), 0x0C);  // row 348 and the frame
  // Band 12 starts at row 96, and the 4 skips its command and count; row 100 is then bit 7 - 4 =
  // 3.
  EXPECT_EQ(static_cast<uint8_t>(printed[3 + 12 * 646 + 4 + 100]), 0x08);  // row 100 = 96 + 4
  EXPECT_EQ(printed.substr(printed.size() - 2), "\r\n");  // no form feed, no reset
}

TEST(DumpGraphics, Cga640x200TwentyFiveFullBands) {
  test::TestMachine m("", AdapterKind::kCga);
  Workspace& ws = *m.ws;
  OpenPlotPage(ws);
  DumpGraphics(ws, 1);
  const std::string printed = m.Printed();
  EXPECT_EQ(printed, ExpectedDump(m.graph.framebuffer(), m.graph.GetViewSettings(), "\x1B*\x01"));
  // The command takes three bytes in this mode, so a band is 647 bytes, and 200 rows fill 25 bands
  // with none left over.
  ASSERT_EQ(printed.size(), 3 + 25 * 647u);
  const std::string last = printed.substr(3 + 24 * 647 + 5, 640);
  EXPECT_EQ(static_cast<uint8_t>(last[0]), 0xFF);  // rows 192..199 of the left edge
  EXPECT_EQ(static_cast<uint8_t>(last[5]), 0x01);  // bottom row 199 in bit 0
}

TEST(DumpGraphics, NineRowViewportPrintsTwoBands) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  OpenPlotPage(ws);
  m.graph.SetViewPort(10, 20, 30, 28, true);
  // Positions count from the viewport's corner: (0, 8) is screen row 28, the ninth row, which
  // alone forces a second band.
  m.graph.PutPixel(0, 0, 5);
  m.graph.PutPixel(0, 8, 5);
  m.graph.PutPixel(20, 7, 5);
  DumpGraphics(ws, 3);
  const std::string printed = m.Printed();
  EXPECT_EQ(printed, ExpectedDump(m.graph.framebuffer(), m.graph.GetViewSettings(), "\x1B*\x03"));
  ASSERT_EQ(printed.size(), 3 + 2 * (5 + 21 + 2));
  // The length is passed because the count 21 ends in a zero byte, which would otherwise end the
  // string early.
  EXPECT_EQ(printed.substr(3, 5), std::string("\x1B*\x03\x15\x00", 5));
  EXPECT_EQ(static_cast<uint8_t>(printed[3 + 5]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(printed[3 + 5 + 20]), 0x01);
  EXPECT_EQ(static_cast<uint8_t>(printed[3 + 28 + 5]), 0x80);  // row 8 alone
}

TEST(DumpGraphics, ModesOutsideTheTablePrintNothing) {
  // 8 and -5 lie one step outside the accepted -4 to 7. Not even the three opening bytes are sent.
  for (int mode : {8, -5, 100, -32768}) {
    test::TestMachine m;
    OpenPlotPage(*m.ws);
    DumpGraphics(*m.ws, mode);
    EXPECT_EQ(m.Printed(), "") << mode;
  }
  struct Case {
    int mode;
    std::string command;
  };
  // Mode 0 sends a real zero byte, hence the explicit length of 3.
  for (const Case& c : {Case{-2, "\x1BL"}, {-3, "\x1BY"}, {-4, "\x1BZ"}, {0, std::string("\x1B*\0", 3)},
                        {7, "\x1B*\x07"}})
    EXPECT_EQ(BitImageCommand(c.mode), c.command) << c.mode;
}

TEST(DumpGraphics, EmptyScreenStillSendsEveryBand) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  m.graph.SetGraphMode(m.graph.GetGraphMode());  // cleared, no frame
  DumpGraphics(ws, -4);
  std::string expected = "\x1B\x33\x18";
  // Blank bands are neither skipped nor shortened.
  for (int band = 0; band < 44; ++band)
    expected += std::string("\x1BZ\x80\x02", 4) + std::string(640, '\0') + "\r\n";
  EXPECT_EQ(m.Printed(), expected);
}

TEST(AskPrintType, RepeatsUntilInRangeAndZeroKeeps) {
  {
    // 7 and -5 are refused and -2 is taken, which makes three prompts. 7 is refused although
    // BitImageCommand has a command for it.
    test::TestMachine m("7\n-5\n-2\n");
    AskPrintType(*m.ws);
    EXPECT_EQ(m.ws->display.DefaultGraf, -2);
    const std::string text = m.display.ConsoleText();
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(text.rfind(" DefaultGraf:   4\n", 0), 0u) << text;
    const std::string prompt = "Graphics-Print type (Epson|IBM <-1 to -4>, Epson <1-6>):";
    size_t prompts = 0;
    for (size_t at = text.find(prompt); at != std::string::npos; at = text.find(prompt, at + 1)) ++prompts;
    EXPECT_EQ(prompts, 3u);
    EXPECT_EQ(text.substr(text.size() - 20), "New DefaultGraf= -2\n");
  }
  {
    test::TestMachine m("0\n");
    AskPrintType(*m.ws);
    EXPECT_EQ(m.ws->display.DefaultGraf, 4);
    const std::string text = m.display.ConsoleText();
    EXPECT_EQ(text.substr(text.size() - 20), "New DefaultGraf=  4\n");
  }
}

}  // namespace
}  // namespace tl
