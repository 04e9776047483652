# The tarball of `make r-dist` (named by TESSALOOM_TARBALL) installs from a
# folder holding nothing else, into a new library, and the package there
# fits as procOPA does.
source("helpers.R")
tarball <- Sys.getenv("TESSALOOM_TARBALL")
if (!nzchar(tarball) || !file.exists(tarball)) {
  message("TESSALOOM_TARBALL not set: the install from the tarball is skipped")
} else {
  dir <- tempfile("tl-install")
  lib <- file.path(dir, "lib")
  dir.create(lib, recursive = TRUE)
  file.copy(tarball, dir)
  old <- setwd(dir)
  log <- system2(file.path(R.home("bin"), "R"), c("CMD", "INSTALL", "-l", "lib", basename(tarball)),
                 stdout = TRUE, stderr = TRUE, env = "MAKEFLAGS=-j2")
  setwd(old)
  check(any(grepl("DONE (tessaloom)", log, fixed = TRUE)), paste(c("installed", tail(log, 5)), collapse = "\n"))
  code <- paste(
    "options(rgl.useNULL = TRUE); suppressWarnings(suppressPackageStartupMessages(library(shapes)))",
    sprintf("library(tessaloom, lib.loc = '%s')", lib),
    "stopifnot(normalizePath(find.package('tessaloom')) == normalizePath(file.path('%s', 'tessaloom')))",
    "p <- procOPA(gorf.dat[, , 1], gorf.dat[, , 2], reflect = FALSE)",
    "f <- tl_fit(gorf.dat[, , 1], gorf.dat[, , 2])",
    "cat(max(abs(f$R - p$R), abs(f$s - p$s), abs(sweep(f$Bhat, 2, colMeans(gorf.dat[, , 1])) - p$Bhat)))",
    sep = "\n")
  code <- sprintf(code, lib)
  worst <- system2(file.path(R.home("bin"), "Rscript"), c("--vanilla", "-e", shQuote(code)),
                   stdout = TRUE, env = "R_LIBS=")
  check(length(worst) == 1 && as.numeric(worst) < 1e-9,
        paste("the installed package agrees with procOPA:", paste(worst, collapse = " ")))
  unlink(dir, recursive = TRUE)
  cat("install: the tarball installs a package that agrees with procOPA\n")
}
