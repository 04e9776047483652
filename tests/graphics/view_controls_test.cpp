/*
 * Drives the functions that move, scale, rotate and recolour the view of a plot, both directly and
 * through the key dispatcher. Expected values build on the workspace defaults, a centre of (20,
 * 20), a magnification of 12 and an aspect of 1, so changing a default breaks many cases here. A
 * key handler changes the workspace and reports by its result whether a redraw is due; it doesn't
 * have to draw the plot itself. Operations that alter a shape are checked in memory and also by
 * reading back the shape file they store.
 */
#include "graphics/view_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "graphics/display_setup.h"
#include "platform/console/keys.h"
#include "support/test_machine.h"
#include "workspace/shape_file.h"

namespace tl {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Point sets count from 1 and the vector from 0, hence the shift. Slots above the new count keep
// what they held, and the count is written through the reference, so the set and its count in the
// workspace change together.
void SetPoints(PointSet& set, int& count, const Points& pts) {
  count = static_cast<int>(pts.size());
  for (int i = 1; i <= count; ++i) {
    set.X[i] = pts[i - 1].first;
    set.Y[i] = pts[i - 1].second;
  }
}

TEST(CentreOnShape1, ExampleOn640x350AndCga) {
  for (AdapterKind adapter : {AdapterKind::kEga, AdapterKind::kCga}) {
    test::TestMachine m("", adapter);
    Workspace& ws = *m.ws;
    // No plot page is opened in this test; the driver number is set by hand to match the adapter.
    ws.display.GraphDriver = adapter == AdapterKind::kCga ? kCgaDriver : kEgaDriver;
    SetPoints(ws.shapes.XY, ws.shapes.N, {{0, 0}, {10, 4}});
    CentreOnShape1(ws);
    EXPECT_EQ(ws.view.CX, 5);
    EXPECT_EQ(ws.view.CY, 2);
    // The magnification is 319 * 1.5 divided by the x extent: 478.5 / 10 = 47.85. The y extent has
    // no part in it.
    EXPECT_DOUBLE_EQ(ws.view.Mag, 47.85);
    EXPECT_EQ(ws.view.Asp, adapter == AdapterKind::kCga ? 0.5 : 1.0);
    EXPECT_EQ(ws.view.MidX, 319);
    EXPECT_EQ(m.display.ConsoleText(), "   new CX =      5.0   new CY =      2.0\n");
  }
}

TEST(CentreOnShape1, ExtentsFromPointsAndAccents) {
  struct Case {
    Points xy, xa;
    double cx, cy, mag;
  };
  // Centres are midpoints rounded to whole numbers with halves away from zero, while the extent
  // stays unrounded. In the last case x runs from -1 to 2, so the midpoint 0.5 becomes 1 and the
  // magnification is 478.5 / 3, although y spans 10.
  const Case cases[] = {
      {{{-3, 0}, {0, 0}}, {}, -2, 0, 319 * 1.5 / 3},        // -1.5 goes away from zero
      {{{0, 0}, {2, 2}}, {{10, -4}}, 5, -1, 47.85},         // accents widen the extents
      {{}, {{1, 1}, {5, 2}}, 3, 2, 319 * 1.5 / 4},          // accents alone
      {{{-1, 3}, {2, -2}, {0.5, 8}}, {}, 1, 3, 319 * 1.5 / 3},  // 0.5 -> 1, 3 -> 3
  };
  for (const Case& c : cases) {
    test::TestMachine m;
    Workspace& ws = *m.ws;
    SetPoints(ws.shapes.XY, ws.shapes.N, c.xy);
    SetPoints(ws.shapes.XA, ws.shapes.NXA, c.xa);
    CentreOnShape1(ws);
    EXPECT_EQ(ws.view.CX, c.cx);
    EXPECT_EQ(ws.view.CY, c.cy);
    EXPECT_DOUBLE_EQ(ws.view.Mag, c.mag);
  }
}

TEST(CentreOnShape1, AllXEqualKeepsTheMagnification) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  SetPoints(ws.shapes.XY, ws.shapes.N, {{3, 4}, {3, 9}});
  // An x extent of 0 can't be divided by, so the magnification stays at its default, yet the
  // centre still moves to the points.
  CentreOnShape1(ws);
  EXPECT_EQ(ws.view.CX, 3);
  EXPECT_EQ(ws.view.CY, 7);  // 6.5 -> 7
  EXPECT_EQ(ws.view.Mag, 12);
  EXPECT_EQ(m.display.ConsoleText(),
            "   new CX =      3.0   new CY =      7.0\n"
            "   x extent is 0: magnification kept at 12.00\n");
}

