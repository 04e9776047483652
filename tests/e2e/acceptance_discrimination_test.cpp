// Acceptance of the discrimination, run whole: three groups of landmark
// specimens, each group's average shape made by a G run of the program, then
// an e run with the averages as the groups' references. The report that
// Alt-B writes to standard output and Alt-A to the printer is checked line by
// line against an independent computation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/acceptance_data.h"

namespace tl::e2e::accept {
namespace {

using namespace std::string_literals;

const std::vector<std::string> kClock = {"--clock=1994-03-07T14:09:30"};
const std::string kTitle = "Discriminant Function Analysis: Log-liklihood scores (+5):";

struct GroupDef {
  int first, last;  // list numbers of its members
  int ref;          // list number of its reference (.avg)
};

// The fixture: the specimens (list numbers 1..n) and the three average files
// named after the first member of each group, at n+1..n+3.
struct Study {
  std::vector<Specimen> specimens;
  std::vector<GroupDef> averaged;  // the member ranges the G runs average
  std::vector<std::string> names;  // the list, 1-based as names[i - 1]

  Study(uint32_t seed, std::vector<int> sizes, double noise, double spread) {
    specimens = MakeSpecimens(seed, sizes, 11, noise, spread);
    int first = 1;
    for (int n : sizes) {
      averaged.push_back({first, first + n - 1, 0});
      first += n;
    }
    for (const Specimen& s : specimens) names.push_back(s.name);
    for (GroupDef& g : averaged) {
      names.push_back(names[g.first - 1] + ".avg");
      g.ref = static_cast<int>(names.size());
    }
  }

  // The specimens and the list of them alone.
  void Write(const Sandbox& box) const {
    WriteSpecimens(box, specimens);
    box.WriteFile("ALL.LST", ListFileOf({names.begin(), names.begin() + specimens.size()}));
  }
  // The list with the averages added.
  void AddAverages(const Sandbox& box) const { box.WriteFile("ALL.LST", ListFileOf(names)); }

  // One G run per group: shape-1 its first member, range-2 its members, one
  // group over the same range.
  std::string AverageKeys() const {
    std::string keys;
    for (const GroupDef& g : averaged) {
      const std::string f = std::to_string(g.first), l = std::to_string(g.last);
      keys += "G\nALL\n2\n" + f + " " + f + "\n" + f + " " + l + "\n1\n" + f + " " + l + "\n";
    }
    return keys;
  }

