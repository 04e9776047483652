# Shape files, list files and average files: exact round trips, the bytes of
# the format, the values of the program's own averaging run, and the errors.
source("helpers.R")
dir <- tempfile("tl-files")
dir.create(dir)
bytes_of <- function(path) readBin(path, "raw", file.size(path))

# The bytes as the format lays them out: 256 six-byte reals, x then y of the
# landmarks, of the accents, then the two counts.
x <- cbind(c(20, 0.5, -3), c(1, 2, 0))
p <- file.path(dir, "three")
tl_write_shape(x, p)
b <- bytes_of(p)
check(length(b) == 1536, "1536 bytes")
check(identical(b[1:6], as.raw(c(0x85, 0, 0, 0, 0, 0x20))), "20.0 is 85 00 00 00 00 20")
check(identical(b[1441:1446], as.raw(c(0x82, 0, 0, 0, 0, 0x40))), "the count 3 as a real")
check(all(b[c(19:360, 379:1440, 1447:1536)] == 0), "zero beyond the counts")
r <- tl_read_shape(p)
check(identical(unname(r[, ]), x) && identical(colnames(r), c("x", "y")), "read back exactly")
check(identical(dim(attr(r, "accents")), c(0L, 2L)), "no accents")

# A file the program wrote (with accents) reads and writes back to the byte,
# its accents carried by the attribute.
if (have_program) {
  s <- tl_read_shape(file.path(demo, "OV01"))
  check(nrow(s) == 12 && nrow(attr(s, "accents")) == 4, "OV01: 12 landmarks and 4 accents")
  tl_write_shape(s, file.path(dir, "copy"))
  check(identical(bytes_of(file.path(dir, "copy")), bytes_of(file.path(demo, "OV01"))), "OV01 byte for byte")
  tl_write_shape(s, file.path(dir, "copy"), accents = matrix(0, 0, 2))
  check(nrow(attr(tl_read_shape(file.path(dir, "copy")), "accents")) == 0, "accents left out on request")
}

# Coordinates are stored as the six-byte real: to 2^-40 of their size.
v <- cbind(c(0.1, pi, -1e5 / 3), c(1 / 3, exp(1), 7e-3))
tl_write_shape(v, p, accents = v[1:2, ])
r <- tl_read_shape(p)
check(all(abs(r - v) <= abs(v) * 2^-40) && any(r != v), "rounded to the six-byte real")
check(all(abs(attr(r, "accents") - v[1:2, ]) <= abs(v[1:2, ]) * 2^-40), "accents stored")
tl_write_shape(r, file.path(dir, "again"))
check(identical(bytes_of(file.path(dir, "again")), bytes_of(p)), "what is read writes back the same")

X <- tl_read_shapes(c(p, file.path(dir, "three")), c("v", "three"))
check(identical(dim(X), c(3L, 2L, 2L)) && identical(dimnames(X)[[3]], c("v", "three")), "tl_read_shapes")

# Files that are not shape files, and shapes that cannot be written: R
# errors, and no file is left half written.
writeBin(as.raw(1:100), file.path(dir, "short"))
writeBin(as.raw(rep(1, 5000)), file.path(dir, "long"))
bad <- b
bad[1441:1446] <- as.raw(c(0x86, 0, 0, 0, 0, 0x74))  # the count 61
writeBin(bad, file.path(dir, "count61"))
before <- list.files(dir)
cases <- list(
  list(quote(tl_read_shape(file.path(dir, "short"))), "short: not a shape file \\(it holds 100 bytes, not 1536\\)"),
  list(quote(tl_read_shape(file.path(dir, "count61"))), "not a shape file \\(a point count is outside 0..60\\)"),
  list(quote(tl_read_shape(file.path(dir, "long"))), "long: not a shape file \\(it holds 5000 bytes, not 1536\\)"),
  list(quote(tl_read_shape(file.path(dir, "none"))), "none: no such shape file"),
  list(quote(tl_read_shape(dir)), "is a folder, not a shape file"),
  list(quote(tl_read_shapes(c(p, file.path(dir, "short")))), "not a shape file"),
  list(quote(tl_write_shape(matrix(1, 61, 2), file.path(dir, "big"))), "at most 60"),
  list(quote(tl_write_shape(x, file.path(dir, "acc"), accents = matrix(NA_real_, 2, 2))), "accents contains missing values"),
  list(quote(tl_write_shape(x, file.path(dir, "no", "such", "folder"))), "cannot be written"),
  list(quote(tl_write_shape(x, c("a", "b"))), "one file name"))
