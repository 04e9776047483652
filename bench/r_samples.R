# Whole samples in R: tl_gpa (least squares and resistant), tl_outliers and
# tl_distances, beside the shapes package's procGPA and procdist (those at
# 600 specimens of 60 landmarks only). Each row of 50,000 specimens runs in
# a fresh R process, so that its peak memory (VmHWM) is its own.
# Usage: R_LIBS=build/r-lib Rscript bench/r_samples.R [THREADS]
args <- commandArgs(TRUE)
suppressPackageStartupMessages(library(tessaloom))

# n specimens of k landmarks near one outline: each turned, scaled, shifted
# and every landmark disturbed by 2% of the outline's size.
sample_of <- function(n, k, seed = 1) {
  set.seed(seed)
  t <- 2 * pi * (seq_len(k) - 1) / k
  base <- cbind(40 * cos(t) + 8 * cos(3 * t), 25 * sin(t) + 5 * sin(2 * t))
  X <- array(0, c(k, 2, n))
  a <- runif(n, 0, 2 * pi); s <- runif(n, 0.5, 2)
  for (i in seq_len(n)) {
    p <- base + matrix(rnorm(2 * k, 0, 1), k)
    X[, , i] <- s[i] * p %*% matrix(c(cos(a[i]), sin(a[i]), -sin(a[i]), cos(a[i])), 2) +
      rep(runif(2, -50, 50), each = k)
  }
  X
}
vmhwm <- function() as.numeric(sub("[^0-9]*([0-9]+).*", "\\1", grep("^VmHWM", readLines("/proc/self/status"), value = TRUE))) / 1024
best_of <- function(times, f) min(sapply(seq_len(times), function(i) system.time(f())[["elapsed"]]))

if (length(args) >= 2 && args[1] == "--case") {
  threads <- as.integer(args[3])
  X <- sample_of(50000, if (args[2] == "resistant16") 16 else 15)
  gc()
  before <- vmhwm()
  f <- switch(args[2],
              ls = function() tl_gpa(X, "ls", threads = threads),
              resistant = , resistant16 = function() tl_gpa(X, "resistant", threads = threads),
              outliers = function() tl_outliers(X, threads = threads))
  t <- system.time(r <- f())[["elapsed"]]
  out <- if (inherits(r, "tl_gpa")) r else r$gpa
  cat(t, object.size(X) / 2^20, (object.size(out$rotated) + object.size(out$residuals)) / 2^20,
      vmhwm() - before, before, out$iterations, "\n")
  quit(save = "no")
}

threads <- if (length(args) >= 1) as.integer(args[1]) else parallel::detectCores()
row <- function(what, size, secs, note = "") cat(sprintf("%-36s %-9s %9.3f  %s\n", what, size, secs, note))
cat(sprintf("Whole samples, %d threads\n", threads))
cat(sprintf("%-36s %-9s %9s  %s\n", "call", "n x k", "seconds", "notes"))
rscript <- file.path(R.home("bin"), "Rscript")
me <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))
for (case in c("ls", "resistant", "outliers", "resistant16")) {
  v <- scan(text = system2(rscript, c(me, "--case", case, threads), stdout = TRUE), quiet = TRUE)
  row(switch(case, ls = "tl_gpa least squares", resistant = , resistant16 = "tl_gpa resistant",
             outliers = "tl_outliers"),
      if (case == "resistant16") "50000x16" else "50000x15", v[1], sprintf("%d iterations; input %.1f MiB, output %.1f MiB, peak added %.1f MiB",
                                as.integer(v[6]), v[2], v[3], v[4]))
}
Y <- sample_of(600, 60, 2)
row("tl_distances full, all 179700 pairs", "600x60", best_of(5, function() tl_distances(Y, threads = threads)),
    "fastest of 5")
row("tl_gpa least squares", "600x60", best_of(3, function() tl_gpa(Y, threads = threads)), "fastest of 3")
row("tl_gpa resistant", "600x60", best_of(1, function() tl_gpa(Y, "resistant", threads = threads)), "")
if (requireNamespace("shapes", quietly = TRUE)) {
  options(rgl.useNULL = TRUE)
  suppressWarnings(suppressPackageStartupMessages(library(shapes)))
  row("procGPA(scale, no reflection)", "600x60", best_of(1, function() procGPA(Y, scale = TRUE, reflect = FALSE)),
      "default tolerances")
  row("procGPA, tol1 = tol2 = 1e-12", "600x60",
      best_of(1, function() procGPA(Y, scale = TRUE, reflect = FALSE, tol1 = 1e-12, tol2 = 1e-12)), "")
  pairs <- 3000L
  ij <- which(lower.tri(matrix(0, 600, 600)), arr.ind = TRUE)[seq_len(pairs), ]
  t <- system.time(for (p in seq_len(pairs)) procdist(Y[, , ij[p, 1]], Y[, , ij[p, 2]], type = "full"))[["elapsed"]]
  row("procdist full, all 179700 pairs", "600x60", t * 179700 / pairs,
      sprintf("%.3f ms a pair, from %d pairs", 1000 * t / pairs, pairs))
}
