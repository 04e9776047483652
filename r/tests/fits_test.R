# tl_fit: the least-squares fit against the shapes package's procOPA on every
# pair of its data sets, the resistant fit on the displaced-landmark example,
# and the errors.
source("helpers.R")
options(rgl.useNULL = TRUE)
suppressWarnings(suppressPackageStartupMessages(library(shapes)))

# procOPA(A, B, scale = TRUE, reflect = FALSE) centres both shapes; our Bhat
# is in A's frame: less A's centroid it is procOPA's.
agree_with_procOPA <- function(X, label) {
  worst <- 0
  for (i in seq_len(dim(X)[3])) for (j in seq_len(dim(X)[3])) {
    A <- X[, , i]
    B <- X[, , j]
    p <- procOPA(A, B, scale = TRUE, reflect = FALSE)
    f <- tl_fit(A, B, method = "ls")
    worst <- max(worst, abs(f$R - p$R), abs(f$s - p$s),
                 abs(sweep(f$Bhat, 2, colMeans(A)) - p$Bhat))
    # The parts of the fit hold together.
    check(max(abs(f$s * B %*% f$R + rep(f$t, each = nrow(B)) - f$Bhat)) < 1e-9,
          paste(label, i, j, "Bhat = s B R + t"))
    check(identical(f$residuals, f$Bhat - A), paste(label, i, j, "residuals"))
  }
  check(worst < 1e-9, sprintf("%s: tl_fit and procOPA differ by %g", label, worst))
  cat(sprintf("%s: %d pairs agree with procOPA to %.1e\n", label, dim(X)[3]^2, worst))
}
agree_with_procOPA(gorf.dat, "gorf.dat")
agree_with_procOPA(digit3.dat, "digit3.dat")

# The metrics are those of the fitted shape: mean and root mean square
# residual length, and the scale.
f <- tl_fit(gorf.dat[, , 1], gorf.dat[, , 2])
len <- sqrt(rowSums(f$residuals^2))
check(abs(f$av_rel_length - mean(len)) < 1e-12, "av_rel_length")
check(abs(f$rms_rel_length - sqrt(mean(len^2))) < 1e-12, "rms_rel_length")
check(f$size_ratio == f$s && is.null(f$rho), "size_ratio is the scale; rho is not the fit's")

# print, summary and plot: the program's numbers, its listing's layout.
out <- capture.output(print(f))
check(grepl("^Least-squares fit of B onto A, 8 landmarks", out[1]) &&
        grepl(sprintf("scale %.4f, angle %.4f degrees", f$s, f$angle), out[2]) &&
        grepl(sprintf("%.4f +%.4f +%.4f", f$av_rel_length, f$rms_rel_length, f$size_ratio), out[4]),
      "print: mode, scale, angle, metrics")
check(abs(f$angle - atan2(f$R[1, 2], f$R[1, 1]) * 180 / pi) < 1e-12, "the angle is R's, in degrees")
listing <- capture.output(print(summary(f)))
row1 <- sprintf("%10.3f%10.3f  | %10.3f%10.3f | %11.4f%11.4f%11.4f", gorf.dat[1, 1, 1], gorf.dat[1, 2, 1],
                f$Bhat[1, 1], f$Bhat[1, 2], f$residuals[1, 1], f$residuals[1, 2], len[1])
check(listing[3] == row1 && length(listing) == 2 + 8 + 2, "summary: one row per landmark, then the metrics")
png(file.path(tempdir(), "fit.png"))
check(identical(plot(f), f), "plot draws and returns the fit")
invisible(dev.off())

