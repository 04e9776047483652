/*
 * Settles which display a run uses and builds it. The option is first turned into a kind, then the
 * kind into an object, with a second attempt only when an automatically picked window fails to
 * open. Failure travels as a null pointer plus a message. Terminal and script displays get their
 * snapshot setup before they are returned, so ahead of Attach.
 */
#include "platform/display_factory.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/break_signal.h"
#include "platform/script_display.h"
#include "platform/snapshots.h"
#include "platform/terminal_display.h"
#if TESSALOOM_HAVE_WINDOW
#include "platform/modules.h"
#endif

namespace tl {
#if TESSALOOM_HAVE_WINDOW
namespace {

bool Set(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to an empty value counts as not set.
  return v && *v;
}

}  // namespace
#endif

DisplayKind ChooseDisplay(std::string_view option) {
  if (option == "window") return DisplayKind::kWindow;
  if (option == "terminal") return DisplayKind::kTerminal;
  if (option == "script") return DisplayKind::kScript;
  // Any unrecognised word, not just auto, reaches this automatic choice. With piped input the
  // result is script, even when DISPLAY is set.
  bool inTty = isatty(0) == 1;
#if TESSALOOM_HAVE_WINDOW
  if (inTty && (Set("DISPLAY") || Set("WAYLAND_DISPLAY"))) return DisplayKind::kWindow;
#endif
  return inTty ? DisplayKind::kTerminal : DisplayKind::kScript;
}

std::unique_ptr<Display> CreateDisplay(DisplayKind kind, const DisplayOptions& options,
                                       std::string* error) {
  switch (kind) {
    case DisplayKind::kWindow:
#if TESSALOOM_HAVE_WINDOW
      return LoadWindowDisplay(options, error);
#else
      if (error) *error = "this build has no window display";
      return nullptr;
#endif
    case DisplayKind::kTerminal: {
      auto d = TerminalDisplay::Open(error);
      if (d && !TakeSnapshotsAtWaits(*d, options.snapshotsDir, "tessaloom-screen.png", false, options.paper, error))
        return nullptr;
      // Reached only once the display and its snapshots are ready; a failed attempt installs no
      // handler.
      if (d) InstallBreakSignalHandler();
      return d;
    }
    case DisplayKind::kScript: {
      auto d = std::make_unique<ScriptDisplay>(0, 1);
      if (!TakeSnapshotsAtWaits(*d, options.snapshotsDir, {}, true, options.paper, error)) return nullptr;
      InstallBreakSignalHandler();
      return d;
    }
  }
  if (error) *error = "unknown display";
  return nullptr;
}

std::unique_ptr<Display> OpenDisplay(std::string_view option, const DisplayOptions& options,
                                     DisplayKind* kind, std::string* error) {
  *kind = ChooseDisplay(option);
  std::unique_ptr<Display> display = CreateDisplay(*kind, options, error);
  // A window asked for by name is returned even when null, so the caller sees the failure instead
  // of another display.
  if (display || *kind != DisplayKind::kWindow || option == "window") return display;
  *kind = isatty(0) == 1 ? DisplayKind::kTerminal : DisplayKind::kScript;
  return CreateDisplay(*kind, options, error);
}

}  // namespace tl
