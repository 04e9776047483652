\name{tl_batch_blocks}
\alias{tl_batch_blocks}
\alias{tl_read_blocks}
\alias{print.tl_blocks}
\title{All Pairs in Blocks on Disk, Resumable}
\description{
  The three matrices of \code{\link{tl_batch}}, computed block by block as
  futures on the user's \code{future::plan()} and kept in a folder, one
  file a block, as each block comes in; run again on the same folder, only
  the blocks that are missing are computed. \code{tl_read_blocks} reads
  any part of the matrices back.
}
\usage{
tl_batch_blocks(X, Y = X, dir, method = c("ls", "resistant"), block = NULL,
                threads = NULL)
tl_read_blocks(dir, rows = NULL, cols = NULL)
}
\arguments{
  \item{X, Y, method}{as for \code{\link{tl_batch}}: entry \code{[i, j]}
    is \code{Y[, , j]} fitted onto \code{X[, , i]}.}
  \item{dir}{the folder of the blocks; made when it does not exist.}
  \item{block}{the rows and columns of a block: one number for both, or
    two. By default the folder's own when it holds blocks already, else at
    most 2,000 and small enough that the plan's workers get at least four
    blocks each (down to 500).}
  \item{threads}{as for \code{\link{tl_nearest}}.}
  \item{rows, cols}{the indices of the rows (specimens of \code{X}) and
    columns (of \code{Y}) to read; all by default.}
}
\details{
  The caller writes every file (the workers need no shared folder), each
  whole or not at all: a block file is written beside its place and
  renamed into it. The folder's \file{index.dcf} names what the blocks
  were made from: checksums of \code{X} and \code{Y}, their sizes, the
  method and the block sizes. A folder made for other inputs is refused
  with the field that differs; \file{names.rds} keeps the specimens' IDs.

  A future that fails, or whose worker is lost, stops the call with a
  message naming the block; the blocks written before stay, and the next
  call on the folder computes the others. Each block computed is a step of
  progress (\pkg{progressr}).
}
\value{
  \code{tl_batch_blocks}: invisibly, an object of class \code{tl_blocks}
  (\code{dir}, \code{rows}, \code{columns}, \code{method}, \code{blocks},
  and \code{computed}, how many blocks this call computed).
  \code{tl_read_blocks}: the three matrices of the rows and columns asked
  for, as \code{\link{tl_batch}} gives them.
}
\seealso{\code{\link{tl_batch}}, \code{\link{tl_nearest}}.}
\examples{
set.seed(1)
base <- cbind(c(0, 10, 11, 2, -3), c(0, 1, 9, 12, 5))
X <- array(base, c(5, 2, 30)) + rnorm(300, sd = 0.4)
dir <- file.path(tempdir(), "pairs")
tl_batch_blocks(X, dir = dir, block = 12, threads = 1)
m <- tl_read_blocks(dir, rows = 1:3, cols = 25:30)
round(m$rms_rel_length, 3)
# Run again: nothing is left to compute.
print(tl_batch_blocks(X, dir = dir, block = 12, threads = 1))
unlink(dir, recursive = TRUE)
}
\keyword{multivariate}
