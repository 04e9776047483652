// What a batch pass keeps of a comparison: its fitted shape-2 drawn as dots
// when asked and added to the batch sums, its metrics a row of the results
// table; for a member of a group, also its score in the group's row and the
// file's group. The passes of the run, the group pass and the discriminant
// pass keep their comparisons alike.
#pragma once

namespace tl {

struct Workspace;
struct Shape2Compared;

// Keeps the comparison as row `row` (rows above the table's 600, bootstrap
// draws, are accumulated only). It carries shape-2's fitted landmarks: a
// comparison whose later steps read them always does.
void KeepComparison(Workspace& ws, int row, const Shape2Compared& c, bool dots);

// Keeps the comparison of list number `i` as a member of group `g`.
void KeepGroupMember(Workspace& ws, int g, int i, const Shape2Compared& c, bool dots);

}  // namespace tl
