# The number of threads of a parallel call: `threads` as given, else the
# option tessaloom.threads, else the processors of the machine.
.tl_threads <- function(threads = NULL) {
  if (is.null(threads)) threads <- getOption("tessaloom.threads", parallel::detectCores())
  if (!is.numeric(threads) || length(threads) != 1L || is.na(threads) || threads < 1 ||
      threads != round(threads))
    stop("threads must be one whole number of at least 1", call. = FALSE)
  as.integer(threads)
}
