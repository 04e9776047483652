\name{tessaloom-package}
\alias{tessaloom-package}
\alias{tessaloom}
\docType{package}
\title{Similarity Fits of Landmark Shapes by Least Squares and Repeated Medians}
\description{
  The fits, residual metrics, batch comparisons, group averages and shape
  files of the Tessaloom program, computed by the program's own C++ code.
  Shapes are \eqn{k \times 2}{k x 2} matrices of landmarks (2 to 60
  landmarks), sets of shapes \eqn{k \times 2 \times n}{k x 2 x n} arrays.
  \itemize{
    \item \code{\link{tl_fit}}: one shape fitted onto another.
    \item \code{\link{tl_batch}}: all pairs of two sets, on worker threads
      (\code{threads =}, else \code{getOption("tessaloom.threads")}, else
      \code{parallelly::availableCores()}); an interrupt or a time limit
      stops it at once.
    \item \code{\link{tl_group_average}}, \code{\link{tl_read_average}}:
      the average shape and its spread.
    \item \code{\link{tl_read_shape}}, \code{\link{tl_write_shape}},
      \code{\link{tl_read_shapes}}, \code{\link{tl_read_list}}: the
      program's shape files and list files; \code{\link{tl_read_tps}}: TPS
      files, read as the converter reads them.
  }
  The numbers are those the program prints for the same shapes: its batch
  table shows \code{av_rel_length}, \code{rms_rel_length} and
  \code{size_ratio} (the column the program heads \dQuote{rho}) rounded to
  four decimals. Each name has one meaning throughout the package:
  \code{size_ratio} is the scale of a fit, and \code{rho} is kept for the
  Riemannian shape distance, as in the \pkg{shapes} package.
}
\keyword{package}
