// The range dialog, the list display and the group dialogs over a fake
// display.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "batch/dialogs/group_dialogs.h"
#include "batch/dialogs/list_files.h"
#include "platform/files/errors.h"
#include "support/list_help_text.h"
#include "support/test_machine.h"

namespace tl {
namespace {

void WriteList(const std::string& name, int count, int lines = -1) {
  std::ofstream f(name, std::ios::binary);
  f << count << "\r\n";
  for (int i = 1; i <= (lines < 0 ? count : lines); ++i) f << "S" << i << ".SHP\r\n";
}

bool Said(const test::TestMachine& m, const std::string& text) {
  return m.display.ConsoleText().find(text) != std::string::npos;
}

TEST(RangeDialog, RangesAndTheirRefusals) {
  // Range type 7 and -1 are asked again; range-1 beyond the list of 20 and
  // range-2 with 0 are refused and asked again.
  test::TestMachine m("L20\n7\n-1\n2\n1 21\n3 5\n0 4\n6 20\n");
  WriteList("L20.LST", 20);
  m.ws->command.CommandKey = 'G';
  std::optional<int> type = ChooseListAndRanges(*m.ws);
  ASSERT_EQ(type, 2);
  const BatchCursor& c = m.ws->cursor;
  EXPECT_EQ(c.rangeType, 2);
  EXPECT_EQ(c.numbersWanted, 2);
  EXPECT_EQ(c.range1.first, 3);
  EXPECT_EQ(c.range1.last, 5);
  EXPECT_EQ(c.range2.first, 6);
  EXPECT_EQ(c.range2.last, 20);
  EXPECT_EQ(m.ws->list.listName, "L20.LST");
  EXPECT_EQ(m.ws->list.listLength, 20);
  EXPECT_EQ(m.ws->batch.fnam[20], "S20.SHP");
  EXPECT_EQ(m.ws->batch.fnam[21], "");
  EXPECT_TRUE(Said(m, "Give list numbers from 1 to 20."));
  EXPECT_EQ(m.display.tones.size(), 7u);  // the rising chirp of the name prompt
}

TEST(RangeDialog, EmptyAnswerKeepsTheListAndTypeZeroKeepsTheType) {
  test::TestMachine m("\n0\n4 2\n");
  WriteList("OLD.LST", 10);
  Workspace& ws = *m.ws;
  ws.list.listName = "OLD.LST";
  ws.cursor.rangeType = 3;
  ws.cursor.numbersWanted = 2;
  ws.groups.groupsDefined = 5;
  ws.command.CommandKey = 'B';
  ASSERT_EQ(ChooseListAndRanges(ws), 0);
  EXPECT_EQ(ws.command.CommandKey, 'j');  // B prints through j once the list is shown
  EXPECT_EQ(ws.list.listName, "OLD.LST");
  EXPECT_EQ(ws.cursor.rangeType, 3);
  EXPECT_EQ(ws.groups.groupsDefined, 0);
  EXPECT_EQ(ws.cursor.range2.first, 4);  // range-2 is range-1, inverted as given
  EXPECT_EQ(ws.cursor.range2.last, 2);
}

TEST(RangeDialog, ListsThatCannotBeRun) {
  {
    test::TestMachine m("NONE\n");
    WriteList("NONE.LST", 0);
    m.ws->command.CommandKey = 'G';
    EXPECT_FALSE(ChooseListAndRanges(*m.ws).has_value());
    EXPECT_TRUE(Said(m, "The list NONE.LST names no files: nothing to run."));
  }
  {
    test::TestMachine m("SHORT\n1\n1 3\n");
    WriteList("SHORT.LST", 5, 3);
    m.ws->command.CommandKey = 'G';
    EXPECT_EQ(ChooseListAndRanges(*m.ws), 1);
    EXPECT_EQ(m.ws->list.listLength, 3);
    EXPECT_TRUE(Said(m, "The list names 5 files but holds 3; the 3 are read."));
  }
  {
    test::TestMachine m("MISSING\n");
    m.ws->command.CommandKey = 'G';
    try {
      ChooseListAndRanges(*m.ws);
      ADD_FAILURE() << "a missing list must end the run";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, kFileNotFound);
    }
  }
  {
    test::TestMachine m("BADCOUNT\n");
    std::ofstream("BADCOUNT.LST") << "three\nA\n";
    m.ws->command.CommandKey = 'G';
    try {
      ChooseListAndRanges(*m.ws);
      ADD_FAILURE() << "a malformed count must end the run";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, kBadNumber);
    }
  }
}

