// Long calls that R can stop. RunInPieces calls body(begin, end) over
// [0, count) in pieces, each index exactly once, on `threads` worker
// threads, while R's own thread does nothing but wait and, every 20 ms,
// ask R whether the user interrupted or a time limit (setTimeLimit) ran out.
// When one did, the workers stop after their current pieces (each piece is
// sized to take a few milliseconds), are joined, and R's interrupt or error
// then goes on as R raised it, through the Rcpp entry point's own frame, so
// that no C++ frame is jumped over: nothing is returned, nothing assigned.
// threads = 1 starts no thread: the pieces run on R's thread, which asks R
// between them. A thread count above `count` is cut to `count`.
//
// Call it from an Rcpp export (R's thread), never from a worker. `body`
// must not touch R (no Rcpp objects: raw pointers into them are fine) and
// should not throw; an exception it throws stops the run and is thrown
// again here. Nothing is kept between calls (no pool), so a forked child
// process (parallel::mclapply) runs it like its parent.
#pragma once
#include <functional>

void RunInPieces(int count, int threads, const std::function<void(int begin, int end)>& body);
