# The package's copy of the core computes the program's bits: the fits of
# pairs of real data sets, least squares and resistant, against the
# program's own core (build/fit_bits, which `make r-test` names).
source("helpers.R")
bits <- Sys.getenv("TESSALOOM_FIT_BITS")
if (!nzchar(bits) || !file.exists(bits)) {
  message("TESSALOOM_FIT_BITS not set: the comparison of bits is skipped")
} else {
  suppressWarnings(suppressPackageStartupMessages(library(shapes)))
  options(rgl.useNULL = TRUE)
  pairs <- list()
  for (X in list(gorf.dat, digit3.dat, qset2.dat[, , 1:12]))
    for (i in 1:6) for (robust in c(FALSE, TRUE))
      pairs[[length(pairs) + 1]] <- list(A = X[, , i], B = X[, , i + 6], robust = robust)
  input <- unlist(lapply(pairs, function(p)
    c(sprintf("%d %d", nrow(p$A), p$robust), paste(sprintf("%a", c(p$A, p$B)), collapse = " "))))
  program <- system2(bits, stdout = TRUE, input = input)
  ours <- vapply(pairs, function(p) {
    f <- tessaloom:::.tl_fit(p$A, p$B, p$robust)
    paste(sprintf("%a", c(f$a, f$b, f$tx, f$ty, f$av_rel_length, f$rms_rel_length, f$size_ratio)),
          collapse = " ")
  }, "")
  check(length(program) == length(pairs), "the program fitted every pair")
  check(identical(ours, program), sprintf("%d of %d fits differ in their bits", sum(ours != program),
                                          length(pairs)))
  cat(sprintf("bits: %d fits equal the program's to the bit\n", length(pairs)))
}
