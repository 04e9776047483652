// The 4 x 4 transpose of four vectors of four doubles, for the wide builds
// (the selection's sorting and the robust fit's pair tables).
#pragma once
#include "base/vector_unit.h"

namespace tl {

// Afterwards r[l] holds lane l of the four vectors before, in vector order:
// pairs of lanes interleaved, then halves swapped.
TL_WIDE_INLINE void Transpose4(Lanes4* r) {
  const Lanes4 t0 = __builtin_shuffle(r[0], r[1], Mask4{0, 4, 2, 6});
  const Lanes4 t1 = __builtin_shuffle(r[0], r[1], Mask4{1, 5, 3, 7});
  const Lanes4 t2 = __builtin_shuffle(r[2], r[3], Mask4{0, 4, 2, 6});
  const Lanes4 t3 = __builtin_shuffle(r[2], r[3], Mask4{1, 5, 3, 7});
  r[0] = __builtin_shuffle(t0, t2, Mask4{0, 1, 4, 5});
  r[1] = __builtin_shuffle(t1, t3, Mask4{0, 1, 4, 5});
  r[2] = __builtin_shuffle(t0, t2, Mask4{2, 3, 6, 7});
  r[3] = __builtin_shuffle(t1, t3, Mask4{2, 3, 6, 7});
}

}  // namespace tl
