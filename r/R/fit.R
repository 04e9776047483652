# tl_fit and its methods; the magnitudes of extreme shapes.

# The power of two (as its exponent, per specimen of a k x 2 x n array)
# that brings the largest coordinate of a shape outside 2^-200..2^200 near 1;
# 0 for every other shape, whose fit is then the program's to the bit. The
# core's sums of squares would overflow or lose their digits beyond that.
.scale_exponents <- function(X) {
  big <- apply(abs(X), 3L, max)
  e <- ifelse(big > 2^200 | (big < 2^-200 & big > 0), -floor(log2(big)), 0)
  pmin(pmax(e, -1000), 1000)
}

# X with each specimen multiplied by its 2^e (exact: a power of two).
.scale_by <- function(X, e) {
  if (all(e == 0)) return(X)
  X * rep(2^e, each = dim(X)[1] * 2L)
}

# A number as the program prints it (four decimals), or in powers of ten
# when four decimals would not show it.
.fmt <- function(x) {
  fixed <- x == 0 | (abs(x) >= 1e-3 & abs(x) < 1e12)
  ifelse(fixed, formatC(x, format = "f", digits = 4), formatC(x, format = "g", digits = 5))
}

.method_name <- function(method) if (method == "resistant") "Resistant fit" else "Least-squares fit"

tl_fit <- function(A, B, method = c("ls", "resistant")) {
  robust <- .fit_method(method)
  A <- .check_shape(A, "A")
  B <- .check_shape(B, "B")
  .same_landmarks(nrow(A), nrow(B), "A", "B")
  eA <- .scale_exponents(array(A, c(dim(A), 1L)))
  eB <- .scale_exponents(array(B, c(dim(B), 1L)))
  f <- .in_core(.tl_fit(A * 2^eA, B * 2^eB, robust))
  # Back in A's units: B' = 2^eB B was fitted onto A' = 2^eA A.
  back <- 2^-eA
  s <- f$size_ratio * 2^(eB - eA)
  Bhat <- f$Bhat * back
  if (!is.finite(s) || s == 0 || any(!is.finite(Bhat)))
    stop(sprintf("the fit of B onto A is refused: B is too %s beside A for its scale (about 1e%.0f) to be held",
                 if (eB > eA) "small" else "large", (eB - eA) * log10(2) + log10(f$size_ratio)),
         call. = FALSE)
  dimnames(Bhat) <- dimnames(B)
  structure(list(R = matrix(c(f$a, -f$b, f$b, f$a) / f$size_ratio, 2L, 2L), s = s,
                 t = c(x = f$tx, y = f$ty) * back, angle = atan2(f$b, f$a) * 180 / pi,
                 Bhat = Bhat, residuals = Bhat - A, lengths = f$length * back, A = A,
                 av_rel_length = f$av_rel_length * back, rms_rel_length = f$rms_rel_length * back,
                 size_ratio = s, method = if (robust) "resistant" else "ls"),
            class = "tl_fit")
}

print.tl_fit <- function(x, ...) {
  cat(sprintf("%s of B onto A, %d landmarks\n", .method_name(x$method), nrow(x$A)))
  cat(sprintf("scale %s, angle %s degrees, translation (%s, %s)\n", .fmt(x$s), .fmt(x$angle),
              .fmt(x$t[[1]]), .fmt(x$t[[2]])))
  m <- c(av_rel_length = x$av_rel_length, rms_rel_length = x$rms_rel_length,
         size_ratio = x$size_ratio)
  print(noquote(.fmt(m)), right = TRUE)
  invisible(x)
}

summary.tl_fit <- function(object, ...) {
  r <- object$residuals
  table <- data.frame(x = object$A[, 1], y = object$A[, 2], u = object$Bhat[, 1],
                      v = object$Bhat[, 2], dx = r[, 1], dy = r[, 2], length = object$lengths)
  structure(list(method = object$method, table = table, av_rel_length = object$av_rel_length,
                 rms_rel_length = object$rms_rel_length, size_ratio = object$size_ratio),
            class = "summary.tl_fit")
}

# Laid out as the program's listing of a fit: A's landmarks, the fitted B's,
# the residual vector and its length, then the three metrics.
print.summary.tl_fit <- function(x, ...) {
  t <- x$table
  cat(.method_name(x$method), "of B onto A\n")
  cat("A: x,  y      | B:  u,  v     *  residual vectors and length\n")
  cat(sprintf("%10.3f%10.3f  | %10.3f%10.3f | %11.4f%11.4f%11.4f\n", t$x, t$y, t$u, t$v, t$dx,
              t$dy, t$length), sep = "")
  cat(sprintf("%18.4f%18.4f%10.4f\n", x$av_rel_length, x$rms_rel_length, x$size_ratio))
  cat("   av_rel_length    rms_rel_length  size_ratio\n")
  invisible(x)
}

plot.tl_fit <- function(x, main = NULL, ...) {
  if (is.null(main)) main <- .method_name(x$method)
  A <- x$A
  B <- x$Bhat
  graphics::plot(rbind(A, B), type = "n", asp = 1, xlab = "x", ylab = "y", main = main, ...)
  graphics::arrows(A[, 1], A[, 2], B[, 1], B[, 2], length = 0.05, col = "grey40")
  graphics::points(A, pch = 19)
  graphics::points(B, pch = 1, col = "red")
  graphics::legend("topright", c("A", "B fitted", "residual"), pch = c(19, 1, NA),
                   lty = c(NA, NA, 1), col = c("black", "red", "grey40"), bty = "n")
  invisible(x)
}

tl_group_average <- function(X, reference, method = c("ls", "resistant")) {
  robust <- .fit_method(method)
  X <- .check_array(X, "X")
  reference <- .check_shape(reference, "reference")
  .same_landmarks(nrow(reference), dim(X)[1], "reference", "X")
  .in_core(.tl_group_average(X, reference, robust))
}