TEST(RangeDialog, TextOutputOfBHasItsHeaderAndInstallsTheExitHandler) {
  test::TestMachine m("L\n2\n1 1\n2 3\nRESULTS\n");
  WriteList("L.LST", 3);
  m.ws->command.CommandKey = 'c';
  EXPECT_FALSE(m.ws->exitHandlerInstalled);
  ASSERT_EQ(ChooseListAndRanges(*m.ws), 2);
  EXPECT_TRUE(m.ws->exitHandlerInstalled);
  EXPECT_EQ(m.ws->list.textOutName, "RESULTS.txt");
  EXPECT_TRUE(Said(m, "What is the name of the textfile(do not include .txt)?"));
  EXPECT_TRUE(m.ws->textOutput.IsOpen());
  // Not complete before its run closes it: nothing half-written is left.
  EXPECT_FALSE(std::filesystem::exists("RESULTS.txt"));
}

TEST(RangeDialog, DiscriminationAsksForGroups) {
  test::TestMachine m("L\n0 2\n1 16\n2 3\n1 3\n2 9\n");
  WriteList("L.LST", 10);
  m.ws->command.CommandKey = 'e';
  ASSERT_EQ(ChooseListAndRanges(*m.ws), 4);
  EXPECT_EQ(m.ws->cursor.rangeType, 4);
  EXPECT_EQ(m.ws->cursor.numbersWanted, 3);
  EXPECT_EQ(m.ws->groups.groupCount, 3);
  EXPECT_EQ(m.ws->cursor.range2.first, 2);
  EXPECT_EQ(m.ws->cursor.range2.last, 9);
  EXPECT_TRUE(Said(m, "Give the groups as 1 and the last, at most 15."));
}

TEST(ListDisplay, PagesAndColours) {
  test::TestMachine m;
  WriteList("L.LST", 150);
  Workspace& ws = *m.ws;
  ws.list.listName = "L.LST";
  ShowList(ws, 0);
  const TextScreen& s = m.console.Screen();
  // Entry 100 (row 13, 4th cell) shows "00" on red; entry 99 " 99"'s "99" on blue.
  EXPECT_EQ(s.At(31, 13).ch, '0');
  EXPECT_EQ(s.At(32, 13).ch, '0');
  EXPECT_EQ((s.At(31, 13).attr >> 4) & 7, 4);
  EXPECT_EQ((s.At(21, 13).attr >> 4) & 7, 1);
  EXPECT_EQ(s.At(1, 1).ch, ' ');  // 1 shows as a blank and 1
  EXPECT_EQ(s.At(2, 1).ch, '1');
  // The base name right-aligned in 8 after the number.
  EXPECT_EQ(s.At(4, 1).ch, ' ');
  EXPECT_EQ(s.At(5, 1).ch, 'S');
  EXPECT_EQ(s.At(10, 1).ch, 'P');
  // The page reached the last name: the next Down starts at entry 9.
  EXPECT_EQ(ws.list.listTop, 0);
  ShowList(ws, 1);
  EXPECT_EQ(ws.list.listTop, 0);  // 9..150 reaches the end again
  EXPECT_EQ(s.At(1, 1).ch, ' ');
  EXPECT_EQ(s.At(2, 1).ch, '9');
}

