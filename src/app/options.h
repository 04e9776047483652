// The command line: options choose only the platform stand-ins.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/graph/adapters.h"
#include "platform/machine/clock.h"
#include "platform/displays/display_factory.h"

namespace tl {

struct Options {
  DisplayRequest display;                   // none: auto
  AdapterKind adapter = AdapterKind::kVga;
  std::string printer = "LPT1.PRN";
  std::string snapshots;          // empty: off
  bool paper = false;             // vector pictures on white, for print
  double paperWidthPt = 0;        // --paper=WIDTH: their page width; 0: the default page
  std::optional<DateTime> clock;  // fixed system date and time
  std::string journal = ".tessaloom-keys";  // the keys of the session; empty: none
  bool resume = false;            // replay the previous session's journal first
  bool resumePrints = false;      // ... printing what its keys print (--resume=print)
  bool help = false;
  bool version = false;
};

// A page width such as "3.5in", "89mm", "8.9cm" or "252pt", in points,
// from 1 to 20 inches; nullopt for anything else.
std::optional<double> ParsePaperWidth(std::string_view text);

// Parses the arguments; a message for the user when they are wrong (without
// the program's name or a hint: the caller adds those once).
std::variant<Options, std::string> ParseOptions(int argc, const char* const* argv);
std::string HelpText();

}  // namespace tl
