\name{tl_read_tps}
\alias{tl_read_tps}
\title{Read Landmarks from a TPS File}
\description{
  Reads the specimens of a TPS file, by the same reader and the same checks
  as \command{tessaloom-convert import}, into a
  \eqn{k \times 2 \times n}{k x 2 x n} array.
}
\usage{
tl_read_tps(path, scale = FALSE, missing_negative = FALSE)
}
\arguments{
  \item{path}{the file.}
  \item{scale}{\code{TRUE}: multiply each specimen's coordinates by its
    \code{SCALE=} (the converter's \option{--scale}).}
  \item{missing_negative}{\code{TRUE}: a negative coordinate marks a
    missing landmark, which refuses its specimen (the converter's
    \option{--missing-negative}).}
}
\details{
  \code{LM=n} begins a specimen and is followed by its n landmarks;
  \code{CURVES=} and \code{POINTS=} blocks give curve points, \code{ID=},
  \code{IMAGE=} and \code{SCALE=} belong to the specimen begun by the last
  \code{LM=}; comment lines (\code{#}), other keys, blank lines and any
  line ends are accepted. What the converter refuses is an error here,
  listing every refusal with its file and line, in the converter's words:
  3-D specimens (\code{LM3=}), counts that the coordinate lines do not
  match, lines that are not TPS, more than 60 landmarks, coordinates beyond
  the range of a shape file. What the converter warns of is a warning.
  The specimens must all have the same number of landmarks.
}
\value{
  A numeric \eqn{k \times 2 \times n}{k x 2 x n} array whose third
  dimnames are the specimens' IDs (else their image names, else their
  numbers in the file). When some specimen has curve points, attribute
  \code{"accents"} holds them, a list of one matrix per specimen.
}
\seealso{\code{\link{tl_batch}}, \code{\link{tl_read_shapes}}.}
\examples{
f <- tempfile(fileext = ".tps")
writeLines(c("LM=3", "0 0", "10 1", "4 8", "ID=one",
             "LM=3", "1 0", "11 2", "4 9", "ID=two"), f)
X <- tl_read_tps(f)
dimnames(X)[[3]]
tl_fit(X[, , 1], X[, , 2])
unlink(f)
}
\keyword{file}