// A list whose names are wider than the display's 8 columns says so once
// as it is read, scrolled or not; one of names of 8 says nothing.
TEST(ListDisplay, NamesWiderThanItsColumnsGiveOneNotice) {
  for (const char* wide : {"", "FEMALE_01"}) {
    SCOPED_TRACE(wide);
    test::TestMachine m("W\n1\n1 3\n");
    std::ofstream("W.LST", std::ios::binary) << "3\r\nFEMAL_01\r\n" << wide << "\r\nFEMAL_03\r\n";
    m.ws->command.CommandKey = 'G';
    EXPECT_EQ(ChooseListAndRanges(*m.ws), 1);
    const std::vector<std::string> expected =
        *wide ? std::vector<std::string>{"W.LST has names of more than 8 characters (FEMALE_01): its columns run together"}
              : std::vector<std::string>{};
    EXPECT_EQ(m.display.statuses, expected);
  }
}

TEST(ListDisplay, NumberEntryScrollKeysAndHelp) {
  // 20 names: End shows the list from its first name; F1 shows the help;
  // Left rubs out; 3 7 is taken.
  std::string keys = std::string("\0\x4f", 2) + std::string("\0\x3b", 2) + "5" + std::string("\0\x4b", 2) + "3 7\r";
  test::TestMachine m(keys);
  WriteList("L.LST", 20);
  Workspace& ws = *m.ws;
  ws.list.listName = "L.LST";
  ws.list.numberPrompt = "range: ";
  std::array<uint16_t, 3> buf{2, 0, 0};
  ReadNumbers(ws, buf);
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(buf[1], 7);
  EXPECT_EQ(ws.list.listTop, 0);
  EXPECT_EQ(ws.list.enteredNumbers, "3 7 ");
  EXPECT_TRUE(m.display.ConsoleText().find("LIST DISPLAY CONTROL:") != std::string::npos);
}

TEST(ListDisplay, HelpPanelAndLegendStayInTheirWindow) {
  // Each line fills 52 of the window's 53 columns, so nothing scrolls: the
  // top border stays on row 1 and the legend lands on rows 5..10.
  test::TestMachine m;
  ShowListHelp(*m.ws);
  const TextScreen& s = m.console.Screen();
  auto row = [&](int r, int from, int width) {
    std::string out;
    for (int c = from; c < from + width; ++c) AppendUtf8(out, Cp437ToUnicode(s.At(c, r).ch));
    return out;
  };
  for (int r = 1; r <= 11; ++r) {
    EXPECT_EQ(row(r, 21, 52), Cp437ToUtf8(test::ListHelpRowShown(r))) << "row " << r;
    if (r < test::kListHelpLegendRow || r >= test::kListHelpLegendRow + 6) continue;
    const int colour = test::kListHelpLegend[r - test::kListHelpLegendRow].colour;
    for (int c = 62; c <= 70; ++c) {  // the label on its colour, in high intensity
      EXPECT_EQ((s.At(c, r).attr >> 4) & 7, colour) << "row " << r;
      EXPECT_EQ(s.At(c, r).attr & 8, 8) << "row " << r;
    }
    EXPECT_EQ((s.At(71, r).attr >> 4) & 7, 0) << "row " << r;
  }
}

TEST(GroupDialog, DefinitionsWithinRangeTwo) {
  test::TestMachine m("0\n16\n2\n5 12\n10 40\n10 20\n");
  WriteList("L.LST", 40);
  Workspace& ws = *m.ws;
  ws.list.listName = "L.LST";
  ReadListFile(ws);
  ws.command.CommandKey = 'G';
  ws.cursor.range2 = {10, 40};
  ws.cursor.numbersWanted = 2;
  ws.groups.groupsDefined = 0;
  EditGroups(ws);
  EXPECT_EQ(ws.groups.groupsDefined, 2);
  EXPECT_EQ(ws.groups.groupCount, 2);
  EXPECT_EQ(ws.groups.groupRange[1].first, 10);
  EXPECT_EQ(ws.groups.groupRange[1].last, 40);
  EXPECT_EQ(ws.groups.groupRange[2].last, 20);
  EXPECT_TRUE(Said(m, "range-1 of 2.  Begin & end # { >10 & <40}: "));
  EXPECT_TRUE(Said(m, "A group lies within range-2, 10 to 40."));
  EXPECT_EQ(m.console.Screen().WindowBottom(), 25);
  EXPECT_EQ(m.console.Screen().WindowTop(), 1);
}

