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
#include "platform/break_signal.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display_factory.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/key_journal.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "shell/initialize.h"
#include "shell/main_loop.h"
#include "workspace/exit_handler.h"
#include "workspace/workspace.h"

namespace {

// `failure` receives the line that names the file a run-ending failure was
// about and why; the script display has written it on standard error
// already, the others show it on their own until they close. `kind` becomes
// the display opened (the window asked for by "auto" may give way).
int Run(const tl::Options& options, tl::DisplayKind& kind, std::string* failure) {
  using namespace tl;

  std::optional<AdapterKind> adapter = ParseAdapter(options.adapter);
  if (!adapter) {
    std::cerr << "tessaloom: unknown adapter '" << options.adapter << "' (" << AdapterChoices()
              << ")\n";
    return 2;
  }
  std::vector<int> replay;
  if (options.resume) {
    std::string journal, why;
    if (kind == DisplayKind::kScript || options.journal.empty()) {
      std::cerr << "tessaloom: --resume needs a journal: the terminal or window display and --journal\n";
      return 2;
    }
    if (!ReadJournal(options.journal, &journal, &why)) {
      std::cerr << "tessaloom: nothing to resume: " << why << "\n";
      return 1;
    }
    replay = KeysToResume(journal);
  }
  std::string error;
  std::unique_ptr<Display> display =
      OpenDisplay(options.display, DisplayOptions{options.snapshots, PictureStyle(options.paper, options.paperWidthPt)}, &kind, &error);
  if (!display) {
    std::cerr << "tessaloom: " << error << "\n";
    return 1;
  }
  // The keys of the session are journaled where a person types them.
  if (kind != DisplayKind::kScript && !options.journal.empty()) {
    int fd = CreateJournal(options.journal, &error);
    display = std::make_unique<JournalDisplay>(std::move(display), fd, std::move(replay));
    if (fd < 0) display->Notice("keys not journaled: " + error);
  }

  // The console, the graphics adapter, the printer port and the clock.
  Console console(*display);
  Graph graph(*adapter);
  display->Attach(console.Screen(), &graph.framebuffer());
  PrinterPort printer(options.printer);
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
      *failure = e.file + ": " + std::string(FileFailureReason(e.code));
      display->Notice(*failure);
    }
    status = FinishRun(ws.get(), e.code, e.where);
  } catch (const Halt& h) {
    printer.Flush();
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
  std::string failure;
  int status = Run(options, kind, &failure);
  // The display has closed: the failure's line stays below what it showed.
  if (!failure.empty() && kind != tl::DisplayKind::kScript) std::cerr << failure << "\n";
  return status;
}
