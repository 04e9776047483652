// The one state of a run, made of named parts: the shapes, the fit, names and
// command switches, the display set-up, the view and pens, the batch tables,
// and the platform services it works through. Each part's type lives in the
// lowest folder that owns it; operations below the Workspace take the parts
// they use, those above it the whole.
#pragma once
#include <cstdint>
#include <random>
#include <string>

#include "fitting/fit_state.h"
#include "multivariate/batch_tables.h"
#include "platform/files/files.h"
#include "platform/printer/listing_channel.h"
#include "platform/machine/machine.h"
#include "platform/printer/report_channel.h"
#include "shapes/point_set.h"
#include "shapes/shape_pair.h"
#include "workspace/command.h"
#include "workspace/menu_state.h"
#include "workspace/view_state.h"

namespace tl {

class BatchSession;

// The names of the shape files and the search pattern of the listings.
struct Names {
  std::string Name1 = "dum-1", Name2 = "dum-2", SearchImage = "*.*", SvdName;
  // The names of shape-1 and shape-2 as last restored or typed at A or B: a
  // refused restore puts Name1 or Name2 back to them, so that no later store
  // replaces the file that was refused.
  std::string keptName1 = "dum-1", keptName2 = "dum-2";
};

// The command keys and the switches they leave for the next command.
struct CommandState {
  char CommandKey = 0;
  Command DefaultCommand = Command::kPairPlot;
  bool DiscriminantMode = false;
  bool GroupPlot = false;
  bool GraphShown = false;
  int HPlotFactor = 1;
  std::string LineBuffer;
  // The stats menu's pending key.
  char pendingKey = 'a';
  bool extendedKey = false;
};

// The display set-up and the colours of the drawing.
struct DisplaySetup {
  int GraphDriver = 0, GraphMode = 0;
  std::string DriverName, ModeName;
  char ColourLetters[2] = {'B', 'G'};  // shown as "Fc=" and "Bc="
  int CurrentPen = 2;
  int DefaultGraf = 4;  // printer graphics default
};

struct Workspace {
  explicit Workspace(Machine& machine);

  Machine& pc;

  ShapePair shapes;
  FitState fit;
  Names names;
  CommandState command;

  // Text channels besides the console (which is pc.console).
  ListingChannel listing;
  ReportChannel report;

  DisplaySetup display;
  ViewState view;
  Pens pens;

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

  // The exit handler is installed by the first text-file prompt.
  bool exitHandlerInstalled = false;

  // The batch run that is on, if any: its shape memo, fits computed ahead
  // and progress (workspace/batch_session.h).
  BatchSession* session = nullptr;
};

// GroupPlot := false; the default pair plot becomes the group plot, anything
// else the pair plot.
void ToggleDefault(Workspace& ws);
void DiscriminantOn(Workspace& ws);   // default the discrimination, discriminant mode on
void DiscriminantOff(Workspace& ws);  // default the bootstrap, discriminant mode off

}  // namespace tl
