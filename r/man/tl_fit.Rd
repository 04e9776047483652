\name{tl_fit}
\alias{tl_fit}
\alias{print.tl_fit}
\alias{summary.tl_fit}
\alias{print.summary.tl_fit}
\alias{plot.tl_fit}
\title{Fit One Landmark Shape onto Another}
\description{
  Fits configuration \code{B} onto \code{A} by a similarity (translation,
  rotation, uniform scale; no reflection), by least squares or by the
  resistant fit by repeated medians.
}
\usage{
tl_fit(A, B, method = c("ls", "resistant"))
\method{print}{tl_fit}(x, ...)
\method{summary}{tl_fit}(object, ...)
\method{plot}{tl_fit}(x, main = NULL, ...)
}
\arguments{
  \item{A}{the reference: a numeric \eqn{k \times 2}{k x 2} matrix of
    landmarks, \eqn{2 \le k \le 60}{2 <= k <= 60}.}
  \item{B}{the shape fitted onto \code{A}, with the same number of landmarks.}
  \item{method}{\code{"ls"}, the least-squares fit, or \code{"resistant"}:
    the least-squares fit followed by a correction of scale, rotation and
    translation estimated as medians of medians over all pairs of
    landmarks, which leaves a few displaced landmarks with the whole of
    their displacement instead of spreading it over all.}
  \item{x, object}{a \code{tl_fit}.}
  \item{main}{the plot's title; by default the fit's method.}
  \item{...}{further arguments: for \code{plot}, to \code{\link[graphics]{plot}}.}
}
\details{
  The least-squares fit is the one of \code{procOPA(A, B, scale = TRUE,
  reflect = FALSE)} in the \pkg{shapes} package: \code{R} and \code{s} are
  the same, and \code{Bhat} minus the centroid of \code{A} is its
  \code{Bhat}.

  The resistant fit depends on the frame of the coordinates: its
  translation is the median of the x and the median of the y residuals
  taken apart, so turning both shapes by the same angle changes its
  residuals unless the angle is a multiple of 90 degrees (its scale
  stays). Over all pairs of \code{gorf.dat} in \pkg{shapes}, turning both
  shapes by 30 degrees changes \code{av_rel_length} by up to 7\% (median
  0.7\%) and \code{rms_rel_length} by up to 11\% (median 1.5\%). The
  least-squares fit does not depend on the frame.

  A shape whose largest coordinate is beyond \eqn{2^{\pm 200}}{2^(+-200)}
  (1e160, 1e-170) is fitted scaled by a power of two and the results are
  given back in the units of \code{A}; a fit whose scale is beyond the
  range of doubles is an error naming \code{A} and \code{B}. Other shapes
  are fitted as they are, to the bit as the program fits them.

  Missing or infinite coordinates, fewer than two or more than 60
  landmarks, and a shape whose landmarks all lie on one point are errors.

  \code{print} shows the method, the scale, the angle, the translation and
  the three metrics to four decimals as the program prints them;
  \code{summary} gives the residual table of the program's listing (the
  coordinates of \code{A} and of the fitted \code{B}, the residual
  vectors and their lengths, then the metrics); \code{plot} draws
  \code{A}, the fitted \code{B} and the residual vectors.
}
\value{
  An object of class \code{tl_fit}, a list:
  \item{R}{the \eqn{2 \times 2}{2 x 2} rotation, acting on row vectors.}
  \item{s}{the scale.}
  \item{t}{the translation, \code{c(x, y)}.}
  \item{angle}{the angle of the rotation, in degrees (counter-clockwise).}
  \item{Bhat}{the fitted \code{B} in \code{A}'s frame: \code{s * B \%*\% R}
    plus \code{t} on every row.}
  \item{residuals}{\code{Bhat - A}.}
  \item{lengths}{the lengths of the residual vectors.}
  \item{A}{the reference, as given.}
  \item{av_rel_length}{the mean length of the residual vectors.}
  \item{rms_rel_length}{their root mean square length.}
  \item{size_ratio}{the scale of the fit (equal to \code{s}): the column
    the program heads \dQuote{rho}.}
  \item{method}{the method used.}
}
\seealso{\code{\link{tl_batch}} for all pairs of two sets of shapes.}
\examples{
# Five landmarks; B is A scaled by 0.7, turned by 20 degrees and shifted,
# with its fifth landmark moved by (8, -6).
A <- cbind(c(0, 10, 11, 2, -3), c(0, 1, 9, 12, 5))
th <- 20 * pi / 180
B <- 0.7 * A \%*\% matrix(c(cos(th), -sin(th), sin(th), cos(th)), 2) +
  rep(c(3, -2), each = 5)
B[5, ] <- B[5, ] + c(8, -6)

r <- tl_fit(A, B, method = "resistant")
r
round(r$lengths, 4)   # 0 0 0 0 14.2857
summary(r)
l <- tl_fit(A, B, method = "ls")
round(l$lengths, 4)   # spread over all five
c(r$size_ratio, l$size_ratio)
plot(r)
}
\keyword{multivariate}
