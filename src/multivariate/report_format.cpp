/*
 * Turns the batch and group tables into lines of text for the discriminant report and the metrics
 * table, and returns them to the caller without printing. The small lookups at the top check their
 * list and group numbers, which count from 1, and answer a bad one with an empty name or kNoScore.
 * The report is built in order: scores, raw truth counts, then percentages that divide by the row
 * totals gathered with the counts.
 */
#include "multivariate/report_format.h"

#include "base/format.h"
#include "base/text_join.h"
#include "multivariate/discriminant_scores.h"
#include "multivariate/truth_table.h"
#include "shapes/file_prompts.h"

namespace tl {
namespace {

std::string Base(const BatchTable& batch, int i) {
  if (i < 1 || i > kMaxListFiles) return {};
  return StripDirectory(batch.fnam[i]);
}

// The cap keeps every loop over groups inside groupRange, truth and rowTotals, even if the table
// holds a larger count.
int GroupCountOf(const GroupTable& groups) {
  return groups.groupCount > kMaxGroups ? kMaxGroups : groups.groupCount;
}

std::string RefName(const BatchTable& batch, const GroupTable& groups, int g) {
  if (g < 1 || g > kMaxGroups) return {};
  return Base(batch, groups.groupRange[g].ref);
}

bool ScoreAvailable(const BatchTable& batch, int g, int j) {
  return batch.groupScore && g >= 1 && g <= kMaxGroups && j >= 1 && j <= kMaxListFiles;
}

double ScoreAt(const BatchTable& batch, int g, int j) {
  if (!ScoreAvailable(batch, g, j)) return kNoScore;
  // Scores lie in one flat array, kMaxListFiles entries per group, with both numbers counted from
  // 1: group 2, file 3 is at kMaxListFiles + 2.
  return batch.groupScore[(g - 1) * kMaxListFiles + (j - 1)];
}

}  // namespace

// Stops at the first score found. An empty range gives false, so callers must tell "no files" from
// "no scores" themselves.
bool GroupScored(const BatchTable& batch, Range range2, int g) {
  for (int j = range2.first; j <= range2.last && j <= kMaxListFiles; ++j) {
    if (HasScore(ScoreAt(batch, g, j))) return true;
  }
  return false;
}

std::vector<std::string> GroupHeaderLines(const BatchTable& batch, const GroupTable& groups) {
  int count = GroupCountOf(groups);
  std::vector<std::string> lines = {"\\Ref Avg:", " \\   Beg:", "  \\  End:", "Test Nam "};
  for (int g = 1; g <= count; ++g) {
    const GroupRange& r = groups.groupRange[g];
    lines[0] += RightAlign(Base(batch, r.ref), 9);
    lines[1] += RightAlign(Base(batch, r.first), 9);
    lines[2] += RightAlign(Base(batch, r.last), 9);
    lines[3] += "  ====== ";
  }
  return lines;
}

DiscriminantReportText DiscriminantReportLines(const BatchTable& batch, const GroupTable& groups,
                                               Range range2, bool toPrinter) {
  DiscriminantReportText out;
  auto& lines = out.lines;
  int count = GroupCountOf(groups);
  // Each of the three tables repeats the same group header; only the end of its last line differs,
  // and that is passed in as finish.
  auto header = [&](std::string_view finish) {
    std::vector<std::string> h = GroupHeaderLines(batch, groups);
    h.back() += finish;
    lines.insert(lines.end(), h.begin(), h.end());
  };

  std::string title = "Discriminant Function Analysis: Log-liklihood scores (+5):";
  lines.push_back(toPrinter ? std::string(1, kCondensed) + title : title);
  header(">Grp Pred");
  for (int j = range2.first; j <= range2.last && j <= kMaxListFiles; ++j) {
    std::string line = RightAlign(Base(batch, j), 8);
    for (int g = 1; g <= count; ++g) {
      double score = ScoreAt(batch, g, j);
      if (HasScore(score)) {
        // The 5 added here is the "(+5)" of the title: a stored score of -2.5 prints as 2.5000.
        AppendFixed(line, score + 5, 9, 4);
      } else {
        // Nine blanks, the width of a printed score, keep the later groups under their headers.
        line.append(9, ' ');
      }
    }
    line += toPrinter ? ' ' : '>';
    // A predicted group outside 1..kMaxGroups, such as 0, leaves the name empty.
    line += RightAlign(RefName(batch, groups, batch.predGroup[j]), 9);
    lines.push_back(std::move(line));
  }
  // With an empty range GroupScored is false for every group, and the note would wrongly list them
  // all.
  if (range2.first <= range2.last) {
    std::string unscored;
    for (int g = 1; g <= count; ++g) {
      if (!GroupScored(batch, range2, g)) unscored += Cat({" ", Int(g)});
    }
    if (!unscored.empty()) lines.push_back(Cat({"Groups not scored (fewer than 3 files, or no landmark with spread):", unscored}));
  }

  lines.push_back("");
  lines.push_back("Truth Table Raw Numbers:");
  header("");
  for (int t = 1; t <= count; ++t) {
    std::string line = RightAlign(RefName(batch, groups, t), 8);
    int total = 0;
    for (int p = 1; p <= count; ++p) {
      line += Int(groups.truth[t][p], 9);
      total += groups.truth[t][p];
    }
    // The percentage table below reads these totals, so this loop must run first. Counts 3 and 1
    // give a total of 4, then 75.00 and 25.00.
    out.rowTotals[t] = static_cast<int16_t>(total);
    lines.push_back(std::move(line));
  }

  lines.push_back("");
  lines.push_back("Truth Table % of Margin Total for Each Discrimination Group:");
  header("");
  for (int t = 1; t <= count; ++t) {
    std::string line = RightAlign(RefName(batch, groups, t), 8);
    for (int p = 1; p <= count; ++p) {
      AppendFixed(line, TruthPercent(groups.truth[t][p], out.rowTotals[t]), 9, 2);
    }
    lines.push_back(std::move(line));
  }
  return out;
}

std::vector<std::pair<int, int>> MetricsBlocks(int first, int last) {
  std::vector<std::pair<int, int>> blocks;
  if (first < 1) first = 1;
  if (last > kMaxListFiles) last = kMaxListFiles;
  if (last < first) return blocks;
  // For 7..23, b runs from 0 to 2 and gives 1-10, 11-20 and 21-23: the first block also shows
  // files before the range, the last is cut at its end.
  for (int b = (first - 1) / 10; b <= (last - 1) / 10; ++b) {
    int end = b * 10 + 10 > last ? last : b * 10 + 10;
    blocks.emplace_back(b * 10 + 1, end);
  }
  return blocks;
}

std::vector<std::string> MetricsTableLines(const BatchTable& batch, Range range2, int scoreGroup,
                                           std::string_view name1) {
  const bool discriminant = scoreGroup != 0;
  std::vector<std::string> lines;
  std::string title = discriminant ? "Discriminant Function Analysis" : "Difference metrics";
  lines.push_back(std::string(1, kCondensed) + title);
  lines.push_back(Cat({"Reference file is: ", StripDirectory(name1)}));
  const char end = kCondensed;
  for (auto [from, to] : MetricsBlocks(range2.first, range2.last)) {
    std::string ids = " ID#: ", names = "fnam: ", rho = "Rho:  ";
    std::string vavg = discriminant ? "Discr:" : "Vavg: ", vrms = "Vrms: ";
    for (int i = from; i <= to; ++i) {
      ids += Int(i, 12);
      names += RightAlign(Base(batch, i), 12);
      AppendFixed(rho, batch.rho[i], 12, 3);
      // Blank only when the group's score can be looked up and is absent. If there is no score
      // table, or the group number is out of range, the value comes from FirstResult instead.
      if (discriminant && ScoreAvailable(batch, scoreGroup, i) && !HasScore(ScoreAt(batch, scoreGroup, i)))
        vavg.append(12, ' ');
      else
        AppendFixed(vavg, batch.FirstResult(i), 12, 3);
      AppendFixed(vrms, batch.SecondResult(i), 12, 3);
    }
    lines.push_back(ids + end);
    lines.push_back(names + end);
    // The Rho and Vrms rows are built in both forms but belong only to the difference metrics.
    if (!discriminant) lines.push_back(rho + end);
    lines.push_back(vavg + end);
    if (!discriminant) lines.push_back(vrms + end);
    lines.push_back("");
  }
  return lines;
}

}  // namespace tl