  const Shape& Points(int listNumber) const { return specimens[listNumber - 1].points; }
};

// The keys of an e run: groups 1..G, range-2, then each group's first, last
// and reference.
std::string DiscriminationKeys(const std::vector<GroupDef>& groups, int first, int last) {
  std::string keys = "e\nALL\n1 " + std::to_string(groups.size()) + "\n" + std::to_string(first) + " " +
                     std::to_string(last) + "\n" + std::to_string(groups.size()) + "\n";
  for (const GroupDef& g : groups)
    keys += std::to_string(g.first) + BlankInt(g.last) + BlankInt(g.ref) + "\n";
  return keys;
}

// The report as it should read, computed here: each group's members fitted
// onto its reference (read back from the .avg the program wrote), their
// landmark statistics, each file's score -ln(D) against each group of three
// or more files, the best score's group (the lower on ties), the truth tables.
struct Expected {
  std::vector<std::string> lines;
  int misses = 0;                          // files of a group predicted to be in another
  std::vector<std::vector<double>> score;  // [group][list number]
};

Expected ExpectedReport(const Sandbox& box, const Study& study, const std::vector<GroupDef>& groups,
                        int first, int last, bool toPrinter) {
  const int G = static_cast<int>(groups.size());
  auto name = [&](int i) { return study.names[i - 1]; };
  // A file of the list: a specimen, or an average the program wrote.
  auto points = [&](int i) {
    return i <= static_cast<int>(study.specimens.size()) ? study.Points(i) : DecodeFirst(box.ReadFile(name(i)));
  };
  auto right = [](const std::string& s, size_t w) { return s.size() < w ? std::string(w - s.size(), ' ') + s : s; };
  auto fixed = [](double v, int w, int d) {
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    return std::string(b);
  };
  std::vector<std::vector<double>> score(G + 1, std::vector<double>(last + 1, NAN));
  std::vector<int> fileGroup(last + 1, 0);
  for (int g = 1; g <= G; ++g) {
    const GroupDef& d = groups[g - 1];
    const Shape ref = DecodeFirst(box.ReadFile(name(d.ref)));
    std::vector<Shape> fitted;
    for (int j = d.first; j <= d.last; ++j) {
      fitted.push_back(FitOnto(ref, points(j)).fitted);
      if (j <= last) fileGroup[j] = g;
    }
    if (fitted.size() < 3) continue;
    const std::vector<LandmarkStat> stats = StatsOf(ref, fitted);
    for (int j = first; j <= last; ++j)
      score[g][j] = -std::log(MahalanobisSum(stats, FitOnto(ref, points(j)).fitted));
  }
  std::vector<std::vector<int>> truth(G + 1, std::vector<int>(G + 1, 0));
  std::vector<int> pred(last + 1, 0);
  for (int j = first; j <= last; ++j) {
    for (int g = 1; g <= G; ++g)
      if (!std::isnan(score[g][j]) && (pred[j] == 0 || score[g][j] > score[pred[j]][j])) pred[j] = g;
    if (fileGroup[j] && pred[j]) ++truth[fileGroup[j]][pred[j]];
  }
  Expected ex;
  ex.score = score;
  for (int j = first; j <= last; ++j) ex.misses += fileGroup[j] && pred[j] && pred[j] != fileGroup[j];

  auto header = [&](std::vector<std::string>& out, const std::string& finish) {
    std::string r = "\\Ref Avg:", b = " \\   Beg:", e = "  \\  End:", t = "Test Nam ";
    for (const GroupDef& d : groups) {
      r += right(name(d.ref), 9);
      b += right(name(d.first), 9);
      e += right(name(d.last), 9);
      t += "  ====== ";
    }
    out.insert(out.end(), {r, b, e, t + finish});
  };
  std::vector<std::string> out = {kTitle};
  header(out, ">Grp Pred");
  for (int j = first; j <= last; ++j) {
    std::string line = right(name(j), 8);
    for (int g = 1; g <= G; ++g) line += std::isnan(score[g][j]) ? std::string(9, ' ') : fixed(score[g][j] + 5, 9, 4);
    line += toPrinter ? " " : ">";
    line += right(pred[j] ? name(groups[pred[j] - 1].ref) : "", 9);
    out.push_back(line);
  }
  std::string unscored;
  for (int g = 1; g <= G; ++g)
    if (groups[g - 1].last - groups[g - 1].first + 1 < 3) unscored += BlankInt(g);
  if (!unscored.empty()) out.push_back("Groups not scored (fewer than 3 files, or no landmark with spread):" + unscored);
  out.push_back("");
  out.push_back("Truth Table Raw Numbers:");
  header(out, "");
  std::vector<int> total(G + 1, 0);
  for (int t = 1; t <= G; ++t) {
    std::string line = right(name(groups[t - 1].ref), 8);
    for (int p = 1; p <= G; ++p) {
      line += fixed(truth[t][p], 9, 0);
      total[t] += truth[t][p];
    }
    out.push_back(line);
  }
  out.push_back("");
  out.push_back("Truth Table % of Margin Total for Each Discrimination Group:");
  header(out, "");
  for (int t = 1; t <= G; ++t) {
    std::string line = right(name(groups[t - 1].ref), 8);
    for (int p = 1; p <= G; ++p) line += fixed(total[t] ? truth[t][p] * 100.0 / total[t] : 0.0, 9, 2);
    out.push_back(line);
  }
  ex.lines = out;
  return ex;
}

// The lines of `text` from the report's title on (on standard output the
// title follows the menu's prompt).
std::vector<std::string> ReportIn(const std::string& text, size_t count) {
  const size_t at = text.find(kTitle);
  if (at == std::string::npos) return {};
  std::vector<std::string> lines = SplitLines(text.substr(at));
  if (lines.size() > count) lines.resize(count);
  return lines;
}

// Lines agree when they are equal, or when they differ only in numbers that
// lie within the rounding of their last printed decimal (each at the same
// place and of the same width).
void ExpectSameReport(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    if (got[i] == want[i]) continue;
    ASSERT_EQ(got[i].size(), want[i].size()) << "line " << i << "\n" << got[i] << "\n" << want[i];
    for (size_t k = 0; k < want[i].size(); ++k) {
      if (got[i][k] == want[i][k]) continue;
      // The nine-column field holding k; both must be numbers within 1e-4.
      const size_t field = k < 8 ? 0 : 8 + (k - 8) / 9 * 9;
      const double a = NumberAt(got[i], field, 9), b = NumberAt(want[i], field, 9);
      ASSERT_TRUE(k >= 8 && !std::isnan(a) && !std::isnan(b)) << "line " << i << "\n" << got[i] << "\n" << want[i];
      EXPECT_NEAR(a, b, 1.0001e-4) << "line " << i << "\n" << got[i] << "\n" << want[i];
      k = field + 8;
    }
  }
}

TEST(AcceptDiscrimination, ReportAgreesWithAnIndependentComputation) {
  Sandbox box;
  // Groups close enough that some specimens are taken for another group.
  Study study(20240607, {10, 9, 12}, 1.0, 0.15);
  study.Write(box);
  std::vector<GroupDef> groups = study.averaged;
  const int n = static_cast<int>(study.specimens.size());
  // The averages made by the program, then added to the list.
  RunResult r = box.Run(study.AverageKeys() + "Z\nZ\n", kClock);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Each average is the mean shape of its group fitted onto its first member.
  for (const GroupDef& g : groups) {
    ASSERT_TRUE(box.Exists(study.names[g.ref - 1]));
    std::vector<Shape> fitted;
    for (int j = g.first; j <= g.last; ++j) fitted.push_back(FitOnto(study.Points(g.first), study.Points(j)).fitted);
    const Shape want = MeanShape(StatsOf(study.Points(g.first), fitted));
    const Shape got = DecodeFirst(box.ReadFile(study.names[g.ref - 1]));
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_LT(std::abs(got[k] - want[k]), 1e-9);
  }
  study.AddAverages(box);
  // Alt-B, Alt-A; then Alt-N runs the discrimination again and Alt-B
  // reports it once more.
  r = box.Run(DiscriminationKeys(groups, 1, n) + "\0\x30\0\x1e\0\x31\0\x30\0\x18Z\nZ\n"s, kClock);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  Expected want = ExpectedReport(box, study, groups, 1, n, false);
  // The data make the truth tables more than a diagonal.
  EXPECT_GT(want.misses, 0);
  ExpectSameReport(ReportIn(r.out, want.lines.size()), want.lines);
  // The second report is the same: the run again starts from cleared counts.
  const size_t second = r.out.find(kTitle, r.out.find(kTitle) + 1);
  ASSERT_NE(second, std::string::npos);
  ExpectSameReport(ReportIn(r.out.substr(second), want.lines.size()), want.lines);

  // Alt-A: the same on the printer, in condensed print and with a blank
  // before each prediction.
  const std::string printer = box.ReadFile("LPT1.PRN");
  EXPECT_NE(printer.find("\x0f" + kTitle + "\r\n"), std::string::npos);
  std::vector<std::string> printed = ReportIn(printer, want.lines.size());
  ExpectSameReport(printed, ExpectedReport(box, study, groups, 1, n, true).lines);

  // Alt-O: the metrics table, in blocks of ten files, with each file's raw
  // score against the last group.
  const std::string title = "\x0f" "Discriminant Function Analysis\r\n";
  const size_t at = printer.find(title);
  ASSERT_NE(at, std::string::npos);
  std::vector<std::string> table = SplitLines(printer.substr(at + title.size()));
  const std::string ref = study.names[groups.back().ref - 1];
  ASSERT_GE(table.size(), 1u + 4 * ((n + 9) / 10));
  EXPECT_EQ(table[0], "Reference file is: " + ref);
  for (int b = 0; b * 10 < n; ++b) {
    std::string ids = " ID#: ", names = "fnam: ", discr = "Discr:";
    for (int j = b * 10 + 1; j <= std::min(n, b * 10 + 10); ++j) {
      char f[64];
      std::snprintf(f, sizeof f, "%12d", j);
      ids += f;
      std::snprintf(f, sizeof f, "%12s", study.names[j - 1].c_str());
      names += f;
      std::snprintf(f, sizeof f, "%12.3f", want.score[groups.size()][j]);
      discr += f;
    }
    const size_t row = 1 + 4 * b;
    EXPECT_EQ(table[row], ids + "\x0f");
    EXPECT_EQ(table[row + 1], names + "\x0f");
    ASSERT_EQ(table[row + 2].size(), discr.size() + 1);
    for (size_t k = 6; k < discr.size(); k += 12)
      EXPECT_NEAR(NumberAt(table[row + 2], k, 12), NumberAt(discr, k, 12), 1.0001e-3) << table[row + 2];
    EXPECT_EQ(table[row + 3], "");
  }
}

// Groups other than the averaged ones, over all files of the list: a group
// of two files is not scored (and its files are taken for the others); two
// groups alike give every file equal scores, and the lower group wins.
TEST(AcceptDiscrimination, SmallGroupsAreNotScoredAndTiesGoToTheLowerGroup) {
  Sandbox box;
  Study study(77, {9, 11, 8}, 1.0, 0.15);
  study.Write(box);
  ASSERT_EQ(box.Run(study.AverageKeys() + "Z\nZ\n").status, 0);
  study.AddAverages(box);
  const GroupDef g1 = study.averaged[0], g2 = study.averaged[1], g3 = study.averaged[2];
  const int all = static_cast<int>(study.names.size());
  struct Case {
    const char* what;
    std::vector<GroupDef> groups;
    const char* line;  // a line the report must hold
  } cases[] = {
      {"a group of two", {g1, g2, {g3.first, g3.first + 1, g3.ref}}, "Groups not scored (fewer than 3 files, or no landmark with spread): 3"},
      {"two groups alike", {g1, g1, g2, g3}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Range-2 takes every file of the list, the averages included.
    RunResult r = box.Run(DiscriminationKeys(c.groups, 1, all) + "\0\x30Z\nZ\n"s, kClock);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    Expected want = ExpectedReport(box, study, c.groups, 1, all, false);
    std::vector<std::string> got = ReportIn(r.out, want.lines.size());
    ExpectSameReport(got, want.lines);
    if (c.line) {
      EXPECT_NE(std::find(got.begin(), got.end(), c.line), got.end());
    }
  }
}

}  // namespace
}  // namespace tl::e2e::accept
