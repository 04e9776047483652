\name{tl_outliers}
\alias{tl_outliers}
\alias{print.tl_outliers}
\alias{summary.tl_outliers}
\alias{print.summary.tl_outliers}
\alias{plot.tl_outliers}
\title{The check for digitizing errors}
\description{
Flags landmarks whose residual from the superimposition exceeds the
landmark's median residual plus \code{cutoff} times 1.4826 times its median
absolute deviation, and names likely swaps of two landmarks.
}
\usage{
tl_outliers(X, cutoff = 5, method = c("resistant", "ls"), tol = 1e-8,
            max_iter = 200L, threads = NULL)
\method{print}{tl_outliers}(x, ...)
\method{summary}{tl_outliers}(object, ...)
\method{plot}{tl_outliers}(x, specimen = NULL, ...)
}
\arguments{
\item{X}{a numeric k x 2 x n array.}
\item{cutoff}{how many scaled deviations above the median.}
\item{method, tol, max_iter, threads}{as in \code{\link{tl_gpa}}.}
\item{x, object}{a \code{tl_outliers} object.}
\item{specimen}{the specimen to draw (number or name); default the first flagged.}
\item{...}{passed on to the printing or plotting functions.}
}
\value{
An object of class \code{tl_outliers}: \code{flags} (a data frame of
specimen, landmark, residual, score, swapped_with, highest score first),
\code{swaps} (specimen, landmark1, landmark2), \code{gpa} (the
\code{tl_gpa} superimposition), \code{median} and \code{scale} per landmark.
}
\examples{
X <- array(rnorm(8 * 2 * 20, sd = 0.05) + c(1:8, (1:8)^2 / 8), c(8, 2, 20))
X[3, , 5] <- X[3, , 5] + 2
tl_outliers(X, threads = 1)
}
