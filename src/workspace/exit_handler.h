// The end of a run: the exit handler, installed by the first text-file
// prompt, and the default report before it is installed.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/errors.h"

namespace tl {

struct Workspace;

// Puts the exit handler in place (once; later calls do nothing).
void InstallExitHandler(Workspace& ws);

// Ends the run: writes what the exit handler (when installed) or the default
// report says for `code` and `where` (none for a halt or a normal end), and
// returns the process exit status. Without a Workspace the default report
// goes straight to standard output.
int FinishRun(Workspace* ws, uint16_t code, std::optional<Location> where);

// What the end of a run writes, as plain values.
struct ExitReport {
  std::vector<std::string> consoleLines;  // each followed by a line end
  std::string standardOutput;             // the default report, with its line end
  int status = 0;                         // the process exit status
};
// The handler's texts when `installed`, else the default report:
//  - installed, halt (code, no location): "", "Program halted!",
//    "Exit code = <code>"; status = code;
//  - installed, run-time error: the framed message with "Address = seg:ofs"
//    and "Code    = <code>"; status = code (so scripts see the failure);
//  - not installed, run-time error: "Runtime error <code> at SSSS:OOOO."
//    (four hex digits each) on standard output; status = code;
//  - not installed, halt: nothing written; status = code;
//  - a normal end (code 0): nothing written; status 0.
ExitReport MakeExitReport(bool installed, uint16_t code, std::optional<Location> where);

}  // namespace tl
