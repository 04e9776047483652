#include "shell/stats_menu.h"

#include <string>

#include "batch/batch_commands.h"
#include "batch/batch_run.h"
#include "workspace/fit_dispatch.h"
#include "graphics/display_setup.h"
#include "graphics/graphics_dump.h"
#include "graphics/shape_plots.h"
#include "graphics/view_controls.h"
#include "batch/batch_plots.h"
#include "batch/discriminant.h"
#include "batch/reports.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "shapes/point_editing.h"
#include "workspace/shape_file.h"
#include "shell/main_menu.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

// Plain commands: a key confirmed with Enter.
void PlainCommand(Workspace& ws, char key) {
  switch (key) {
    case 'A': case 'a': case 'D': case 'E': case 'P': case 'Q': case 'V': case 'v':
      PlotCommand(ws, key);
      break;
    case 'B': case 'b': case 'c': case 'd': case 'e': case 'G': case 'g': case 'O':
    case 's': case 'N':
      BatchCommand(ws, key);
      break;
    case 'C': ToggleColourScheme(ws); break;
    case 'I': ws.pc.graph.ClearDevice(); break;
    case 'J': case 'j': ResidualReport(ws); break;
    case 'K': ScaleShape(ws, 1.0, 2, ws.NUA, ws.UV, ws.UA); break;
    case 'L':
      ws.FitMode = "Least Sq";
      LeastSquaresFit(ws);
      break;
    case 'R':
      ws.FitMode = "Robust fit";
      RobustFit(ws);
      break;
    case 'S': ResetTransform(ws); break;
    case 'M': ShowStatsScreen(ws); break;
    case 't':
      RestoreCrtMode(ws);
      ws.GraphShown = false;
      break;
    case '1': case '2': case '3': case '4': case '5': case '6':
      DumpGraphics(ws, key - '0');
      break;
    case '7': DumpGraphics(ws, -1); break;
    case '8': DumpGraphics(ws, -2); break;
    case '9': DumpGraphics(ws, -3); break;
    case '0': DumpGraphics(ws, -4); break;
    default: break;  // Z leaves the menu; other keys do nothing
  }
}

// Extended commands: they act only while a plot is shown.
void ExtendedCommand(Workspace& ws, int scan) {
  using namespace key;
  switch (scan) {
    case kF1: ShowStatsHelp(ws); return;
    case kF3: ReplotDefault(ws); return;
    case kF4: ToggleDefault(ws); return;
    case kF5: ToggleFitMode(ws); return;
    case kF6:  // save shape-2 as fitted, then compare it again
      ApplyTransform(ws);
      StoreShape(ws, ws.FitUV, ws.FitUA, ws.N, ws.NUA, ws.Name2);
      FitShape2(ws);
      ReplotDefault(ws);
      return;
    case kCtrlF6: CalibrateShape1(ws); return;
    case kAltN:  // refused, with a notice, until a discrimination is set up
      if (!RequireDiscrimination(ws)) return;
      DiscriminantOn(ws);
      ReplotDefault(ws);
      return;
    default: break;
  }
  if (ViewKey(ws, scan)) return;
  if (BatchSwitchKey(ws, scan)) return;
  if (BatchPlotKey(ws, scan)) return;
  ReportKey(ws, scan);
}

}  // namespace

void StatsMenu(Workspace& ws) {
  Console& con = ws.pc.console;
  ShowStatsScreen(ws);
  do {
    con.Write("STATS OPTION: ");
    // A plain key takes effect only when the next key is Enter; an extended
    // key at once. A pending command (pendingKey Enter) needs no key at all.
    while (ws.pendingKey != key::kEnter) {
      int c = con.ReadKey();
      if (c != 0) {
        ws.extendedKey = false;
        ws.CommandKey = static_cast<char>(c);
        if (c < '1' || c > '4') con.Write(static_cast<char>(c));
        ws.pendingKey = static_cast<char>(con.ReadKey());
      } else {
        ws.extendedKey = true;
        ws.CommandKey = static_cast<char>(con.ReadKey());
        ws.pendingKey = key::kEnter;
      }
    }
    if (!ws.extendedKey) con.Write('\r');
    ws.pendingKey = 'A';
    if (!ws.extendedKey) {
      PlainCommand(ws, ws.CommandKey);
    } else if (ws.GraphShown) {
      ExtendedCommand(ws, static_cast<uint8_t>(ws.CommandKey));
    }
    // An extended key's scan code is the command key too: Shift-F7 (90,
    // the code of "Z") also leaves the menu.
  } while (ws.CommandKey != 'Z');
  ShowMainMenu(ws);
  ws.CommandKey = 'M';
}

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
  con.Write("* " + ws.FitMode + " *");
  con.TextColor(15);
  con.LowVideo();
  con.TextBackground(0);
  con.WriteLine("  Using " + ws.DriverName + " & Mode " + ws.ModeName + "   " +
                std::to_string(FreeSpaceBytes() / 1024) + " k-bytes free");
}

void ShowStatsHelp(Workspace& ws) {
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
  g.SetViewPort(10, 10, 630, 230, true);
  g.ClearViewPort();
  g.Rectangle(0, 0, 620, 220);
  g.SetTextJustify(kLeftText, kCenterText);
  for (const auto& line : kLines) g.OutTextXY(5, line.y, line.text);
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
}

}  // namespace tl
