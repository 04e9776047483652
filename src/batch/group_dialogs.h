// Group definitions and switches.
#pragma once

namespace tl {

struct Workspace;
void EditGroups(Workspace& ws);

}  // namespace tl
