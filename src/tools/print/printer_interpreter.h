// Reads the bytes sent to a 9-pin Epson-compatible printer and lays them out
// on 8.5 x 11 inch fanfold pages, as the printer would print them.
//
// Understood: printable bytes (code page 437), CR, LF, VT (as LF), FF, BS,
// HT (stops every 8 columns), SI and ESC SI (condensed on), DC2 (condensed
// off), ESC 0 / 1 / 2 / 3 n / A n (line spacing 1/8, 7/72, 1/6, n/216,
// n/72 inch), ESC J n (feed n/216 inch now), ESC ! n (condensed when n holds 4),
// ESC @ (reset), and the bit images ESC K, L, Y, Z and ESC * m.
// Other ESC commands of the printer's set are skipped with their parameter
// bytes; an ESC followed by a byte of no known command skips those two
// bytes. Other control bytes are ignored.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "page_model.h"

namespace tl {

struct PrinterOutput {
  std::vector<PrintedPage> pages;  // at least one
  std::vector<std::string> notes;  // things worth telling the user
};

// Horizontal density of a bit-image mode of ESC * m (0..7), or 0 for none.
int BitImageDpi(int mode);

PrinterOutput InterpretPrinterStream(std::span<const uint8_t> bytes);

}  // namespace tl
