/*
 * Turns the batch keys of the stats menu into runs, switch changes and pair steps. A command key
 * first goes through the range dialog, then, where the command works by groups, the group dialog,
 * and last RunBatch; when the range dialog gives no type, nothing is run. The scan-code entry
 * flips drawing switches, redoes the groups or steps to another shape-2. The two entries meet only
 * in the Workspace: the pair keys rely on the pair count that the end of a run leaves there.
 */
#include "batch/batch_commands.h"

#include "batch/batch_resets.h"
#include "batch/batch_run.h"
#include "batch/dialogs/group_dialogs.h"
#include "batch/dialogs/list_files.h"
#include "graphics/display_setup.h"
#include "platform/machine/clock.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "shapes/file_prompts.h"
#include "workspace/fit_dispatch.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {

namespace {

// The group dialog of B, e, G, g and O: new groups unless range type 0 was
// entered (e always counts as 4).
void NewGroups(Workspace& ws, int rangeType, bool defaults) {
  // Type 0 keeps the groups and the switches as they stand, so the defaults below must not be
  // reached.
  if (rangeType == 0) return;
  if (defaults) SetGroupDefaults(ws);
  ws.groups.groupsDefined = 0;
  EditGroups(ws);
}

void SeedFromTimeOfDay(Workspace& ws) {
  DateTime t = ws.pc.clock.Now();
  // Hundredths of a second since midnight: 13:05:30.25 gives 785 minutes, 47130 seconds, seed
  // 4713025. The same time on another day repeats the seed.
  uint64_t seed = ((uint64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
  ws.random.seed(seed);
}

// The component vectors of an SVD run, from a .svd shape file.
void ReadSvdVectors(Workspace& ws) {
  Console& con = ws.pc.console;
  con.Window(1, 1, 80, 20);
  con.ClrScr();
  ListFiles(ws.pc.console, "*.svd");
  con.WriteLine("Please enter entire filename including the suffix!");
  PromptFileName(ws.pc.console, ws.names.SvdName);
  RestoreShape(ws, ShapeSlot::kComponents, ws.names.SvdName);
}

// Shows the group list and runs the group dialogs (Alt-G: new groups, then
// their switches; Alt-H: the dialog groupsDefined calls for).
KeyResult RedoGroups(Workspace& ws, bool redefine) {
  Console& con = ws.pc.console;
  RestoreCrtMode(ws);
  ws.command.GraphShown = false;
  con.Window(1, 1, 80, 24);
  con.ClrScr();
  if (!ws.list.listName.empty()) ShowList(ws, 0);  // no list chosen yet: nothing to show
  con.Window(1, 24, 80, 25);
  con.ClrScr();
  if (redefine) {
    ws.groups.groupsDefined = 0;
    EditGroups(ws);
  }
  // After a redefinition this second call meets the groupsDefined that the first one left, no
  // longer the zero set above.
  EditGroups(ws);
  // Set ahead of the redraw that the returned kReplot asks of the caller.
  ws.command.GraphShown = true;
  return KeyResult::kReplot;
}

KeyResult PairKey(Workspace& ws, int scan) {
  if (ws.command.DefaultCommand != Command::kPairPlot && ws.command.DefaultCommand != Command::kResidualPlot)
    return KeyResult::kDone;
  BatchCursor& c = ws.cursor;
  // The pairs stepped over are the files of range-2 of the last run.
  const int count = c.pairCount;
  // RunBatch zeroes the count as it starts and sets it at its end, so after a refused run these
  // keys do nothing.
  if (count == 0) return KeyResult::kDone;
  // A run leaves the offset on its last pair: with range-2 5..9 it is 4, and the first Ctrl-PgUp
  // wraps to 0, list number 5.
  c.pairOffset = static_cast<uint16_t>(StepPairOffset(c.pairOffset, count, scan));
  c.innerIndex = static_cast<uint16_t>(c.range2.first + c.pairOffset);
  // The count dates from the last run, but the range and list are read as they are now, so the
  // number can pass the end of the list.
  if (c.innerIndex > ws.list.listLength) return KeyResult::kDone;
  const std::string& name = ws.batch.fnam[c.innerIndex];
  ws.names.Name2 = name;
  if (name.empty()) {
    ws.pc.console.WriteLine("List number " + std::to_string(c.innerIndex) +
                            " names no file: it cannot be read.");
    return KeyResult::kDone;
  }
  if (const std::optional<Shape2Compared> compared = CompareShape2(ws, name)) PrintListing(ws, *compared);
  return KeyResult::kReplot;
}

}  // namespace

int StepPairOffset(int offset, int count, int scan) {
  if (count <= 0) return 0;
  // Brings an offset kept from a longer range back inside: 7 among 5 pairs becomes 2.
  offset %= count;
  switch (scan) {
    case key::kCtrlPgUp: return (offset + 1) % count;
    // Zero is a case of its own because -1 % count is negative in C++.
    case key::kCtrlPgDn: return offset == 0 ? count - 1 : offset - 1;
    case key::kCtrlHome: return count / 2;
    default: return offset;
  }
}

bool BatchCommand(Workspace& ws, char key) {
  const Command cmd = CommandOf(key);
  // The printed table is typed as B: j alone is the table row of the pair.
  if (cmd == Command::kTable && key != 'B') return false;
  switch (cmd) {
    case Command::kList:
    case Command::kTable:
    case Command::kPairText:
    case Command::kAverageMatrix:
    case Command::kRmsMatrix:
    case Command::kAverages:
    case Command::kBootstrap:
    case Command::kGroupPlot:
    case Command::kSvdScores:
    case Command::kDiscriminant:
      // Set only for keys handled here, and before the run: CloseTextOutput reads it to choose the
      // closing line.
      ws.command.CommandKey = key;
      break;
    default: return false;
  }
  switch (cmd) {
    case Command::kList:
      ChooseListAndRanges(ws);
      return true;
    case Command::kTable:
    case Command::kDiscriminant:
    case Command::kAverages:
    case Command::kGroupPlot:
    case Command::kBootstrap: {
      std::optional<int> type = ChooseListAndRanges(ws);
      if (!type) return true;
      if (cmd == Command::kBootstrap) {
        // The bootstrap draws come from this generator, so it is seeded before RunBatch.
        SeedFromTimeOfDay(ws);
        DiscriminantOff(ws);
      }
      NewGroups(ws, *type, true);
      RunBatch(ws, cmd);
      return true;
    }
    case Command::kPairText:
    case Command::kAverageMatrix:
    case Command::kRmsMatrix:
      // Tests that a type was given, not its value: type 0 runs too.
      if (ChooseListAndRanges(ws)) RunBatch(ws, cmd);
      return true;
    case Command::kSvdScores: {
      std::optional<int> type = ChooseListAndRanges(ws);
      if (!type) return true;
      // Unlike the group commands above, this one leaves the plot switches as the user set them.
      NewGroups(ws, *type, false);
      // Must precede the run, which scores the fitted shapes on these vectors.
      ReadSvdVectors(ws);
      RunBatch(ws, cmd);
      return true;
    }
    default: return false;
  }
}

KeyResult BatchSwitchKey(Workspace& ws, int scan) {
  BatchCursor& c = ws.cursor;
  switch (scan) {
    case key::kAltD: c.batchDots = !c.batchDots; return KeyResult::kDone;
    case key::kAltE: c.batchEllipse = !c.batchEllipse; return KeyResult::kDone;
    case key::kAltM: c.meanPlot = !c.meanPlot; return KeyResult::kDone;
    case key::kAltP: c.batchAxes = !c.batchAxes; return KeyResult::kDone;
    case key::kAltS: c.sePlot = !c.sePlot; return KeyResult::kDone;
    case key::kAltF:
      // Four switches flip together, each from its own state. From the defaults this trades the
      // whole-batch dots, ellipses and mean for the group pass; a second press restores them. With
      // batchAxes off as well, a g run then skips its whole-batch comparisons.
      ws.command.GroupPlot = !ws.command.GroupPlot;
      c.batchEllipse = !c.batchEllipse;
      c.batchDots = !c.batchDots;
      c.meanPlot = !c.meanPlot;
      return KeyResult::kReplot;
    case key::kAltG: return RedoGroups(ws, true);
    case key::kAltH: return RedoGroups(ws, false);
    case key::kCtrlPgUp:
    case key::kCtrlPgDn:
    case key::kCtrlHome: return PairKey(ws, scan);
    default: return KeyResult::kNotMine;
  }
}

}  // namespace tl
