// Ctrl-Break: a flag that a signal handler (SIGINT, SIGTERM, SIGHUP) or a
// display sets and the console turns into a halt with code 255 at its next
// read or write (or a batch run at its next comparison), so the run ends
// through the exit handler with its files in order.
#pragma once

namespace tl {

// Async-signal-safe.
void RequestBreak();
bool BreakRequested();
// Clears the flag; returns whether it was set.
bool TakeBreak();
// Installs a handler of SIGINT, SIGTERM and SIGHUP that calls RequestBreak.
// It does not restart interrupted reads, so a display blocked in read()
// sees EINTR. SIGPIPE and SIGXFSZ are ignored: the write that meets a
// closed pipe or the file-size limit fails with its error instead.
void InstallBreakSignalHandler();

}  // namespace tl
