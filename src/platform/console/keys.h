// PC key codes: an ordinary key is its character code; an extended key is a
// 0 followed by its PC keyboard scan code.
#pragma once

namespace tl::key {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kCtrlC = 3;

// Scan codes of extended keys.
enum Scan : int {
  kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltY = 21, kAltU = 22,
  kAltI = 23, kAltO = 24, kAltP = 25,
  kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34, kAltH = 35, kAltJ = 36,
  kAltK = 37, kAltL = 38,
  kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49, kAltM = 50,
  kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
  kF9 = 67, kF10 = 68,
  kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
  kPgDn = 81, kIns = 82, kDel = 83,
  kShiftF1 = 84,  // .. Shift-F10 = 93
  kCtrlF1 = 94, kCtrlF2 = 95, kCtrlF3 = 96, kCtrlF4 = 97, kCtrlF5 = 98, kCtrlF6 = 99,
  kCtrlF7 = 100, kCtrlF8 = 101, kCtrlF9 = 102, kCtrlF10 = 103,
  kAltF1 = 104,  // .. Alt-F10 = 113
  kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118, kCtrlHome = 119,
  kAlt1 = 120,  // .. Alt-9 = 128, Alt-0 = 129
  kAlt0 = 129, kAltMinus = 130, kAltEquals = 131, kCtrlPgUp = 132,
  kF11 = 133, kF12 = 134,
};

}  // namespace tl::key
