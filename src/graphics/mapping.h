// The world-to-screen mapping and the plot symbols.
#pragma once

namespace tl {

struct Workspace;

void MapMoveTo(Workspace& ws, double cx, double cy);
void MapLineTo(Workspace& ws, double cx, double cy);
void DrawSymbol(Workspace& ws, int kind);

}  // namespace tl
