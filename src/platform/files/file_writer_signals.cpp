// The tools' signal handling around the writer: kept apart from
// file_writer.cpp, which the R package links, so that no handler of a
// signal is installed in an R session.
#include <csignal>

#include "platform/files/file_writer.h"

namespace tl {
namespace {

extern "C" void RemoveTemporariesAndEnd(int sig) {
  RemoveLiveTemporaries();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void RemoveTemporariesOnSignals() {
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  struct sigaction sa {};
  sa.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

}  // namespace tl