# Extreme magnitudes are fitted at unit size and given back in A's units;
# a scale beyond the doubles is refused, naming A and B.
A1 <- gorf.dat[, , 1]
B1 <- gorf.dat[, , 2]
for (c in list(c(1e160, 1e160), c(1e-170, 1e-170), c(1e160, 1), c(1, 1e-170))) {
  g <- tl_fit(A1 * c[1], B1 * c[2])
  check(abs(g$s * c[2] / c[1] / f$s - 1) < 1e-12 && max(abs(g$R - f$R)) < 1e-12 &&
          max(abs(g$Bhat / c[1] - f$Bhat)) < 1e-12 * max(abs(f$Bhat)) &&
          abs(g$av_rel_length / c[1] / f$av_rel_length - 1) < 1e-12,
        sprintf("A * %g, B * %g fitted", c[1], c[2]))
}
check_error(tl_fit(A1 * 1e160, B1 * 1e-170), "B onto A is refused: B is too small beside A")
check_error(tl_fit(A1 * 1e-170, B1 * 1e160), "B onto A is refused: B is too large beside A")

# The resistant fit's translation is the median of x and of y apart: turning
# both shapes by a quarter turn changes nothing, by 30 degrees it does; the
# least-squares fit does not depend on the frame.
turn <- function(X, deg) { th <- deg * pi / 180; X %*% matrix(c(cos(th), sin(th), -sin(th), cos(th)), 2) }
for (method in c("ls", "resistant")) for (deg in c(90, 30)) {
  g <- tl_fit(turn(A1, deg), turn(B1, deg), method = method)
  h <- tl_fit(A1, B1, method = method)
  change <- abs(g$av_rel_length / h$av_rel_length - 1)
  if (method == "ls" || deg == 90) check(change < 1e-12, sprintf("%s turned by %d: the same fit", method, deg))
  else check(change > 1e-6, "resistant turned by 30 degrees: another fit")
}

# Five landmarks; B is A scaled by 0.7, turned by 20 degrees and shifted,
# with its fifth point moved by (8, -6). The resistant fit leaves the four
# in place and the whole displacement, 10 / 0.7, at the fifth.
A <- cbind(c(0, 10, 11, 2, -3), c(0, 1, 9, 12, 5))
th <- 20 * pi / 180
B <- 0.7 * A %*% matrix(c(cos(th), -sin(th), sin(th), cos(th)), 2) + rep(c(3, -2), each = 5)
B[5, ] <- B[5, ] + c(8, -6)
r <- tl_fit(A, B, method = "resistant")
len <- sqrt(rowSums(r$residuals^2))
check(sprintf("%.4f", len[5]) == "14.2857", sprintf("resistant residual at the fifth point: %.6f", len[5]))
check(all(len[1:4] < 1e-9), "the four other landmarks fit exactly")
check(abs(r$s - 1 / 0.7) < 1e-12 && abs(atan2(r$R[1, 2], r$R[1, 1]) + th) < 1e-12,
      "the resistant fit undoes the similarity")
l <- tl_fit(A, B, method = "ls")
check(all(sqrt(rowSums(l$residuals^2)) > 0.5), "least squares spreads the displacement")
check(r$method == "resistant" && l$method == "ls", "the method is named")

# Errors: R errors with messages that say what is wrong.
A3 <- matrix(c(0, 1, 0, 0, 0, 1), 3)
cases <- list(
  list(quote(tl_fit(A3, A3[1:2, ])), "A has 3 landmarks and B 2"),
  list(quote(tl_fit(A3[1, , drop = FALSE], A3[1, , drop = FALSE])), "at least 2"),
  list(quote(tl_fit(matrix(1:183, 61, 3), A3)), "k x 2"),
  list(quote(tl_fit(matrix(rnorm(122), 61), matrix(rnorm(122), 61))), "at most 60"),
  list(quote(tl_fit(A3, matrix(1, 3, 2))), "all landmarks of B lie on one point"),
  list(quote(tl_fit(matrix(2, 3, 2), A3)), "all landmarks of A lie on one point"),
  list(quote(tl_fit(replace(A3, 2, NA), A3)), "A contains missing values \\(NA\\)"),
  list(quote(tl_fit(A3, replace(A3, 4, Inf))), "B contains infinite"),
  list(quote(tl_fit(A3, A3 * 1e300 * 1e300)), "B contains infinite"),
  list(quote(tl_fit("a", A3)), "numeric k x 2"),
  list(quote(tl_fit(A3, A3, method = "median")), "should be one of"))
for (c in cases) check_error(eval(c[[1]]), c[[2]])
cat("fits: all checks passed\n")
