/*
 * Checks a text screen held in memory by writing bytes to it and reading back cells, attributes
 * and the cursor. Every test starts from a fresh screen, so state carries over only between the
 * steps inside one test. Writing and cursor moves count from the window's corner, while cells are
 * read by 1-based screen column and row, so many checks compare the two systems.
 */
#include "platform/console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

void Put(TextScreen& s, const std::string& text) {
  for (char c : text) s.Put(static_cast<uint8_t>(c));
}

// Columns and row are screen positions whatever window is set, with both ends included, which lets
// a test look at cells beside the window too.
std::string Row(const TextScreen& s, int row, int from = 1, int to = TextScreen::kCols) {
  std::string out;
  for (int c = from; c <= to; ++c) out.push_back(static_cast<char>(s.At(c, row).ch));
  return out;
}

TEST(TextScreen, WrapsAtTheWindowsRightEdgeAndScrollsOnlyTheWindow) {
  TextScreen s;
  Put(s, std::string(80, '#'));  // a full first row outside the window
  s.Window(10, 5, 14, 7);
  Put(s, "abcdefg");
  EXPECT_EQ(Row(s, 5, 10, 14), "abcde");
  EXPECT_EQ(Row(s, 6, 10, 14), "fg   ");
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.WhereY(), 2);

  // Row 6 holds "fg", so "hij" completes it and "klmno" fills row 7; the window then moves up one
  // row and "pqrs" lands on the emptied row 7.
  Put(s, "hijklmnopqrs");  // fills rows 6 and 7, then scrolls once
  EXPECT_EQ(Row(s, 5, 10, 14), "fghij");
  EXPECT_EQ(Row(s, 6, 10, 14), "klmno");
  EXPECT_EQ(Row(s, 7, 10, 14), "pqrs ");
  EXPECT_EQ(Row(s, 5, 9, 9), " ");   // cells beside the window stay
  EXPECT_EQ(Row(s, 4, 10, 14), "     ");
  EXPECT_EQ(Row(s, 1), std::string(80, '#'));
}

TEST(TextScreen, TheLastCellOfTheScreenScrollsAtOnce) {
  TextScreen s;
  s.GotoXY(1, 25);
  // The "y" lands in column 80 of row 25, and that write alone moves the line up to row 24,
  // without waiting for another character.
  Put(s, std::string(79, 'x') + "y");
  EXPECT_EQ(Row(s, 24), std::string(79, 'x') + "y");
  EXPECT_EQ(Row(s, 25), std::string(80, ' '));
  EXPECT_EQ(s.CursorCol(), 1);
  EXPECT_EQ(s.CursorRow(), 25);
}

TEST(TextScreen, ControlCharacters) {
  TextScreen s;
  Put(s, "abc\ndef");  // LF keeps the column
  EXPECT_EQ(Row(s, 2, 1, 6), "   def");
  // The second BS finds the cursor already in column 1, so Y replaces X and the cursor ends in
  // column 2.
  Put(s, "\rX\b\bY");  // CR to the left edge; BS stops there
  EXPECT_EQ(Row(s, 2, 1, 6), "Y  def");
  Put(s, "\a");  // the bell writes nothing
  EXPECT_EQ(s.WhereX(), 2);
  s.NewLine();
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 3);
  s.Put(1);  // other control bytes are glyphs
  EXPECT_EQ(s.At(1, 3).ch, 1);
}

TEST(TextScreen, ClearingUsesTheCurrentBackground) {
  TextScreen s;
  Put(s, "hello world");
  s.TextBackground(1);
  s.GotoXY(6, 1);
  s.ClrEol();
  EXPECT_EQ(Row(s, 1, 1, 7), "hello  ");
  EXPECT_EQ(s.At(5, 1).attr, 0x07);
  EXPECT_EQ(s.At(6, 1).attr, 0x17);
  EXPECT_EQ(s.At(80, 1).attr, 0x17);
  EXPECT_EQ(s.WhereX(), 6);  // the cursor stays

  s.Window(3, 3, 5, 4);
  s.TextBackground(4);
  Put(s, "zz");
  s.ClrScr();
  EXPECT_EQ(s.At(3, 3).attr, 0x47);
  EXPECT_EQ(s.At(5, 4).attr, 0x47);
  EXPECT_EQ(s.At(6, 4).attr, 0x07);
  EXPECT_EQ(s.At(3, 3).ch, ' ');
  EXPECT_EQ(s.CursorCol(), 3);
  EXPECT_EQ(s.CursorRow(), 3);
}

