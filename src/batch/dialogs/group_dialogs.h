// Group definitions and the plotting switches of each group.
#pragma once

namespace tl {

struct Workspace;
struct GroupSwitch;

// The definition dialog when no groups are defined (groupsDefined 0), else
// the switch dialog. A discrimination (CommandKey e) may define up to 15
// groups, any other command up to 13; only groups 1..13 have switches.
void EditGroups(Workspace& ws);

// Inverts switch `which` of a group (1 symb, 2 dot, 3 pAx, 4 elip; other
// values do nothing).
void InvertSwitch(GroupSwitch& sw, int which);

}  // namespace tl
