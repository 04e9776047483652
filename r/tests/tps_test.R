# tl_read_tps: the converter's reader and checks, so the same shapes and the
# same messages as tessaloom-convert import, with the IDs as dimnames.
source("helpers.R")
dir <- tempfile("tl-tps")
dir.create(dir)
tps <- function(name, lines) {
  path <- file.path(dir, name)
  writeLines(lines, path)
  path
}

good <- tps("good.tps", c(
  "LM=3", "1.5 2", "3 4.25", "-1 0", "ID=first",
  "# a comment", "LM=3", "0 0", "1 0", "0 1", "CURVES=1", "POINTS=2", "0.5 0.5", "0.25 0", "IMAGE=b.tif",
  "LM=3", "2 2", "4 2", "2 5", "ID=third", "SCALE=0.5"))
X <- tl_read_tps(good)
check(identical(dim(X), c(3L, 2L, 3L)) && identical(dimnames(X)[[3]], c("first", "b.tif", "third")),
      "3 specimens of 3 landmarks named by ID, else image")
check(identical(X[, , 1], cbind(x = c(1.5, 3, -1), y = c(2, 4.25, 0))), "the coordinates as written")
check(identical(unname(attr(X, "accents")[["b.tif"]]), cbind(c(0.5, 0.25), c(0.5, 0))), "curve points as accents")
check(identical(suppressWarnings(tl_read_tps(good, scale = TRUE))[, , 3], X[, , 3] * 0.5),
      "SCALE= applied when asked")

# Refusals: an error listing every one, at its line, in the converter's words.
bad <- list(
  list(c("LM=2", "1 1", "ID=a"), "bad1.tps", "bad1.tps:1: specimen a: LM=2 but only 1 coordinate lines follow"),
  list(c("x y", "LM=2", "1 1", "2 2"), "bad2.tps", "bad2.tps:1: not a TPS line before the first LM=: \"x y\""),
  list(c("LM3=2", "1 1 1", "2 2 2"), "bad3.tps", "3-D landmarks \\(LM3=\\) do not make a plane shape"),
  list(c("LM=2", "1 1", "2 2", "LM=3", "1 1", "2 2", "3 1"), "bad4.tps", "specimens differ in landmark count \\(#1 has 2, #2 has 3\\)"),
  list(character(), "empty.tps", "empty.tps: no specimens found"))
converter <- file.path(dirname(program), "tessaloom-convert")
for (b in bad) {
  path <- tps(b[[2]], b[[1]])
  check_error(tl_read_tps(path), b[[3]])
  if (have_program && !grepl("differ", b[[3]])) {
    # Every message of the converter is in ours.
    old <- setwd(dir)
    said <- suppressWarnings(system2(converter, c("import", b[[2]], "--force"), stdout = FALSE, stderr = TRUE))
    setwd(old)
    ours <- tryCatch(tl_read_tps(path), error = conditionMessage)
    said <- sub("^tessaloom-convert: ", "", grep("warning|shape files? written", said, value = TRUE, invert = TRUE))
    check(all(vapply(said, function(s) grepl(s, gsub(paste0(dir, "/"), "", ours), fixed = TRUE), TRUE)),
          paste(b[[2]], ": the converter says", paste(said, collapse = " / ")))
  }
}
check_error(tl_read_tps(file.path(dir, "none.tps")), "none.tps: no such TPS file")
check_error(tl_read_tps(good, scale = NA), "^scale must be TRUE or FALSE")

# Warnings go through as R warnings, the shapes are read.
w <- NULL
invisible(withCallingHandlers(tl_read_tps(tps("warn.tps", c("ID=early", "LM=2", "1 1", "2 2"))),
                    warning = function(c) { w <<- c(w, conditionMessage(c)); invokeRestart("muffleWarning") }))
check(any(grepl("warn.tps:1: ID= before the first LM= ignored", w, fixed = TRUE)), "a warning with its line")

# The same shapes as the converter writes.
if (have_program) {
  old <- setwd(dir)
  system2(converter, c("import", "good.tps", "--force"), stdout = FALSE, stderr = FALSE)
  setwd(old)
  names <- tl_read_list(file.path(dir, "good.LST"))
  S <- tl_read_shapes(file.path(dir, names))
  check(identical(unname(S), unname(X[, , , drop = FALSE])), "the converter's shape files hold the same shapes")
}
unlink(dir, recursive = TRUE)
cat("tps: all checks passed\n")
