/*
 * Ties both text channels of a Workspace to the printer of its one machine, and switches the
 * default command; the switches change ws.command alone and draw or run nothing themselves.
 */
#include "workspace/workspace.h"

namespace tl {

Workspace::Workspace(Machine& machine)
    : pc(machine), listing(machine.printer), report(machine.printer) {}

void ToggleDefault(Workspace& ws) {
  ws.command.GroupPlot = false;
  ws.command.DefaultCommand =
      ws.command.DefaultCommand == Command::kPairPlot ? Command::kGroupPlot : Command::kPairPlot;
}

void DiscriminantOn(Workspace& ws) {
  ws.command.DefaultCommand = Command::kDiscriminant;
  ws.command.DiscriminantMode = true;
}

void DiscriminantOff(Workspace& ws) {
  ws.command.DefaultCommand = Command::kBootstrap;
  ws.command.DiscriminantMode = false;
}

}  // namespace tl
