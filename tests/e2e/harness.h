// Whole-program runs for the end-to-end tests: build/tessaloom started in a
// fresh working directory with a byte script on standard input; its standard
// output, standard error and exit status are captured. A run that does not
// end within its time limit is killed and reported as timed out.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tl::e2e {

struct RunResult {
  std::string out;  // standard output (UTF-8 in the script display)
  std::string err;  // standard error
  int status = -1;  // exit status; -1 when killed by a signal or timed out
  bool timedOut = false;
};

class Sandbox {
 public:
  Sandbox();
  // Removes the folder; with TESSALOOM_E2E_KEEP_FAILED set, a failed test's
  // folder stays and its path is printed.
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The working directory of the runs (nothing else is in it).
  const std::filesystem::path& Dir() const { return work_; }

  // Runs the program with `args`; "--display=script" is added unless the
  // arguments name a display.
  RunResult Run(std::string_view input, std::vector<std::string> args = {},
                std::chrono::seconds limit = std::chrono::seconds(30)) const;

  // Runs the program with `input` on a pipe that stays open, waits until
  // its standard output holds `waitFor`, then sends SIGINT (Ctrl-Break).
  RunResult RunAndInterrupt(std::string_view input, std::string_view waitFor,
                            std::vector<std::string> args = {},
                            std::chrono::seconds limit = std::chrono::seconds(30)) const;

  // Runs the program with `input` on a pipe that stays open; once `ready`
  // holds (asked with standard output so far, every few milliseconds), sends
  // `signal`. `ready` may check the files of the working directory.
  RunResult RunAndSignal(std::string_view input, std::function<bool(const std::string&)> ready,
                         int signal, std::vector<std::string> args = {},
                         std::chrono::seconds limit = std::chrono::seconds(30)) const;

  // The same, starting in the main loop: the stats menu that opens at
  // start-up is left with Z first.
  RunResult RunMain(std::string_view input, std::vector<std::string> args = {},
                    std::chrono::seconds limit = std::chrono::seconds(30)) const {
    return Run("Z\n" + std::string(input), std::move(args), limit);
  }

  // Runs `program` in place of build/tessaloom from now on (a copy of it
  // elsewhere, a link to it).
  void UseProgram(std::filesystem::path program) { program_ = std::move(program); }

  // Writes a file of the working directory (its directories made as needed).
  void WriteFile(const std::string& name, std::string_view bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> Files() const;  // names in the working directory, sorted

 private:
  using Ready = std::function<bool(const std::string&)>;
  RunResult Start(std::string_view input, std::vector<std::string> args,
                  std::chrono::seconds limit, const Ready* ready, int signal) const;

  std::filesystem::path root_, work_, io_;
  std::filesystem::path program_ = TESSALOOM_BIN;
};

// While it lives, no window system is reachable: DISPLAY, WAYLAND_DISPLAY
// and XDG_RUNTIME_DIR are unset, and set again as they were at its end.
class WithoutWindowSystem {
 public:
  WithoutWindowSystem();
  ~WithoutWindowSystem();
  WithoutWindowSystem(const WithoutWindowSystem&) = delete;
  WithoutWindowSystem& operator=(const WithoutWindowSystem&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The count of non-overlapping occurrences of `needle` in `hay`.
size_t Count(std::string_view hay, std::string_view needle);
// The shape file of the given points (first list) and accents (second list).
std::string ShapeFileOf(const std::vector<std::pair<double, double>>& points,
                        const std::vector<std::pair<double, double>>& accents = {});

}  // namespace tl::e2e
