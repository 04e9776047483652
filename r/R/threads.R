# Threads a call may use: as asked, else the option tessaloom.threads, else
# what the machine offers this process.
.tl_threads <- function(threads) {
  if (is.null(threads)) threads <- getOption("tessaloom.threads", parallelly::availableCores())
  if (!is.numeric(threads) || length(threads) != 1L || is.na(threads) || threads < 1 ||
      threads != floor(threads))
    stop("threads must be one whole number of at least 1", call. = FALSE)
  as.integer(threads)
}
