/*
 * Turns the command line into an Options value or a message for the user, and builds the help
 * text. ParseOptions starts from the defaults, walks the arguments once from left to right and
 * returns at the first wrong one, so the caller gets either a complete Options or a message. Each
 * argument is split into name and value; flags and --paper are settled first, then the options
 * that must have a value.
 */
#include "app/options.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

// Finds the unit by its suffix, checks the characters of the number, then converts to points:
// "89mm" gives 89 * 72 / 25.4, about 252.3. A bare number or a bare unit matches no row and gives
// nullopt.
std::optional<double> ParsePaperWidth(std::string_view text) {
  struct Unit {
    std::string_view name;
    double points;
  };
  static constexpr Unit kUnits[] = {{"in", 72}, {"mm", 72 / 25.4}, {"cm", 72 / 2.54}, {"pt", 1}};
  for (const Unit& u : kUnits) {
    if (text.size() <= u.name.size() || !text.ends_with(u.name)) continue;
    const std::string number(text.substr(0, text.size() - u.name.size()));
    // Only digits and points pass, which keeps out what strtod would also accept: signs,
    // exponents, hexadecimal, leading blanks and "inf". At least one digit is required, so ".in"
    // fails here.
    if (number.find_first_not_of("0123456789.") != std::string::npos || number.find_first_of("0123456789") == std::string::npos)
      return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end) * u.points;
    // A second point passes the character check but stops strtod early: "3.5.1in" leaves ".1" at
    // end. The range is 72 to 1440 points, both ends allowed.
    if (*end != '\0' || !(value >= 72 && value <= 20 * 72)) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::variant<Options, std::string> ParseOptions(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-h") arg = "--help";
    if (arg.substr(0, 2) != "--" || arg.size() == 2)
      return "unexpected argument '" + std::string(arg) + "'";
    std::string_view name = arg.substr(2), value;
    bool hasValue = false;
    if (size_t eq = name.find('='); eq != std::string_view::npos) {
      // Taken before name is shortened, since both are cut from the same view. Splitting at the
      // first '=' lets a value contain others, as in --printer=a=b.
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    std::string opt = "--" + std::string(name);
    if (name == "resume" && hasValue) {
      if (value != "print") return "--resume takes no value but 'print', not '" + std::string(value) + "'";
      o.resume = o.resumePrints = true;
      continue;
    }
    if (name == "paper") {
      o.paper = true;
      // The width is optional, so it is read only after '='; the next argument is not consumed for
      // it. A bare --paper keeps the width set so far, 0 by default.
      if (!hasValue) continue;
      auto width = ParsePaperWidth(value);
      if (!width) return "--paper takes a page width from 1in to 20in such as 3.5in, 89mm or 7in, not '" + std::string(value) + "'";
      o.paperWidthPt = *width;
      continue;
    }
    if (name == "help" || name == "version" || name == "resume") {
      if (hasValue) return "option '" + opt + "' takes no value";
      (name == "help" ? o.help : name == "version" ? o.version : o.resume) = true;
      continue;
    }
    // Unknown names are refused before a value is looked for, so a mistyped last option is
    // reported as unknown, not as lacking a value. The chain below relies on this list: its final
    // else takes the one name left, clock.
    if (name != "display" && name != "adapter" && name != "printer" && name != "snapshots" && name != "clock" &&
        name != "journal")
      return "unknown option '" + opt + "'";
    // Tests hasValue, not whether value is empty, so --journal= passes on an empty text instead of
    // taking the next argument.
    if (!hasValue) {
      if (i + 1 >= argc) return "option '" + opt + "' needs a value";
      value = argv[++i];
    }
    std::string v(value);
    if (name == "display") {
      auto display = ParseDisplay(v);
      if (!display) return "--display must be one of " + DisplayChoices(", ") + ", not '" + v + "'";
      o.display = *display;
    } else if (name == "adapter") {
      auto adapter = ParseAdapter(v);
      if (!adapter) return "--adapter must be one of " + AdapterChoices(", ") + ", not '" + v + "'";
      o.adapter = *adapter;
    } else if (name == "printer") {
      if (v.find_first_not_of(" \t") == std::string::npos) return "--printer needs a file name";
      o.printer = v;
    } else if (name == "journal") {
      o.journal = v;  // empty: no journal
    } else if (name == "snapshots") {
      if (v.empty()) return "--snapshots needs a folder name";
      o.snapshots = v;
    } else {
      auto t = ParseDateTime(v);
      if (!t)
        return "--clock must be a date and time YYYY-MM-DDTHH:MM:SS from 1980 to 2099, not '" + v + "'";
      o.clock = *t;
    }
  }
  return o;
}

// The choices come from the same functions as the error messages above; the defaults are written
// out by hand and must change together with the initialisers in Options.
std::string HelpText() {
  return "Usage: tessaloom [OPTION]...\n"
         "Compares planar shapes given as landmarks. The program's own settings are\n"
         "made interactively; the options choose only where it runs.\n"
         "\n"
         "  --display=" + DisplayChoices() + "\n"
         "                      where the screen and keyboard are (default auto: a\n"
         "                      window when one can be opened and standard input is\n"
         "                      a terminal, else the terminal, else script)\n"
         "  --adapter=" + AdapterChoices() + "\n"
         "                      the graphics adapter that detection finds (default vga)\n"
         "  --printer=PATH      the file that stands for the printer, appended to\n"
         "                      (default LPT1.PRN)\n"
         "  --snapshots=DIR     write the graphics screen as DIR/0001.png, 0002.png, ...\n"
         "                      each time the program waits with a changed plot shown,\n"
         "                      each also as vector graphics: 0001.svg, 0001.pdf, ...\n"
         "  --paper[=WIDTH]     draw the SVG and PDF pictures for print: on white, every\n"
         "                      pen readable on it, pages WIDTH wide (3.5in, 89mm,\n"
         "                      7in; default 8in) with text of at least 7 pt and\n"
         "                      lines of at least 0.5 pt; captions that do not fit\n"
         "                      go under the plot; the PNG beside is that page at\n"
         "                      300 dpi (the screen keeps its colours)\n"
         "  --clock=YYYY-MM-DDTHH:MM:SS\n"
         "                      the date and time the program sees (default: the clock)\n"
         "  --journal=FILE      in the terminal and window displays, keep every key\n"
         "                      typed in FILE, started afresh by each session (default\n"
         "                      .tessaloom-keys; --journal= keeps none)\n"
         "  --resume            replay the previous session's journal without its\n"
         "                      last line (the one that ended the run), then go on;\n"
         "                      what the replayed keys print is not printed again\n"
         "  --resume=print      the same, printing what the replayed keys print\n"
         "  --help              show this help and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "Each option also takes its value as the next argument (--display script).\n"
         "\n"
         "The keys of the menus are described in the manual page (man tessaloom) and\n"
         "in the user guide (docs/user-guide.md).\n";
}

}  // namespace tl
