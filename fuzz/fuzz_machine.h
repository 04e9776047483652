// A whole machine for the fuzz targets that go through the Workspace: a
// display fed a fixed script (the script display's rules: lines up to LF,
// one byte a key), a Graph, the printer as /dev/null and a fixed clock, in
// a temporary working directory made once per process.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/machine/clock.h"
#include "platform/console/console.h"
#include "platform/displays/display.h"
#include "platform/graph/graph.h"
#include "platform/machine/machine.h"
#include "platform/printer/printer.h"
#include "workspace/workspace.h"

namespace tl::fuzz {

class LineDisplay : public Display {
 public:
  void Feed(std::string more) { input_ += more; }
  int ReadKey() override {
    if (pos_ >= input_.size()) return kEndOfInput;
    auto c = static_cast<uint8_t>(input_[pos_++]);
    return c == '\n' ? 13 : c;
  }
  bool ReadsWholeLines() const override { return true; }
  std::optional<std::string> ReadLine() override {
    if (pos_ >= input_.size()) return std::nullopt;
    size_t end = input_.find('\n', pos_);
    if (end == std::string::npos) end = input_.size();
    std::string line = input_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return line;
  }
  void StandardOutput(std::string_view) override {}

 private:
  std::string input_;
  size_t pos_ = 0;
};

// Changes into a fresh directory of its own, once, beside the fuzz target
// (tmp/ of its build folder, so that builds in other folders never meet
// it); it is removed when the process exits.
inline void EnterScratchDirectory() {
  static std::filesystem::path dir;
  if (!dir.empty()) return;
  std::error_code ec;
  std::filesystem::path base = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "tmp";
  if (ec) base = std::filesystem::temp_directory_path();
  std::filesystem::create_directories(base, ec);
  std::string tmpl = (base / "tl-fuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data()) || chdir(tmpl.c_str()) != 0) std::abort();
  dir = tmpl;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::current_path(dir.parent_path(), ec);
    std::filesystem::remove_all(dir, ec);
  });
}

// A whole machine over a display of the target's choice.
template <typename DisplayT>
struct MachineOver {
  MachineOver()
      : console(display),
        graph(AdapterKind::kVga),
        printer("/dev/null"),
        clock(DateTime{1994, 3, 7, 14, 5, 9, 0}),
        machine{console, graph, printer, clock} {
    display.Attach(console.Screen(), &graph.framebuffer());
    if (printer.Open() != 0) std::abort();
    ws = std::make_unique<Workspace>(machine);
  }

  DisplayT display;
  Console console;
  Graph graph;
  PrinterPort printer;
  Clock clock;
  Machine machine;
  std::unique_ptr<Workspace> ws;
};

using FuzzMachine = MachineOver<LineDisplay>;

}  // namespace tl::fuzz
