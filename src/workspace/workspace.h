// The one state of a run: shapes, the fit, names and switches, the view and
// pens, the batch tables, and the platform services it works through. Every
// operation of the program takes the Workspace and reads and writes its
// members directly; the arithmetic lives in pure functions beside it.
#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "multivariate/batch_tables.h"
#include "fitting/transform.h"
#include "platform/report_channel.h"
#include "workspace/view_state.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "shapes/point_set.h"
#include "platform/listing_channel.h"

namespace tl {

class BatchSession;

struct Workspace {
  explicit Workspace(Machine& machine);

  Machine& pc;

  // Shapes: shape-1 (XY, accents XA) and shape-2 (UV, accents UA); the
  // fitted copies of shape-2. N is shared by XY and UV.
  PointSet XY, XA, UV, UA, FitUV, FitUA;
  int N = 0, NXA = 0, NUA = 0;

  // The fit.
  Transform transform;  // maps UV, UA onto FitUV, FitUA
  std::string FitMode = "no type yet";
  double AvRelLength = 0, RmsRelLength = 0, Rho = 0;

  // Names and command state.
  std::string Name1 = "dum-1", Name2 = "dum-2", SearchImage = "*.*", SvdName;
  // The names of shape-1 and shape-2 as last restored or typed at A or B: a
  // refused restore puts Name1 or Name2 back to them, so that no later store
  // replaces the file that was refused.
  std::string keptName1 = "dum-1", keptName2 = "dum-2";
  char CommandKey = 0;
  char DefaultCommand = 'A';
  bool DiscriminantMode = false;
  bool GroupPlot = false;
  bool GraphShown = false;
  int HPlotFactor = 1;
  std::string LineBuffer;

  // Text channels besides the console (which is pc.console).
  ListingChannel listing;
  ReportChannel report;

  // Display set-up and colours.
  int GraphDriver = 0, GraphMode = 0;
  std::string DriverName, ModeName;
  char ColourLetters[2] = {'B', 'G'};  // shown as "Fc=" and "Bc="
  ViewState view;
  Pens pens;
  int CurrentPen = 2;
  int DefaultGraf = 4;  // printer graphics default

  // Batch statistics.
  BatchTable batch;
  GroupTable groups;
  BatchCursor cursor;
  BatchSums sums;
  ListState list;
  std::string firstModelName;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // scale extents of the batch plots
  PointSet Svd1, Svd2;         // component vectors of the .svd file
  TextOutputFile textOutput;   // the batch text output (.txt)
  std::mt19937_64 random;      // the bootstrap's generator, seeded by stats key O

  // The stats menu.
  char pendingKey = 'a';
  bool extendedKey = false;

  // The exit handler is installed by the first text-file prompt.
  bool exitHandlerInstalled = false;

  // The batch run that is on, if any: its shape memo, fits computed ahead
  // and progress (workspace/batch_session.h).
  BatchSession* session = nullptr;
};

// GroupPlot := false; DefaultCommand "A" becomes "g", anything else "A".
void ToggleDefault(Workspace& ws);
void DiscriminantOn(Workspace& ws);   // DefaultCommand "e", discriminant mode on
void DiscriminantOff(Workspace& ws);  // DefaultCommand "O", discriminant mode off

}  // namespace tl
