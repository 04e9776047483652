// How the SVG and PDF pictures of a plot are made: in the screen's colours
// on the default page, or for print (--paper): on white, every text at
// least 7 pt and every line at least 0.5 pt at the page's width.
#pragma once

namespace tl {

struct PictureStyle {
  bool paper = false;
  double widthPt = 0;  // the page's width for print; 0: the default page
  PictureStyle(bool forPaper = false, double width = 0) : paper(forPaper), widthPt(width) {}  // NOLINT: from a bool
};

}  // namespace tl
