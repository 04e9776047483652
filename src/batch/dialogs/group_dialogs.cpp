/*
 * Runs the group dialog on the bottom two screen rows: EditGroups asks for the group definitions
 * while none exist and otherwise lets the switches of the defined groups be inverted. Both paths
 * read their numbers through ReadNumbers, which takes its prompt from ws.list, and keep their
 * results in ws.groups. Range-1, range-2 and numbersWanted must be set beforehand, since the
 * definitions are checked against them.
 */
#include "batch/dialogs/group_dialogs.h"

#include <algorithm>
#include <string>

#include "batch/discriminant.h"
#include "batch/dialogs/list_files.h"
#include "platform/console/console.h"
#include "workspace/workspace.h"

namespace tl {

namespace {

const char* TrueFalse(bool b) { return b ? "TRUE" : "FALSE"; }

void DefineGroups(Workspace& ws) {
  Console& con = ws.pc.console;
  GroupTable& gt = ws.groups;
  const bool discrim = CommandOf(ws.command.CommandKey) == Command::kDiscriminant;
  const Range r2 = ws.cursor.range2;
  // A group must lie within range-2, taken from its lower to its upper end.
  const int low = std::min(r2.first, r2.last), high = std::max(r2.first, r2.last);

  con.Write("How many groups <1 to 13/{15 discrim grps}>: ");
  int n = 0;
  for (;;) {
    n = con.ReadIntegerLine();
    if (n < 1 || n > kMaxGroups) continue;
    // A count of 14 or 15 gets here only because the check above allows up to kMaxGroups; outside
    // that limit the question waits again without a message.
    if (n > kMaxSwitchGroups && !discrim) {
      con.WriteLine("Only a discrimination (e) takes 14 or 15 groups.");
      continue;
    }
    // A discrimination defines every group of its range-1.
    if (discrim && !DiscriminationGroupsValid(ws.cursor.range1, n)) {
      con.WriteLine("The discrimination uses groups 1 to " + std::to_string(ws.cursor.range1.last) +
                    ": define at least " + std::to_string(ws.cursor.range1.last) + ".");
      continue;
    }
    break;
  }
  // For a discrimination groupCount was already set from range-1 in ChooseRange1, and n may be
  // larger, so it is left alone.
  if (!discrim) gt.groupCount = static_cast<uint16_t>(n);

  const std::string tail = discrim ? "plus Avg-Index :" : "";
  for (int g = 1; g <= n; ++g) {
    for (;;) {
      if (discrim) con.Write("Enter ref as 3rd# ");
      ws.list.enteredNumbers.clear();
      ws.list.numberPrompt = ("range-" + std::to_string(g) + " of " + std::to_string(n) +
                              ".  Begin & end # { >" + std::to_string(r2.first) + " & <" +
                              std::to_string(r2.last) + "}: " + tail)
                                 .substr(0, 80);
      // The first element carries the count wanted into ReadNumbers and comes back as the first
      // number entered.
      std::array<uint16_t, 3> buf{ws.cursor.numbersWanted, 0, 0};
      ReadNumbers(ws, buf);
      const int first = buf[0], last = buf[1];
      const bool withRef = ws.cursor.numbersWanted >= 3;
      std::string refusal;
      // Each end is checked on its own, so a reversed group passes: with range-2 given as 20 to 5,
      // low is 5 and high 20, and a group 12 to 8 is stored as typed.
      if (first < low || first > high || last < low || last > high)
        refusal = "A group lies within range-2, " + std::to_string(low) + " to " + std::to_string(high) + ".";
      else if (withRef && (buf[2] < 1 || buf[2] > ws.list.listLength))
        refusal = "The Avg-Index is a list number from 1 to " + std::to_string(ws.list.listLength) + ".";
      if (refusal.empty()) {
        gt.groupRange[g].first = buf[0];
        gt.groupRange[g].last = buf[1];
        if (withRef) gt.groupRange[g].ref = buf[2];
        con.WriteLine();
        break;
      }
      con.WriteLine();
      con.WriteLine(refusal);
    }
  }
  // Set only once every group is accepted, because a nonzero value makes EditGroups open the
  // switch dialog instead.
  gt.groupsDefined = static_cast<uint16_t>(n);
}

void EditSwitches(Workspace& ws) {
  Console& con = ws.pc.console;
  GroupTable& gt = ws.groups;
  // Groups 14 and 15 of a discrimination have no switches: they are not offered.
  const int groups = std::min<int>(gt.groupsDefined, kMaxSwitchGroups);
  for (int g = 1; g <= groups; ++g) {
    const GroupRange& r = gt.groupRange[g];
    GroupSwitch& sw = gt.groupSwitch[g];
    ws.list.numberPrompt =
        "Items " + std::to_string(r.first) + " to " + std::to_string(r.last) + " should be ";
    // The states are written again before each entry, so the effect of the last one shows.
    // Entering 2 0 inverts dot and asks again, 1 1 inverts symb twice and changes nothing, and 0 0
    // goes on to the next group.
    for (;;) {
      ws.list.enteredNumbers.clear();
      con.WriteLine("Group " + std::to_string(g) + ": Symb=" + TrueFalse(sw.symb) + "  Dot=" +
                    TrueFalse(sw.dot) + " P-Ax=" + TrueFalse(sw.pAx) + " Elip=" + TrueFalse(sw.elip));
      std::array<uint16_t, 3> buf{2, 0, 0};
      ReadNumbers(ws, buf);
      con.WriteLine();
      InvertSwitch(sw, buf[0]);
      InvertSwitch(sw, buf[1]);
      if (buf[0] == 0 && buf[1] == 0) break;
    }
    con.WriteLine();
  }
}

}  // namespace

void InvertSwitch(GroupSwitch& sw, int which) {
  switch (which) {
    case 1: sw.symb = !sw.symb; break;
    case 2: sw.dot = !sw.dot; break;
    case 3: sw.pAx = !sw.pAx; break;
    case 4: sw.elip = !sw.elip; break;
    default: break;
  }
}

void EditGroups(Workspace& ws) {
  Console& con = ws.pc.console;
  if (CommandOf(ws.command.CommandKey) != Command::kDiscriminant) ws.command.DiscriminantMode = false;
  // ReadNumbers puts its entry line on row 2 of the current window, which is screen row 25 here.
  con.Window(1, 24, 80, 25);
  if (ws.groups.groupsDefined == 0) DefineGroups(ws);
  else EditSwitches(ws);
  con.Window(1, 1, 80, 25);
}

}  // namespace tl
