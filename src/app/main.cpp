// Entry point: parses the command line, builds the machine the program runs
// on (display, console, graphics, printer port, clock), starts the run and
// ends it through the exit handler or the default report.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "app/options.h"
#include "graphics/display_setup.h"
#include "platform/console/break_signal.h"
#include "platform/machine/clock.h"
#include "platform/console/console.h"
#include "platform/displays/display_factory.h"
#include "platform/files/errors.h"
#include "platform/files/files.h"
#include "platform/graph/graph.h"
#include "platform/console/key_journal.h"
#include "platform/machine/machine.h"
#include "platform/printer/printer.h"
#include "shell/initialize.h"
#include "shell/main_loop.h"
#include "workspace/exit_handler.h"
#include "workspace/workspace.h"

namespace {

// How a run ended, for what main writes after the display has closed.
struct RunEnd {
  // The line that names the file a run-ending failure was about and why;
  // the script display has written it on standard error already, the
  // others show it on their own until they close.
  std::string failure;
  bool error = false;      // a run-time error ended the run
  bool journaled = false;  // and the journal holds the session's keys
};

// `kind` becomes the display opened (the window asked for by "auto" may
// give way).
int Run(const tl::Options& options, tl::DisplayKind& kind, RunEnd* end) {
  using namespace tl;

  std::string replay;
  if (options.resume) {
    std::string why;
    if (kind == DisplayKind::kScript || options.journal.empty()) {
      std::cerr << "tessaloom: --resume needs a journal: the terminal or window display and --journal\n";
      return 2;
    }
    if (!ReadJournalToResume(options.journal, options.printer, &replay, &why)) {
      std::cerr << "tessaloom: nothing to resume: " << why << "\n";
      return 1;
    }
  }
  std::string error;
  std::unique_ptr<Display> display =
      OpenDisplay(options.display, DisplayOptions{options.snapshots, PictureStyle(options.paper, options.paperWidthPt)}, &kind, &error);
  if (!display) {
    std::cerr << "tessaloom: " << error << "\n";
    return 1;
  }
  PrinterPort printer(options.printer);
  // The keys of the session are journaled where a person types them. What
  // a replay prints is on the printer from the earlier session already,
  // unless --resume=print asks for it anew.
  JournalDisplay* journal = nullptr;
  std::string journalNotice;  // shown once the display is attached
  if (kind != DisplayKind::kScript && !options.journal.empty()) {
    int fd = OpenJournal(options.journal, options.printer, &error);
    const bool silence = !replay.empty() && !options.resumePrints;
    printer.SetSilenced(silence);
    auto journaling = std::make_unique<JournalDisplay>(
        std::move(display), fd, std::move(replay), [&printer] { printer.SetSilenced(false); },
        silence ? ", no printing" : "");
    journal = journaling.get();
    display = std::move(journaling);
    if (fd < 0) journalNotice = "keys not journaled: " + error;
    else if (silence) journalNotice = "replaying the previous session without printing (--resume=print prints)";
  }

  // The console, the graphics adapter, the printer port and the clock.
  Console console(*display);
  Graph graph(options.adapter);
  display->Attach(console.Screen(), &graph.framebuffer());
  if (!journalNotice.empty()) display->Notice(journalNotice);
  Clock clock = options.clock ? Clock(*options.clock) : Clock();
  Machine machine{console, graph, printer, clock};
  auto ws = std::make_unique<Workspace>(machine);
  // Nothing printed waits in memory while the program waits for the user;
  // on a screen a notice says where a key's printing went (a script has
  // the printer file for that, and its standard error stays for faults).
  console.SetWaitAction([&printer, &console, tell = kind != DisplayKind::kScript, seen = uint64_t{0}]() mutable {
    printer.WriteOut();
    if (!tell || printer.Writes() == seen) return;
    seen = printer.Writes();
    console.Notice("printed to " + printer.Path());
  });
  // A write that waits for the printer keeps the window's events coming.
  printer.SetWaitAction([&display] { display->Changed(); });
  InstallBreakSignalHandler();  // SIGINT, SIGTERM and SIGHUP are Ctrl-Break

  int status = 0;
  try {
    // The listing channel opens the printer port; the report channel writes
    // to the same port and needs no opening.
    if (uint16_t code = printer.Open()) throw RunError{code, TL_HERE, options.printer};
    // Register the drivers and detect the adapter; on failure the message is
    // written and the run ends with status 1.
    if (!DetectGraphics(*ws)) {
      std::fflush(stdout);
      return 1;
    }
    // Start values and the main menu, then the commands until Z.
    Initialize(*ws);
    MainLoop(*ws);
    printer.WriteOut();
    status = FinishRun(ws.get(), 0, std::nullopt);
  } catch (const RunError& e) {
    printer.Flush();
    if (!e.file.empty()) {
      end->failure = e.file + ": " + std::string(FileFailureReason(e.code));
      display->Notice(end->failure);
    }
    status = FinishRun(ws.get(), e.code, e.where);
    end->error = true;
    end->journaled = journal && journal->Kept();
    display->ShowUntilDismissed();
  } catch (const Halt& h) {
    // After Ctrl-Break the printer takes what it takes at once: a pipe no
    // one reads cannot hold the ending up.
    if (h.code == kCtrlBreak) RequestBreak();
    printer.Flush();
    TakeBreak();
    status = FinishRun(ws.get(), h.code, std::nullopt);
  }
  std::fflush(stdout);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  tl::OpenClosedStandardDescriptors();
  auto parsed = tl::ParseOptions(argc, argv);
  if (auto* message = std::get_if<std::string>(&parsed)) {
    std::cerr << "tessaloom: " << *message << "\nTry 'tessaloom --help' for the options.\n";
    return 2;
  }
  const tl::Options& options = std::get<tl::Options>(parsed);
  if (options.help) {
    std::cout << tl::HelpText();
    return 0;
  }
  if (options.version) {
    std::cout << "tessaloom " << TESSALOOM_VERSION << "\n";
    return 0;
  }
  tl::DisplayKind kind = tl::ChooseDisplay(options.display);
  RunEnd end;
  int status = Run(options, kind, &end);
  // The display has closed: the failure's line stays below what it showed,
  // and after it how to take the session up again.
  if (!end.failure.empty() && kind != tl::DisplayKind::kScript) std::cerr << end.failure << "\n";
  if (end.error && end.journaled)
    std::cerr << "tessaloom: to take the session up again before the line that ended it: tessaloom --resume"
              << (options.journal == tl::Options().journal ? "" : " --journal=" + options.journal) << "\n";
  return status;
}
