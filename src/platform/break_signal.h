// Ctrl-Break: a flag that a signal handler (SIGINT) or a display sets and the
// console turns into a halt with code 255 at its next read or write.
#pragma once

namespace tl {

// Async-signal-safe.
void RequestBreak();
bool BreakRequested();
// Clears the flag; returns whether it was set.
bool TakeBreak();
// Installs a SIGINT handler that calls RequestBreak. The handler does not
// restart interrupted reads, so a display blocked in read() sees EINTR.
void InstallBreakSignalHandler();

}  // namespace tl