TEST(TextScreen, Attributes) {
  struct Step {
    void (*apply)(TextScreen&);
    uint8_t attr;
  };
  // The steps run in order on one screen, so each value builds on the one before. Background 12
  // keeps its low three bits, 4, giving 0x4F; colour 20 leaves 4 in the low digit and sets the
  // blink bit, 0x80 + 0x40 + 4 = 0xC4.
  const Step steps[] = {
      {[](TextScreen& s) { s.TextColor(15); }, 0x0F},
      {[](TextScreen& s) { s.TextBackground(1); }, 0x1F},
      {[](TextScreen& s) { s.LowVideo(); }, 0x17},
      {[](TextScreen& s) { s.HighVideo(); }, 0x1F},
      {[](TextScreen& s) { s.TextBackground(12); }, 0x4F},  // only 3 bits of background
      {[](TextScreen& s) { s.TextColor(15 + 128); }, 0xCF},  // blinking
      {[](TextScreen& s) { s.TextColor(2); }, 0x42},         // blink off again
      {[](TextScreen& s) { s.TextColor(20); }, 0xC4},        // above 15: blinks
      {[](TextScreen& s) { s.LowVideo(); }, 0xC4},
      {[](TextScreen& s) { s.NormVideo(); }, 0x07},
      {[](TextScreen& s) { s.TextBackground(0); }, 0x07},
  };
  TextScreen s;
  int i = 0;
  for (const Step& st : steps) {
    st.apply(s);
    EXPECT_EQ(s.Attr(), st.attr) << "step " << i++;
  }
  s.TextColor(14);
  s.Put('A');
  EXPECT_EQ(s.At(1, 1).attr, 0x0E);
}

TEST(TextScreen, BadWindowsAndPositionsAreIgnored) {
  TextScreen s;
  s.Window(1, 20, 80, 25);
  s.GotoXY(3, 2);
  s.Window(0, 1, 10, 10);   // off the screen
  s.Window(10, 5, 9, 6);    // corners crossed
  s.Window(1, 1, 81, 25);
  EXPECT_EQ(s.WindowTop(), 20);
  EXPECT_EQ(s.WhereX(), 3);
  // The window has six rows, 20 to 25, so row 7 is refused and the cursor stays at window row 2,
  // screen row 21.
  s.GotoXY(1, 7);  // below the window
  s.GotoXY(0, 1);
  EXPECT_EQ(s.WhereX(), 3);
  EXPECT_EQ(s.WhereY(), 2);
  EXPECT_EQ(s.CursorRow(), 21);
}

TEST(TextScreen, TextModeResetsWindowAttributeAndScreen) {
  TextScreen s;
  s.Window(5, 5, 10, 10);
  s.TextBackground(2);
  Put(s, "abc");
  // Taken after the writes, so that only the mode reset can account for the rise.
  uint64_t v = s.Version();
  s.TextMode();
  EXPECT_GT(s.Version(), v);
  EXPECT_EQ(s.WindowLeft(), 1);
  EXPECT_EQ(s.WindowBottom(), 25);
  EXPECT_EQ(s.Attr(), TextScreen::kStartAttr);
  EXPECT_EQ(s.At(5, 5).ch, ' ');
  EXPECT_EQ(s.At(5, 5).attr, 0x07);
  EXPECT_EQ(s.CursorCol(), 1);
  EXPECT_EQ(s.CursorRow(), 1);
}

}  // namespace
}  // namespace tl
