// A whole machine for unit tests: a fake display fed from a byte string (the
// script display's rules: lines up to LF, a key is one byte, 0 then a byte an
// extended key), a Graph of the chosen adapter, a printer file and a fixed
// clock in a temporary working directory, and a Workspace over them.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "platform/machine/clock.h"
#include "platform/console/console.h"
#include "platform/displays/display.h"
#include "platform/graph/graph.h"
#include "platform/machine/machine.h"
#include "platform/printer/printer.h"
#include "support/read_file.h"
#include "workspace/workspace.h"

namespace tl::test {

class FakeDisplay : public Display {
 public:
  explicit FakeDisplay(std::string input = {}) : input_(std::move(input)) {}

  void Feed(std::string more) { input_ += more; }

  int ReadKey() override {
    if (pos_ >= input_.size()) return kEndOfInput;
    auto c = static_cast<uint8_t>(input_[pos_++]);
    if (c == '\n') return 13;
    if (c == '\r') {
      if (pos_ < input_.size() && input_[pos_] == '\n') ++pos_;
      return 13;
    }
    return c;
  }
  bool ReadsWholeLines() const override { return true; }
  std::optional<std::string> ReadLine() override {
    if (pos_ >= input_.size()) return std::nullopt;
    std::string line;
    while (pos_ < input_.size()) {
      char c = input_[pos_++];
      if (c == '\n') break;
      if (c == '\r') {
        if (pos_ < input_.size() && input_[pos_] == '\n') ++pos_;
        break;
      }
      line += c;
    }
    return line;
  }
  void ConsoleOutput(std::string_view pcText) override { console_.append(pcText); }
  void Tone(int hz, int ms) override { tones.emplace_back(hz, ms); }
  void Status(std::string_view text) override { statuses.emplace_back(text); }
  void StandardOutput(std::string_view pcText) override { stdout_.append(pcText); }

  // What was written to the console, as code page 437 bytes and as UTF-8.
  const std::string& ConsoleBytes() const { return console_; }
  std::string ConsoleText() const { return Cp437ToUtf8Text(console_); }
  const std::string& StdoutBytes() const { return stdout_; }
  void ClearOutput() { console_.clear(); stdout_.clear(); }

  std::vector<std::pair<int, int>> tones;
  std::vector<std::string> statuses;

  // Line ends stay line ends; other bytes as the PC shows them.
  static std::string Cp437ToUtf8Text(std::string_view s) {
    std::string out;
    for (char ch : s) {
      if (ch == '\n' || ch == '\r') out += ch;
      else AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(ch)));
    }
    return out;
  }

 private:
  std::string input_;
  size_t pos_ = 0;
  std::string console_, stdout_;
};

// A temporary working directory for the life of a test.
class TempDir {
 public:
  TempDir() : old_(std::filesystem::current_path()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tl-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    EXPECT_NE(made, nullptr);
    path_ = tmpl;
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path old_, path_;
};

struct TestMachine {
  explicit TestMachine(std::string input = {}, AdapterKind adapter = AdapterKind::kEga,
                       DateTime now = DateTime{1994, 3, 7, 14, 5, 9, 0})
      : display(std::move(input)),
        console(display),
        graph(adapter),
        printer((dir.Path() / "LPT1.PRN").string()),
        clock(now),
        machine{console, graph, printer, clock} {
    EXPECT_EQ(printer.Open(), 0);
    ws = std::make_unique<Workspace>(machine);
  }

  // Everything sent to the printer so far.
  std::string Printed() {
    printer.Flush();
    return ReadWholeFile(dir.Path() / "LPT1.PRN");
  }

  TempDir dir;
  FakeDisplay display;
  Console console;
  Graph graph;
  PrinterPort printer;
  Clock clock;
  Machine machine;
  std::unique_ptr<Workspace> ws;
};

}  // namespace tl::test
