# The R side of the package: arguments checked with messages that name them,
# then the program's own arithmetic (src/entry_points.cpp).

.max_landmarks <- 60L

.fit_method <- function(method) {
  method <- match.arg(method, c("ls", "resistant"))
  identical(method, "resistant")
}

# A k x 2 numeric matrix of 2 to 60 finite landmarks; `what` names it.
.check_shape <- function(x, what) {
  if (!is.numeric(x) || !is.matrix(x) || ncol(x) != 2L)
    stop(sprintf("%s must be a numeric k x 2 matrix of landmarks", what), call. = FALSE)
  .check_values(x, what)
  .check_landmarks(nrow(x), what)
  storage.mode(x) <- "double"
  x
}

.check_landmarks <- function(k, what) {
  if (k < 2L) stop(sprintf("%s has %d landmark(s): a fit needs at least 2", what, k), call. = FALSE)
  if (k > .max_landmarks)
    stop(sprintf("%s has %d landmarks: a shape holds at most %d", what, k, .max_landmarks),
         call. = FALSE)
}

# A k x 2 x n numeric array; a single k x 2 matrix counts as one specimen.
.check_array <- function(X, what) {
  if (is.matrix(X)) X <- array(X, c(dim(X), 1L), list(rownames(X), colnames(X), NULL))
  if (!is.numeric(X) || !is.array(X) || length(dim(X)) != 3L || dim(X)[2] != 2L)
    stop(sprintf("%s must be a numeric k x 2 x n array of landmarks", what), call. = FALSE)
  .check_values(X, what)
  .check_landmarks(dim(X)[1], what)
  if (dim(X)[3] < 1L) stop(sprintf("%s holds no specimen", what), call. = FALSE)
  storage.mode(X) <- "double"
  X
}

.check_values <- function(x, what) {
  if (anyNA(x)) stop(sprintf("%s contains missing values (NA): every landmark needs both coordinates", what),
                     call. = FALSE)
  if (any(!is.finite(x))) stop(sprintf("%s contains infinite coordinates", what), call. = FALSE)
}

.same_landmarks <- function(k1, k2, what1, what2) {
  if (k1 != k2)
    stop(sprintf("%s has %d landmarks and %s %d: they must have the same number", what1, k1, what2, k2),
         call. = FALSE)
}

# The core's refusals, as errors of the calling function.
.in_core <- function(expr) tryCatch(expr, error = function(e) stop(conditionMessage(e), call. = FALSE))

tl_fit <- function(A, B, method = c("ls", "resistant")) {
  robust <- .fit_method(method)
  A <- .check_shape(A, "A")
  B <- .check_shape(B, "B")
  .same_landmarks(nrow(A), nrow(B), "A", "B")
  f <- .in_core(.tl_fit(A, B, robust))
  s <- f$rho
  R <- matrix(c(f$a, -f$b, f$b, f$a) / s, 2L, 2L)
  Bhat <- f$Bhat
  dimnames(Bhat) <- dimnames(B)
  list(R = R, s = s, t = c(x = f$tx, y = f$ty), Bhat = Bhat, residuals = Bhat - A,
       av_rel_length = f$av_rel_length, rms_rel_length = f$rms_rel_length, rho = f$rho,
       method = if (robust) "resistant" else "ls")
}

tl_batch <- function(X, Y = X, method = c("ls", "resistant")) {
  robust <- .fit_method(method)
  X <- .check_array(X, "X")
  Y <- .check_array(Y, "Y")
  .same_landmarks(dim(X)[1], dim(Y)[1], "X", "Y")
  out <- .in_core(.tl_batch(X, Y, dim(X)[1], robust))
  dn <- list(dimnames(X)[[3]], dimnames(Y)[[3]])
  if (is.null(dn[[1]]) && is.null(dn[[2]])) return(out)
  lapply(out, function(m) { dimnames(m) <- dn; m })
}

tl_group_average <- function(X, reference, method = c("ls", "resistant")) {
  robust <- .fit_method(method)
  X <- .check_array(X, "X")
  reference <- .check_shape(reference, "reference")
  .same_landmarks(nrow(reference), dim(X)[1], "reference", "X")
  .in_core(.tl_group_average(X, reference, robust))
}

# --- files -------------------------------------------------------------------

# The bytes of a file, at most `most` of them (a file longer than that is
# read no further: it is refused for its size anyway).
.read_bytes <- function(path, what, most = Inf) {
  if (!is.character(path) || length(path) != 1L || is.na(path))
    stop("path must be one file name", call. = FALSE)
  if (!file.exists(path) || dir.exists(path))
    stop(sprintf("%s: no such %s", path, what), call. = FALSE)
  con <- file(path, "rb")
  on.exit(close(con))
  readBin(con, "raw", n = min(file.size(path), most) + 1)
}

.shape_file_size <- 1536L