TEST(CentreOnShape1, NoPointsLeavesTheViewUnchanged) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  ws.shapes.XY.X[1] = 1e30;  // whatever the unused slot holds plays no part
  // A marker value: were the early return missing, the screen midpoint would be set back to 319 as
  // in a normal centring.
  ws.view.MidX = 1;
  CentreOnShape1(ws);
  EXPECT_EQ(ws.view.CX, 20);
  EXPECT_EQ(ws.view.CY, 20);
  EXPECT_EQ(ws.view.Mag, 12);
  EXPECT_EQ(ws.view.MidX, 1);
  EXPECT_EQ(m.display.ConsoleText(), "   no points in shape-1: view unchanged\n");
}

TEST(CentreOnResiduals, ExtentsOfTheDifferences) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  SetPoints(ws.shapes.XY, ws.shapes.N, {{0, 0}, {1, 1}});
  // Copying the whole set first makes every residual zero, so the two edits below are the sole
  // differences. Residuals are fitted minus shape-1: 5 - 1 = 4 for the second point's y.
  ws.shapes.FitUV = ws.shapes.XY;
  ws.shapes.FitUV.X[1] = 2;  // d1 = (2, 0)
  ws.shapes.FitUV.Y[2] = 5;  // d2 = (0, 4)
  ws.shapes.XA.X[1] = 100;   // accents take no part
  ws.shapes.NXA = 1;
  CentreOnResiduals(ws);
  EXPECT_EQ(ws.view.CX, 1);
  EXPECT_EQ(ws.view.CY, 2);
  EXPECT_DOUBLE_EQ(ws.view.Mag, 319 * 1.5 / 2);

  // With no points the call must return before touching the view; the 7 would otherwise be
  // replaced.
  ws.shapes.N = 0;
  ws.view.CX = 7;
  CentreOnResiduals(ws);
  EXPECT_EQ(ws.view.CX, 7);
}

TEST(MagnificationSteps, ContractAndMagnify) {
  EXPECT_EQ(ContractedMag(12), 9);
  EXPECT_EQ(ContractedMag(1), 1);  // 0.75 -> 1
  // 0.375 rounds to 0, so repeated contraction can reach a zero magnification. The shift keys have
  // to refuse that value, as tested further down.
  EXPECT_EQ(ContractedMag(0.5), 0);
  // Below 6 the product with 1.1 is kept unrounded; rounding 5.5 would make the step uneven at
  // small scales.
  EXPECT_DOUBLE_EQ(MagnifiedMag(5), 5.5);
  EXPECT_EQ(MagnifiedMag(12), 13);
  EXPECT_EQ(MagnifiedMag(6), 7);  // 6.6 rounded: 6 is already "6 or more"
}

// A workspace showing a plot, and the last view key pressed on it.
struct ShownPlot {
  // View keys act only while a plot is shown, so the flag is set before any key is pressed.
  ShownPlot() {
    ws.command.GraphShown = true;
    ws.command.DefaultCommand = Command::kPairPlot;
    ws.command.pendingKey = 'x';
  }
  // A view key; the redraw it asks for is the stats menu's to carry out.
  KeyResult Press(int scan) { return last = ViewKey(ws, scan); }
  // Reflects the latest key alone: a press that needs no redraw makes this false again.
  bool Redrawn() const { return last == KeyResult::kReplot; }
  test::TestMachine m;
  // Must stay declared after the machine, because members are initialised in declaration order and
  // this reference is taken from it.
  Workspace& ws = *m.ws;
  KeyResult last = KeyResult::kNotMine;
};

