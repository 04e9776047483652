#include "printer_interpreter.h"

#include <algorithm>
#include <cstdio>

#include "base/cp437.h"

namespace tl {
namespace {

constexpr uint8_t kEsc = 27;

// Parameter bytes of the ESC commands that are skipped; -1 marks commands
// with their own rules (handled in SkipEscape).
int SkippedParameterCount(uint8_t command) {
  switch (command) {
    // Without parameters: fonts and styles (bold, double strike, italic,
    // pica, elite), one-line options, paper-end detection, MSB control.
    case '4': case '5': case '6': case '7': case '8': case '9': case '<':
    case 'E': case 'F': case 'G': case 'H': case 'M': case 'O': case 'P':
    case 'T': case 'g': case '#': case '=': case '>': case 14:
      return 0;
    // One parameter: underline, double width, super/subscript, direction,
    // quality, typeface, margins, perforation skip, character sets,
    // proportional mode, spacing, reverse feed, VFU channel, justification,
    // page length in lines, colour, sheet feeder and similar.
    case '-': case 'W': case 'S': case 'U': case 'x': case 'k': case 'l':
    case 'Q': case 'N': case 'R': case 't': case 'p': case ' ': case 'I':
    case 'j': case '/': case 'a': case 'r': case 25: case '%': case 's':
    case 'w': case 'q': case 'i':
      return 1;
    // Two parameters: absolute and relative position, graphics mode
    // reassignment, fixed tab increments.
    case '$': case '\\': case '?': case 'e': case 'f':
      return 2;
    case ':':  // copy ROM characters: 0 n 0
      return 3;
    default:
      return -1;
  }
}

class Interpreter {
 public:
  explicit Interpreter(std::span<const uint8_t> bytes) : in_(bytes) { out_.pages.emplace_back(); }

  PrinterOutput Run() {
    while (pos_ < in_.size()) Step();
    // The sheet in the printer after the last form feed holds nothing.
    if (out_.pages.size() > 1 && out_.pages.back().text.empty() && out_.pages.back().images.empty())
      out_.pages.pop_back();
    return std::move(out_);
  }

 private:
  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  PrinterOutput out_;
  int x_ = 0, y_ = 0;
  int spacing_ = kDefaultSpacing;
  bool condensed_ = false;
  bool runOpen_ = false;  // the last text run may be continued

  PrintedPage& Page() { return out_.pages.back(); }
  int Pitch() const { return condensed_ ? kCondensedPitch : kPicaPitch; }

  void Note(size_t offset, const std::string& text) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "byte %zu: ", offset);
    out_.notes.push_back(buf + text);
  }

  void NewPage() {
    out_.pages.emplace_back();
    y_ = 0;
    runOpen_ = false;
  }

  // Moves the paper up by `amount`; a form filled past its end continues on
  // the next sheet.
  void Feed(int amount) {
    runOpen_ = false;
    y_ += amount;
    while (y_ >= kPageLength) {
      out_.pages.emplace_back();
      y_ -= kPageLength;
    }
  }

  void LineFeed() {
    x_ = 0;
    Feed(spacing_);
  }

  // Something `height` tall is about to print on the current line: a line
  // that would cross the bottom of the sheet goes to the top of the next.
  void MakeRoom(int height) {
    if (y_ + height > kPageLength) NewPage();
  }

  void PrintCharacter(uint8_t b) {
    const int pitch = Pitch();
    if (x_ + pitch > kLineWidth) LineFeed();  // the printer wraps a full line
    if (b == ' ' && !runOpen_) {              // a blank alone prints nothing
      x_ += pitch;
      return;
    }
    MakeRoom(kTextHeight);
    auto& runs = Page().text;
    if (!runOpen_ || runs.empty() || runs.back().pitch != pitch || runs.back().y != y_) {
      runs.push_back(TextRun{x_, y_, pitch, {}});
      runOpen_ = true;
    }
    AppendUtf8(runs.back().text, Cp437ToUnicode(b));
    x_ += pitch;
  }

  void SetCondensed(bool on) {
    if (condensed_ != on) runOpen_ = false;
    condensed_ = on;
  }

  void Reset() {
    spacing_ = kDefaultSpacing;
    SetCondensed(false);
  }

