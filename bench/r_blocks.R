# tl_nearest over the future framework: the nearest 10 of every specimen of
# a sample of shapes of 15 landmarks (a base outline, every specimen turned,
# scaled, shifted and each landmark disturbed), by the full distance of the
# least-squares fit and by the resistant fit's rms_rel_length and
# av_rel_length (the rms length passes over the pairs whose least-squares
# rms length is already too far; the mean length fits every pair), under three
# plans: separate sessions (multisession), a cluster of this machine's own
# processes over sockets, and one session on one thread. Each row gives the
# time, the pairs a second, and the peak memory (VmHWM) of the caller and of
# the largest worker.
# Usage: R_LIBS=build/r-lib Rscript bench/r_blocks.R [WORKERS] [N-LS] [N-RESISTANT] [N-SEQUENTIAL-LS] [N-SEQUENTIAL-RESISTANT]
suppressPackageStartupMessages({ library(tessaloom); library(future) })
args <- as.integer(commandArgs(TRUE))
arg <- function(i, default) if (length(args) >= i && !is.na(args[i])) args[i] else default
workers <- arg(1, parallelly::availableCores())
n_ls <- arg(2, 50000L)
n_resistant <- arg(3, 20000L)
n_seq_ls <- arg(4, 10000L)
n_seq_resistant <- arg(5, 2000L)

sample_shapes <- function(n, k = 15L) {
  set.seed(20270102)
  t <- 2 * pi * (seq_len(k) - 1) / k
  base <- cbind(40 * cos(t) + 8 * cos(3 * t), 25 * sin(t) + 5 * sin(2 * t))
  a <- runif(n, -0.3, 0.3)
  s <- runif(n, 0.8, 1.2)
  X <- array(0, c(k, 2, n), list(NULL, c("x", "y"), sprintf("W%05d", seq_len(n))))
  for (j in seq_len(n)) {
    u <- base + matrix(runif(2 * k, -1.5, 1.5), k)
    X[, , j] <- s[j] * u %*% matrix(c(cos(a[j]), -sin(a[j]), sin(a[j]), cos(a[j])), 2) +
      rep(runif(2, -10, 10), each = k)
  }
  X
}

# Peak resident memory, in MiB, of this process and of the largest of its
# descendants (the workers).
peak_mib <- function(pid) {
  f <- sprintf("/proc/%d/status", pid)
  if (!file.exists(f)) return(NA_real_)
  l <- grep("^VmHWM:", readLines(f), value = TRUE)
  if (!length(l)) NA_real_ else as.numeric(gsub("[^0-9]", "", l)) / 1024
}
# Asked of the workers themselves: as many futures at once as the plan has
# workers, each held a moment so that each lands on a worker of its own.
worker_peak <- function() {
  if (inherits(plan(), "sequential")) return(NA_real_)
  fs <- lapply(seq_len(nbrOfWorkers()), function(i) future({
    Sys.sleep(0.3)
    l <- grep("^VmHWM:", readLines("/proc/self/status"), value = TRUE)
    c(Sys.getpid(), as.numeric(gsub("[^0-9]", "", l)) / 1024)
  }, seed = NULL))
  v <- do.call(rbind, lapply(fs, value))
  max(v[!duplicated(v[, 1]), 2])
}

rows <- list()
row <- function(plan_name, X, method, metric, threads = NULL) {
  n <- dim(X)[3]
  t <- system.time(r <- tl_nearest(X, k = 10, method = method, metric = metric, threads = threads))[["elapsed"]]
  rows[[length(rows) + 1L]] <<- data.frame(
    plan = plan_name, n = n, fit = method, metric = metric, seconds = round(t, 1),
    pairs_per_s = signif(n * (n - 1) / t, 3), caller_mib = round(peak_mib(Sys.getpid())),
    worker_mib = round(worker_peak()))
  print(rows[[length(rows)]], row.names = FALSE)
  r
}

big <- sample_shapes(max(n_ls, n_resistant, n_seq_ls, n_seq_resistant))
cat(sprintf("%d workers; samples of 15 landmarks\n", workers))

plan(multisession, workers = workers)
ms_ls <- row("multisession", big[, , seq_len(n_ls)], "ls", "full")
ms_rs <- row("multisession", big[, , seq_len(n_resistant)], "resistant", "rms_rel_length")
row("multisession", big[, , seq_len(n_resistant)], "resistant", "av_rel_length")
plan(sequential)

cl <- parallelly::makeClusterPSOCK(rep("localhost", workers))
plan(cluster, workers = cl)
cl_ls <- row("cluster", big[, , seq_len(n_ls)], "ls", "full")
cl_rs <- row("cluster", big[, , seq_len(n_resistant)], "resistant", "rms_rel_length")
stopifnot(identical(cl_ls$index, ms_ls$index), identical(cl_rs$index, ms_rs$index))
plan(sequential)
parallel::stopCluster(cl)

row("sequential, 1 thread", big[, , seq_len(n_seq_ls)], "ls", "full", threads = 1L)
row("sequential, 1 thread", big[, , seq_len(n_seq_resistant)], "resistant", "rms_rel_length", threads = 1L)
row("sequential, 1 thread", big[, , seq_len(n_seq_resistant)], "resistant", "av_rel_length", threads = 1L)

cat("\n")
print(do.call(rbind, rows), row.names = FALSE)
