// The memory a batch fills and the later plots, tables and the discriminant
// analysis read: per-file results, groups and the truth table, the ranges of
// a batch, and the running sums of one pass.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "shapes/list_file_format.h"  // kMaxListFiles

namespace tl {

constexpr int kMaxGroups = 15;        // groups of a discrimination
constexpr int kMaxSwitchGroups = 13;  // groups with plotting switches
constexpr int kBootstrapDraws = 1000;

template <typename T>
using ByListNumber = std::array<T, kMaxListFiles + 1>;  // indexed 1..600

// Two figures of every list number.
struct ResultColumns {
  ByListNumber<double> first{}, second{};
  void Set(int i, double a, double b) {
    first[i] = a;
    second[i] = b;
  }
};

// The column that holds a file's latest result.
enum class ResultKind : uint8_t { kMetrics, kSvdScores, kDiscriminantScore };

struct BatchTable {
  ByListNumber<std::string> fnam;  // names as the list file gives them (up to 15 characters)
  ByListNumber<double> id{}, rho{}, plotX{}, plotY{};
  // Each run stores its results in its own columns.
  ResultColumns metrics;        // the mean and rms residual lengths
  ResultColumns svdScores;      // the scores on the first and second component vectors
  ResultColumns discriminant;   // the discriminant score and the list number
  ByListNumber<ResultKind> latest{};  // which of them holds each file's latest result
  // The latest results of the first model of a two-model run.
  ByListNumber<double> vavgFirst{}, vrmsFirst{};
  ByListNumber<uint8_t> fileGroup{}, predGroup{};

  void StoreMetrics(int i, double av, double rms) { Store(ResultKind::kMetrics, metrics, i, av, rms); }
  void StoreSvdScores(int i, double s1, double s2) { Store(ResultKind::kSvdScores, svdScores, i, s1, s2); }
  void StoreDiscriminantScore(int i, double score) {
    Store(ResultKind::kDiscriminantScore, discriminant, i, score, i);
  }
  // The plots and reports show each file's latest result: the mean residual
  // length, the first SVD score or the discriminant score (FirstResult), and
  // the rms length, the second score or the list number (SecondResult).
  double FirstResult(int i) const { return Column(i).first[i]; }
  double SecondResult(int i) const { return Column(i).second[i]; }
  ByListNumber<double> FirstResults() const;
  ByListNumber<double> SecondResults() const;
  // 15 x 600 scores, taken at the start of each batch run; row g at
  // groupScore[(g - 1) * 600 + (i - 1)].
  std::unique_ptr<double[]> groupScore;
  double& Score(int g, int i) { return groupScore[(g - 1) * kMaxListFiles + (i - 1)]; }

 private:
  void Store(ResultKind kind, ResultColumns& c, int i, double a, double b) {
    c.Set(i, a, b);
    latest[i] = kind;
  }
  const ResultColumns& Column(int i) const {
    switch (latest[i]) {
      case ResultKind::kSvdScores: return svdScores;
      case ResultKind::kDiscriminantScore: return discriminant;
      case ResultKind::kMetrics: break;
    }
    return metrics;
  }
};

inline ByListNumber<double> BatchTable::FirstResults() const {
  ByListNumber<double> out{};
  for (int i = 0; i <= kMaxListFiles; ++i) out[i] = FirstResult(i);
  return out;
}

inline ByListNumber<double> BatchTable::SecondResults() const {
  ByListNumber<double> out{};
  for (int i = 0; i <= kMaxListFiles; ++i) out[i] = SecondResult(i);
  return out;
}

struct GroupRange {
  uint16_t first = 0, last = 0, ref = 0;
};

struct GroupSwitch {
  bool symb = true, dot = false, pAx = false, elip = true;
};

struct GroupTable {
  std::array<GroupRange, kMaxGroups + 1> groupRange{};          // 1..15
  std::array<GroupSwitch, kMaxSwitchGroups + 1> groupSwitch{};  // 1..13
  std::array<std::array<int16_t, kMaxGroups + 1>, kMaxGroups + 1> truth{};  // rows 0..15, columns 1..15
  std::array<int16_t, kMaxGroups + 1> truthRowTotal{};
  uint16_t groupsDefined = 0;
  uint16_t groupCount = 0;
};

struct Range {
  uint16_t first = 1, last = 1;
};

struct BatchSums {
  uint16_t batchCount = 0;
  double sumAv = 0, sumAv2 = 0, sumRms = 0, sumRms2 = 0, sumRho = 0, sumRho2 = 0;
  std::array<double, 61> sumDx{}, sumDy{}, sumDx2{}, sumDy2{}, sumDxDy{};  // 1..60
};

}  // namespace tl
