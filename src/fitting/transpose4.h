// The 4 x 4 transpose of four vectors of four doubles, for the wide builds
// (the selection's sorting and the robust fit's pair tables).
#pragma once
#include "base/vector_unit.h"

namespace tl {

// Afterwards r[l] holds lane l of the four vectors before, in vector order:
// pairs of lanes interleaved, then halves swapped.
TL_WIDE_INLINE void Transpose4(Lanes4* r) {
  const Lanes4 t0 = ShuffleLanes<0, 4, 2, 6>(r[0], r[1]);
  const Lanes4 t1 = ShuffleLanes<1, 5, 3, 7>(r[0], r[1]);
  const Lanes4 t2 = ShuffleLanes<0, 4, 2, 6>(r[2], r[3]);
  const Lanes4 t3 = ShuffleLanes<1, 5, 3, 7>(r[2], r[3]);
  r[0] = ShuffleLanes<0, 1, 4, 5>(t0, t2);
  r[1] = ShuffleLanes<0, 1, 4, 5>(t1, t3);
  r[2] = ShuffleLanes<2, 3, 6, 7>(t0, t2);
  r[3] = ShuffleLanes<2, 3, 6, 7>(t1, t3);
}

}  // namespace tl
