#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "shell/initialize.h"
#include "support/test_machine.h"

namespace tl {
namespace {

TEST(MainMenu, FitModeBoxIsSixteenColumns) {
  struct Case {
    const char* mode;
    const char* box;
  } cases[] = {
      {"Least Sq", "* Least Sq *    "},
      {"Robust fit", "* Robust fit *  "},
      {"no type yet", "* no type yet * "},
      {"", "*  *            "},
      {"a fit mode far too long", "* a fit mode far"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitModeBox(c.mode), c.box) << c.mode;
    EXPECT_EQ(FitModeFiller(c.mode), "\xBA" + std::string(45, ' ')) << c.mode;
  }
}

// Finds `text` (code page 437) on the screen; returns its column and row.
std::pair<int, int> Find(const TextScreen& s, std::string_view text) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    std::string line;
    for (int col = 1; col <= TextScreen::kCols; ++col) line += static_cast<char>(s.At(col, row).ch);
    size_t pos = line.find(text);
    if (pos != std::string::npos) return {static_cast<int>(pos) + 1, row};
  }
  ADD_FAILURE() << "not on the screen: " << text;
  return {1, 1};
}

TEST(MainMenu, Colours) {
  test::TestMachine m;
  Initialize(*m.ws);
  const TextScreen& s = m.console.Screen();
  struct Case {
    const char* text;
    uint8_t attr;
  } cases[] = {
      {"Tessaloom", 0x1F},        // white on blue
      {"from Brevant", 0x1F},     // high intensity keeps it white
      {"MAIN MENU", 0x47},        // light grey on red
      {"A/B: new", 0x07},         // light grey on black
      {"S)tats menu", 0x0F},      // high intensity
      {"U: Set print", 0x07},
      {"* no type yet *", 0xCF},  // blinking white on red
      {"Search Image", 0x07},
  };
  for (const Case& c : cases) {
    auto [col, row] = Find(s, c.text);
    EXPECT_EQ(s.At(col, row).attr, c.attr) << c.text;
  }
  auto [col, row] = Find(s, "* no type yet *");
  EXPECT_EQ(s.At(col + 16, row).attr, 0x07);  // the separator after the box
  EXPECT_EQ(s.At(col + 16, row).ch, 0xBA);
}

}  // namespace
}  // namespace tl
