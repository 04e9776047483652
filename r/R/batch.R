# tl_batch: every shape of Y fitted onto every shape of X, on worker threads
# that an interrupt or a time limit stops.

tl_batch <- function(X, Y = X, method = c("ls", "resistant"), threads = NULL) {
  robust <- .fit_method(method)
  threads <- .tl_threads(threads)
  X <- .check_array(X, "X")
  Y <- .check_array(Y, "Y")
  .same_landmarks(dim(X)[1], dim(Y)[1], "X", "Y")
  eX <- .scale_exponents(X)
  eY <- .scale_exponents(Y)
  out <- .in_core(.tl_batch(.scale_by(X, eX), .scale_by(Y, eY), dim(X)[1], robust, threads))
  if (any(eX != 0) || any(eY != 0)) {
    # Back in the units of X: Y[, , j] * 2^eY[j] was fitted onto X[, , i] * 2^eX[i].
    back <- 2^-eX
    out$av_rel_length <- out$av_rel_length * back
    out$rms_rel_length <- out$rms_rel_length * back
    out$size_ratio <- out$size_ratio * outer(back, 2^eY)
    bad <- which(!is.finite(out$size_ratio) | out$size_ratio == 0, arr.ind = TRUE)
    if (nrow(bad))
      stop(sprintf("the fit of Y specimen %d onto X specimen %d is refused: their sizes differ too much for the scale to be held",
                   bad[1, 2], bad[1, 1]), call. = FALSE)
  }
  dn <- list(dimnames(X)[[3]], dimnames(Y)[[3]])
  if (!is.null(dn[[1]]) || !is.null(dn[[2]])) out <- lapply(out, function(m) { dimnames(m) <- dn; m })
  structure(c(out, list(method = if (robust) "resistant" else "ls")), class = "tl_batch")
}

print.tl_batch <- function(x, ...) {
  d <- dim(x$size_ratio)
  cat(sprintf("%ss of %d x %d pairs (each shape of Y onto each of X)\n", .method_name(x$method),
              d[1], d[2]))
  m <- sapply(x[c("av_rel_length", "rms_rel_length", "size_ratio")],
              function(v) c(min = min(v), median = stats::median(v), mean = mean(v), max = max(v)))
  print(noquote(array(.fmt(m), dim(m), dimnames(m))), right = TRUE)
  invisible(x)
}
