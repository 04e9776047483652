# Comparisons of all pairs in blocks of rows x columns, each block one
# future on the user's plan (future::plan()): the nearest shapes of every
# specimen without the whole matrix (tl_nearest), and the whole matrix kept
# on disk, block by block, resumable (tl_batch_blocks, tl_read_blocks).
# The caller sends each future only the shapes its block needs and keeps
# only what the result needs: the nearest lists, or nothing (the blocks go
# to disk as they come).

# Block sizes: one number for rows and columns alike, or two.
.check_block <- function(block) {
  if (!is.numeric(block) || !(length(block) %in% 1:2) || anyNA(block) || any(block < 1) ||
      any(block != floor(block)) || any(block > .Machine$integer.max))
    stop("block must be one or two whole numbers of at least 1 (rows, columns)", call. = FALSE)
  rep_len(as.integer(block), 2L)
}

# Blocks of at most `most` rows and columns, and at least four for each of
# the plan's workers (down to 500), so that the last round of blocks keeps
# most workers busy: 16 blocks on 15 workers take two rounds, 64 take five.
.default_block <- function(n, m, most) {
  workers <- min(future::nbrOfWorkers(), 1e4)
  size <- ceiling(max(n, m) / ceiling(sqrt(4 * workers)))
  rep_len(as.integer(min(most, max(500, size))), 2L)
}

# The index ranges of blocks of `size` over 1..n.
.block_ranges <- function(n, size) {
  starts <- seq.int(1L, n, by = size)
  lapply(starts, function(s) s:min(n, s + size - 1L))
}

# Threads for each block: as asked, else one per worker when the plan has
# several workers, else what the machine offers this process.
.block_threads <- function(threads) {
  if (is.null(threads) && future::nbrOfWorkers() > 1) return(1L)
  .tl_threads(threads)
}

# Runs launch(b) (a future) for each block b of `todo`, at most as many at
# once as the plan has workers, and calls done(b, value) on the caller as
# each future resolves. A future that fails, or whose worker is lost, stops
# the call with the block's name; the blocks done before stay done. Each
# block done is a step of progress (progressr: shown only where the user
# asked for progress).
.run_blocks <- function(todo, launch, done, name) {
  progress <- progressr::progressor(steps = length(todo))
  fail <- function(b, e) stop(sprintf("%s failed: %s", name(b), conditionMessage(e)), call. = FALSE)
  workers <- max(1, min(future::nbrOfWorkers(), length(todo)))
  running <- list()
  while (length(todo) || length(running)) {
    while (length(todo) && length(running) < workers) {
      b <- todo[[1L]]
      f <- tryCatch(launch(b), error = function(e) fail(b, e))
      running[[length(running) + 1L]] <- list(block = b, future = f)
      todo <- todo[-1L]
    }
    ready <- which(vapply(running, function(r)
      tryCatch(future::resolved(r$future), error = function(e) fail(r$block, e)), logical(1)))
    if (!length(ready)) {
      Sys.sleep(0.005)
      next
    }
    for (r in running[ready]) {
      value <- tryCatch(future::value(r$future), error = function(e) fail(r$block, e))
      done(r$block, value)
      progress()
    }
    running <- running[-ready]
  }
}

.block_name <- function(rows, cols)
  sprintf("the block of rows %d-%d and columns %d-%d", min(rows), max(rows), min(cols), max(cols))

.metric_code <- c(full = 1L, av_rel_length = 2L, rms_rel_length = 3L)

# Every specimen's landmarks spread beyond one point (checked here, on the
# caller, so that the message names the specimen of the whole array).
.check_spread <- function(X, what) {
  k <- dim(X)[1]
  first <- X[rep(1L, k), , , drop = FALSE]
  one <- which(colSums(matrix(X != first, 2L * k)) == 0)
  if (length(one))
    stop(sprintf("%s: all landmarks of specimen %d lie on one point", what, one[1]), call. = FALSE)
}

