\name{tl_read_shape}
\alias{tl_read_shape}
\alias{tl_read_shapes}
\alias{tl_write_shape}
\title{Read and Write the Program's Shape Files}
\description{
  A shape file holds one shape: up to 60 landmarks and up to 60 accent
  points (points drawn with the shape that take no part in a fit) in 1536
  bytes of six-byte reals. These functions read and write them with the
  program's own codec, exactly both ways.
}
\usage{
tl_read_shape(path)
tl_read_shapes(paths, names = NULL)
tl_write_shape(x, path, accents = NULL)
}
\arguments{
  \item{path}{the file name, used as it is (no extension is added).}
  \item{paths}{file names of shapes with the same number of landmarks.}
  \item{names}{the specimens' names, for the third dimension: by default
    the names of \code{paths} (as \code{tl_read_list} gives them, the IDs of
    an import), else the files' base names.}
  \item{x}{the landmarks: a numeric matrix of 0 to 60 rows and two columns.}
  \item{accents}{the accent points, a matrix of 0 to 60 rows; \code{NULL}
    takes \code{attr(x, "accents")} (none when \code{x} has no such
    attribute). A matrix of no rows writes none.}
}
\details{
  Coordinates are stored rounded to the six-byte real (a 40-bit
  significand, about 12 significant digits; magnitudes from
  \eqn{2^{-128}}{2^-128} to just under \eqn{2^{127}}{2^127}); what is read
  is written back byte for byte. A file is written whole or not at all: it
  is written beside its target and then renamed over it.

  A file of another size, or one whose point counts are not 0 to 60, is not
  a shape file: an error says so.
}
\value{
  \code{tl_read_shape}: the \eqn{k \times 2}{k x 2} matrix of landmarks
  (columns \code{x} and \code{y}), with the accent points as its attribute
  \code{"accents"}.
  \code{tl_read_shapes}: a \eqn{k \times 2 \times n}{k x 2 x n} array, the
  names as its third dimnames.
  \code{tl_write_shape}: \code{path}, invisibly.
}
\seealso{\code{\link{tl_read_list}} for the names of a list file.}
\examples{
f <- file.path(tempdir(), "SH1")
tl_write_shape(cbind(c(0, 10, 11, 2), c(0, 1, 9, 12)), f,
               accents = cbind(5, 5))
s <- tl_read_shape(f)
s
attr(s, "accents")
file.size(f)   # 1536
}
\keyword{file}
