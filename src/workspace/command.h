// The commands a batch run carries out, and the ones the stats menu replays
// as its default: each with the key that selects it and one table of what
// it does. CommandKey is the key typed; what a run does with it is read
// from these traits.
#pragma once

namespace tl {

enum class Command : char {
  kNone = 0,
  kPairPlot = 'A',       // the plot of the pair
  kResidualPlot = 'a',   // the plot of the pair, centred on the residuals
  kBatchPlot = 'H',      // the plot of the batch table (plotType)
  kList = 'N',           // a list and ranges, no run
  kTable = 'j',          // the printed batch table (typed as B)
  kPairText = 'b',       // each pair's fitted shape in the text output
  kAverageMatrix = 'c',  // the matrix of mean residual lengths
  kRmsMatrix = 'd',      // the matrix of rms residual lengths
  kAverages = 'G',       // the mean shape of each pass, stored as average files
  kBootstrap = 'O',      // the averages of draws from range-2
  kGroupPlot = 'g',      // the averages, then each group's
  kSvdScores = 's',      // the scores on two component vectors
  kDiscriminant = 'e',   // the discriminant scores and classification
};

struct CommandTraits {
  bool accumulates = false;   // the batch sums of a pass, drawn on a plot page of its own
  bool storesResults = false; // each fitted shape accumulated and drawn, its metrics in the table
  bool averages = false;      // a pass ends in the finished statistics and the caption
  bool writesAverageFiles = false;
  bool writesMatrix = false;  // one line of a matrix in the text output per pass
  bool writesText = false;    // the run has a text output
  bool prints = false;        // each pair a row of the printed table
  bool plotsScores = false;   // the run ends with the plot of its scores
};

constexpr CommandTraits TraitsOf(Command c) {
  switch (c) {
    case Command::kTable: return {.prints = true};
    case Command::kPairText: return {.writesText = true};
    case Command::kAverageMatrix:
    case Command::kRmsMatrix:
      return {.accumulates = true, .storesResults = true, .writesMatrix = true, .writesText = true};
    case Command::kAverages:
    case Command::kBootstrap:
      return {.accumulates = true, .storesResults = true, .averages = true, .writesAverageFiles = true};
    case Command::kGroupPlot: return {.accumulates = true, .storesResults = true, .averages = true};
    case Command::kSvdScores: return {.accumulates = true, .plotsScores = true};
    case Command::kDiscriminant: return {.accumulates = true, .averages = true, .plotsScores = true};
    default: return {};
  }
}

// The command a key selects (B the printed table); kNone for any other key.
constexpr Command CommandOf(char key) {
  switch (key) {
    case 'B': return Command::kTable;
    case 'A': case 'a': case 'H': case 'N': case 'j': case 'b': case 'c': case 'd': case 'G':
    case 'O': case 'g': case 's': case 'e':
      return static_cast<Command>(key);
    default: return Command::kNone;
  }
}

// The key that stands for the command in CommandKey.
constexpr char KeyOf(Command c) { return static_cast<char>(c); }

}  // namespace tl
