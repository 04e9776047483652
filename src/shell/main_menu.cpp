/*
 * Writes the menu in one pass with the status values the Workspace holds at that moment; a later
 * change shows only when the menu is written again. Colours stay in force until another call
 * changes them, so the order of colour calls and writes decides how each piece looks. The fit-mode
 * line is cut in two for that reason: its box and the rest are written in different colours.
 */
#include "shell/main_menu.h"

#include "base/cp437.h"
#include "base/format.h"
#include "platform/console/console.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

// PC text colours used by the menu.
constexpr int kBlack = 0, kBlue = 1, kRed = 4, kWhite = 15, kBlink = 128;

// The menu's fixed texts are kept readable as UTF-8 here and sent to the
// console as code page 437 bytes.
std::string Pc(std::string_view utf8) { return Utf8ToCp437(utf8); }

std::string FitModeLine(std::string_view fitMode) {
  // The frame adds 4 characters: a text of up to 12 keeps its closing star, a longer one loses it.
  // The trailing blanks bring even an empty text to 16.
  std::string box = ("* " + std::string(fitMode) + " *              ").substr(0, 16);
  // The bar is converted before the cut because the cut counts bytes: it is one byte in code page
  // 437 but three in UTF-8.
  return (box + Pc("║                                                ")).substr(0, 62);
}

}  // namespace

std::string FitModeBox(std::string_view fitMode) { return FitModeLine(fitMode).substr(0, 16); }

// The box is always 16 bytes, so this comes out the same for any text: the bar and 45 blanks.
std::string FitModeFiller(std::string_view fitMode) { return FitModeLine(fitMode).substr(16); }

void ShowMainMenu(Workspace& ws) {
  Console& con = ws.pc.console;
  const ViewState& v = ws.view;

  con.NormVideo();
  con.TextColor(kWhite);
  con.TextBackground(kBlue);
  con.Write("Tessaloom");
  con.HighVideo();
  con.Write(" from Brevant_Works!  ");
  con.TextBackground(kRed);
  con.LowVideo();
  con.Write("  MAIN MENU   ");
  con.TextBackground(kBlack);
  con.WriteLine();

  con.WriteLine(Pc("A/B: new 1/2    ║ D/E: new 1/2 accents  ║ C)enter 1           ▒▒▒▒▒▓STATUS▓▒▒▒▒"));
  con.WriteLine(Pc("b/d: dir *./*.* ║ s: dir *.svd          ║ i: dir search-image ▒ r=") +
                Fixed(v.Asp, 7, 3));
  con.WriteLine(Pc("F: search-image ║ G/T: Graf/Text        ║ I)nitialize         ▒ CX=") +
                Fixed(v.CX, 8, 1));
  con.WriteLine(Pc("M)enu           ║ P/Q: Printer/Con      ║ R)atio/Mag/dRot     ▒ CY=") +
                Fixed(v.CY, 8, 1));
  con.HighVideo();
  con.Write("S)tats menu     ");
  con.LowVideo();
  // RY is derived here from two other values: CY 20 with Asp 0.5 shows 10.0.
  con.WriteLine(Pc("║ U: Set print default. ║ c: toggle h-plot    ▒ RY=") +
                Fixed(v.CY * v.Asp, 8, 1));
  con.WriteLine(Pc("V/W: Store 1/2  ║ X/Y: Restore 1/2      ║ r)obust/Lsq toggle  ▒ mag=") +
                Fixed(v.Mag, 6, 2));
  con.WriteLine(Pc("Z: EXIT program ║ 7,8,9: Rot 1,2,1&2    ╚═════════════════════▒ Fc=") +
                ws.display.ColourLetters[0] + " Bc=" + ws.display.ColourLetters[1]);
  con.WriteLine(Pc("                ║ m,n,o,p: modify XY,UV,XA,UA                 ▒ 1:") +
                ws.names.Name1);

  // Blinking is 128 added to the colour, here 15 + 128 = 143. Plain white has to be set again
  // after the box, or the rest of the line would blink too.
  con.TextColor(kWhite + kBlink);
  con.TextBackground(kRed);
  con.Write(FitModeBox(FitTypeText(ws.fit.FitMode)));
  con.TextColor(kWhite);
  con.TextBackground(kBlack);
  con.LowVideo();
  con.Write(FitModeFiller(FitTypeText(ws.fit.FitMode)));
  con.WriteLine(Pc("▒ 2:") + ws.names.Name2);

  con.WriteLine("Search Image = <" + ws.names.SearchImage + ">   N=" + Int(ws.shapes.N, 3) + "  E'=" +
                Int(ws.shapes.NXA, 3) + Pc("  E²=") + Int(ws.shapes.NUA, 3) + "   dRot=" +
                Fixed(v.dRot, 4, 2));
}

}  // namespace tl
