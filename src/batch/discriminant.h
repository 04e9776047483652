// Discriminant scoring and classification.
#pragma once

#include "multivariate/batch_tables.h"

namespace tl {

struct Workspace;

// The group step of a discriminant pass for group `group` of range-1 (the
// batch run calls it once per range-1 number, in increasing order, after it
// has restored shape-1 and prepared the plot page): fits the group's files
// onto its reference, finishes their statistics and scores range-2 against
// them (groupScore row `group`). The step for the first group of range-1
// clears fileGroup first. A group of fewer than three files, or without a
// landmark that has spread, is not scored:
// its row holds no score for the files of range-2.
void DiscriminantPass(Workspace& ws, int group);
// Scores list entries first..last against the statistics of the shapes in
// the batch sums (stored as their discriminant scores); does nothing
// for fewer than three files summarised.
void ScoreFiles(Workspace& ws, int first, int last);
// Assigns every file of range-2 to its best-scoring group (predGroup), counts
// it in the truth table and sets the view for the discriminant plot. Safe to
// call at any time: without a score block it does nothing.
void ClassifyFiles(Workspace& ws);

// The groups a discrimination uses are range-1, read as group numbers 1..G.
// The range-1 prompt of e is valid when it starts at 1 and names 1 to 15
// groups:
bool DiscriminationRange1Valid(Range range1);
// and the definition dialog's group count n when it defines every group of
// range-1 (n >= range1.last, n <= 15):
bool DiscriminationGroupsValid(Range range1, int groupsDefined);
// A discrimination is set up (so a replay of e can run) when the range type
// is 4, range-1 and the defined groups are valid and groupCount is the
// number of groups of range-1.
bool DiscriminationReady(const Workspace& ws);
// For the replays (F3, Alt-N): true when a discrimination is set up;
// otherwise says so (on the plot when one is shown, else on the console)
// and returns false, and the replay must do nothing else.
bool RequireDiscrimination(Workspace& ws);
inline constexpr const char* kNoDiscriminationText =
    "No discrimination set up yet: use e to choose the groups";

}  // namespace tl
