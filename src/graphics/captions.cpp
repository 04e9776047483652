/*
 * Builds the caption of a plot as positioned texts and then draws them. DrawCaption refreshes the
 * residual figures if the command calls for it, copies what the caption needs out of the workspace
 * into a CaptionInput, and hands that to CaptionTexts, which touches neither workspace nor screen.
 * The command letter alone decides which texts appear. DrawBatchCaption follows the same split
 * with BatchCaptionTexts, and the remaining functions format dates, times and the pair label.
 */
#include "graphics/captions.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "graphics/shape_plots.h"
#include "multivariate/group_stats.h"
#include "platform/graph/graph.h"
#include "workspace/fit_dispatch.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

// A command of 0 matches no set, because a string_view made from a literal leaves out the
// terminating zero.
bool OneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// The pieces of a text, joined.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s.append(p);
  return s;
}

constexpr std::string_view kTheta = "\xE9";  // code page 437 Θ
constexpr std::string_view kDelta = "\xEB";  // code page 437 δ

}  // namespace

std::string FormatDate(const DateTime& t) {
  return Join({std::to_string(t.month), "/", std::to_string(t.day), "/", std::to_string(t.year)});
}

std::string FormatTime(const DateTime& t) {
  return Join({std::to_string(t.hour), ":", std::to_string(t.minute), ":", std::to_string(t.second)});
}

// This set has two uses: DrawCaption asks it whether to run ResidualReport, and CaptionTexts
// whether to show mag and asp. Adding a letter changes both.
bool CaptionRecomputesFigures(char command) { return !OneOf(command, "gGOe"); }

std::vector<CaptionText> CaptionTexts(const CaptionInput& in) {
  const char c = in.command;
  std::vector<CaptionText> out;

  // These six commands work on a list, so the title names the list in place of the second shape.
  std::string title = OneOf(c, "hHgGOe") ? Join({in.fitMode, " on ", in.name1, " vs ", in.listName})
                                          : Join({in.fitMode, " on ", in.name1, " & ", in.name2});
  out.push_back({5, 5, title});

  // For h, H and e the caption is one row: the title, then time and date at x = 400. The others
  // put the figures in that space and move the time to a second row at y = 15.
  const bool discrimination = OneOf(c, "hHe");
  if (!discrimination) {
    std::string figures = Join({kTheta, "=", Fixed(in.rho, 5, 2), "  Av-", kDelta, "=",
                                Fixed(in.avRelLength, 7, 3), "  rms-", kDelta, "=",
                                Fixed(in.rmsRelLength, 7, 3)});
    out.push_back({352, 5, figures});
  }

  const std::string time = FormatTime(in.now), date = FormatDate(in.now);
  if (discrimination) {
    out.push_back({400, 5, Join({"  at ", time, " on ", date})});
  } else {
    out.push_back({5, 15, Join({" at ", time, " - ", date})});
    if (CaptionRecomputesFigures(c))
      out.push_back({450, 15, Join({"mag =", Fixed(in.mag, 5, 2), "   asp =", Fixed(in.asp, 4, 1)})});
  }
  return out;
}

std::vector<CaptionText> BatchCaptionTexts(double rhoDeviation, double avDeviation, double rmsDeviation,
                                           int count) {
  // Byte E5 is the small sigma of code page 437, marking each figure as a deviation.
  std::string deviations = "\xE5\xE9=" + Fixed(rhoDeviation, 5, 2) + " \xE5-Av=" + Fixed(avDeviation, 7, 3) +
                           "  \xE5-rms=" + Fixed(rmsDeviation, 7, 3);
  // This row, y = 15, also holds the time at x = 5 and, for commands that recompute, the view
  // settings at x = 450.
  return {{352, 15, std::move(deviations)}, {250, 15, "n= " + Int(count, 3)}};
}

std::string BatchLabelText(int pairOffset, int pairCount) {
  // The offset counts from 0, hence the 1 added: offset 0 is shown as pair 1.
  return Join({"#", Int(pairOffset + 1, 3), " of ", Int(pairCount, 3)});
}

std::string DateText(const Workspace& ws) { return FormatDate(ws.pc.clock.Now()); }
std::string TimeText(const Workspace& ws) { return FormatTime(ws.pc.clock.Now()); }

void DrawCaption(Workspace& ws) {
  const char c = ws.command.CommandKey;
  // Has to come before the figures are copied below, or the caption would show those of an earlier
  // report.
  if (CaptionRecomputesFigures(c)) ResidualReport(ws);

  CaptionInput in;
  in.command = c;
  in.fitMode = FitTypeText(ws.fit.FitMode);
  in.name1 = ws.names.Name1;
  in.name2 = ws.names.Name2;
  in.listName = ws.list.listName;
  in.rho = ws.fit.Rho();
  in.avRelLength = ws.fit.AvRelLength;
  in.rmsRelLength = ws.fit.RmsRelLength;
  in.mag = ws.view.Mag;
  in.asp = ws.view.Asp;
  // Read once, so that the time and the date in the caption belong to the same moment.
  in.now = ws.pc.clock.Now();

  // The caption keeps the drawing colour the plot before it left.
  Graph& g = ws.pc.graph;
  // The y of a CaptionText is the middle of its line, so vertical centring is needed while
  // drawing; afterwards text sits on its bottom edge again.
  g.SetTextJustify(kLeftText, kCenterText);
  for (const CaptionText& t : CaptionTexts(in)) g.OutTextXY(t.x, t.y, t.text);
  g.SetTextJustify(kLeftText, kBottomText);
}

void DrawBatchCaption(Workspace& ws, const BatchStatistics& s) {
  Graph& g = ws.pc.graph;
  g.SetColor(ws.pens.PenCircle);
  g.SetTextJustify(kLeftText, kCenterText);
  for (const CaptionText& t : BatchCaptionTexts(s.rho.deviation, s.av.deviation, s.rms.deviation, s.count))
    g.OutTextXY(t.x, t.y, t.text);
}

}  // namespace tl