tl_nearest <- function(X, k = 10L, Y = X, method = c("ls", "resistant"), metric = NULL,
                       block = NULL, threads = NULL) {
  self <- missing(Y) || identical(X, Y)
  robust <- .fit_method(method)
  X <- .check_array(X, "X")
  Y <- if (self) X else .check_array(Y, "Y")
  .same_landmarks(dim(X)[1], dim(Y)[1], "X", "Y")
  if (is.null(metric)) metric <- if (robust) "rms_rel_length" else "full"
  metric <- match.arg(metric, names(.metric_code))
  .check_spread(X, "X")
  if (!self) .check_spread(Y, "Y")
  if (metric != "full" && (any(.scale_exponents(X) != 0) || any(.scale_exponents(Y) != 0)))
    stop("X or Y holds shapes beyond 2^200 or below 2^-200: scale the sample for the residual metrics",
         call. = FALSE)
  if (robust && metric == "full")
    stop("metric \"full\" is the least-squares distance: with method = \"resistant\" take \"av_rel_length\" or \"rms_rel_length\"",
         call. = FALSE)
  n <- dim(X)[3]
  m <- dim(Y)[3]
  candidates <- n - self
  if (!is.numeric(k) || length(k) != 1L || is.na(k) || k < 1 || k != floor(k) || k > candidates)
    stop(sprintf("k must be a whole number from 1 to %d (the specimens of X%s)", candidates,
                 if (self) " other than the one itself" else ""), call. = FALSE)
  k <- as.integer(k)
  size <- if (is.null(block)) .default_block(n, m, 5000L) else .check_block(block)
  threads <- .block_threads(threads)
  landmarks <- dim(X)[1]
  Xs <- unname(X)
  Ys <- unname(Y)
  blocks <- expand.grid(r = seq_along(.block_ranges(n, size[1])), c = seq_along(.block_ranges(m, size[2])))
  rows <- .block_ranges(n, size[1])
  cols <- .block_ranges(m, size[2])
  todo <- lapply(seq_len(nrow(blocks)), function(b) list(rows = rows[[blocks$r[b]]], cols = cols[[blocks$c[b]]]))
  index <- matrix(NA_integer_, k, m)
  distance <- matrix(NA_real_, k, m)
  code <- .metric_code[[metric]]
  launch <- function(b) {
    xb <- Xs[, , b$rows, drop = FALSE]
    yb <- Ys[, , b$cols, drop = FALSE]
    x0 <- min(b$rows) - 1L
    y0 <- min(b$cols) - 1L
    # The entry point travels with the future, which loads the package
    # where it runs.
    nearest_block <- .tl_nearest_block
    future::future(
      nearest_block(xb, yb, landmarks, k, robust, code, x0, y0, self, threads),
      globals = list(nearest_block = nearest_block, xb = xb, yb = yb, landmarks = landmarks,
                     k = k, robust = robust, code = code, x0 = x0, y0 = y0, self = self,
                     threads = threads),
      packages = "tessaloom", seed = NULL)
  }
  done <- function(b, v) {
    merged <- .tl_merge_nearest(index[, b$cols, drop = FALSE], distance[, b$cols, drop = FALSE],
                                v$index, v$distance)
    index[, b$cols] <<- merged$index
    distance[, b$cols] <<- merged$distance
  }
  .run_blocks(todo, launch, done, function(b) .block_name(b$rows, b$cols))
  ids <- dimnames(Y)[[3]]
  out <- list(index = t(index), distance = t(distance))
  dimnames(out$index) <- dimnames(out$distance) <- list(ids, NULL)
  structure(c(out, list(metric = metric, method = if (robust) "resistant" else "ls",
                        ids = dimnames(X)[[3]])), class = "tl_nearest")
}

