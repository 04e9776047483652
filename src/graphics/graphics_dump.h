// Printing the graphics screen as Epson or IBM bit-image graphics.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace tl {

struct Workspace;

// The bit-image command of a dump mode: ESC K, L, Y, Z for -1..-4, ESC * m
// for 0..7; nullopt for any other mode (nothing is printed).
std::optional<std::string> BitImageCommand(int mode);
// The bytes of one band of 8 pixel rows starting at row r of a viewport
// `columns` wide whose last row is `last`: the command, nL, nH, one byte per
// column (bit 7 the top row; rows past `last` are 0), CR LF. `lit` says
// whether a viewport pixel is not background.
std::string DumpBand(const std::string& command, int columns, int r, int last,
                     const std::function<bool(int x, int y)>& lit);

// Prints the current viewport through the report channel: line spacing
// 24/216 inch, then one band per 8 rows, top to bottom.
void DumpGraphics(Workspace& ws, int mode);
void AskPrintType(Workspace& ws);  // main keys U and G

}  // namespace tl
