# tl_batch: its layout, its agreement with tl_fit and with the table the
# program prints for the same files, and its errors.
source("helpers.R")

set.seed(7)
base <- cbind(c(0, 10, 11, 2, -3, 4), c(0, 1, 9, 12, 5, 6))
X <- array(base, c(6, 2, 4)) + rnorm(48, sd = 0.5)
dimnames(X) <- list(NULL, c("x", "y"), c("a", "b", "c", "d"))
Y <- X[, , 2:3]

# Entry [i, j] is Y[, , j] fitted onto X[, , i]: the numbers of tl_fit.
for (method in c("ls", "resistant")) {
  b <- tl_batch(X, Y, method = method)
  check(inherits(b, "tl_batch") && identical(names(b)[1:3], c("av_rel_length", "rms_rel_length", "size_ratio")),
        "a tl_batch of the three metrics")
  check(identical(dimnames(b$size_ratio), list(c("a", "b", "c", "d"), c("b", "c"))), "dimnames")
  for (i in 1:4) for (j in 1:2) {
    f <- tl_fit(X[, , i], Y[, , j], method = method)
    check(b$av_rel_length[i, j] == f$av_rel_length && b$rms_rel_length[i, j] == f$rms_rel_length &&
            b$size_ratio[i, j] == f$size_ratio, sprintf("%s [%d, %d] as tl_fit", method, i, j))
  }
  all <- tl_batch(X, method = method)
  check(identical(all$size_ratio[, 2:3], b$size_ratio), paste(method, "Y defaults to X"))
  check(all(diag(all$av_rel_length) < 1e-12), paste(method, "a shape fits itself"))
}
check(is.null(dimnames(tl_batch(unname(X))$size_ratio)), "no names, no dimnames")
out <- capture.output(print(tl_batch(X, Y, method = "resistant")))
check(grepl("^Resistant fits of 4 x 2 pairs", out[1]) && any(grepl("^median", out)), "print shows the pairs and the metrics")

# Shapes of extreme magnitude are brought near 1 for the core and their
# metrics given back in the units of X: the same numbers as at unit size.
b <- tl_batch(X, Y)
for (c in list(c(1e160, 1e160), c(1e-170, 1), c(1, 1e-170))) {
  e <- tl_batch(X * c[1], Y * c[2])
  check(max(abs(e$size_ratio / (c[1] / c[2]) / b$size_ratio - 1)) < 1e-12 &&
          max(abs(e$av_rel_length / c[1] - b$av_rel_length)) < 1e-12 * max(b$av_rel_length),
        sprintf("X * %g, Y * %g", c[1], c[2]))
}

# The program's printed table (stats key B, range type 1 over the whole demo
# list: every file fitted onto every file) against tl_batch on the same
# files, to the printed decimals.
if (have_program) {
  dir <- demo_copy()
  X <- demo_shapes(dir)
  n <- dim(X)[3]
  for (mode in c("L", "R")) {
    printed <- run_program(dir, sprintf("%s\nB\nDEMO\n1\n1 %d\r1\n1 %d\rZ\nZ\n", mode, n, n))
    unlink(file.path(dir, "TABLE.PRN"))
    # Rows end with the condensed-print code of the next; a fit without
    # residuals (a file fitted onto itself) prints rho alone.
    lines <- strsplit(gsub("[\x0c\x0f]", "", printed, useBytes = TRUE), "\r\n", fixed = TRUE)[[1]]
    rows <- regmatches(lines, regexec("^ *(\\S+) \\| *(\\S+)(( +\\S+){2})? +(\\S+)$", lines))
    rows <- rows[lengths(rows) > 0]
    metrics <- lapply(rows, function(r) {
      v <- c(strsplit(trimws(r[4]), " +")[[1]], r[6])
      if (length(v) == 1) c(NA, NA, v) else v
    })
    rows <- cbind(do.call(rbind, rows)[, 1:3], do.call(rbind, metrics))
    check(nrow(rows) == n * n, sprintf("%s: %d table rows, %d expected", mode, nrow(rows), n * n))
    b <- tl_batch(X, method = if (mode == "R") "resistant" else "ls")
    i <- match(rows[, 2], dimnames(X)[[3]])
    j <- match(rows[, 3], dimnames(X)[[3]])
    for (k in 1:3) {
      ours <- sprintf("%.4f", b[[k]][cbind(i, j)])
      blank <- is.na(rows[, 3 + k])
      check(all(b[[k]][cbind(i, j)][blank] == 0), "no residuals printed: none here")
      ours[blank] <- NA
      bad <- which(ours != rows[, 3 + k] | xor(is.na(ours), blank))
      check(length(bad) == 0, sprintf("%s %s: %d of %d differ, first %s | %s: %s printed, %s here", mode,
                                       names(b)[k], length(bad), nrow(rows), rows[bad[1], 2],
                                       rows[bad[1], 3], rows[bad[1], 3 + k], ours[bad[1]]))
    }
    cat(sprintf("fit mode %s: %d rows of the printed table agree\n", mode, nrow(rows)))
  }
  unlink(dir, recursive = TRUE)
}

# Errors.
withr_option <- function(expr, value) {
  old <- options(tessaloom.threads = value)
  on.exit(options(old))
  expr
}
one <- X
one[, , 2] <- 5
cases <- list(
  list(quote(tl_batch(one)), "specimen 2 lie on one point"),
  list(quote(tl_batch(X, X[1:5, , ])), "X has 60 landmarks|X has [0-9]+ landmarks and Y"),
  list(quote(tl_batch(array(1, c(3, 3, 2)))), "k x 2 x n"),
  list(quote(tl_batch(replace(X, 7, NA))), "X contains missing values \\(NA\\)"),
  list(quote(tl_batch(X, array(0, c(dim(X)[1], 2, 0)))), "Y holds no specimen"),
  list(quote(tl_batch(X, method = "x")), "should be one of"),
  list(quote(tl_batch(X * 1e300, X * 1e-300)), "Y specimen 1 onto X specimen 1 is refused"),
  list(quote(tl_batch(X, threads = 0)), "^threads must be one whole number"),
  list(quote(tl_batch(X, threads = 1.5)), "^threads must be one whole number"),
  list(quote(withr_option(tl_batch(X), "two")), "^option tessaloom.threads must be"))
for (c in cases) check_error(eval(c[[1]]), c[[2]])
cat("batch: all checks passed\n")
