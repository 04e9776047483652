// The DOS console of the program: standard input and output on the colour
// text screen. Output goes to the TextScreen model (and, through the display,
// to the user); input comes from the display as lines or single keys.
//
// Reading follows the PC's rules: a line read takes a whole line; number
// reads skip blanks, tabs and line ends and take one token, leaving the rest
// of the line for the next read (SkipRestOfLine discards it); a malformed
// number fails with code 106; end of input fails with code 100; Ctrl-Break
// halts with code 255. Failures are thrown (platform/files/errors.h).
//
// The console does not attach its screen to the display: main does, with
// the framebuffer (display.Attach(console.Screen(), &framebuffer)).
#pragma once
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/displays/display.h"
#include "platform/console/text_screen.h"

namespace tl {

class Console {
 public:
  explicit Console(Display& display);

  TextScreen& Screen() { return screen_; }
  Display& GetDisplay() { return display_; }

  // Output, in code page 437 bytes. WriteLine ends the line (CR LF on the
  // screen, "\n" to the script display).
  void Write(std::string_view pcText);
  void Write(char c) { Write(std::string_view(&c, 1)); }
  void WriteLine(std::string_view pcText = {});

  // Screen control, as the PC's text console offers it (1-based, absolute
  // window corners; GotoXY window-relative).
  void Window(int x1, int y1, int x2, int y2) { screen_.Window(x1, y1, x2, y2); Changed(); }
  void ClrScr() { screen_.ClrScr(); Changed(); }
  void ClrEol() { screen_.ClrEol(); Changed(); }
  void GotoXY(int x, int y) { screen_.GotoXY(x, y); Changed(); }
  int WhereX() const { return screen_.WhereX(); }
  int WhereY() const { return screen_.WhereY(); }
  void TextMode() { screen_.TextMode(); Changed(); }
  void TextColor(int c) { screen_.TextColor(c); }
  void TextBackground(int c) { screen_.TextBackground(c); }
  void HighVideo() { screen_.HighVideo(); }
  void LowVideo() { screen_.LowVideo(); }
  void NormVideo() { screen_.NormVideo(); }

  // Input. Each read fails at the location of its caller (the default
  // argument), so the exit handler names the prompt that failed.
  using Where = std::source_location;
  // The whole line (at most maxLen characters kept; the line end is
  // consumed). After a number read it is the rest of that line.
  std::string ReadLine(size_t maxLen = 255, Where where = Where::current());
  // One key code without echo: 0..255, an extended key as 0 then its scan
  // code on the next call. Discards nothing of a pending line.
  int ReadKey(Where where = Where::current());
  // One integer token (16-bit signed range, else code 106).
  int ReadInteger(Where where = Where::current());
  // One real token, rounded to what a shape file holds (code 106 when malformed).
  double ReadReal(Where where = Where::current());
  // Discards the rest of the current input line (nothing when none is pending).
  void SkipRestOfLine();
  // ReadInteger then SkipRestOfLine: the usual "number on a line" prompt.
  int ReadIntegerLine(Where where = Where::current());

  // The speaker.
  void Sound(int hz);
  void Delay(int ms);
  void NoSound();

  // The program's standard output channel.
  // On a display whose standard output is the screen, the text is written
  // like console output.
  void WriteStandardOutput(std::string_view pcText);
  // A platform notice (progress), never console output.
  void Status(std::string_view text) { display_.Status(text); }
  // A notice for the user (UTF-8), never console output.
  void Notice(std::string_view text) { display_.Notice(text); }

  // Halts with code 255 if Ctrl-Break was pressed since the last check.
  void CheckBreak();
  // Writes out what the display holds (at the end of the run).
  void Flush() { display_.Flush(); }
  // Signals Ctrl-Break from a signal handler or another thread.
  static void RequestBreak();
  // Runs before every wait for input (main writes the printer file out
  // there, so nothing printed waits in memory while the user does); it may
  // throw a RunError, which ends the run like any failed write.
  void SetWaitAction(std::function<void()> action) { waitAction_ = std::move(action); }

 private:
  void Changed() { display_.Changed(); }
  // Makes sure a line is pending in line_ (reading one if needed).
  void FillLine(Where where);
  std::string ReadToken(Where where);
  std::string EditLine(Where where);  // key-by-key line editing with echo
  int NextKey(Where where);           // a key from the display; fails at end of input
  void Echo(std::string_view pcText);  // typed text onto the screen and the display
  void BeforeWait();                    // break check, wait action, display presents
  void CheckOutput();                   // a failed console write ends the run (101, 160)

  Display& display_;
  TextScreen screen_;
  std::string line_;   // the rest of the current input line
  bool linePending_ = false;
  int toneHz_ = 0;
  std::function<void()> waitAction_;
};

}  // namespace tl