TEST(ViewKey, ShiftZoomAndAspectSteps) {
  struct Case {
    int scan;
    double cx, cy, mag, asp;
  };
  // Shifts are pixel distances divided by the magnification, with a different distance for each
  // direction: up moves the centre by 7.5 / 12 = 0.625 units, right by 75 / 12 = 6.25. Zooming in
  // therefore makes a shift smaller in shape units and equal on the screen.
  const Case cases[] = {
      {key::kUp, 20, 20 - 7.5 / 12, 12, 1},
      {key::kDown, 20, 35.5 / 12 + 20, 12, 1},
      {key::kLeft, 15.0 / 12 + 20, 20, 12, 1},
      {key::kRight, 20 - 75.0 / 12, 20, 12, 1},
      {key::kCtrlLeft, 20, 20, 9, 1},
      {key::kCtrlRight, 20, 20, 13, 1},
      {key::kAltMinus, 20, 20, 12, 0.66666},
      {key::kAltEquals, 20, 20, 12, 1.1},
  };
  for (const Case& c : cases) {
    // A fresh plot for each key keeps the steps from adding up.
    ShownPlot p;
    EXPECT_NE(p.Press(c.scan), KeyResult::kNotMine);
    EXPECT_DOUBLE_EQ(p.ws.view.CX, c.cx) << c.scan;
    EXPECT_DOUBLE_EQ(p.ws.view.CY, c.cy) << c.scan;
    EXPECT_DOUBLE_EQ(p.ws.view.Mag, c.mag) << c.scan;
    EXPECT_DOUBLE_EQ(p.ws.view.Asp, c.asp) << c.scan;
    EXPECT_TRUE(p.Redrawn()) << c.scan;
  }
}

TEST(ViewKey, ShiftRefusedWithoutAPositiveMagnification) {
  // Zero would divide by zero and a negative value would reverse the direction. The key still
  // counts as handled, with a message in place of a redraw.
  for (double mag : {0.0, -2.0}) {
    ShownPlot p;
    p.ws.view.Mag = mag;
    for (int scan : {key::kUp, key::kDown, key::kLeft, key::kRight}) EXPECT_EQ(p.Press(scan), KeyResult::kDone);
    EXPECT_EQ(p.ws.view.CX, 20);
    EXPECT_EQ(p.ws.view.CY, 20);
    EXPECT_FALSE(p.Redrawn());
    EXPECT_NE(p.m.display.ConsoleText().find("view not shifted"), std::string::npos);
  }
}

TEST(ViewKey, NothingWhileNoPlotIsShown) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  ws.command.GraphShown = false;
  ws.command.pendingKey = 'x';
  SetPoints(ws.shapes.XY, ws.shapes.N, {{0, 0}, {10, 4}});
  const int keys[] = {key::kUp, key::kDown, key::kLeft, key::kRight, key::kCtrlLeft,
                      key::kCtrlRight, key::kAltMinus, key::kAltEquals, key::kAlt1, key::kAlt0,
                      key::kF2, key::kCtrlF1, key::kCtrlF2, key::kCtrlF5, key::kF7, key::kF8,
                      key::kF9, key::kF10, key::kHome, key::kPgUp, key::kEnd, key::kPgDn,
                      key::kIns, key::kDel};
  // Without a plot these keys are still claimed, so no other handler gets them, but nothing
  // changes. The checks below cover a value from each group: view, points, auto-centring, colours
  // and commands.
  for (int scan : keys) EXPECT_EQ(ViewKey(ws, scan), KeyResult::kDone) << scan;
  EXPECT_EQ(ws.view.CX, 20);
  EXPECT_EQ(ws.view.Mag, 12);
  EXPECT_EQ(ws.shapes.XY.X[2], 10);
  EXPECT_TRUE(ws.cursor.autoCenter);
  EXPECT_EQ(ws.display.CurrentPen, 2);
  EXPECT_EQ(ws.pens.BackColour, 8);
  EXPECT_EQ(ws.command.pendingKey, 'x');
  EXPECT_EQ(ws.command.DefaultCommand, Command::kPairPlot);
  // Keys that don't belong to the view are passed on, plot or no plot.
  for (int scan : {key::kF1, key::kF3, key::kAltA, key::kCtrlF6}) EXPECT_EQ(ViewKey(ws, scan), KeyResult::kNotMine);
}

