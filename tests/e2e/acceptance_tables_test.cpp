// Acceptance of the printed batch table (stats key B, which the list display
// turns into j) and of the one-row report of key j, over landmark data:
// every row agrees with an independent least-squares fit; each pass has its
// header naming the fit and ends with a form feed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/acceptance_data.h"

namespace tl::e2e::accept {
namespace {

using namespace std::string_literals;

const std::vector<std::string> kClock = {"--clock=1994-03-07T14:09:30"};

std::string Header(const std::string& fitMode) {
  return "\x0f\r\n" + fitMode + " for listfile ALL.LST    at 14:9 at      3/7/1994\r\n" + std::string(76, '=') +
         "\r\n\r\n      file#1   |     file#2    |  Av-Rel-Length  |  RMS-rel-length |    rho    |\r\n"
         "     --------       --------     ---------------   ----------------  ----------\r\n";
}

// The start of a table row: condensed print, the line end, the two names.
std::string RowStart(const std::string& n1, const std::string& n2) {
  char b[64];
  std::snprintf(b, sizeof b, "\x0f\r\n%14s |%14s", n1.c_str(), n2.c_str());
  return b;
}

// Checks the row at the start of `text` for the pair (a onto b) and returns
// what follows it. A row ends where the next control character begins.
std::string ExpectRow(const std::string& text, const Specimen& a, const Specimen& b) {
  const std::string start = RowStart(a.name, b.name);
  EXPECT_EQ(text.substr(0, start.size()), start);
  const Fit f = FitOnto(a.points, b.points);
  const size_t end = std::min(text.find_first_of("\x0f\x0c", start.size()), text.size());
  const std::string row = text.substr(start.size(), end - start.size());
  if (row.size() == 10) {
    // No residuals at all (a file fitted exactly onto itself): rho alone.
    EXPECT_LT(f.rms, 1e-9) << a.name << " | " << b.name;
    EXPECT_NEAR(NumberAt(row, 0, 10), f.rho, 5.01e-5) << a.name << " | " << b.name;
  } else {
    // Two fields of 18 columns and one of 10, four decimals each.
    EXPECT_EQ(row.size(), 46u) << row;
    EXPECT_NEAR(NumberAt(row, 0, 18), f.av, 5.01e-5) << a.name << " | " << b.name;
    EXPECT_NEAR(NumberAt(row, 18, 18), f.rms, 5.01e-5) << a.name << " | " << b.name;
    EXPECT_NEAR(NumberAt(row, 36, 10), f.rho, 5.01e-5) << a.name << " | " << b.name;
  }
  return text.substr(end);
}

TEST(AcceptTables, PrintedTableAgreesWithLeastSquares) {
  Sandbox box;
  const std::vector<Specimen> sp = MakeSpecimens(31, {5, 5}, 10, 0.7, 1.0);
  WriteSpecimens(box, sp);
  std::vector<std::string> names;
  for (const Specimen& s : sp) names.push_back(s.name);
  box.WriteFile("ALL.LST", ListFileOf(names));
  // B in range type 1 over 1..3 (three passes of three), then in range type
  // 2: range-1 2..3 against range-2 4..9; then key j: the row of the pair
  // fitted last (3 against 9).
  RunResult r = box.Run(
      "B\nALL\n1\n1 3\n1\n1 3\n"
      "B\nALL\n2\n2 3\n4 9\n1\n4 9\n"
      "j\nZ\nZ\n", kClock);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::string rest = box.ReadFile("LPT1.PRN");
  struct Pass {
    int shape1, first, last;
  } passes[] = {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {2, 4, 9}, {3, 4, 9}};
  for (const Pass& p : passes) {
    SCOPED_TRACE("shape-1 " + std::to_string(p.shape1));
    const std::string h = Header("Least Sq");
    ASSERT_EQ(rest.substr(0, h.size()), h);
    rest = rest.substr(h.size());
    for (int j = p.first; j <= p.last; ++j) rest = ExpectRow(rest, sp[p.shape1 - 1], sp[j - 1]);
    // Each pass ends with a form feed.
    ASSERT_EQ(rest.substr(0, 1), "\x0c");
    rest = rest.substr(1);
  }
  rest = ExpectRow(rest, sp[2], sp[8]);
  EXPECT_EQ(rest, "");
}

// The header names the fit the rows are made with: the robust fit once R
// has chosen it.
TEST(AcceptTables, HeaderNamesTheRobustFit) {
  Sandbox box;
  const std::vector<Specimen> sp = MakeSpecimens(32, {4}, 12, 0.5);
  WriteSpecimens(box, sp);
  std::vector<std::string> names;
  for (const Specimen& s : sp) names.push_back(s.name);
  box.WriteFile("ALL.LST", ListFileOf(names));
  RunResult r = box.Run("R\nB\nALL\n2\n2 2\n1 4\n1\n1 4\nZ\nZ\n", kClock);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string printed = box.ReadFile("LPT1.PRN");
  ASSERT_EQ(printed.substr(0, Header("Robust fit").size()), Header("Robust fit"));
  EXPECT_EQ(Count(printed, "for listfile"), 1u);
  for (int j = 1; j <= 4; ++j) EXPECT_NE(printed.find(RowStart(sp[1].name, sp[j - 1].name)), std::string::npos);
  // A file against itself is fitted exactly, the robust fit too.
  const size_t self = printed.find(RowStart(sp[1].name, sp[1].name));
  ASSERT_NE(self, std::string::npos);
  ExpectRow(printed.substr(self), sp[1], sp[1]);
  EXPECT_EQ(printed.back(), '\x0c');
}

// The batch text output of b, c and d: each number a blank and the value,
// reals with four decimals in ten columns, CR LF line ends.
std::string Real(double v) {
  char b[64];
  std::snprintf(b, sizeof b, " %10.4f", v);
  return b;
}

// Lines agree when equal, or of equal length with blank-separated numbers
// that are equal but for the rounding of the last decimal.
void ExpectSameNumbers(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    if (got[i] == want[i]) continue;
    ASSERT_EQ(got[i].size(), want[i].size()) << "line " << i << "\n" << got[i] << "\n" << want[i];
    for (size_t k = 0; k < want[i].size();) {
      if (got[i][k] == ' ' && want[i][k] == ' ') {
        ++k;
        continue;
      }
      const size_t end = want[i].find(' ', k);
      const size_t w = (end == std::string::npos ? want[i].size() : end) - k;
      EXPECT_NEAR(NumberAt(got[i], k, w), NumberAt(want[i], k, w), 1.0001e-4)
          << "line " << i << "\n" << got[i] << "\n" << want[i];
      k += w;
    }
  }
}

TEST(AcceptTables, TextOutputsOfBCAndDInRangeTypes1And2) {
  Sandbox box;
  const std::vector<Specimen> sp = MakeSpecimens(33, {4, 4}, 11, 0.6, 1.0);
  const int N = 11;
  WriteSpecimens(box, sp);
  std::vector<std::string> names;
  for (const Specimen& s : sp) names.push_back(s.name);
  box.WriteFile("ALL.LST", ListFileOf(names));
  struct Case {
    char command;
    int rangeType;
    int r1, r2, f2, l2;  // range-1 r1..r2; range-2 f2..l2
  } cases[] = {
      {'b', 1, 1, 3, 1, 3}, {'b', 2, 2, 3, 4, 8}, {'c', 1, 2, 5, 2, 5},
      {'c', 2, 1, 2, 3, 8}, {'d', 1, 1, 4, 1, 4}, {'d', 2, 6, 8, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.command) + " in range type " + std::to_string(c.rangeType));
    std::string keys = std::string(1, c.command) + "\nALL\n" + std::to_string(c.rangeType) + "\n" +
                       std::to_string(c.r1) + BlankInt(c.r2) + "\n";
    if (c.rangeType == 2) keys += std::to_string(c.f2) + BlankInt(c.l2) + "\n";
    RunResult r = box.Run(keys + "OUT\nZ\nZ\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("What is the name of the textfile(do not include .txt)?"), std::string::npos);
    const std::string text = box.ReadFile("OUT.txt");
    EXPECT_EQ(Count(text, "\n"), Count(text, "\r\n"));

    std::vector<std::string> want;
    if (c.command == 'b') want.push_back(BlankInt(2 * N + 1));
    want.push_back(BlankInt(c.l2 - c.f2 + 1));
    for (int i = c.r1; i <= c.r2; ++i) {
      if (c.command == 'b') {
        for (int j = c.f2; j <= c.l2; ++j) {
          std::string line = BlankInt(i) + BlankInt(j) + Real(1) + Real(1);
          for (C z : FitOnto(sp[i - 1].points, sp[j - 1].points).fitted) line += Real(z.real()) + Real(z.imag());
          want.push_back(line);
        }
      } else {
        // One matrix line per range-1 file, over the files of range-2.
        std::string line;
        for (int j = c.f2; j <= c.l2; ++j) {
          const Fit f = FitOnto(sp[i - 1].points, sp[j - 1].points);
          line += Real(c.command == 'c' ? f.av : f.rms);
        }
        want.push_back(line);
      }
    }
    std::string closing = " 9999 9999";
    if (c.command == 'b')
      for (int k = 0; k < N; ++k) closing += " 0 0";
    want.push_back(closing);
    ExpectSameNumbers(SplitLines(text), want);
  }
}

}  // namespace
}  // namespace tl::e2e::accept
