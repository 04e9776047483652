\name{tl_nearest}
\alias{tl_nearest}
\alias{print.tl_nearest}
\title{The Nearest Shapes of Every Specimen, Block by Block}
\description{
  For each specimen of \code{Y}, the \code{k} nearest specimens of
  \code{X}, computed in blocks of rows x columns without the whole matrix
  of pairs: each block is one future on the plan the user has set with
  \code{future::plan()} (one session by default; separate sessions,
  machines by name, or a cluster's scheduler through
  \pkg{future.batchtools}), reduced to its \code{k} best where it is
  computed and merged by the caller.
}
\usage{
tl_nearest(X, k = 10L, Y = X, method = c("ls", "resistant"), metric = NULL,
           block = NULL, threads = NULL)
}
\arguments{
  \item{X}{the candidates: a numeric \eqn{k \times 2 \times n}{k x 2 x n} array.}
  \item{k}{how many nearest specimens to give, from 1 to \code{n} (less
    one when \code{Y} is \code{X}).}
  \item{Y}{the specimens whose nearest are sought; by default \code{X},
    and then each specimen itself is left out.}
  \item{method}{\code{"ls"} or \code{"resistant"}: the fit of the residual
    metrics, as for \code{\link{tl_batch}}.}
  \item{metric}{\code{"full"}, the full Procrustes distance (of the
    least-squares fit; the default with \code{method = "ls"}),
    \code{"av_rel_length"} or \code{"rms_rel_length"}, the metrics of
    \code{\link{tl_batch}} (\code{"rms_rel_length"} is the default with
    \code{method = "resistant"}).}
  \item{block}{the rows and columns of a block: one number for both, or
    two. By default at most 5,000 and small enough that the plan's workers
    get at least four blocks each (down to 500), so that the last round of
    blocks keeps them busy.}
  \item{threads}{the processors each block uses; by default one when the
    plan has several workers, else \code{getOption("tessaloom.threads")}
    or all that this process may use.}
}
\details{
  By a residual metric, specimen \code{j} of \code{Y} is fitted onto
  specimen \code{i} of \code{X}, the direction of \code{tl_batch}, so the
  entries ranked are those of column \code{j} of its matrix. The full
  distance is that of \code{\link{tl_distances}} (of the shapes centred
  and scaled to unit size), to the bit; it is symmetric. Distances that tie are given in the order of
  \code{X}'s index.

  By \code{"rms_rel_length"} with the resistant fit, a pair is fitted
  resistantly only when its least-squares rms length is below the
  \code{k}-th best found so far in its block: the least-squares fit has the
  least rms length of all similarity fits, so the pairs passed over could
  not be among the nearest. The result is that of every pair fitted.

  The caller holds the result, \code{k} entries a specimen, and sends each
  future only the shapes of its block; a worker holds one block. A future
  that fails, or whose worker is lost, stops the call with a message
  naming the block. Each block done is a step of progress reported
  through \pkg{progressr}: wrap the call in \code{progressr::with_progress()}
  or set \code{progressr::handlers(global = TRUE)} to see it; nothing is
  shown otherwise.
}
\value{
  An object of class \code{tl_nearest}: \code{index} and \code{distance},
  \eqn{m \times k}{m x k} matrices (row \code{j} for specimen \code{j} of
  \code{Y}, best first, with \code{Y}'s IDs as row names), \code{metric},
  \code{method} and \code{ids}, the IDs of \code{X}.
}
\seealso{\code{\link{tl_batch}}, \code{\link{tl_distances}}, \code{\link{tl_batch_blocks}}.}
\examples{
set.seed(1)
base <- cbind(c(0, 10, 11, 2, -3), c(0, 1, 9, 12, 5))
X <- array(base, c(5, 2, 40)) + rnorm(400, sd = 0.4)
dimnames(X)[[3]] <- sprintf("leaf\%02d", 1:40)
near <- tl_nearest(X, k = 3, block = 16, threads = 1)
near
# By the resistant fit, on two separate sessions:
\dontrun{
future::plan(future::multisession, workers = 2)
tl_nearest(X, k = 3, method = "resistant")
future::plan(future::sequential)
}
}
\keyword{multivariate}
