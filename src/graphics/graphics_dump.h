// Printing the graphics screen as Epson or IBM bit-image graphics.
#pragma once

namespace tl {

struct Workspace;

void DumpGraphics(Workspace& ws, int mode);
void AskPrintType(Workspace& ws);  // main keys U and G

}  // namespace tl
