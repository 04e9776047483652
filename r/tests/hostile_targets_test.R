# The package's writer and readers against what the program refuses: each
# hostile target is refused with an error naming it and left as it was, a
# FIFO or device is never waited on, a dangling link and the longest name
# are written, and no temporary stays. Device nodes and a full disk need
# root; those cases are skipped with a message without it.
source("helpers.R")
root <- Sys.info()[["effective_user"]] == "root"
old_mask <- Sys.umask("022")
x <- cbind(c(0, 10, 0), c(0, 0, 10))

# What a path is now: its kind and mode (a link not followed), and the
# bytes of an ordinary file.
seen <- function(p) {
  kind <- suppressWarnings(system2("stat", c("-c", shQuote("%F %a"), shQuote(p)), stdout = TRUE, stderr = FALSE))
  bytes <- if (identical(sub(" [0-7]+$", "", kind), "regular file")) readBin(p, "raw", file.size(p)) else NULL
  list(kind, bytes)
}
temporaries <- function(dir) grep("^\\.tl", list.files(dir, all.files = TRUE, recursive = TRUE), value = TRUE)

targets <- list(
  list(label = "read-only file", root = FALSE, make = function(p) { writeLines("kept", p); Sys.chmod(p, "444") }),
  list(label = "folder", root = FALSE, make = function(p) dir.create(p)),
  list(label = "device", root = TRUE, make = function(p) system2("mknod", c(p, "c", "1", "3"))),
  list(label = "FIFO", root = FALSE, make = function(p) system2("mkfifo", p)),
  list(label = "loop of links", root = FALSE,
       make = function(p) { file.symlink(paste0(basename(p), ".loop"), p); file.symlink(basename(p), paste0(p, ".loop")) }),
  list(label = "full disk", root = TRUE, make = NULL))

for (t in targets) {
  if (t$root && !root) { message("skipped (needs root): ", t$label); next }
  dir <- tempfile("tl-hostile")
  dir.create(dir)
  p <- file.path(dir, "T")
  if (is.null(t$make)) {
    disk <- file.path(dir, "disk")
    dir.create(disk)
    if (system2("mount", c("-t", "tmpfs", "-o", "size=16k", "tmpfs", disk), stderr = FALSE) != 0) {
      message("skipped (cannot mount a tmpfs): ", t$label)
      next
    }
    system2("dd", c("if=/dev/zero", paste0("of=", file.path(disk, "fill")), "bs=1k", "count=64"), stderr = FALSE)
    p <- file.path(disk, "T")
  } else {
    t$make(p)
  }
  before <- seen(p)
  check_error(tl_write_shape(x, p), paste0("^", p, ": cannot be written \\("))
  check(identical(seen(p), before), paste(t$label, "unchanged by tl_write_shape"))
  if (!is.null(t$make) && t$label != "read-only file") {
    # Readers never wait on it and say what it is.
    for (read in list(tl_read_shape, tl_read_list, tl_read_average))
      check(inherits(tryCatch(read(p), error = identity), "error"), paste(t$label, "refused by a reader"))
  }
  check(length(temporaries(dir)) == 0, paste(t$label, ": no temporary left"))
  if (is.null(t$make)) system2("umount", disk)
  unlink(dir, recursive = TRUE)
}

# A FIFO read is refused at once, as not an ordinary file.
dir <- tempfile("tl-hostile")
dir.create(dir)
system2("mkfifo", file.path(dir, "fifo"))
check_error(tl_read_shape(file.path(dir, "fifo")), "fifo: cannot be read as a shape file \\(not an ordinary file\\)")
check_error(tl_read_shape(dir), "is a folder, not a shape file")

# Written where the rules allow: through a dangling link (the link stays)
# and under the longest name, with the usual mode.
invisible(file.symlink("made", file.path(dir, "link")))
tl_write_shape(x, file.path(dir, "link"))
check(nzchar(Sys.readlink(file.path(dir, "link"))), "the link stays a link")
check(identical(unname(tl_read_shape(file.path(dir, "made"))[, ]), x), "written through the link")
long <- file.path(dir, strrep("n", 255))
tl_write_shape(x, long)
check(identical(unname(tl_read_shape(long)[, ]), x), "a 255-byte name is written")
check(format(file.info(long)$mode) == "644", "a new file is 0666 less the umask")
Sys.chmod(long, "600")
tl_write_shape(x, long)
check(format(file.info(long)$mode) == "600", "a replaced file keeps its mode")
check(length(temporaries(dir)) == 0, "no temporary left")
unlink(dir, recursive = TRUE)
Sys.umask(old_mask)
cat("hostile targets: ok\n")
