# Long calls on worker threads: the thread count asked for (read from the
# process's status), forked children, and stops by a time limit and by
# SIGINT, after which no worker is left and no result assigned.
source("helpers.R")

threads_of <- function(pid = "self") {
  line <- grep("^Threads:", readLines(sprintf("/proc/%s/status", pid)), value = TRUE)
  as.integer(sub("^Threads:\\s*", "", line))
}
linux <- file.exists("/proc/self/status")
set.seed(3)
shapes <- function(n, k = 60) array(rnorm(k * 2 * n), c(k, 2, n))
long <- shapes(600)  # 360,000 resistant fits: several seconds on two threads

# .tl_threads: the argument, else the option, else the available cores.
old <- options(tessaloom.threads = NULL)
check(tessaloom:::.tl_threads(NULL) == parallelly::availableCores(), "no option: the available cores")
options(tessaloom.threads = 2)
check(tessaloom:::.tl_threads(NULL) == 2L && tessaloom:::.tl_threads(1) == 1L, "the option, the argument first")
options(old)

if (linux && .Platform$OS.type == "unix") {
  # A forked child computes the batch as the parent does, and uses the
  # threads asked for: threads = 1 none besides its own, 2 two workers.
  X <- shapes(40, 12)
  want <- tl_batch(X, threads = 2)
  got <- parallel::mclapply(1:2, function(i) tl_batch(X, threads = i), mc.cores = 2)
  check(identical(unclass(got[[1]]), unclass(want)) && identical(unclass(got[[2]]), unclass(want)),
        "forked children compute the same batch")
  for (n in 1:2) {
    job <- parallel::mcparallel(tl_batch(long[, , 1:250], method = "resistant", threads = n))
    most <- 0L
    repeat {
      most <- max(most, tryCatch(threads_of(job$pid), error = function(e) most, warning = function(w) most))
      if (!is.null(parallel::mccollect(job, wait = FALSE))) break
      Sys.sleep(0.05)
    }
    check(most == if (n == 1) 1L else 3L, sprintf("threads = %d: %d threads at most in the process", n, most))
  }
}

# A time limit stops the batch soon, as an error of its own; the workers are
# gone afterwards.
for (n in 1:2) {
  res <- NULL
  started <- Sys.time()
  msg <- tryCatch({
    setTimeLimit(elapsed = 1, transient = TRUE)
    res <- tl_batch(long, method = "resistant", threads = n)
    "finished"
  }, error = function(e) conditionMessage(e), finally = setTimeLimit())
  took <- as.numeric(Sys.time() - started, units = "secs")
  check(grepl("elapsed time limit", msg) && is.null(res), sprintf("threads = %d: stopped by the time limit (%s)", n, msg))
  check(took < 5, sprintf("threads = %d: the time limit stopped it after %.1f s", n, took))
  if (linux) check(threads_of() == 1L, "no worker left after the stop")
}

# SIGINT to an R process running a long batch: it is interrupted, at once,
# with no result assigned and no worker left.
if (linux) {
  dir <- tempfile("tl-int")
  dir.create(dir)
  pidfile <- file.path(dir, "pid")
  outfile <- file.path(dir, "out")
  script <- file.path(dir, "child.R")
  writeLines(c(
    "suppressPackageStartupMessages(library(tessaloom))",
    "set.seed(3)",
    "X <- array(rnorm(60 * 2 * 600), c(60, 2, 600))",
    sprintf("writeLines(as.character(Sys.getpid()), '%s')", pidfile),
    "how <- tryCatch({ res <- tl_batch(X, method = 'resistant', threads = 2); 'finished' },",
    "                interrupt = function(e) 'interrupted')",
    "at <- as.numeric(Sys.time())",
    "th <- sub('^Threads:\\\\s*', '', grep('^Threads:', readLines('/proc/self/status'), value = TRUE))",
    sprintf("writeLines(c(how, format(at, digits = 15), th, exists('res')), '%s')", outfile)), script)
  system2(file.path(R.home("bin"), "Rscript"), c("--vanilla", script), wait = FALSE,
          env = paste0("R_LIBS=", paste(.libPaths(), collapse = ":")))
  wait_for <- function(ready, seconds) {
    for (i in seq_len(seconds * 10)) if (ready()) return(TRUE) else Sys.sleep(0.1)
    ready()
  }
  wait_for(function() file.exists(pidfile), 20)
  check(file.exists(pidfile), "the child started")
  Sys.sleep(1.5)
  sent <- as.numeric(Sys.time())
  tools::pskill(as.integer(readLines(pidfile)), tools::SIGINT)
  wait_for(function() file.exists(outfile) && length(readLines(outfile)) == 4, 30)
  out <- readLines(outfile)
  check(out[1] == "interrupted", paste("the child's batch ended:", out[1]))
  check(as.numeric(out[2]) - sent < 2, sprintf("interrupted %.2f s after SIGINT", as.numeric(out[2]) - sent))
  check(out[3] == "1" && out[4] == "FALSE", "no worker left, no result assigned")
  cat(sprintf("SIGINT: the batch was interrupted %.3f s after the signal\n", as.numeric(out[2]) - sent))
  unlink(dir, recursive = TRUE)
}
cat("threads: all checks passed\n")
