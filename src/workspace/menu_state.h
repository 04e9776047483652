// The state of the stats menu's dialogs between keys: the batch cursor
// (the ranges of a run, where it stands, and the plot switches the menu
// keys turn) and the list dialog's state. The Workspace holds them
// (ws.cursor, ws.list).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "multivariate/batch_tables.h"

namespace tl {

struct BatchCursor {
  uint16_t rangeType = 1;
  Range range1, range2;
  uint16_t outerIndex = 0, innerIndex = 0;
  uint16_t groupFirst = 0, groupLast = 0;
  uint16_t currentGroup = 1;
  uint16_t memberOffset = 0;
  uint16_t pairOffset = 0;
  // The pairs the pair keys step over: the files of range-2 of the last
  // batch run; 0 before a run on the current list and ranges.
  uint16_t pairCount = 0;
  uint16_t bootstrapSpan = 0, bootstrapBase = 0;
  uint16_t numbersWanted = 2;
  uint16_t plotType = 1;
  bool autoCenter = true;
  bool batchAxes = false;
  bool batchEllipse = true;
  bool batchDots = true;
  bool meanPlot = true;
  bool sePlot = false;
};

// The list dialog's state.
struct ListState {
  std::string listName;  // including ".LST"
  int listLength = 0;
  int listTop = 0;
  std::string enteredNumbers;
  std::string numberPrompt;
  std::array<uint16_t, 3> numberBuffer{};
  uint16_t numbersEntered = 0;
  std::string textOutName;
};

}  // namespace tl
