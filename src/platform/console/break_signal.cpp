/*
 * Holds the process's one break flag: signals and RequestBreak set it, and TakeBreak reads and
 * clears it.
 */
#include "platform/console/break_signal.h"

#include <csignal>
#include <initializer_list>

namespace tl {
namespace {

// A handler may interrupt the code at any point; volatile sig_atomic_t is a type it may write to.
volatile std::sig_atomic_t breakFlag = 0;

extern "C" void OnInterrupt(int) { breakFlag = 1; }

}  // namespace

void RequestBreak() { breakFlag = 1; }
bool BreakRequested() { return breakFlag != 0; }

bool TakeBreak() {
  bool was = breakFlag != 0;
  breakFlag = 0;
  return was;
}

void InstallBreakSignalHandler() {
  struct sigaction sa = {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: blocking reads return EINTR
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tl
