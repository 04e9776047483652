# The R side of the package: arguments checked with messages that name them,
# then the program's own arithmetic (src/entry_points.cpp, src/fit_entry.cpp).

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
  # (min and max: no temporary the size of x)
  if (length(x) && !(is.finite(min(x)) && is.finite(max(x)))) stop(sprintf("%s contains infinite coordinates", what), call. = FALSE)
}

.same_landmarks <- function(k1, k2, what1, what2) {
  if (k1 != k2)
    stop(sprintf("%s has %d landmarks and %s %d: they must have the same number", what1, k1, what2, k2),
         call. = FALSE)
}

# The core's refusals, as errors of the calling function.
.in_core <- function(expr) tryCatch(expr, error = function(e) stop(conditionMessage(e), call. = FALSE))

# --- files -------------------------------------------------------------------

# The bytes of a file, at most `most` of them (a file longer than that is
# read no further: it is refused for its size anyway), read by the
# program's reader: a FIFO or device is refused without waiting on it.
.read_bytes <- function(path, what, most = Inf) {
  if (!is.character(path) || length(path) != 1L || is.na(path))
    stop("path must be one file name", call. = FALSE)
  if (!file.exists(path))
    stop(sprintf("%s: no such %s", path, what), call. = FALSE)
  r <- .tl_read_file(path.expand(path), if (is.finite(most)) most + 1 else 1e15)
  if (!is.null(r$problem)) {
    if (isTRUE(r$folder)) stop(sprintf("%s: is a folder, not a %s", path, what), call. = FALSE)
    stop(sprintf("%s: cannot be read as a %s (%s)", path, what, r$problem), call. = FALSE)
  }
  if (isTRUE(r$left_as_is))
    warning(sprintf("%s: files written together with it were left half in place by a run and cannot be put right here (the folder cannot be written to); read as it is", path),
            call. = FALSE)
  r$bytes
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

tl_read_shapes <- function(paths, names = NULL) {
  if (!is.character(paths) || length(paths) < 1L) stop("paths must name one or more shape files", call. = FALSE)
  # By default the specimens are named as the paths are, else by the files.
  if (is.null(names)) names <- if (is.null(base::names(paths))) basename(paths) else base::names(paths)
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
  .write_bytes(bytes, path)
}

# Whole or not at all, by the program's own writer: what the program
# refuses to replace (a folder, device, FIFO, socket or read-only file) is
# refused here too; a link is followed and stays a link.
.write_bytes <- function(bytes, path) {
  why <- .tl_write_file(path.expand(path), bytes)
  if (nzchar(why)) stop(sprintf("%s: cannot be written (%s)", path, why), call. = FALSE)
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