for (c in cases) check_error(eval(c[[1]]), c[[2]])
check(identical(list.files(dir), before), "nothing written by the refused writes")

# List files.
writeLines(c("3", "OV01", "  LA02 and more text", "CO03"), file.path(dir, "A.LST"))
check(identical(tl_read_list(file.path(dir, "A.LST")), c("OV01", "  LA02 and more", "CO03")),
      "names are the first 15 characters")
writeLines(c("5", "OV01", "OV02"), file.path(dir, "B.LST"))
w <- tryCatch(tl_read_list(file.path(dir, "B.LST")), warning = function(w) conditionMessage(w))
check(grepl("names 5 files but holds 2", w), paste("short list warns:", w))
writeLines(c("OV01", "OV02"), file.path(dir, "C.LST"))
check_error(tl_read_list(file.path(dir, "C.LST")), "C.LST: not a list file")
# The IDs an import keeps beside its list name the files and the shapes
# read from them; a file the IDs file does not know is named by itself.
writeLines(c("3", "FEMAL_01", "FEMAL_02", "three"), file.path(dir, "G.LST"))
writeLines(c("FEMAL_01,female 01", "FEMAL_02,female 02, the left side"), file.path(dir, "G.ids"))
for (f in c("FEMAL_01", "FEMAL_02")) tl_write_shape(v, file.path(dir, f))
files <- tl_read_list(file.path(dir, "G.LST"))
check(identical(files, c("female 01" = "FEMAL_01", "female 02, the left side" = "FEMAL_02", three = "three")),
      "the IDs name the list's files")
paths <- stats::setNames(file.path(dir, files), names(files))
check(identical(dimnames(tl_read_shapes(paths))[[3]], names(files)), "tl_read_shapes takes the IDs as names")

# Averages: the .avg and .cov files of the program's averaging run (the
# demo's OV01.avg: stats key G, least squares, OV01 .. OV20 onto OV01) hold
# what tl_group_average computes, to the six-byte real. With the program,
# the same for the resistant fit.
if (have_program) {
  same_average <- function(file, computed, label) {
    stored <- tl_read_average(file)
    for (part in c("mean", "var", "cov")) {
      d <- max(abs(stored[[part]] - computed[[part]]) / pmax(abs(computed[[part]]), 1e-300))
      check(d <= 2^-39, sprintf("%s %s differs by %g", label, part, d))
    }
  }
  X <- demo_shapes(demo)
  ls <- tl_group_average(X[, , 1:20], X[, , 1])
  same_average(file.path(demo, "OV01.avg"), ls, "least squares")
  check(ls$n == 20 && all(names(ls$metrics_mean) == c("av_rel_length", "rms_rel_length", "size_ratio")), "n, metrics")
  run <- demo_copy()
  run_program(run, "R\nG\nDEMO\n2\n21 21\n21 40\n1\n21 40\nZ\nZ\n")
  same_average(file.path(run, "LA01"), tl_group_average(X[, , 21:40], X[, , 21], "resistant"), "resistant")
  unlink(run, recursive = TRUE)
}
X <- array(rnorm(40), c(5, 2, 4))
check_error(tl_group_average(X[, , 1, drop = FALSE], X[, , 1]), "at least two specimens")
check_error(tl_group_average(X, X[1:4, , 1]), "reference has 4 landmarks and X 5")
check_error(tl_read_average(file.path(dir, "three")), "three.avg: no such shape file")
unlink(dir, recursive = TRUE)
cat("files: all checks passed\n")
