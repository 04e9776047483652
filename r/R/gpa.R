# Superimposition of a whole sample: tl_gpa and its class.

.check_tolerance <- function(tol, max_iter) {
  if (!is.numeric(tol) || length(tol) != 1L || is.na(tol) || tol <= 0 || !is.finite(tol))
    stop("tol must be one positive number", call. = FALSE)
  if (!is.numeric(max_iter) || length(max_iter) != 1L || is.na(max_iter) || max_iter < 1 ||
      max_iter != round(max_iter) || max_iter > .Machine$integer.max)
    stop("max_iter must be one whole number of at least 1", call. = FALSE)
}

# The names the core gives the results: X's landmark and specimen names.
.landmark_names <- function(X) dimnames(X)[[1]]
.specimen_names <- function(X) dimnames(X)[[3]]

# The core's list as a tl_gpa object.
.as_tl_gpa <- function(g, method) {
  g$method <- method
  if (!g$converged)
    warning(sprintf("the %s superimposition did not settle in %d iterations", method, g$iterations),
            call. = FALSE)
  structure(g, class = "tl_gpa")
}

tl_gpa <- function(g, X, method) {
  dn <- dimnames(X)
  lm <- if (is.null(dn)) NULL else dn[[1]]
  sp <- if (is.null(dn)) NULL else dn[[3]]
  dimnames(g$rotated) <- list(lm, c("x", "y"), sp)
  dimnames(g$mshape) <- list(lm, c("x", "y"))
  dimnames(g$residuals) <- list(lm, sp)
  names(g$rho) <- sp
  names(g$size) <- sp
  g$method <- method
  if (!g$converged)
    warning(sprintf("the %s superimposition did not settle in %d iterations", method, g$iterations),
            call. = FALSE)
  structure(g, class = "tl_gpa")
}

tl_gpa <- function(X, method = c("ls", "resistant"), tol = 1e-8, max_iter = 200L, threads = NULL) {
  method <- match.arg(method)
  X <- .check_array(X, "X")
  .check_tolerance(tol, max_iter)
  threads <- .tl_threads(threads)
  g <- .in_core(.tl_gpa(X, dim(X)[1], identical(method, "resistant"), tol, as.integer(max_iter), threads,
                        .landmark_names(X), .specimen_names(X)))
  .as_tl_gpa(g, method)
}

print.tl_gpa <- function(x, ...) {
  cat(sprintf("%s superimposition of %d specimens of %d landmarks\n",
              if (x$method == "ls") "Least-squares" else "Resistant", dim(x$rotated)[3], dim(x$rotated)[1]))
  cat(sprintf("%d iterations, %s\n", x$iterations, if (x$converged) "converged" else "NOT converged"))
  cat("Riemannian distance to the mean (rho):\n")
  print(summary(x$rho), ...)
  invisible(x)
}

summary.tl_gpa <- function(object, ...) {
  r <- object$residuals
  table <- data.frame(landmark = seq_len(nrow(r)), median = apply(r, 1, stats::median),
                      mean = rowMeans(r), max = apply(r, 1, max))
  if (!is.null(rownames(r))) table$landmark <- rownames(r)
  structure(list(method = object$method, n = ncol(r), k = nrow(r), iterations = object$iterations,
                 converged = object$converged, rho = summary(object$rho), residuals = table),
            class = "summary.tl_gpa")
}

print.summary.tl_gpa <- function(x, ...) {
  cat(sprintf("%s superimposition: %d specimens, %d landmarks, %d iterations%s\n",
              if (x$method == "ls") "Least-squares" else "Resistant", x$n, x$k, x$iterations,
              if (x$converged) "" else " (NOT converged)"))
  cat("Riemannian distance to the mean (rho):\n")
  print(x$rho, ...)
  cat("Residual length per landmark:\n")
  print(x$residuals, row.names = FALSE, ...)
  invisible(x)
}

plot.tl_gpa <- function(x, ...) {
  r <- x$rotated
  graphics::plot(c(r[, 1, ]), c(r[, 2, ]), asp = 1, pch = 20, cex = 0.4, col = "grey60",
                 xlab = "x", ylab = "y",
                 main = sprintf("%s superimposition", if (x$method == "ls") "Least-squares" else "Resistant"), ...)
  graphics::points(x$mshape, pch = 19, col = "red")
  graphics::text(x$mshape, labels = seq_len(nrow(x$mshape)), pos = 3, cex = 0.8)
  invisible(x)
}
