// Display set-up and colours: adapter detection at start-up, opening the
// graphics system during initialisation, plot pages, return to text, and the
// two colour schemes of the pens.
#pragma once

namespace tl {

struct Workspace;

// Registers the drivers and detects the adapter; on failure writes the
// message and returns false (the run then ends with status 1).
bool DetectGraphics(Workspace& ws);
// The opening steps inside Initialize (graphics opened, schemes, MidX/MidY,
// driver and mode names, back to text).
void OpenGraphics(Workspace& ws);
void SetColourScheme(Workspace& ws);
void SetMonoScheme(Workspace& ws);
void ToggleColourScheme(Workspace& ws);  // stats key C
// The colour of the plot page's frame: white, readable on any background.
inline constexpr int kFramePen = 15;
// A fresh plot page: cleared, framed in kFramePen, the default font.
void OpenPlotPage(Workspace& ws);
void RestoreCrtMode(Workspace& ws);

}  // namespace tl
