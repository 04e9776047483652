// What a 9-pin dot-matrix printer puts on fanfold paper, as plain values:
// pages of text runs and bit images. Horizontal positions are in 1/1440
// inch from the left margin, vertical ones in 1/216 inch (the printer's
// line-spacing unit) from the top margin: a form is the part of the sheet
// between margins of 1/4 inch at its top and bottom, as the left one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

constexpr int kTwipsPerInch = 1440;       // horizontal unit
constexpr int kFeedPerInch = 216;         // vertical unit
constexpr int kLineWidth = 8 * 1440;      // 8 inches between the margins
constexpr int kMarginFeed = 216 / 4;      // 1/4 inch above and below the form
constexpr int kPageLength = 11 * 216 - 2 * kMarginFeed;  // on an 11-inch sheet
constexpr int kPicaPitch = 144;           // 10 characters per inch
constexpr int kCondensedPitch = 84;       // about 17.1 characters per inch
constexpr int kDefaultSpacing = 36;       // 1/6 inch
constexpr int kTextHeight = 27;           // the 9 pins, 9/72 inch
constexpr int kBandHeight = 24;           // 8 graphics pins, 8/72 inch

// Characters printed side by side at one pitch. `y` is the top pin row.
struct TextRun {
  int x = 0;
  int y = 0;
  int pitch = kPicaPitch;  // advance of one character
  std::string text;        // UTF-8
};

// One bit-image command as printed: one byte per dot column, bit 7 the top
// pin, pins 1/72 inch apart; columns `1440 / dpi` apart.
struct BitImage {
  int x = 0;
  int y = 0;
  int dpi = 60;
  std::vector<uint8_t> columns;
};

struct PrintedPage {
  std::vector<TextRun> text;
  std::vector<BitImage> images;
};

// The pages as text, one item a line, for tests and for `--dump`:
//   page 1
//   text x=0 y=0 pitch=144 "HELLO"
//   image x=0 y=36 dpi=60 columns=3 data=80FF01
std::string DumpPages(const std::vector<PrintedPage>& pages);

}  // namespace tl
