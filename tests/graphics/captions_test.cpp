/*
 * Checks the caption lines of a plot, their pixel positions and their number formats against
 * literal strings. Most cases start from one fixed input, built by a helper and altered where a
 * test needs it, so expected texts can be written out in full. The date, time and batch label
 * formatters are checked the same way.
 */
#include "graphics/captions.h"

#include <gtest/gtest.h>

#include "graphics/shape_plots.h"
#include "support/test_machine.h"

namespace tl {
namespace {

CaptionInput Sample(char command) {
  return CaptionInput{.command = command,
                      .fitMode = "Least Sq",
                      .name1 = "A",
                      .name2 = "B",
                      .listName = "TEST.LST",
                      .rho = 1.0,
                      .avRelLength = 0.5,
                      .rmsRelLength = 0.25,
                      .mag = 12,
                      .asp = 1,
                      .now = DateTime{1994, 3, 7, 9, 5, 3, 0}};
}

// Rho fills at least five characters with two decimals; the two lengths have three decimals. The
// '=' after a byte escape also ends it, since a hex escape runs on through any hex digit.
const std::string kFigures = "\xE9= 1.00  Av-\xEB=  0.500  rms-\xEB=  0.250";

TEST(CaptionTexts, ByCommand) {
  struct Case {
    char command;
    std::vector<CaptionText> texts;
  };
  // Order matters, as texts are compared by index. Only 'A' names both shapes and adds the
  // magnification line; 'g' keeps the figures, while 'h', 'e' and 'H' have just a title and a
  // time.
  const Case cases[] = {
      {'A',
       {{5, 5, "Least Sq on A & B"},
        {352, 5, kFigures},
        {5, 15, " at 9:5:3 - 3/7/1994"},
        {450, 15, "mag =12.00   asp = 1.0"}}},
      {'g', {{5, 5, "Least Sq on A vs TEST.LST"}, {352, 5, kFigures}, {5, 15, " at 9:5:3 - 3/7/1994"}}},
      {'h',
       {{5, 5, "Least Sq on A vs TEST.LST"},
        {400, 5, "  at 9:5:3 on 3/7/1994"}}},
      {'e', {{5, 5, "Least Sq on A vs TEST.LST"}, {400, 5, "  at 9:5:3 on 3/7/1994"}}},
      {'H',
       {{5, 5, "Least Sq on A vs TEST.LST"}, {400, 5, "  at 9:5:3 on 3/7/1994"}}},
  };
  for (const Case& c : cases) {
    std::vector<CaptionText> got = CaptionTexts(Sample(c.command));
    // Stops here on a wrong count, so the loop below can't index past the expected texts.
    ASSERT_EQ(got.size(), c.texts.size()) << c.command;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, c.texts[i].x) << c.command << i;
      EXPECT_EQ(got[i].y, c.texts[i].y) << c.command << i;
      EXPECT_EQ(got[i].text, c.texts[i].text) << c.command << i;
    }
  }
}

TEST(CaptionTexts, WideNumbersTakeTheRoomTheyNeed) {
  CaptionInput in = Sample('A');
  in.rho = 123.456;
  in.mag = 1234.5;
  in.asp = 12.3;
  std::vector<CaptionText> got = CaptionTexts(in);
  // 123.456 rounds to six characters, one more than the padded width, and is neither cut nor
  // replaced.
  EXPECT_EQ(got[1].text.substr(0, 8), "\xE9=123.46");
  EXPECT_EQ(got[3].text, "mag =1234.50   asp =12.3");
}

TEST(CaptionTexts, FreshStartNamesTheDummyShapes) {
  CaptionInput in = Sample('A');
  in.fitMode = std::string("no type yet");
  in.name1 = std::string("dum-1");
  in.name2 = std::string("dum-2");
  EXPECT_EQ(CaptionTexts(in)[0].text, "no type yet on dum-1 & dum-2");
}

TEST(CaptionTexts, BatchCaptionWritesTheDeviationsAndTheCount) {
  const std::vector<CaptionText> got = BatchCaptionTexts(0.5, 1.25, 12.5, 7);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].x, 352);
  EXPECT_EQ(got[0].y, 15);
  EXPECT_EQ(got[0].text, "\xE5\xE9= 0.50 \xE5-Av=  1.250  \xE5-rms= 12.500");
  EXPECT_EQ(got[1].x, 250);
  EXPECT_EQ(got[1].text, "n=   7");
}

TEST(CaptionTexts, RecomputesFiguresExceptForBatchPlots) {
  for (char c : std::string("gGOe")) EXPECT_FALSE(CaptionRecomputesFigures(c)) << c;
  // 'h' and 'H' recompute the figures although their captions don't print them.
  for (char c : std::string("AahH")) EXPECT_TRUE(CaptionRecomputesFigures(c)) << c;
}

TEST(DateAndTimeText, NoLeadingZeros) {
  test::TestMachine m("", AdapterKind::kEga, DateTime{2024, 3, 7, 14, 5, 9, 0});
  EXPECT_EQ(DateText(*m.ws), "3/7/2024");
  EXPECT_EQ(TimeText(*m.ws), "14:5:9");
  EXPECT_EQ(FormatTime(DateTime{1994, 12, 25, 0, 0, 0, 0}), "0:0:0");
  EXPECT_EQ(FormatDate(DateTime{1994, 12, 25, 0, 0, 0, 0}), "12/25/1994");
}

TEST(BatchLabelText, PairAndCountInThreeColumns) {
  // The first argument counts from zero, so 1 prints as 2; 1000 outgrows the three columns.
  EXPECT_EQ(BatchLabelText(1, 10), "#  2 of  10");
  EXPECT_EQ(BatchLabelText(999, 1000), "#1000 of 1000");
}

}  // namespace
}  // namespace tl
