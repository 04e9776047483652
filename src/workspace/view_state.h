// The world-to-screen mapping of every plot and the pens it draws with.
#pragma once
#include <cstdint>

namespace tl {

struct ViewState {
  double CX = 20.0;   // world x at the screen centre
  double CY = 20.0;   // world y at the screen centre
  double Mag = 12.0;  // pixels per world unit, horizontally
  double Asp = 1.0;   // vertical aspect factor
  double dRot = 0.0981747704246810387;  // rotation step, pi/32
  int MidX = 319;     // screen x of the view centre
  int MidY = 174;     // screen y of the view centre
  double PenX = 0, PenY = 0;  // the next world point to map
  double PenSign = 1.0;       // negative: each mapped move ends in colour 0
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;  // extents of the last centring
};

// Colour numbers of the plots, filled as a whole by a colour scheme.
struct Pens {
  int PenSquare = 15;
  int PenCircle = 14;
  int PenAccent1 = 12;
  int PenAccent2 = 9;
  int PenResidual = 11;
  int PenLegend = 2;
  int PenPlus = 10;
  int PenBlock = 4;
  int PenCross = 3;
  int BackColour = 8;
};

}  // namespace tl