print.tl_nearest <- function(x, ...) {
  cat(sprintf("The %d nearest of %d specimens (%s, %s fit)\n", ncol(x$index), nrow(x$index),
              x$metric, x$method))
  show <- utils::head(seq_len(nrow(x$index)), 6L)
  tab <- x$index[show, , drop = FALSE]
  if (!is.null(x$ids)) tab[] <- x$ids[tab]
  print(noquote(tab))
  if (nrow(x$index) > length(show)) cat(sprintf("... and %d more\n", nrow(x$index) - length(show)))
  invisible(x)
}

# --- the whole matrix on disk -------------------------------------------------

.blocks_format <- "tessaloom blocks 1"
.block_metrics <- c("av_rel_length", "rms_rel_length", "size_ratio")

.block_file <- function(dir, r, c) file.path(dir, sprintf("block-r%05d-c%05d.rds", r, c))

# What a folder of blocks was made for, as the fields of its index file.
.blocks_index <- function(X, Y, method, size)
  c(Format = .blocks_format, Method = method, Landmarks = dim(X)[1],
    Rows = dim(X)[3], Columns = dim(Y)[3], `X-checksum` = .tl_checksum(unname(X)),
    `Y-checksum` = .tl_checksum(unname(Y)), `Block-rows` = size[1], `Block-columns` = size[2])

.read_blocks_index <- function(dir) {
  path <- file.path(dir, "index.dcf")
  if (!file.exists(path)) stop(sprintf("%s holds no blocks (no index.dcf)", dir), call. = FALSE)
  con <- textConnection(rawToChar(.read_bytes(path, "index of blocks", 65536)))
  on.exit(close(con))
  fields <- read.dcf(con)
  if (nrow(fields) != 1L || !identical(unname(fields[1, "Format"]), .blocks_format))
    stop(sprintf("%s: not an index of blocks", path), call. = FALSE)
  fields[1, ]
}

tl_batch_blocks <- function(X, Y = X, dir, method = c("ls", "resistant"), block = NULL,
                            threads = NULL) {
  robust <- .fit_method(method)
  method <- if (robust) "resistant" else "ls"
  X <- .check_array(X, "X")
  Y <- .check_array(Y, "Y")
  .same_landmarks(dim(X)[1], dim(Y)[1], "X", "Y")
  if (missing(dir) || !is.character(dir) || length(dir) != 1L || is.na(dir) || !nzchar(dir))
    stop("dir must name one folder", call. = FALSE)
  threads <- .block_threads(threads)
  if (!dir.exists(dir) && !dir.create(dir, recursive = TRUE))
    stop(sprintf("dir: %s cannot be made", dir), call. = FALSE)
  resumed <- file.exists(file.path(dir, "index.dcf"))
  have <- if (resumed) .read_blocks_index(dir)
  # A rerun without a block size takes the folder's, whatever the plan.
  size <- if (!is.null(block)) .check_block(block)
          else if (resumed) suppressWarnings(as.integer(have[c("Block-rows", "Block-columns")]))
          else .default_block(dim(X)[3], dim(Y)[3], 2000L)
  if (anyNA(size)) size <- .default_block(dim(X)[3], dim(Y)[3], 2000L)
  want <- .blocks_index(X, Y, method, size)
  if (resumed) {
    differ <- names(want)[!(names(want) %in% names(have)) | want != have[names(want)]]
    if (length(differ))
      stop(sprintf("dir: %s holds blocks of other inputs (its %s is %s, not %s)", dir, differ[1],
                   have[differ[1]], want[differ[1]]), call. = FALSE)
  } else {
    .write_bytes(serialize(list(rows = dimnames(X)[[3]], cols = dimnames(Y)[[3]]), NULL),
                    file.path(dir, "names.rds"))
    .write_bytes(charToRaw(paste0(names(want), ": ", want, "\n", collapse = "")),
                 file.path(dir, "index.dcf"))
  }
  rows <- .block_ranges(dim(X)[3], size[1])
  cols <- .block_ranges(dim(Y)[3], size[2])
  grid <- expand.grid(r = seq_along(rows), c = seq_along(cols))
  missing_blocks <- !file.exists(.block_file(dir, grid$r, grid$c))
  todo <- lapply(which(missing_blocks), function(b) list(r = grid$r[b], c = grid$c[b]))
  Xs <- unname(X)
  Ys <- unname(Y)
  launch <- function(b) {
    xb <- Xs[, , rows[[b$r]], drop = FALSE]
    yb <- Ys[, , cols[[b$c]], drop = FALSE]
    future::future(tessaloom::tl_batch(xb, yb, method = method, threads = threads),
                   globals = list(xb = xb, yb = yb, method = method, threads = threads),
                   packages = "tessaloom", seed = NULL)
  }
  done <- function(b, v) .write_bytes(serialize(unclass(v)[.block_metrics], NULL), .block_file(dir, b$r, b$c))
  .run_blocks(todo, launch, done, function(b) .block_name(rows[[b$r]], cols[[b$c]]))
  invisible(structure(list(dir = dir, rows = dim(X)[3], columns = dim(Y)[3], method = method,
                           blocks = nrow(grid), computed = length(todo)),
                      class = "tl_blocks"))
}

