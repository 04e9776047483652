// The services of the PC that the program runs on, in one place: console,
// graphics library, printer port and clock. Built once by main() for a run
// (and by tests over their own displays and files).
#pragma once

namespace tl {

class Console;
class Graph;
class PrinterPort;
class Clock;

struct Machine {
  Console& console;
  Graph& graph;
  PrinterPort& printer;
  const Clock& clock;
};

}  // namespace tl
