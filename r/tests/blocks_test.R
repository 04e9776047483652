# tl_nearest and tl_batch_blocks: on a cluster of two local workers and in
# separate sessions they give what the dense tl_batch gives; a worker lost
# mid-run fails the call with the block's name, and the rerun computes only
# the blocks that are missing; a folder of other inputs is refused.
source("helpers.R")
suppressPackageStartupMessages(library(future))

set.seed(11)
base <- cbind(cos(seq(0, 2 * pi, length.out = 13)[-13]), sin(seq(0, 2 * pi, length.out = 13)[-13]))
X <- array(base, c(12, 2, 150)) + rnorm(12 * 2 * 150, sd = 0.08)
dimnames(X)[[3]] <- sprintf("S%03d", 1:150)
Y <- X[, , 41:90]

# The k nearest by the dense matrix: column j's smallest entries, ties in
# the order of the row index, the specimen itself left out when self.
dense_nearest <- function(D, k, self) {
  t(vapply(seq_len(ncol(D)), function(j) {
    d <- D[, j]
    if (self) d[j] <- Inf
    order(d, seq_along(d))[1:k]
  }, integer(k)))
}

# Counts the progress steps a call reports.
count_steps <- function(expr) {
  old <- options(progressr.enable = TRUE)
  on.exit(options(old))
  steps <- 0
  withCallingHandlers(expr, progression = function(p) {
    if (identical(p$type, "update")) steps <<- steps + p$amount
  })
  steps
}

dense <- list(ls = tl_batch(X, method = "ls"), resistant = tl_batch(X, method = "resistant"))
dense_xy <- tl_batch(X, Y, method = "resistant")

cl <- parallelly::makeClusterPSOCK(2L)
for (p in list(list(name = "cluster", plan = function() plan(cluster, workers = cl)),
               list(name = "multisession", plan = function() plan(multisession, workers = 2L)))) {
  p$plan()
  for (method in c("ls", "resistant")) {
    b <- dense[[method]]
    r <- tl_nearest(X, k = 6, method = method, metric = "rms_rel_length", block = c(40, 35))
    check(identical(unname(r$index), dense_nearest(b$rms_rel_length, 6, TRUE)),
          paste(p$name, method, "tl_nearest = the dense matrix's nearest"))
    check(identical(rownames(r$index), dimnames(X)[[3]]), "the IDs as row names")
    dir <- tempfile("tl-blocks")
    steps <- count_steps(tl_batch_blocks(X, dir = dir, method = method, block = c(64, 50)))
    check(steps == 9, paste(p$name, method, "one progress step a block"))
    check(identical(tl_read_blocks(dir), b),
          paste(p$name, method, "the blocks hold the dense matrix"))
  }
}
plan(sequential)

# The resistant rms length by blocks: only the pairs whose least-squares rms
# length could still be among the nearest are fitted resistantly, and what
# comes back is still the dense matrix's, distances too; with exact and
# scaled copies (lengths of 0 and ties) and shapes far from the origin.
Z <- X[, , 1:60]
Z[, , 2] <- Z[, , 1]
Z[, , 3] <- 2 * Z[, , 1] + 5
Z[, , 4:12] <- Z[, , 4:12] + 1e6
D <- tl_batch(Z, method = "resistant")$rms_rel_length
diag(D) <- Inf
r <- tl_nearest(Z, k = 5, method = "resistant", metric = "rms_rel_length", block = c(25, 20))
check(identical(unname(r$index), dense_nearest(D, 5, TRUE)), "the resistant rms: the dense nearest")
check(identical(unname(r$distance), unname(t(apply(D, 2, sort))[, 1:5])),
      "the resistant rms: the dense distances")

# The full distance: every specimen of Y against X, with X and Y apart.
r <- tl_nearest(X, k = 3, Y = Y, block = 17)
# The distance is tl_distances' own, to the bit.
D <- as.matrix(tl_distances(array(c(X, Y), c(12, 2, 200))))[1:150, 151:200]
check(identical(unname(r$index), dense_nearest(D, 3, FALSE)), "Y apart: the nearest by the full distance")
check(identical(unname(r$distance), unname(t(apply(D, 2, sort))[, 1:3])), "the full distances of tl_distances")
check(identical(unname(tl_nearest(X, k = 3, Y = Y, block = 1000)$index), unname(r$index)),
      "one block or many")

# A worker killed mid-run: the call fails naming the block; the blocks done
# before are left as they were, and the rerun computes only the others.
cl2 <- parallelly::makeClusterPSOCK(2L)
plan(cluster, workers = cl2)
pids <- unlist(parallel::clusterCall(cl2, Sys.getpid))
big <- array(base, c(12, 2, 600)) + rnorm(12 * 2 * 600, sd = 0.08)
dir <- tempfile("tl-killed")
dir.create(dir)
killer <- sprintf("while [ $(ls %s | grep -c '^block') -lt 4 ]; do sleep 0.02; done; kill -9 %d",
                  shQuote(dir), pids[1])
system2("sh", c("-c", shQuote(killer)), wait = FALSE)
msg <- tryCatch({ tl_batch_blocks(big, dir = dir, method = "resistant", block = 50); "" },
                error = function(e) conditionMessage(e))
check(grepl("^the block of rows [0-9]+-[0-9]+ and columns [0-9]+-[0-9]+ failed", msg),
      paste("a lost worker names the block:", msg))
kept <- list.files(dir, "^block")
check(length(kept) >= 4 && length(kept) < 144, "some blocks were written before the loss")
before <- tools::md5sum(file.path(dir, kept))
plan(sequential)
steps <- count_steps(tl_batch_blocks(big, dir = dir, method = "resistant", block = 50, threads = 2))
check(steps == 144 - length(kept), "the rerun computes only the missing blocks")
check(identical(tools::md5sum(file.path(dir, kept)), before), "the blocks done before are untouched")
check(identical(tl_read_blocks(dir), tl_batch(big, method = "resistant")),
      "the resumed matrix is the dense one")
sub <- tl_read_blocks(dir, rows = c(600, 3, 51), cols = 49:52)
check(identical(sub$av_rel_length, tl_batch(big[, , c(600, 3, 51)], big[, , 49:52], "resistant")$av_rel_length),
      "a sub-matrix across blocks")

# Refusals.
check_error(tl_batch_blocks(big[, , 1:599], dir = dir, method = "resistant", block = 50),
            "holds blocks of other inputs \\(its Rows is 600, not 599\\)")
check_error(tl_batch_blocks(big, dir = dir, method = "ls", block = 50), "its Method is resistant, not ls")
check_error(tl_read_blocks(tempdir()), "holds no blocks")
unlink(file.path(dir, kept[1]))
check_error(tl_read_blocks(dir), "is missing: run tl_batch_blocks on the folder again")
# Run again without a block size: the folder's own, whatever the plan's default.
check(count_steps(tl_batch_blocks(big, dir = dir, method = "resistant", threads = 2)) == 1,
      "a rerun without a block size takes the folder's and computes the one missing block")
check_error(tl_nearest(X, k = 150), "k must be a whole number from 1 to 149")
check_error(tl_nearest(X, method = "resistant", metric = "full"), "least-squares distance")
check_error(tl_nearest(X, block = 0), "block must be")
flat <- X
flat[, , 7] <- 3
check_error(tl_nearest(flat), "X: all landmarks of specimen 7 lie on one point")
check_error(tl_read_blocks(dir, rows = 601), "rows must be whole numbers from 1 to 600")
cat("blocks: all checks passed\n")