TEST(GroupDialog, FourteenGroupsOnlyForADiscrimination) {
  test::TestMachine m("14\n1\n1 5\n");
  WriteList("L.LST", 10);
  Workspace& ws = *m.ws;
  ws.list.listName = "L.LST";
  ReadListFile(ws);
  ws.command.CommandKey = 'g';
  ws.cursor.range2 = {1, 10};
  EditGroups(ws);
  EXPECT_EQ(ws.groups.groupsDefined, 1);
  EXPECT_TRUE(Said(m, "Only a discrimination (e) takes 14 or 15 groups."));
}

TEST(GroupDialog, DiscriminationTakesAReferencePerGroup) {
  std::string input = "3\n15\n";  // range-1 names groups 1..4: three are too few
  for (int g = 1; g <= 15; ++g) {
    if (g == 2) input += "2 2 16\n";  // the Avg-Index lies beyond the list: asked again
    input += std::to_string(g) + " " + std::to_string(g) + " " + std::to_string(g) + "\n";
  }
  test::TestMachine m(input);
  WriteList("L.LST", 10);
  Workspace& ws = *m.ws;
  ws.list.listName = "L.LST";
  ReadListFile(ws);
  ws.command.CommandKey = 'e';
  ws.command.DiscriminantMode = true;
  ws.groups.groupCount = 4;
  ws.cursor.range1 = {1, 4};
  ws.cursor.range2 = {1, 15};
  ws.list.listLength = 15;
  ws.cursor.numbersWanted = 3;
  EditGroups(ws);
  EXPECT_TRUE(ws.command.DiscriminantMode);
  EXPECT_EQ(ws.groups.groupsDefined, 15);
  EXPECT_EQ(ws.groups.groupCount, 4);  // set by range-1 for e
  EXPECT_EQ(ws.groups.groupRange[2].ref, 2);
  EXPECT_EQ(ws.groups.groupRange[15].ref, 15);
  EXPECT_TRUE(Said(m, "Enter ref as 3rd# "));
  EXPECT_TRUE(Said(m, "}: plus Avg-Index :"));
  EXPECT_TRUE(Said(m, "The Avg-Index is a list number from 1 to 15."));
  EXPECT_TRUE(Said(m, "The discrimination uses groups 1 to 4: define at least 4."));
}

TEST(GroupDialog, SwitchesOfTheFirstThirteenGroups) {
  test::TestMachine m("1 3\n0 0\n2 2\n0 0\n");
  Workspace& ws = *m.ws;
  ws.command.CommandKey = 'g';
  ws.groups.groupsDefined = 2;
  ws.groups.groupRange[1] = {1, 5, 0};
  ws.groups.groupRange[2] = {6, 9, 0};
  EditGroups(ws);
  EXPECT_FALSE(ws.groups.groupSwitch[1].symb);
  EXPECT_TRUE(ws.groups.groupSwitch[1].pAx);
  EXPECT_FALSE(ws.groups.groupSwitch[1].dot);
  EXPECT_TRUE(ws.groups.groupSwitch[1].elip);
  GroupSwitch defaults;
  EXPECT_EQ(ws.groups.groupSwitch[2].dot, defaults.dot);  // inverted twice
  EXPECT_TRUE(Said(m, "Group 1: Symb=TRUE  Dot=FALSE P-Ax=FALSE Elip=TRUE"));
  EXPECT_TRUE(Said(m, "Group 1: Symb=FALSE  Dot=FALSE P-Ax=TRUE Elip=TRUE"));
  EXPECT_TRUE(Said(m, "Items 6 to 9 should be "));
}

}  // namespace
}  // namespace tl
