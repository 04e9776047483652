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

std::string BatchHeaderText(FitType fit, std::string_view listName, const DateTime& now) {
  std::string s = "\x0f\r\n";
  // Before the first fit there is no fit type yet: the rows are fitted by
  // least squares.
  s += FitTypeText(fit == FitType::kRobust ? FitType::kRobust : FitType::kLeastSquares);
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

// The numbers of a pair line in order: m1, m2, then x and y of each fitted
// landmark. Returns how many.
int PairNumbers(double m1, double m2, const PointSet& fitted, int count, double* numbers) {
  int n = 0;
  numbers[n++] = m1;
  numbers[n++] = m2;
  for (int k = 1; k <= count; ++k) {
    numbers[n++] = fitted.X[k];
    numbers[n++] = fitted.Y[k];
  }
  return n;
}

// The numbers in fields of 11 columns (a blank, then the number
// right-aligned in 10), written backwards to the ends of their fields in
// one buffer: a line's 122 numbers are appended at once. False when a
// number needs more than its 10 columns (or the general conversion): such a
// line is written field by field.
bool AppendFields(std::string& out, const double* numbers, int n) {
  constexpr int kField = 11;
  // Room before the first field for a number that overflows it.
  constexpr int kSlack = kFixedBeforeMost;
  char buf[kSlack + (2 + 2 * kMaxPoints) * kField];
  std::fill(buf, buf + kSlack + n * kField, ' ');
  char* end = buf + kSlack;
  for (int k = 0; k < n; ++k) {
    end += kField;
    const char* first = FixedBefore(end, numbers[k], 4);
    if (!first || first <= end - kField) return false;
  }
  out.append(buf + kSlack, static_cast<size_t>(n) * kField);
  return true;
}

}  // namespace

void AppendPairLine(std::string& out, int outer, int inner, double m1, double m2,
                    const PointSet& fitted, int count) {
  double numbers[2 + 2 * kMaxPoints];
  const int n = PairNumbers(m1, m2, fitted, std::clamp(count, 0, kMaxPoints), numbers);
  AppendTextInt(out, outer);
  AppendTextInt(out, inner);
  if (!AppendFields(out, numbers, n))
    for (int k = 0; k < n; ++k) AppendTextReal(out, numbers[k]);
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
