// What a key handler below the menus leaves to the menu loop that called it:
// the handlers change the Workspace, the loop carries out what follows.
#pragma once

namespace tl {

enum class KeyResult {
  kNotMine,  // not a key of this handler: the next one may take it
  kDone,     // handled; nothing follows
  kReplot,   // handled; the default command is replayed (redraw or batch run)
};

}  // namespace tl
