// A display presents the text screen and the graphics framebuffer and
// delivers keys. Three stand behind this interface: window (SDL2), terminal
// and script. The program never talks to a display directly: the Console
// does, and the graphics library stand-in draws into the Framebuffer that the
// display presents.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tl {

class TextScreen;
class Framebuffer;

class Display {
 public:
  static constexpr int kEndOfInput = -1;
  static constexpr int kBreak = -2;  // Ctrl-Break (Ctrl-C, closing the window, SIGINT)

  virtual ~Display() = default;

  // Called once at start-up, before anything is drawn, with the models to
  // present. The display also settles whether the framebuffer keeps its
  // record of drawing operations: only a display that can save a picture
  // of the plot needs it (DisplayBase).
  virtual void Attach(const TextScreen& screen, Framebuffer* fb) {}

  // Next key code: 0..255, an extended key as 0 and then its scan code on
  // the next call; kEndOfInput or kBreak. Blocks.
  virtual int ReadKey() = 0;
  // Script display only: lines come from the byte stream (a line read takes
  // bytes up to LF; a CR before it is dropped, a lone CR also ends it).
  // Returns nullopt at end of input. Others return nullopt and the console
  // edits the line key by key on the text screen.
  virtual bool ReadsWholeLines() const { return false; }
  virtual std::optional<std::string> ReadLine() { return std::nullopt; }

  // Every character written to the console, in code page 437 (the script
  // display prints them as UTF-8; line ends arrive as "\n").
  virtual void ConsoleOutput(std::string_view pcText) {}
  // The screen model changed; present it when convenient (rate-limited).
  virtual void Changed() {}
  // The program is about to wait for input: present everything now
  // (and write a snapshot of a changed plot where asked).
  virtual void BeforeWait() {}
  // A tone of `hz` hertz for `ms` milliseconds (0 hz: a silent pause).
  virtual void Tone(int hz, int ms) {}
  // A notice of the platform itself (progress of long runs), never console output.
  virtual void Status(std::string_view text) {}
  // A notice for the user (UTF-8, one line): which file a key stored, what
  // a replay did. Shown where progress is; the script display writes it as a
  // line on standard error.
  virtual void Notice(std::string_view text) { Status(text); }
  // The program's standard output channel (a report a shell can redirect).
  virtual void StandardOutput(std::string_view pcText) = 0;
  // True when standard output is the screen itself: the console then writes
  // that text onto the text screen like its own output.
  virtual bool StandardOutputIsConsole() const { return false; }
  // Writes out everything held (the end of the run).
  virtual void Flush() {}
  // The run ended on an error whose report is on the screen: a display that
  // would vanish with it (the window) keeps showing it until a key is
  // pressed or the window is closed.
  virtual void ShowUntilDismissed() {}
  // The errno of a console write that failed (0: none), for the console to
  // end the run with.
  virtual int OutputFailure() const { return 0; }
};

}  // namespace tl
