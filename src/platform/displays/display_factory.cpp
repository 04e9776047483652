/*
 * Maps a --display= value to a request, settles the kind and builds the display with its snapshots
 * and break handling. ParseDisplay comes first; OpenDisplay then runs ChooseDisplay and
 * CreateDisplay and may create a second time with another kind. A null display means failure.
 */
#include "platform/displays/display_factory.h"

#include <cstdlib>
#include <utility>
#include <unistd.h>

#include "platform/console/break_signal.h"
#include "platform/machine/modules.h"
#include "platform/displays/script_display.h"
#include "platform/pictures/snapshots.h"
#include "platform/displays/terminal_display.h"

namespace tl {
namespace {

// The --display= values, in the order usage messages give them.
constexpr struct {
  std::string_view option;
  DisplayRequest request;
} kDisplayNames[] = {
    {"auto", std::nullopt},
    {"window", DisplayKind::kWindow},
    {"terminal", DisplayKind::kTerminal},
    {"script", DisplayKind::kScript},
};

bool Set(const char* name) {
  // A variable that is set but empty counts as not set.
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

std::optional<DisplayRequest> ParseDisplay(std::string_view option) {
  // Two optionals are nested: "auto" gives a filled outer one around an empty request, while an
  // unknown name gives an empty outer one. Building in place keeps the empty request of "auto"
  // from being taken for no match.
  for (const auto& d : kDisplayNames)
    if (d.option == option) return std::optional<DisplayRequest>(std::in_place, d.request);
  return std::nullopt;
}

std::string DisplayChoices(std::string_view separator) {
  std::string out;
  for (const auto& d : kDisplayNames) out.append(out.empty() ? "" : separator).append(d.option);
  return out;
}

DisplayKind ChooseDisplay(DisplayRequest asked) {
  if (asked) return *asked;
  bool inTty = isatty(0) == 1;
  // Piped input rules out the window even when DISPLAY is set, so such a run becomes a script run.
  if (inTty && (Set("DISPLAY") || Set("WAYLAND_DISPLAY"))) return DisplayKind::kWindow;
  return inTty ? DisplayKind::kTerminal : DisplayKind::kScript;
}

std::unique_ptr<Display> CreateDisplay(DisplayKind kind, const DisplayOptions& options,
                                       std::string* error) {
  switch (kind) {
    case DisplayKind::kWindow:
      return LoadWindowDisplay(options, error);
    case DisplayKind::kTerminal: {
      // A failed Open leaves d null, which skips the next two steps and is returned as it is. The
      // handler is installed last, so a failure with the snapshots does not reach it.
      auto d = TerminalDisplay::Open(error);
      if (d && !TakeSnapshotsAtWaits(*d, options.snapshotsDir, "tessaloom-screen.png", false, options.paper, error))
        return nullptr;
      if (d) InstallBreakSignalHandler();
      return d;
    }
    case DisplayKind::kScript:
      break;
  }
  // Reads standard input (0) and writes standard output (1).
  auto d = std::make_unique<ScriptDisplay>(0, 1);
  if (!TakeSnapshotsAtWaits(*d, options.snapshotsDir, {}, true, options.paper, error)) return nullptr;
  InstallBreakSignalHandler();
  return d;
}

std::unique_ptr<Display> OpenDisplay(DisplayRequest asked, const DisplayOptions& options,
                                     DisplayKind* kind, std::string* error) {
  *kind = ChooseDisplay(asked);
  std::unique_ptr<Display> display = CreateDisplay(*kind, options, error);
  // A kind asked for by name is final: if it fails, the caller gets null and the error. The second
  // attempt below is for "auto" alone.
  if (display || asked) return display;
  *kind = isatty(0) == 1 ? DisplayKind::kTerminal : DisplayKind::kScript;
  return CreateDisplay(*kind, options, error);
}

}  // namespace tl
