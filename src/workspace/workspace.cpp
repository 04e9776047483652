#include "workspace/workspace.h"

namespace tl {

Workspace::Workspace(Machine& machine)
    : pc(machine), listing(machine.printer), report(machine.printer) {}

void ToggleDefault(Workspace& ws) {
  ws.GroupPlot = false;
  ws.DefaultCommand = ws.DefaultCommand == 'A' ? 'g' : 'A';
}

void DiscriminantOn(Workspace& ws) {
  ws.DefaultCommand = 'e';
  ws.DiscriminantMode = true;
}

void DiscriminantOff(Workspace& ws) {
  ws.DefaultCommand = 'O';
  ws.DiscriminantMode = false;
}

}  // namespace tl