TEST(ViewKey, PaletteStepsChangeThePaletteNotThePixels) {
  ShownPlot p;
  OpenPlotPage(p.ws);
  Graph& g = p.m.graph;
  g.PutPixel(10, 10, p.ws.pens.PenBlock);
  g.PutPixel(11, 10, p.ws.pens.PenSquare);
  const std::vector<uint8_t> pixels = g.framebuffer().pixels;
  p.ws.display.CurrentPen = 6;
  // The running colour is raised first and then loaded into the pen's palette entry: 6 becomes 7
  // here, and the next key goes on to 8 whichever pen it addresses. Pixels hold pen numbers, so
  // they change colour on the screen without being redrawn.
  p.Press(key::kF8);  // PenBlock (4) shows colour 7
  p.Press(key::kF9);  // PenSquare (15) shows colour 8
  EXPECT_EQ(p.ws.display.CurrentPen, 8);
  EXPECT_EQ(g.framebuffer().palette[4], 7);
  EXPECT_EQ(g.framebuffer().palette[15], 8);
  EXPECT_EQ(g.framebuffer().pixels, pixels);
  EXPECT_EQ(p.ws.pens.PenBlock, 4);  // the pens keep their numbers
  EXPECT_FALSE(p.Redrawn());

  p.ws.display.CurrentPen = 15;
  p.Press(key::kDel);  // the running colour wraps to 0
  EXPECT_EQ(p.ws.display.CurrentPen, 0);
  EXPECT_EQ(g.framebuffer().palette[p.ws.pens.PenCross], 0);

  // The background has its own counter, also wrapping from 15 to 0. The second press brings it to
  // 1, which shows up as palette entry 0 taking the default value of colour 1.
  p.ws.pens.BackColour = 15;
  p.Press(key::kF7);
  EXPECT_EQ(p.ws.pens.BackColour, 0);
  p.Press(key::kF7);
  EXPECT_EQ(g.GetBkColor(), 1);
  EXPECT_EQ(g.framebuffer().palette[0], kDefaultEgaPalette[1]);
  EXPECT_EQ(g.framebuffer().pixels, pixels);
}

TEST(ViewKey, CentringKeysAndAutoCentre) {
  ShownPlot p;
  SetPoints(p.ws.shapes.XY, p.ws.shapes.N, {{0, 0}, {10, 4}});
  p.Press(key::kF2);
  EXPECT_EQ(p.ws.view.CX, 5);
  EXPECT_TRUE(p.Redrawn());

  p.ws.command.pendingKey = 'x';
  p.Press(key::kCtrlF1);
  EXPECT_FALSE(p.ws.cursor.autoCenter);
  EXPECT_FALSE(p.Redrawn());

  p.ws.shapes.FitUV = p.ws.shapes.XY;
  p.ws.shapes.FitUV.X[2] = 14;  // residuals (0, 0) and (4, 0)
  // Centring on the residuals also switches the default command, so the redraw shows the residual
  // plot that the new centre was computed for: x from 0 to 4 gives 2.
  p.Press(key::kCtrlF2);
  EXPECT_EQ(p.ws.command.DefaultCommand, Command::kResidualPlot);
  EXPECT_EQ(p.ws.view.CX, 2);
  EXPECT_EQ(p.ws.view.CY, 0);
  EXPECT_TRUE(p.Redrawn());  // by the new default command, a
}

