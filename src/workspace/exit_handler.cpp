#include "workspace/exit_handler.h"

#include <cstdio>

#include "platform/console/console.h"
#include "workspace/workspace.h"

namespace tl {

void InstallExitHandler(Workspace& ws) { ws.exitHandlerInstalled = true; }

ExitReport MakeExitReport(bool installed, uint16_t code, std::optional<Location> where) {
  ExitReport r;
  r.status = code;
  if (code == 0 && !where) return r;  // a normal end writes nothing
  if (!installed) {
    if (where) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "Runtime error %u at %04X:%04X.\n", unsigned{code},
                    unsigned{where->segment}, unsigned{where->offset});
      r.standardOutput = buf;
    }
    return r;
  }
  if (!where) {
    r.consoleLines = {"", "Program halted!",
                      "Exit code = " + std::to_string(static_cast<int16_t>(code))};
    return r;
  }
  const std::string rule(48, '-');
  r.consoleLines = {
      rule,
      "A small problem has developed.",
      "Jot down the following numbers and consult your",
      "manual",
      "Address = " + std::to_string(where->segment) + ":" + std::to_string(where->offset),
      "Code    = " + std::to_string(code),
      "",
      "Thank you for your support!",
      rule,
  };
  // The status is the error's code, not 0, so that whatever ran the program
  // sees the failure the framed message reports.
  return r;
}

int FinishRun(Workspace* ws, uint16_t code, std::optional<Location> where) {
  ExitReport r = MakeExitReport(ws && ws->exitHandlerInstalled, code, where);
  if (ws) {
    // Nothing may stop the report now: a second Ctrl-Break or a failing
    // console write leaves the rest unwritten but keeps the status.
    try {
      Console& con = ws->pc.console;
      if (!r.consoleLines.empty()) {
        // The report scrolls the whole screen from where the cursor is,
        // whatever text window the run left set: in a prompt's two lines
        // only its last line would stay in sight.
        const int col = con.Screen().CursorCol(), row = con.Screen().CursorRow();
        con.Window(1, 1, TextScreen::kCols, TextScreen::kRows);
        con.GotoXY(col, row);
      }
      for (const std::string& line : r.consoleLines) con.WriteLine(line);
      if (!r.standardOutput.empty()) con.WriteStandardOutput(r.standardOutput);
    } catch (...) {
    }
  } else if (!r.standardOutput.empty()) {
    std::fputs(r.standardOutput.c_str(), stdout);
  }
  std::fflush(stdout);
  return r.status;
}

}  // namespace tl
