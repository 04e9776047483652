\name{tl_group_average}
\alias{tl_group_average}
\alias{tl_read_average}
\title{Average Shape and Landmark Spread of a Group}
\description{
  \code{tl_group_average} fits every shape of a group onto a reference and
  returns the average shape and the variances and covariance of the
  residuals at each landmark: the values the program's averaging run
  (stats key G) writes into its \file{.avg} and \file{.cov} files.
  \code{tl_read_average} reads such a pair of files.
}
\usage{
tl_group_average(X, reference, method = c("ls", "resistant"))
tl_read_average(path)
}
\arguments{
  \item{X}{the group: a numeric \eqn{k \times 2 \times n}{k x 2 x n} array,
    \eqn{n \ge 2}{n >= 2}.}
  \item{reference}{the \eqn{k \times 2}{k x 2} shape the group is fitted onto
    (the program's shape-1).}
  \item{method}{\code{"ls"} or \code{"resistant"}, as for \code{\link{tl_fit}}.}
  \item{path}{the name the files are made of (the program's shape-1, as
    \code{"OV01"} for \file{OV01.avg} and \file{OV01.cov}); a name ending in
    \file{.avg} or \file{.cov} is taken without it.}
}
\value{
  A list:
  \item{mean}{the average shape, \eqn{k \times 2}{k x 2}: each landmark of the
    reference moved by the mean residual of that landmark.}
  \item{var}{the variances of the residual x and y at each landmark,
    \eqn{k \times 2}{k x 2} (divisor \eqn{n - 1}).}
  \item{cov}{their covariance at each landmark, a vector of \eqn{k}.}
  \item{n, metrics_mean, metrics_sd}{(\code{tl_group_average} only) the number
    of shapes, and the mean and standard deviation of
    \code{av_rel_length}, \code{rms_rel_length} and \code{size_ratio} over the
    group.}
  The files hold the values rounded to the six-byte real of the shape
  files.
}
\examples{
set.seed(2)
base <- cbind(c(0, 10, 11, 2, -3), c(0, 1, 9, 12, 5))
X <- array(base, c(5, 2, 10)) + rnorm(100, sd = 0.3)
g <- tl_group_average(X, X[, , 1], method = "resistant")
g$mean
g$metrics_mean

# The files of an averaging run, written here by hand.
stem <- file.path(tempdir(), "REF")
tl_write_shape(g$mean, paste0(stem, ".avg"), accents = matrix(0, 0, 2))
tl_write_shape(g$var, paste0(stem, ".cov"), accents = cbind(g$cov, 0))
str(tl_read_average(stem))
}
\keyword{multivariate}
