// Real arithmetic exactly as written, whatever the build's flags: no
// contraction of a * b + c into one fused multiply-add, which rounds once
// where the written expression rounds twice. The fits are specified to the
// order of evaluation and checked to the bit, and the R package is built
// with R's own flags. Included first by every source file of the
// arithmetic; it holds from there to the end of the file.
#pragma once
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif
