// List files, the list display, the number-entry line and the range dialog.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace tl {

struct Workspace;

void ChooseListAndRanges(Workspace& ws);
void ShowList(Workspace& ws, int step);
void ReadNumbers(Workspace& ws, std::array<uint16_t, 3>& buffer);
void ShowListHelp(Workspace& ws);
void OpenTextOutput(Workspace& ws, std::string_view ext);

}  // namespace tl
