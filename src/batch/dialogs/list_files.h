// List files, the list display, the number-entry line and the range dialog.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shapes/list_file_format.h"
#include "batch/dialogs/number_entry.h"

namespace tl {

struct Workspace;

// Reads the list file named listName into fnam and listLength (names after
// the last up to 60 become empty). A missing file ends the run with its DOS
// code, a malformed count with 106.
ListFileContents ReadListFile(Workspace& ws);

// The range type entered (4 for the discrimination key e), or nothing when
// the list names no files.
std::optional<int> ChooseListAndRanges(Workspace& ws);
void ShowList(Workspace& ws, int step);
void ReadNumbers(Workspace& ws, std::array<uint16_t, 3>& buffer);
void ShowListHelp(Workspace& ws);
void OpenTextOutput(Workspace& ws, std::string_view ext);

}  // namespace tl
