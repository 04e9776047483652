/*
 * Puts two pages in front of the user: the stats menu as coloured text on the console, and a
 * framed help panel drawn on the graphics page. Both work by setting a state that later output
 * inherits, text colours in one case and the viewport and text justification in the other, so the
 * order of calls matters. Before returning, the menu sets the background back to 0 and the help
 * sets the viewport back to the whole page.
 */
#include "batch/dialogs/stats_screen.h"

#include <string>

#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/graph/graph.h"
#include "workspace/workspace.h"

namespace tl {

void ShowStatsScreen(Workspace& ws) {
  Console& con = ws.pc.console;
  con.TextBackground(2);
  con.HighVideo();
  con.Write("Tessaloom from Brevant_Works! ");
  con.LowVideo();
  con.TextBackground(4);
  con.Write(" STATS-MENU ");
  con.HighVideo();
  con.TextBackground(0);
  con.WriteLine();
  con.WriteLine("[A],(a),<s>: Plot [Shapes & Enhancements] (residuals) <SVDs>");
  con.WriteLine("B,b,c,d: fit using list <B|b:data to print|file; c|d: Avg|Rms to file>");
  con.LowVideo();
  con.WriteLine("C)olor/B&W      \xBA  D)/E)nhance-1/2    \xBA avG/g) a '.LST'\xBA de)scrim");
  con.WriteLine("J,j) Print data \xBA  K)allibration      \xBA  t)oggle text  \xBA");
  con.WriteLine("L)east Square   \xBA  R)obust fit        \xBA  M)enu         \xBA");
  con.WriteLine("boO)tstrap      \xBA  P/Q) Plot-1/2      \xBA  V) Plot vecs  \xBA");
  con.WriteLine("S: Reset-2      \xBA  0 to 9) Print mode \xBA  Z) To main    \xBA ");
  con.TextColor(15 + 128);
  con.TextBackground(4);
  // The fit type stands out in its own colours. They hold for whatever is written next, so text
  // colour and background are both set again before the status line that follows. Making a
  // std::string first lets the literals be joined to it with +.
  con.Write("* " + std::string(FitTypeText(ws.fit.FitMode)) + " *");
  con.TextColor(15);
  con.LowVideo();
  con.TextBackground(0);
  con.WriteLine("  Using " + ws.display.DriverName + " & Mode " + ws.display.ModeName + "   " +
                std::to_string(FreeSpaceBytes() / 1024) + " k-bytes free");
}

void ShowStatsHelp(Workspace& ws) {
  // Each y is the middle of a text line, in pixels from the top of the panel. Lines are 10 apart,
  // with the wider steps 37 to 50 and 100 to 112 setting off the headed sections; a new line must
  // stay below 220, the bottom of the frame.
  static constexpr struct {
    int y;
    const char* text;
  } kLines[] = {
      {7, "POSITION/SIZE CONTROL:        [CHR] = cntrl-CHR"},
      {17, " arrows  <^>: shift up,down,left, right"},
      {27, "[arrows] < >: Magnify, Contract"},
      {37, "     Alt-(=): Decrease (Increase) Aspect Ratio"},
      {50, "PALETTE CONTROL:                 \xBA Epson 1 to 6"},
      {60, " PgUp: \x7F-En1   \xBA   F7: +Bk Color \xBA  use  1 -- 6"},
      {70, " PgDn: \x7F-En2   \xBA   F8: Dot Color \xBA "},
      {80, " Home: \x7F-Lin   \xBA   F9: Box Color \xBA  Epson/IBM"},
      {90, "  End: \x7F-Vec   \xBA  F10: Oct Color \xBA   -1 to -4"},
      {100, "  Ins: + Color \xBA  Del: X -Color  \xBA use: 7 -- 0"},
      {112, "OTHER Fns: F1: This HELP \xBA F2: Center.              \xBA   F3: Use default"},
      {122, " F4: Togl default <A,g,e>\xBA F5: Togl Robust/Lst-Sq   \xBA   F6: save Sh-2"},
      {132, "[F1] Togl autoCenter     \xBA [F2] Togl pts->resids    \xBA  [F3,4] AVG, RMS plot"},
      {142, "[F5] reflect, save Sh-2  \xBA [F6] Calib & Save Sh-1   \xBA   [F7] Togl Rtyp-1/2"},
      {152, "[F8,9] Togl Rtyp-3,4     \xBA [PgUp,PgDn,Home] New-Pr  \xBA Alt-A/B Descrim->Pr/Out"},
      {162, "Alt-D/E Togl Dot/Elipse  \xBA Alt-F togl grp-Plot      \xBA Alt-G redefine Grps"},
      {172, "Alt-H togl grp-switches  \xBA Alt-U/I/J/K/L <-> discrim\xBA Alt-M/P Togl Mean/PrAx"},
      {182, " Alt-N Togl Descrim      \xBA Alt-O Print discrim LL   \xBA Alt-S togl SE-ploting "},
      {192, "                         \xBA Alt-1...0 Rotate <->     \xBA ***"},
  };
  Graph& g = ws.pc.graph;
  // Coordinates now count from the panel's corner, so the frame runs from 0,0 to 620,220 and a
  // line at y = 7 lands at page row 17.
  g.SetViewPort(10, 10, 630, 230, true);
  g.ClearViewPort();
  g.Rectangle(0, 0, 620, 220);
  g.SetTextJustify(kLeftText, kCenterText);
  for (const auto& line : kLines) g.OutTextXY(5, line.y, line.text);
  // Without this, later drawing would stay shifted by 10 pixels and clipped to the panel.
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
}

}  // namespace tl
