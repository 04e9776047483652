# Every help page is well formed and its examples run.
source("helpers.R")
pdf(file.path(tempdir(), "examples.pdf"))  # the plots of the examples
# The sources of the pages are beside the tests in the source tree (R CMD
# check runs the tests without them, and checks the pages itself).
pages <- list.files("../man", pattern = "\\.Rd$", full.names = TRUE)
for (p in pages) {
  problems <- tools::checkRd(p)
  check(length(problems) == 0, paste(basename(p), paste(problems, collapse = "; ")))
}
topics <- c("tl_fit", "tl_batch", "tl_group_average", "tl_read_shape", "tl_read_list", "tl_read_tps")
for (t in topics) {
  out <- capture.output(example(t, package = "tessaloom", character.only = TRUE, echo = TRUE,
                                ask = FALSE))
  check(length(out) > 0, paste("the example of", t, "ran"))
}
fit <- capture.output(example("tl_fit", package = "tessaloom", character.only = TRUE, ask = FALSE))
check(any(grepl("0.0000 +0.0000 +0.0000 +0.0000 +14.2857", fit)), "tl_fit's example shows 14.2857")
cat("examples: all checks passed\n")
