#include "batch/batch_output_format.h"

#include <algorithm>
#include <charconv>

#include "base/format.h"

namespace tl {

void AppendTextReal(std::string& out, double x) {
  out += ' ';
  AppendFixed(out, x, 10, 4);
}

void AppendTextInt(std::string& out, long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out += ' ';
  out.append(buf, r.ptr);
}

std::string TextHeaderLine(long v) {
  std::string s;
  AppendTextInt(s, v);
  s += kTextLineEnd;
  return s;
}

std::string BatchHeaderText(std::string_view fitMode, std::string_view listName, const DateTime& now) {
  std::string s = "\x0f\r\n";
  s += fitMode;
  s += " for listfile ";
  s += listName;
  s += "    at " + std::to_string(now.hour) + ":" + std::to_string(now.minute);
  s += " at " + Int(now.month, 6) + "/" + std::to_string(now.day) + "/" + std::to_string(now.year);
  s += "\r\n";
  s += std::string(76, '=') + "\r\n";
  s += "\r\n";
  s += "      file#1   |     file#2    |  Av-Rel-Length  |  RMS-rel-length |    rho    |\r\n";
  s += "     --------       --------     ---------------   ----------------  ----------\r\n";
  return s;
}

namespace {

// The numbers of a pair line field by field.
void AppendPairNumbers(std::string& out, double m1, double m2, const PointSet& fitted, int count) {
  AppendTextReal(out, m1);
  AppendTextReal(out, m2);
  for (int k = 1; k <= count; ++k) {
    AppendTextReal(out, fitted.X[k]);
    AppendTextReal(out, fitted.Y[k]);
  }
}

// The numbers of a pair line in fields of 11 columns (a blank, then the
// number right-aligned in 10), written backwards to the ends of their
// fields in one buffer: the line's 122 numbers are appended at once. False
// when a number needs more than its 10 columns (or the general conversion):
// such a line is written field by field.
bool AppendPairFields(std::string& out, double m1, double m2, const PointSet& fitted, int count) {
  constexpr int kField = 11;
  // Room before the first field for a number that overflows it.
  constexpr int kSlack = kFixedBeforeMost;
  char buf[kSlack + (2 + 2 * kMaxPoints) * kField];
  const int numbers = 2 + 2 * count;
  std::fill(buf, buf + kSlack + numbers * kField, ' ');
  char* end = buf + kSlack;
  auto put = [&end](double x) {
    end += kField;
    const char* first = FixedBefore(end, x, 4);
    return first && first > end - kField;
  };
  bool fits = put(m1) && put(m2);
  for (int k = 1; fits && k <= count; ++k) fits = put(fitted.X[k]) && put(fitted.Y[k]);
  if (fits) out.append(buf + kSlack, static_cast<size_t>(numbers) * kField);
  return fits;
}

}  // namespace

void AppendPairLine(std::string& out, int outer, int inner, double m1, double m2,
                    const PointSet& fitted, int count) {
  count = std::clamp(count, 0, kMaxPoints);
  AppendTextInt(out, outer);
  AppendTextInt(out, inner);
  if (!AppendPairFields(out, m1, m2, fitted, count)) AppendPairNumbers(out, m1, m2, fitted, count);
  out += kTextLineEnd;
}

void AppendMatrixLine(std::string& out, const ByListNumber<double>& column, Range range) {
  for (int i = range.first; i <= range.last && i <= kMaxListFiles; ++i) AppendTextReal(out, column[i]);
  out += kTextLineEnd;
}

std::string ClosingLine(bool pairLines, int count) {
  std::string s = " 9999 9999";
  if (pairLines)
    for (int k = 0; k < count; ++k) s += " 0 0";
  s += kTextLineEnd;
  return s;
}

std::string TextOutputName(std::string_view answer, std::string_view ext) {
  constexpr size_t kNameLimit = 30;
  size_t room = kNameLimit > ext.size() ? kNameLimit - ext.size() : 0;
  std::string name(answer.substr(0, std::min(answer.size(), room)));
  name += ext;
  return name;
}

}  // namespace tl