tl_read_shape <- function(path) {
  bytes <- .read_bytes(path, "shape file", .shape_file_size)
  if (length(bytes) > .shape_file_size)
    stop(sprintf("%s: not a shape file (it holds %.0f bytes, not %d)", path, file.size(path),
                 .shape_file_size), call. = FALSE)
  c <- .tl_decode_shape(bytes)
  if (!is.null(c$problem)) stop(sprintf("%s: not a shape file (%s)", path, c$problem), call. = FALSE)
  x <- c$landmarks
  attr(x, "accents") <- c$accents
  x
}

tl_read_shapes <- function(paths, names = if (is.null(base::names(paths))) basename(paths) else base::names(paths)) {
  if (!is.character(paths) || length(paths) < 1L) stop("paths must name one or more shape files", call. = FALSE)
  shapes <- lapply(paths, tl_read_shape)
  k <- vapply(shapes, nrow, 1L)
  if (any(k != k[1]))
    stop(sprintf("%s has %d landmarks, %s %d: the shapes must have the same number",
                 paths[1], k[1], paths[which(k != k[1])[1]], k[which(k != k[1])[1]]), call. = FALSE)
  X <- array(unlist(lapply(shapes, as.vector)), c(k[1], 2L, length(paths)))
  dimnames(X) <- list(NULL, c("x", "y"), names)
  X
}

.points_to_write <- function(x, what) {
  if (is.null(x)) return(matrix(0, 0L, 2L))
  if (!is.numeric(x) || !is.matrix(x) || ncol(x) != 2L)
    stop(sprintf("%s must be a numeric k x 2 matrix", what), call. = FALSE)
  .check_values(x, what)
  if (nrow(x) > .max_landmarks)
    stop(sprintf("%s has %d points: a shape file holds at most %d", what, nrow(x), .max_landmarks),
         call. = FALSE)
  storage.mode(x) <- "double"
  x
}

tl_write_shape <- function(x, path, accents = NULL) {
  if (!is.character(path) || length(path) != 1L || is.na(path) || !nzchar(path))
    stop("path must be one file name", call. = FALSE)
  if (is.null(accents)) accents <- attr(x, "accents")
  bytes <- .tl_encode_shape(.points_to_write(x, "x"), .points_to_write(accents, "accents"))
  # Whole or not at all: written beside the target, then renamed over it.
  tmp <- tempfile(".tl_shape", tmpdir = dirname(path))
  on.exit(unlink(tmp))
  refuse <- function(c) stop(sprintf("%s: cannot be written (%s)", path, conditionMessage(c)),
                             call. = FALSE)
  tryCatch({
    con <- file(tmp, "wb")
    tryCatch(writeBin(bytes, con), finally = close(con))
  }, error = refuse, warning = refuse)
  if (!isTRUE(file.size(tmp) == length(bytes)) || !file.rename(tmp, path))
    stop(sprintf("%s: cannot be written", path), call. = FALSE)
  invisible(path)
}

tl_read_list <- function(path) {
  l <- .tl_parse_list(.read_bytes(path, "list file"))
  if (l$malformed)
    stop(sprintf("%s: not a list file (its first line must hold the number of names)", path),
         call. = FALSE)
  if (nzchar(l$notice)) warning(sprintf("%s: %s", path, l$notice), call. = FALSE)
  .tl_list_ids(path, l$names)
}

# The IDs an import kept beside the list (NAME.ids, one line name,ID each)
# as the names of the list's file names; a file without an ID is named by
# itself. Without the IDs file the names come back unnamed.
.tl_list_ids <- function(path, files) {
  ids_path <- if (grepl("\\.[^./]*$", basename(path))) sub("\\.[^./]*$", ".ids", path) else paste0(path, ".ids")
  if (!file.exists(ids_path) || length(files) == 0L) return(files)
  lines <- grep(",", readLines(ids_path, warn = FALSE, encoding = "UTF-8"), value = TRUE, fixed = TRUE)
  ids <- sub("^[^,]*,", "", lines)
  keys <- toupper(trimws(sub(",.*$", "", lines)))
  at <- match(toupper(basename(files)), keys)
  names(files) <- ifelse(is.na(at) | !nzchar(ids[at]), files, ids[at])
  files
}

tl_read_average <- function(path) {
  if (!is.character(path) || length(path) != 1L || is.na(path))
    stop("path must be one file name", call. = FALSE)
  stem <- sub("\\.(avg|cov)$", "", path)
  avg <- tl_read_shape(paste0(stem, ".avg"))
  cov <- tl_read_shape(paste0(stem, ".cov"))
  k <- nrow(avg)
  if (nrow(cov) != k || nrow(attr(cov, "accents")) != k)
    stop(sprintf("%s.avg and %s.cov do not belong together (%d and %d landmarks)", stem, stem,
                 k, nrow(cov)), call. = FALSE)
  attr(avg, "accents") <- NULL
  covariance <- attr(cov, "accents")[, 1]
  attr(cov, "accents") <- NULL
  list(mean = avg, var = cov, cov = unname(covariance))
}
