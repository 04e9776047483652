// Where a PC screen picture goes in a window: as large as fits with the 4:3
// shape of a PC monitor, centred, the rest left black (letterboxed),
// whatever the picture's own pixel size (640 x 200, 720 x 400, ...).
#pragma once

namespace tl {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};

inline ViewRect MonitorRect(int windowW, int windowH) {
  if (windowW <= 0 || windowH <= 0) return {};
  ViewRect r;
  if (static_cast<long long>(windowW) * 3 > static_cast<long long>(windowH) * 4) {
    r.h = windowH;
    r.w = static_cast<int>(static_cast<long long>(windowH) * 4 / 3);
  } else {
    r.w = windowW;
    r.h = static_cast<int>(static_cast<long long>(windowW) * 3 / 4);
  }
  r.x = (windowW - r.w) / 2;
  r.y = (windowH - r.h) / 2;
  return r;
}

}  // namespace tl
