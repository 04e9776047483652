# How many threads a parallel call uses: its `threads` argument, else the
# option tessaloom.threads, else parallelly::availableCores(), which honours
# the CPU affinity of the process, mc.cores, R CMD check's limit of two
# cores and a future worker's share of the machine.
.tl_threads <- function(threads = NULL) {
  what <- "threads"
  if (is.null(threads)) {
    threads <- getOption("tessaloom.threads")
    what <- "option tessaloom.threads"
  }
  if (is.null(threads)) return(as.integer(parallelly::availableCores()))
  if (!is.numeric(threads) || length(threads) != 1L || is.na(threads) ||
      threads < 1 || threads != round(threads) || threads > .Machine$integer.max)
    stop(sprintf("%s must be one whole number of at least 1", what), call. = FALSE)
  as.integer(threads)
}
