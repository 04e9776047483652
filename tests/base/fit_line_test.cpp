// A line made to fit its columns keeps its start and its end: a file name at
// the end of a notice is never cut.
#include <gtest/gtest.h>

#include <string>

#include "base/fit_line.h"

namespace tl {
namespace {

size_t Characters(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(FitLine, KeepsTheStartAndTheEndAndCountsCharacters) {
  const std::string deep = "plot written to /home/someone/research/skulls/2027/figures/for-the-journal/0003.png .svg .pdf";
  struct Case {
    std::string text;
    size_t columns;
    std::string fitted;
  };
  const Case cases[] = {
      {"plot written to figures/0003.png .svg .pdf", 80, "plot written to figures/0003.png .svg .pdf"},
      {std::string(80, 'x'), 80, std::string(80, 'x')},
      {deep, 80, "plot written to /home/som...ulls/2027/figures/for-the-journal/0003.png .svg .pdf"},
      // Characters, not bytes: é is one column.
      {"\u00e9" + std::string(9, 'a') + "b", 10, "\u00e9a...aaaab"},
      {"abcdef", 2, ".."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string fitted = FitLine(c.text, c.columns);
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_LE(Characters(fitted), c.columns);
  }
}

}  // namespace
}  // namespace tl
