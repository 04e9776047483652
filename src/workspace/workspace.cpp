#include "workspace/workspace.h"

namespace tl {

Workspace::Workspace(Machine& machine)
    : pc(machine), listing(machine.printer), report(machine.printer) {}

void ToggleDefault(Workspace& ws) {
  ws.command.GroupPlot = false;
  ws.command.DefaultCommand = ws.command.DefaultCommand == 'A' ? 'g' : 'A';
}

void DiscriminantOn(Workspace& ws) {
  ws.command.DefaultCommand = 'e';
  ws.command.DiscriminantMode = true;
}

void DiscriminantOff(Workspace& ws) {
  ws.command.DefaultCommand = 'O';
  ws.command.DiscriminantMode = false;
}

}  // namespace tl
