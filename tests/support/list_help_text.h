// The help panel of the list display as it must appear: eleven lines of 52
// characters from column 21, row 1, and the colour legend, each label on
// its colour, from column 62 of rows 5 to 10 (inside the panel's frame).
#pragma once
#include <string>

#include "base/cp437.h"

namespace tl::test {

inline const char* const kListHelpLines[11] = {
    "╔══════════════════════════════════════════════════╗",
    "║ LIST DISPLAY CONTROL:   [CHR] = cntrl-CHR        ║",
    "║  up-dn_arrows: list up,down 1 line   ╔═══════════╣",
    "║  PgUp, (PgDn): list up (down) 8 lines║ Color Code║",
    "║  Home, (End) : Top (bottom) of list  ║           ║",
    "║                                      ║           ║",
    "║ DATA INPUT CONTROL:                  ║           ║",
    "║ space or return: number separation   ║           ║",
    "║   0, 1, 2,...,9: numerical input     ║           ║",
    "║      left-arrow: rub out number line ║           ║",
    "╚══════════════════════════════════════╩═══════════╝",
};

struct ListHelpLegend {
  const char* text;
  int colour;
};
inline const ListHelpLegend kListHelpLegend[6] = {{"   1- 99 ", 1}, {" 100-199 ", 4}, {" 200-299 ", 3},
                                                  {" 300-399 ", 5}, {" 400-499 ", 2}, {" 500-600 ", 6}};
inline constexpr int kListHelpColumn = 21, kListHelpLegendColumn = 62, kListHelpLegendRow = 5;

// Row r (1..11) of the screen from column 21 as code page 437 bytes: the
// panel's line with the legend's label in it on rows 5..10.
inline std::string ListHelpRowShown(int r) {
  std::string line = Utf8ToCp437(kListHelpLines[r - 1]);
  if (r >= kListHelpLegendRow && r < kListHelpLegendRow + 6)
    line.replace(kListHelpLegendColumn - kListHelpColumn, 9, kListHelpLegend[r - kListHelpLegendRow].text);
  return line;
}

}  // namespace tl::test