  void Step() {
    const uint8_t b = in_[pos_++];
    switch (b) {
      case '\r': x_ = 0; runOpen_ = false; break;
      case '\n': case 11: LineFeed(); break;
      case 12: x_ = 0; NewPage(); break;
      case 8: x_ = std::max(0, x_ - Pitch()); runOpen_ = false; break;
      case 9: {
        const int stop = (x_ / (8 * Pitch()) + 1) * 8 * Pitch();
        if (stop <= kLineWidth) x_ = stop;
        runOpen_ = false;
        break;
      }
      case 15: SetCondensed(true); break;
      case 18: SetCondensed(false); break;
      case kEsc: Escape(); break;
      default:
        if (b >= 32 && b != 127) PrintCharacter(b);
        break;  // other control bytes do nothing on the paper
    }
  }

  bool Take(uint8_t& b) {
    if (pos_ >= in_.size()) return false;
    b = in_[pos_++];
    return true;
  }

  void Skip(size_t n) { pos_ = std::min(in_.size(), pos_ + n); }

  void Escape() {
    const size_t start = pos_ - 1;
    uint8_t c, n;
    if (!Take(c)) return;
    switch (c) {
      case '0': spacing_ = 27; return;
      case '1': spacing_ = 21; return;
      case '2': spacing_ = kDefaultSpacing; return;
      case '3': if (Take(n)) spacing_ = n; return;
      case 'A': if (Take(n)) spacing_ = 3 * n; return;
      case 'J': if (Take(n)) Feed(n); return;
      case '@': Reset(); return;
      case 15: SetCondensed(true); return;
      case '!': if (Take(n)) SetCondensed(n & 4); return;
      case 'K': PrintBitImage(start, 60); return;
      case 'L': PrintBitImage(start, 120); return;
      case 'Y': PrintBitImage(start, 120); return;
      case 'Z': PrintBitImage(start, 240); return;
      case '*': {
        if (!Take(n)) return;
        const int dpi = BitImageDpi(n);
        if (dpi == 0) Note(start, "ESC * with unknown mode " + std::to_string(n) + ": data skipped");
        PrintBitImage(start, dpi);
        return;
      }
      default: SkipEscape(start, c); return;
    }
  }

  void SkipEscape(size_t start, uint8_t c) {
    const int count = SkippedParameterCount(c);
    if (count >= 0) {
      Skip(static_cast<size_t>(count));
      return;
    }
    uint8_t a, b, m;
    switch (c) {
      case 'B': case 'D': case 'b': {  // tab stops: bytes up to a NUL
        if (c == 'b' && !Take(a)) return;
        while (Take(a) && a != 0) {}
        return;
      }
      case 'C':  // page length: n lines, or 0 then n inches
        if (Take(a) && a == 0) Skip(1);
        return;
      case '^':  // 9-pin graphics: m nL nH, two bytes a column
        if (Take(m) && Take(a) && Take(b)) Skip(2 * (a + 256u * b));
        return;
      case '&':  // user-defined characters: 0 n m, 12 bytes each
        if (Take(a) && Take(a) && Take(b)) Skip(12u * (b >= a ? b - a + 1 : 0));
        return;
      default:
        Note(start, "unknown command ESC " + std::to_string(c) + " skipped");
        return;
    }
  }

  // Prints nL + 256 nH columns at `dpi` (0: consume them unprinted).
  // Columns beyond the right margin are dropped, as the printer drops them;
  // a command cut short by the end of the stream prints what it holds.
  void PrintBitImage(size_t start, int dpi) {
    uint8_t nL, nH;
    if (!Take(nL) || !Take(nH)) {
      Note(start, "bit-image command cut short at the end");
      return;
    }
    const size_t wanted = nL + 256u * nH;
    const size_t count = std::min(wanted, in_.size() - pos_);
    if (count < wanted)
      Note(start, "bit-image command cut short at the end (" + std::to_string(count) + " of " +
                      std::to_string(wanted) + " columns)");
    const uint8_t* data = in_.data() + pos_;
    pos_ += count;
    runOpen_ = false;
    if (dpi == 0 || count == 0) return;
    const int step = kTwipsPerInch / dpi;
    const size_t room = x_ >= kLineWidth ? 0 : static_cast<size_t>((kLineWidth - x_) / step);
    const size_t shown = std::min(count, room);
    if (shown > 0) {
      MakeRoom(kBandHeight);
      Page().images.push_back(tl::BitImage{x_, y_, dpi, std::vector<uint8_t>(data, data + shown)});
    }
    x_ = std::min(kLineWidth, x_ + static_cast<int>(shown) * step);
  }
};

}  // namespace

int BitImageDpi(int mode) {
  static constexpr int kDpi[8] = {60, 120, 120, 240, 80, 72, 90, 144};
  return mode >= 0 && mode < 8 ? kDpi[mode] : 0;
}

PrinterOutput InterpretPrinterStream(std::span<const uint8_t> bytes) {
  return Interpreter(bytes).Run();
}

}  // namespace tl