print.tl_blocks <- function(x, ...) {
  cat(sprintf("%d x %d comparisons (%s fit) in %d blocks in %s; %d computed by this call\n",
              x$rows, x$columns, x$method, x$blocks, x$dir, x$computed))
  invisible(x)
}

# Whole numbers within 1..n, as indices; `what` names them.
.check_indices <- function(i, n, what) {
  if (is.null(i)) return(seq_len(n))
  if (!is.numeric(i) || anyNA(i) || any(i != floor(i)) || any(i < 1) || any(i > n))
    stop(sprintf("%s must be whole numbers from 1 to %d", what, n), call. = FALSE)
  as.integer(i)
}

tl_read_blocks <- function(dir, rows = NULL, cols = NULL) {
  if (!is.character(dir) || length(dir) != 1L || is.na(dir))
    stop("dir must name one folder", call. = FALSE)
  index <- .read_blocks_index(dir)
  n <- as.integer(index[["Rows"]])
  m <- as.integer(index[["Columns"]])
  size <- as.integer(index[c("Block-rows", "Block-columns")])
  rows <- .check_indices(rows, n, "rows")
  cols <- .check_indices(cols, m, "cols")
  br <- (rows - 1L) %/% size[1] + 1L
  bc <- (cols - 1L) %/% size[2] + 1L
  out <- NULL
  for (r in unique(br)) for (c in unique(bc)) {
    path <- .block_file(dir, r, c)
    if (!file.exists(path))
      stop(sprintf("%s: %s is missing: run tl_batch_blocks on the folder again", dir,
                   .block_name(((r - 1L) * size[1] + 1L):min(n, r * size[1]),
                               ((c - 1L) * size[2] + 1L):min(m, c * size[2]))), call. = FALSE)
    b <- unserialize(.read_bytes(path, "block file"))
    if (is.null(out)) out <- lapply(b, function(.) matrix(NA_real_, length(rows), length(cols)))
    i <- which(br == r)
    j <- which(bc == c)
    for (metric in names(b))
      out[[metric]][i, j] <- b[[metric]][rows[i] - (r - 1L) * size[1], cols[j] - (c - 1L) * size[2]]
  }
  names_path <- file.path(dir, "names.rds")
  ids <- if (file.exists(names_path)) unserialize(.read_bytes(names_path, "file of names")) else list()
  if (!is.null(ids$rows) || !is.null(ids$cols)) {
    dn <- list(ids$rows[rows], ids$cols[cols])
    out <- lapply(out, function(x) { dimnames(x) <- dn; x })
  }
  structure(c(out, list(method = unname(index[["Method"]]))), class = "tl_batch")
}
