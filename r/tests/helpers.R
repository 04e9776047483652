# Shared by the tests (*_test.R): run from this folder, they stop() on the
# first failure. `make r-test` sets TESSALOOM_BIN (the program) and
# TESSALOOM_DEMO (examples/demo); the parts that need them are skipped
# without.
suppressPackageStartupMessages(library(tessaloom))
# At most two threads in every call, as on a machine that R CMD check shares.
options(tessaloom.threads = 2)

check <- function(ok, what) {
  if (!isTRUE(ok)) stop("FAILED: ", what, call. = FALSE)
  invisible(TRUE)
}

# The expression must stop with an R error whose message matches `pattern`.
check_error <- function(expr, pattern) {
  msg <- tryCatch({ expr; NULL }, error = function(e) conditionMessage(e))
  if (is.null(msg)) stop("FAILED: no error, expected one matching '", pattern, "'", call. = FALSE)
  if (!grepl(pattern, msg)) stop("FAILED: error '", msg, "' does not match '", pattern, "'", call. = FALSE)
  invisible(TRUE)
}

program <- Sys.getenv("TESSALOOM_BIN")
demo <- Sys.getenv("TESSALOOM_DEMO")
have_program <- nzchar(program) && file.exists(program) && nzchar(demo) && dir.exists(demo)
if (!have_program) message("TESSALOOM_BIN / TESSALOOM_DEMO not set: the comparisons with the program are skipped")

# A scratch copy of the demo folder (the program writes its printer file and
# average files where it runs).
demo_copy <- function() {
  dir <- tempfile("tl-demo")
  dir.create(dir)
  file.copy(list.files(demo, full.names = TRUE), dir)
  dir
}

# Runs the program in script mode in `dir` on `keys`; returns the printer file's text.
run_program <- function(dir, keys) {
  keyfile <- file.path(dir, "keys.txt")
  writeBin(charToRaw(keys), keyfile)
  old <- setwd(dir)
  on.exit(setwd(old))
  status <- system2(program, c("--display=script", "--printer=TABLE.PRN", "--clock=2000-01-01T12:00:00"),
                    stdin = keyfile, stdout = "console.txt", stderr = "console.txt")
  check(identical(status, 0L), paste("the program ends with status 0 on", deparse(keys)))
  rawToChar(readBin("TABLE.PRN", "raw", file.size("TABLE.PRN")))
}

demo_shapes <- function(dir) {
  names <- tl_read_list(file.path(dir, "DEMO.LST"))
  tl_read_shapes(file.path(dir, names), names)
}
