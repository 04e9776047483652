# Shape distances of all pairs of a sample, as a `dist` object.

tl_distances <- function(X, type = c("full", "partial", "riemannian"), threads = NULL) {
  type <- match.arg(type)
  X <- .check_array(X, "X")
  threads <- .tl_threads(threads)
  n <- dim(X)[3]
  if (n < 2L) stop("X must hold at least 2 specimens for distances", call. = FALSE)
  d <- .in_core(.tl_distances(X, dim(X)[1], match(type, c("full", "partial", "riemannian")) - 1L, threads))
  structure(d, Size = n, Labels = dimnames(X)[[3]], Diag = FALSE, Upper = FALSE,
            method = paste(type, "Procrustes"), call = match.call(), class = "dist")
}
