# TPS files through the converter's own reader and checks.

tl_read_tps <- function(path, scale = FALSE, missing_negative = FALSE) {
  if (!isTRUE(scale) && !isFALSE(scale)) stop("scale must be TRUE or FALSE", call. = FALSE)
  if (!isTRUE(missing_negative) && !isFALSE(missing_negative))
    stop("missing_negative must be TRUE or FALSE", call. = FALSE)
  r <- .tl_read_tps(.read_bytes(path, "TPS file"), scale, missing_negative)
  at <- function(notes, what = "") {
    where <- ifelse(notes$line > 0, sprintf("%s:%d", path, notes$line), path)
    sprintf("%s: %s%s", where, what, notes$text)
  }
  refusals <- at(r$problems)
  warnings <- at(r$warnings)
  for (s in r$specimens) {
    refusals <- c(refusals, at(s$refusals, sprintf("specimen %s: ", s$label)))
    warnings <- c(warnings, at(s$warnings, sprintf("specimen %s: ", s$label)))
  }
  for (w in warnings) warning(w, call. = FALSE)
  if (length(refusals)) stop(paste(refusals, collapse = "\n"), call. = FALSE)
  n <- length(r$specimens)
  if (n == 0L) stop(sprintf("%s: no specimens found", path), call. = FALSE)
  k <- vapply(r$specimens, function(s) nrow(s$landmarks), 1L)
  if (any(k != k[1])) {
    j <- which(k != k[1])[1]
    stop(sprintf("%s: specimens differ in landmark count (%s has %d, %s has %d)", path,
                 r$specimens[[1]]$label, k[1], r$specimens[[j]]$label, k[j]), call. = FALSE)
  }
  labels <- vapply(seq_len(n), function(i) {
    s <- r$specimens[[i]]
    if (nzchar(s$id)) s$id else if (nzchar(s$image)) s$image else as.character(i)
  }, "")
  X <- array(unlist(lapply(r$specimens, function(s) as.vector(s$landmarks))), c(k[1], 2L, n),
             list(NULL, c("x", "y"), labels))
  accents <- lapply(r$specimens, function(s) {
    a <- s$accents
    dimnames(a) <- list(NULL, c("x", "y"))
    a
  })
  if (any(vapply(accents, nrow, 1L) > 0L)) attr(X, "accents") <- stats::setNames(accents, labels)
  X
}
