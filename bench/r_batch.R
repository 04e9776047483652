# tl_batch against a plain R loop of the shapes package's procOPA, over all
# pairs of 600 shapes of 60 landmarks: the shapes of bench/batch_run.sh
# (random shapes near one base shape: turned, scaled, shifted and every
# landmark disturbed, from the same minimal standard generator), read from
# its folder when given, else made here. procOPA runs over a subset of the
# pairs and is scaled up.
# Usage: R_LIBS=build/r-lib Rscript bench/r_batch.R [FOLDER-WITH-BENCH.LST] [SUBSET]
suppressPackageStartupMessages(library(tessaloom))
args <- commandArgs(TRUE)
folder <- if (length(args) >= 1) args[1] else ""
subset <- if (length(args) >= 2) as.integer(args[2]) else 2000L
repeats <- 3L

bench_shapes <- function(files = 600L, k = 60L) {
  x <- 20240101
  rnd <- function() { x <<- (x * 48271) %% 2147483647; x / 2147483647 }
  t <- 2 * pi * (seq_len(k) - 1) / k
  bx <- 40 * cos(t) + 8 * cos(3 * t)
  by <- 25 * sin(t) + 5 * sin(2 * t)
  X <- array(0, c(k, 2, files), list(NULL, c("x", "y"), sprintf("B%04d", seq_len(files))))
  for (s in seq_len(files)) {
    a <- (rnd() - 0.5) * 0.6; sc <- 0.8 + 0.4 * rnd()
    tx <- (rnd() - 0.5) * 20; ty <- (rnd() - 0.5) * 20
    for (j in seq_len(k)) {
      u <- bx[j] + (rnd() - 0.5) * 3; v <- by[j] + (rnd() - 0.5) * 3
      X[j, , s] <- round(c(sc * (cos(a) * u - sin(a) * v) + tx, sc * (sin(a) * u + cos(a) * v) + ty), 4)
    }
  }
  X
}
X <- if (nzchar(folder) && file.exists(file.path(folder, "BENCH.LST"))) {
  names <- tl_read_list(file.path(folder, "BENCH.LST"))
  tl_read_shapes(file.path(folder, names), names)
} else bench_shapes()
files <- dim(X)[3]
pairs <- files * files
best <- function(run) min(replicate(repeats, system.time(run())[["elapsed"]]))

cat(sprintf("%d shapes of %d landmarks (%s), %d pairs, %d processors, best of %d\n", files, dim(X)[1],
            if (nzchar(folder)) folder else "made here", pairs, parallel::detectCores(), repeats))
row <- function(what, seconds, n = pairs)
  cat(sprintf("%-44s %9.3f s %10.2f us a pair\n", what, seconds, seconds / n * 1e6))
ls <- best(function() tl_batch(X, method = "ls"))
row("tl_batch, least squares", ls)
rs <- best(function() tl_batch(X, method = "resistant"))
row("tl_batch, resistant", rs)

options(rgl.useNULL = TRUE)
if (suppressWarnings(requireNamespace("shapes", quietly = TRUE))) {
  procOPA <- shapes::procOPA
  idx <- cbind(rep(seq_len(files), length.out = subset), (seq_len(subset) * 7L) %% files + 1L)
  loop <- best(function() for (p in seq_len(subset)) procOPA(X[, , idx[p, 1]], X[, , idx[p, 2]]))
  row(sprintf("R loop of procOPA, %d pairs", subset), loop, subset)
  row("R loop of procOPA, scaled to all pairs", loop * pairs / subset)
  fits <- best(function() for (p in seq_len(subset)) tl_fit(X[, , idx[p, 1]], X[, , idx[p, 2]]))
  row(sprintf("R loop of tl_fit (ls), %d pairs", subset), fits, subset)
  cat(sprintf("tl_batch is %.0f times faster than the procOPA loop (least squares), %.0f times (resistant)\n",
              loop * pairs / subset / ls, loop * pairs / subset / rs))
} else {
  cat("the shapes package is not installed (apt-get install r-cran-shapes): no procOPA loop\n")
}
