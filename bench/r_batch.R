# tl_batch against a plain R loop of the shapes package's procOPA: 600
# shapes of 60 landmarks (random shapes near one base shape: turned, scaled,
# shifted and every landmark disturbed, from a fixed seed), all 360,000
# pairs. procOPA runs over a subset of the pairs and is scaled up.
# Usage: R_LIBS=build/r-lib Rscript bench/r_batch.R [FILES [LANDMARKS [SUBSET]]]
suppressPackageStartupMessages(library(tessaloom))
args <- as.integer(commandArgs(TRUE))
files <- if (length(args) >= 1) args[1] else 600L
k <- if (length(args) >= 2) args[2] else 60L
subset <- if (length(args) >= 3) args[3] else 2000L
repeats <- 3L

set.seed(1994)
angle <- seq(0, 2 * pi, length.out = k + 1)[-(k + 1)]
base <- cbind(10 * cos(angle), 6 * sin(angle) * (1 + 0.3 * cos(3 * angle)))
X <- array(0, c(k, 2, files))
for (i in seq_len(files)) {
  th <- runif(1, -0.5, 0.5)
  X[, , i] <- runif(1, 0.7, 1.3) * base %*% matrix(c(cos(th), -sin(th), sin(th), cos(th)), 2) +
    rep(runif(2, -5, 5), each = k) + rnorm(2 * k, sd = 0.4)
}
pairs <- files * files
best <- function(run) min(replicate(repeats, system.time(run())[["elapsed"]]))

cat(sprintf("%d shapes of %d landmarks, %d pairs, %d processors, best of %d\n", files, k, pairs,
            parallel::detectCores(), repeats))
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
  row(sprintf("R loop of tl_fit, %d pairs", subset), fits, subset)
  cat(sprintf("tl_batch is %.0f times faster than the procOPA loop (least squares), %.0f times (resistant)\n",
              loop * pairs / subset / ls, loop * pairs / subset / rs))
} else {
  cat("the shapes package is not installed (apt-get install r-cran-shapes): no procOPA loop\n")
}
