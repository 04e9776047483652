\name{tl_batch}
\alias{tl_batch}
\alias{print.tl_batch}
\title{Fit Every Shape of One Set onto Every Shape of Another}
\description{
  All pairs of two sets of shapes in one call, on worker threads: the
  metrics of the program's printed batch table.
}
\usage{
tl_batch(X, Y = X, method = c("ls", "resistant"), threads = NULL)
\method{print}{tl_batch}(x, ...)
}
\arguments{
  \item{X}{the references: a numeric \eqn{k \times 2 \times n}{k x 2 x n}
    array (a single \eqn{k \times 2}{k x 2} matrix is one specimen).}
  \item{Y}{the shapes fitted onto them, \eqn{k \times 2 \times m}{k x 2 x m}.}
  \item{method}{\code{"ls"} or \code{"resistant"}, as for \code{\link{tl_fit}}.}
  \item{threads}{how many threads compute the fits: one whole number of at
    least 1. \code{NULL}, the default, takes
    \code{getOption("tessaloom.threads")}, and when that is unset
    \code{parallelly::availableCores()}, which honours the process's CPU
    affinity, \code{mc.cores}, R CMD check's limit and a future worker's
    share. \code{threads = 1} starts no thread.}
  \item{x}{a \code{tl_batch}.}
  \item{...}{not used.}
}
\details{
  Entry \code{[i, j]} of each matrix is \code{Y[, , j]} fitted onto
  \code{X[, , i]}, as the program's table fits each file of its second
  range onto the file of its first, and the values are those of
  \code{tl_fit(X[, , i], Y[, , j], method)}, whatever the number of
  threads. A pair that fits exactly (a shape fitted onto itself) has 0
  for both lengths, where the program's table leaves them blank.

  An interrupt (Ctrl-C) or a time limit (\code{\link{setTimeLimit}})
  stops the call within a fraction of a second: the threads are stopped,
  nothing is returned and nothing assigned. The call can be made in
  forked children (\code{parallel::mclapply}).

  Every specimen is checked first: missing values, and a specimen whose
  landmarks all lie on one point, are errors that name it. Specimens of
  extreme magnitude are fitted as \code{\link{tl_fit}} fits them.
}
\value{
  An object of class \code{tl_batch}, a list of three
  \eqn{n \times m}{n x m} matrices, \code{av_rel_length},
  \code{rms_rel_length} and \code{size_ratio} (the program's
  \dQuote{rho}), with the names of the specimens (\code{dimnames(X)[[3]]}
  and \code{dimnames(Y)[[3]]}) as dimnames, and \code{method}. \code{print}
  shows the number of pairs and the range of each metric.
}
\seealso{\code{\link{tl_fit}}, \code{\link{tl_read_shapes}}.}
\examples{
set.seed(1)
base <- cbind(c(0, 10, 11, 2, -3), c(0, 1, 9, 12, 5))
X <- array(base, c(5, 2, 6)) + rnorm(60, sd = 0.4)
dimnames(X)[[3]] <- paste0("leaf", 1:6)
b <- tl_batch(X, method = "resistant", threads = 2)
b
round(b$rms_rel_length, 3)
# Two sets: the first three against the last three.
tl_batch(X[, , 1:3], X[, , 4:6], threads = 1)$size_ratio
}
\keyword{multivariate}
