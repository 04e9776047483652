// The command line: options choose only the platform stand-ins.
#pragma once
#include <optional>
#include <string>
#include <variant>

#include "platform/clock.h"

namespace tl {

struct Options {
  std::string display = "auto";   // auto | window | terminal | script
  std::string adapter = "vga";    // vga | ega | cga | herc | att400 | pc3270 | none
  std::string printer = "LPT1.PRN";
  std::string snapshots;          // empty: off
  bool paper = false;             // vector pictures on white, for print
  std::optional<DateTime> clock;  // fixed system date and time
  std::string journal = ".tessaloom-keys";  // the keys of the session; empty: none
  bool resume = false;            // replay the previous session's journal first
  bool resumePrints = false;      // ... printing what its keys print (--resume=print)
  bool help = false;
  bool version = false;
};

// Parses the arguments; a message for the user when they are wrong (without
// the program's name or a hint: the caller adds those once).
std::variant<Options, std::string> ParseOptions(int argc, const char* const* argv);
std::string HelpText();

}  // namespace tl