TEST(RotateShape1, TurnsAboutTheViewCentre) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  SetPoints(ws.shapes.XY, ws.shapes.N, {{30, 20}});
  SetPoints(ws.shapes.XA, ws.shapes.NXA, {{20, 30}});
  // The view centre is subtracted before turning and isn't added back. (30, 20) becomes (10, 0)
  // and turns counter-clockwise to (9.9518, 0.9802); the accent (20, 30) becomes (0, 10) and turns
  // to (-0.9802, 9.9518).
  RotateShape1(ws, ws.view.dRot);  // Alt-5: pi/32
  EXPECT_NEAR(ws.shapes.XY.X[1], 10 * std::cos(M_PI / 32), 1e-12);
  EXPECT_NEAR(ws.shapes.XY.X[1], 9.9518, 1e-4);
  EXPECT_NEAR(ws.shapes.XY.Y[1], 0.9802, 1e-4);
  EXPECT_NEAR(ws.shapes.XA.X[1], -0.9802, 1e-4);
  EXPECT_NEAR(ws.shapes.XA.Y[1], 9.9518, 1e-4);
}

TEST(ViewKey, RotationStoresFitsCentresAndRedraws) {
  ShownPlot p;
  Workspace& ws = p.ws;
  SetPoints(ws.shapes.XY, ws.shapes.N, {{30, 20}, {20, 20}});
  ws.shapes.UV = ws.shapes.XY;
  ws.names.Name1 = "ONE.SHP";
  ws.names.Name2 = "TWO.SHP";
  StoreShape(ws, ws.shapes.UV, ws.shapes.UA, ws.shapes.N, ws.shapes.NUA, ws.names.Name2);
  // The Alt-digit scan codes are consecutive, so adding 4 to Alt-1 gives Alt-5.
  p.Press(key::kAlt1 + 4);  // Alt-5, one step of dRot
  EXPECT_NEAR(ws.shapes.XY.X[1], 9.9518, 1e-4);
  EXPECT_NEAR(ws.shapes.XY.X[2], 0, 1e-12);  // the centre became the origin

  const std::optional<ShapeFileContents> kept = ReadShapeFile(ws, ShapeSlot::kShape2, "ONE.SHP");
  ASSERT_TRUE(kept);
  const PointSet& stored = kept->first;
  EXPECT_EQ(kept->count1, 2);
  EXPECT_NEAR(stored.Y[1], 0.9802, 1e-4);
  EXPECT_EQ(ws.view.CX, 5);  // centred on the turned shape: (0 + 9.95) / 2
  // The y midpoint is 0.98 / 2 = 0.49, which rounds down to 0.
  EXPECT_EQ(ws.view.CY, 0);
  EXPECT_TRUE(p.Redrawn());
}

TEST(ViewKey, CtrlF5ExchangesAndStoresShape2) {
  ShownPlot p;
  Workspace& ws = p.ws;
  SetPoints(ws.shapes.XY, ws.shapes.N, {{1, 2}, {3, 5}});
  ws.shapes.UV = ws.shapes.XY;
  ws.names.Name2 = "TWO.SHP";
  p.Press(key::kCtrlF5);
  // The exchange is of x and y within shape-2: (3, 5) becomes (5, 3).
  EXPECT_EQ(ws.shapes.UV.X[2], 5);
  EXPECT_EQ(ws.shapes.UV.Y[2], 3);
  const std::optional<ShapeFileContents> kept = ReadShapeFile(ws, ShapeSlot::kShape2, "TWO.SHP");
  ASSERT_TRUE(kept);
  const PointSet& stored = kept->first;
  EXPECT_EQ(stored.X[1], 2);
  EXPECT_EQ(stored.Y[1], 1);
  EXPECT_TRUE(p.Redrawn());
}

