\name{tl_gpa}
\alias{tl_gpa}
\alias{print.tl_gpa}
\alias{summary.tl_gpa}
\alias{print.summary.tl_gpa}
\alias{plot.tl_gpa}
\title{Superimposition of a whole sample}
\description{
Generalized least-squares (full Procrustes, with scaling, no reflection) or
resistant superimposition of a k x 2 x n array of landmarks.
}
\usage{
tl_gpa(X, method = c("ls", "resistant"), tol = 1e-8, max_iter = 200L, threads = NULL)
\method{print}{tl_gpa}(x, ...)
\method{summary}{tl_gpa}(object, ...)
\method{plot}{tl_gpa}(x, ...)
}
\arguments{
\item{X}{a numeric k x 2 x n array (2 to 60 landmarks).}
\item{method}{\code{"ls"} for least squares, \code{"resistant"} for the
repeated-median fits and landmark-wise spatial medians.}
\item{tol}{the resistant iteration stops when no coordinate of the consensus
moves by more than \code{tol} times its centroid size.}
\item{max_iter}{at most this many updates of the consensus (with a warning).}
\item{threads}{threads to use; default \code{getOption("tessaloom.threads")},
else all processors.}
\item{x, object}{a \code{tl_gpa} object.}
\item{...}{passed on to the printing or plotting functions.}
}
\value{
An object of class \code{tl_gpa}: \code{rotated} (k x 2 x n, the fitted
specimens), \code{mshape} (the mean shape), \code{rho} (Riemannian distance
of each specimen to the mean), \code{size} (centroid sizes),
\code{residuals} (k x n residual lengths), \code{iterations},
\code{converged}, \code{method}. Results are in the principal-axes frame of
the mean.
}
\examples{
X <- array(rnorm(8 * 2 * 10), c(8, 2, 10))
g <- tl_gpa(X, threads = 1)
g
summary(g)
}
