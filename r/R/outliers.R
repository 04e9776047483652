# The check for digitizing errors: tl_outliers and its class.

tl_outliers <- function(X, cutoff = 5, method = c("resistant", "ls"), tol = 1e-8, max_iter = 200L,
                        threads = NULL) {
  method <- match.arg(method)
  X <- .check_array(X, "X")
  if (!is.numeric(cutoff) || length(cutoff) != 1L || is.na(cutoff) || !is.finite(cutoff) || cutoff < 0)
    stop("cutoff must be one number of at least 0", call. = FALSE)
  .check_tolerance(tol, max_iter)
  threads <- .tl_threads(threads)
  o <- .in_core(.tl_outliers(X, dim(X)[1], identical(method, "resistant"), cutoff, tol,
                             as.integer(max_iter), threads, .landmark_names(X), .specimen_names(X)))
  ids <- dimnames(X)[[3]]
  specimen <- if (is.null(ids)) o$specimen else ids[o$specimen]
  flags <- data.frame(specimen = specimen, landmark = o$landmark, residual = o$residual,
                      score = o$score, swapped_with = o$swapped_with, stringsAsFactors = FALSE)
  first <- !is.na(o$swapped_with) & o$landmark < o$swapped_with
  swaps <- data.frame(specimen = specimen[first], landmark1 = o$landmark[first],
                      landmark2 = o$swapped_with[first], stringsAsFactors = FALSE)
  structure(list(flags = flags, swaps = swaps, index = o$specimen, gpa = .as_tl_gpa(o$gpa, method),
                 median = o$median, scale = o$scale, cutoff = cutoff, n = dim(X)[3], k = dim(X)[1]),
            class = "tl_outliers")
}

print.tl_outliers <- function(x, ...) {
  cat(sprintf("%d landmark(s) of %d specimen(s) flagged (cutoff %g, %s superimposition of %d x %d)\n",
              nrow(x$flags), length(unique(x$index)), x$cutoff, x$gpa$method, x$n, x$k))
  if (nrow(x$flags)) print(utils::head(x$flags, 20L), row.names = FALSE, ...)
  if (nrow(x$flags) > 20L) cat(sprintf("... and %d more\n", nrow(x$flags) - 20L))
  if (nrow(x$swaps)) {
    cat("Likely swaps:\n")
    print(x$swaps, row.names = FALSE, ...)
  }
  invisible(x)
}

summary.tl_outliers <- function(object, ...) {
  f <- object$flags
  per_landmark <- table(factor(f$landmark, levels = seq_len(object$k)))
  per_specimen <- sort(table(f$specimen), decreasing = TRUE)
  structure(list(flagged = nrow(f), landmarks = object$n * object$k, per_landmark = per_landmark,
                 per_specimen = per_specimen, swaps = object$swaps), class = "summary.tl_outliers")
}

print.summary.tl_outliers <- function(x, ...) {
  cat(sprintf("%d of %d landmarks flagged\n", x$flagged, x$landmarks))
  cat("Flags per landmark:\n")
  print(x$per_landmark, ...)
  if (length(x$per_specimen)) {
    cat("Flags per specimen:\n")
    print(x$per_specimen, ...)
  }
  cat(sprintf("%d likely swap(s)\n", nrow(x$swaps)))
  invisible(x)
}

# The consensus, one specimen fitted onto it, its flagged landmarks marked.
plot.tl_outliers <- function(x, specimen = NULL, ...) {
  if (is.null(specimen)) {
    if (!length(x$index)) stop("no specimen is flagged: give specimen", call. = FALSE)
    specimen <- x$index[1]
  }
  if (is.character(specimen)) specimen <- match(specimen, dimnames(x$gpa$rotated)[[3]])
  if (!is.numeric(specimen) || length(specimen) != 1L || is.na(specimen) || specimen < 1 || specimen > x$n)
    stop("specimen must name or number one specimen of the sample", call. = FALSE)
  m <- x$gpa$mshape
  s <- x$gpa$rotated[, , specimen]
  graphics::plot(rbind(m, s), type = "n", asp = 1, xlab = "x", ylab = "y",
                 main = paste("Specimen", if (is.null(dimnames(x$gpa$rotated)[[3]])) specimen else dimnames(x$gpa$rotated)[[3]][specimen]), ...)
  graphics::segments(m[, 1], m[, 2], s[, 1], s[, 2], col = "grey50")
  graphics::points(m, pch = 19, col = "black")
  graphics::points(s, pch = 1, col = "blue")
  bad <- x$flags$landmark[x$index == specimen]
  if (length(bad)) graphics::points(s[bad, , drop = FALSE], pch = 4, cex = 2, lwd = 2, col = "red")
  graphics::text(m, labels = seq_len(nrow(m)), pos = 3, cex = 0.8)
  invisible(x)
}
