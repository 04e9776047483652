/*
 * Joins a text screen model and a display into one console: output goes to both, and input comes
 * from the display by key or by line. Line and number reads share the pending line in line_, which
 * FillLine supplies and ReadLine, ReadToken and SkipRestOfLine use up, while ReadKey passes it by.
 * Waits for input go through BeforeWait, and breaks and failed writes surface as exceptions from
 * the checks around output and input.
 */
#include "platform/console/console.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "base/real48.h"
#include "platform/console/break_signal.h"
#include "platform/files/errors.h"
#include "platform/console/keys.h"

namespace tl {
namespace {

Location At(const std::source_location& where) {
  return Location{SourceFileId(where.file_name()), static_cast<uint16_t>(where.line())};
}

[[noreturn]] void Fail(uint16_t code, const std::source_location& where) {
  throw RunError{code, At(where)};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line editor keeps at most this many characters, like the PC's line buffer.
constexpr size_t kEditLimit = 255;

// Optional sign, digits with an optional point (at least one digit in all),
// optional exponent: the decimal forms a PC number read accepts.
bool IsDecimalReal(std::string_view t) {
  // Accepts 5., .5 and -1.e3; refuses a lone point, 1e without exponent digits, and 1.5x, whose x
  // fails the last test.
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

}  // namespace

Console::Console(Display& display) : display_(display) {}

// ---- output ----------------------------------------------------------------

void Console::Write(std::string_view pcText) {
  // Checked first, so a pending break halts before any of the text reaches the screen.
  CheckBreak();
  for (char c : pcText) screen_.Put(static_cast<uint8_t>(c));
  display_.ConsoleOutput(pcText);
  Changed();
  CheckOutput();
}

void Console::WriteLine(std::string_view pcText) {
  CheckBreak();
  for (char c : pcText) screen_.Put(static_cast<uint8_t>(c));
  screen_.NewLine();
  display_.ConsoleOutput(pcText);
  display_.ConsoleOutput("\n");
  Changed();
  CheckOutput();
}

void Console::CheckOutput() {
  if (const int err = display_.OutputFailure()) {
    // Space, quota and file-size limits count as a full disk, other errors as a device fault.
    const bool full = err == ENOSPC || err == EDQUOT || err == EFBIG;
    throw RunError{full ? uint16_t{kDiskFull} : uint16_t{kDeviceFault}, TL_HERE};
  }
}

void Console::WriteStandardOutput(std::string_view pcText) {
  if (!display_.StandardOutputIsConsole()) {
    display_.StandardOutput(pcText);
    CheckOutput();
    return;
  }
  // A line end of a text stream starts the next line at its first column,
  // as a DOS text file's CR LF did.
  std::string screenText;
  screenText.reserve(pcText.size());
  // The previous source character: a bare \n gains a \r, while \r\n stays as it is.
  char before = 0;
  for (char c : pcText) {
    if (c == '\n' && before != '\r') screenText.push_back('\r');
    screenText.push_back(c);
    before = c;
  }
  Write(screenText);
}

// Makes no checks itself; a failed write of typed text surfaces at the next wait or write.
void Console::Echo(std::string_view pcText) {
  for (char c : pcText) screen_.Put(static_cast<uint8_t>(c));
  display_.ConsoleOutput(pcText);
  Changed();
}

// ---- break -----------------------------------------------------------------

void Console::RequestBreak() { tl::RequestBreak(); }

void Console::CheckBreak() {
  if (TakeBreak()) throw Halt{kCtrlBreak};
}

// ---- keys and lines --------------------------------------------------------

void Console::BeforeWait() {
  CheckBreak();
  if (waitAction_) waitAction_();
  display_.BeforeWait();
  CheckOutput();
}

int Console::NextKey(Where where) {
  BeforeWait();
  int k = display_.ReadKey();
  if (k == Display::kBreak) {
    // Clears a flag set alongside this key, so that one break does not halt a second time.
    TakeBreak();
    throw Halt{kCtrlBreak};
  }
  if (k == Display::kEndOfInput) Fail(kReadPastEnd, where);
  CheckBreak();
  return k;
}

int Console::ReadKey(Where where) { return NextKey(where); }

std::string Console::EditLine(Where where) {
  std::string line;
  for (;;) {
    int k = NextKey(where);
    if (k == 0) {  // an extended key has no place in a line
      NextKey(where);
      continue;
    }
    if (k == key::kEnter || k == 10) break;
    if (k == key::kBackspace || k == 127) {
      if (!line.empty()) {
        line.pop_back();
        Echo("\b \b");
      }
      continue;
    }
    if (k < 32 && k != key::kTab) continue;  // other control keys are ignored
    // A full line drops further characters, but Enter and backspace, handled above, still work.
    if (line.size() >= kEditLimit) continue;
    char c = static_cast<char>(k);
    line.push_back(c);
    Echo(std::string_view(&c, 1));
  }
  screen_.NewLine();
  display_.ConsoleOutput("\n");
  Changed();
  return line;
}

// linePending_ tells a line used up to its end from no line at all: after a number read, line_ may
// be empty and still pending, and ReadLine then returns the empty rest without asking for input.
void Console::FillLine(Where where) {
  if (linePending_) return;
  if (display_.ReadsWholeLines()) {
    BeforeWait();
    std::optional<std::string> got = display_.ReadLine();
    // Tested before the missing line, since a read cut short by a break may also yield none and
    // must halt as a break, not as end of input.
    if (BreakRequested()) CheckBreak();
    if (!got) Fail(kReadPastEnd, where);
    // The typed line shows as a screen would show it.
    for (char c : *got) screen_.Put(static_cast<uint8_t>(c));
    screen_.NewLine();
    display_.ConsoleOutput(*got);
    display_.ConsoleOutput("\n");
    Changed();
    line_ = std::move(*got);
  } else {
    line_ = EditLine(where);
  }
  linePending_ = true;
}

std::string Console::ReadLine(size_t maxLen, Where where) {
  FillLine(where);
  linePending_ = false;
  std::string line = std::move(line_);
  line_.clear();
  if (line.size() > maxLen) line.resize(maxLen);
  return line;
}

void Console::SkipRestOfLine() {
  linePending_ = false;
  line_.clear();
}

std::string Console::ReadToken(Where where) {
  for (;;) {
    FillLine(where);
    size_t start = 0;
    while (start < line_.size() && IsBlank(line_[start])) ++start;
    if (start == line_.size()) {  // only blanks left: the token is on a later line
      SkipRestOfLine();
      continue;
    }
    size_t end = start;
    while (end < line_.size() && !IsBlank(line_[end])) ++end;
    std::string token = line_.substr(start, end - start);
    // From "12 abc" a number read takes 12 and leaves the blank and abc pending for the next read.
    line_.erase(0, end);
    return token;
  }
}

int Console::ReadInteger(Where where) {
  std::string t = ReadToken(where);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) Fail(kBadNumber, where);
  long value = 0;
  for (; i < t.size(); ++i) {
    if (!IsDigit(t[i])) Fail(kBadNumber, where);
    value = value * 10 + (t[i] - '0');
    // Stops long inputs before value can overflow. 32768 must pass here, because with a minus sign
    // it is the lowest valid integer; without one the range test below refuses it.
    if (value > 32768) Fail(kBadNumber, where);
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) Fail(kBadNumber, where);
  return static_cast<int>(value);
}

double Console::ReadReal(Where where) {
  std::string t = ReadToken(where);
  // Needed before strtod, which would also take inf, nan, hexadecimal forms and a number followed
  // by other text.
  if (!IsDecimalReal(t)) Fail(kBadNumber, where);
  errno = 0;
  double v = std::strtod(t.c_str(), nullptr);
  if (!WithinReal48Range(v)) Fail(kBadNumber, where);  // a shape file cannot hold it
  return RoundToReal48(v);
}

int Console::ReadIntegerLine(Where where) {
  int v = ReadInteger(where);
  SkipRestOfLine();
  return v;
}

// ---- speaker ---------------------------------------------------------------

void Console::Sound(int hz) { toneHz_ = hz > 0 ? hz : 0; }

// Passes on the pitch last set by Sound, or 0 after NoSound; Sound itself plays nothing. The
// second check lets a break during the tone halt here rather than at the next read or write.
void Console::Delay(int ms) {
  CheckBreak();
  if (ms > 0) display_.Tone(toneHz_, ms);
  CheckBreak();
}

void Console::NoSound() { toneHz_ = 0; }

}  // namespace tl