TEST(CalibrateShape1, ScalesByOneOverRhoAndStores) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  SetPoints(ws.shapes.XY, ws.shapes.N, {{2, 4}});
  SetPoints(ws.shapes.XA, ws.shapes.NXA, {{6, 8}});
  ws.names.Name1 = "ONE.SHP";
  ws.fit.Scale = 2;
  // Points and accents are both multiplied by 1 / 2, and the file must hold the scaled values, not
  // the ones from before.
  EXPECT_TRUE(CalibrateShape1(ws));
  EXPECT_EQ(ws.shapes.XY.X[1], 1);
  EXPECT_EQ(ws.shapes.XA.Y[1], 4);
  const std::optional<ShapeFileContents> kept = ReadShapeFile(ws, ShapeSlot::kShape2, "ONE.SHP");
  ASSERT_TRUE(kept);
  const PointSet &stored = kept->first, &accents = kept->second;
  EXPECT_EQ(stored.Y[1], 2);
  EXPECT_EQ(accents.X[1], 3);
}

TEST(CalibrateShape1, RhoZeroChangesAndStoresNothing) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  SetPoints(ws.shapes.XY, ws.shapes.N, {{2, 4}});
  ws.names.Name1 = "ONE.SHP";
  ws.fit.Scale = 0;
  EXPECT_FALSE(CalibrateShape1(ws));
  EXPECT_EQ(ws.shapes.XY.X[1], 2);
  // The file's absence shows that the refusal comes before the store, not just that the values
  // survived.
  EXPECT_FALSE(std::filesystem::exists(m.dir.Path() / "ONE.SHP"));
  EXPECT_EQ(m.display.ConsoleText(), "   Rho is 0 (no fit measured): shape-1 not calibrated, not stored\n");
}

// Beyond the range of a shape file after the division: refused as Rho 0 is.
TEST(CalibrateShape1, ARhoThatTakesACoordinateBeyondTheRangeChangesAndStoresNothing) {
  struct Case {
    double rho, x, accent;
  };
  // The quotients are 1e40, 3e38, 1e300 and, for the accent, 4e38. The second would still fit a
  // float, so the limit lies below the float maximum.
  for (Case c : {Case{1e-30, 1e10, 0}, Case{0.5, 1.5e38, 0}, Case{1e-300, 1, 0}, Case{0.25, 1, 1e38}}) {
    SCOPED_TRACE(c.rho);
    test::TestMachine m;
    Workspace& ws = *m.ws;
    SetPoints(ws.shapes.XY, ws.shapes.N, {{c.x, 4}});
    SetPoints(ws.shapes.XA, ws.shapes.NXA, {{c.accent, 1}});
    ws.names.Name1 = "ONE.SHP";
    ws.fit.Scale = c.rho;
    EXPECT_FALSE(CalibrateShape1(ws));
    // In the last case the point itself would scale without trouble and just the accent is too
    // large; the point must still be unchanged, so a refusal leaves no half-scaled shape.
    EXPECT_EQ(ws.shapes.XY.X[1], c.x);
    EXPECT_FALSE(std::filesystem::exists(m.dir.Path() / "ONE.SHP"));
    EXPECT_EQ(m.display.ConsoleText(), "   1/Rho too large for shape-1's values: shape-1 not calibrated, not stored\n");
  }
}

TEST(AskViewSettings, ReadsAspectMagnificationAndRotation) {
  // One line answers one question, in the order aspect, magnification, rotation. Text after the
  // number is dropped; if it weren't, "ignored" would be taken as the next answer. The old
  // rotation in the prompt is the default pi/32, about 0.098, printed as 0.10.
  test::TestMachine m("2 ignored\n30\n0.5\n");
  Workspace& ws = *m.ws;
  AskViewSettings(ws);
  EXPECT_EQ(ws.view.Asp, 2);
  EXPECT_EQ(ws.view.Mag, 30);
  EXPECT_EQ(ws.view.dRot, 0.5);
  const std::string text = m.display.ConsoleText();
  for (const char* part : {"New aspect ratio: ", "New aspect ratio    2.000\n", "New magnification: ",
                           "New magnification   30.000\n", "Old rotation: 0.10   New rotation:",
                           "New rotation  0.50\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(text.find("MAIN MENU"), std::string::npos) << "the menu is its caller's";
}

}  // namespace
}  // namespace tl
