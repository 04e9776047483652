\name{tl_distances}
\alias{tl_distances}
\title{Shape distances of all pairs}
\description{
Full or partial Procrustes distances, or Riemannian distances, between all
pairs of specimens of a sample, as a \code{dist} object.
}
\usage{
tl_distances(X, type = c("full", "partial", "riemannian"), threads = NULL)
}
\arguments{
\item{X}{a numeric k x 2 x n array, n at least 2.}
\item{type}{which distance.}
\item{threads}{threads to use; default \code{getOption("tessaloom.threads")},
else all processors.}
}
\value{A \code{dist} object labelled with the specimens' names.}
\examples{
X <- array(rnorm(8 * 2 * 10), c(8, 2, 10))
hclust(tl_distances(X, threads = 1))
}
