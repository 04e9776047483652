\name{tl_fit}
\alias{tl_fit}
\title{Fit One Landmark Shape onto Another}
\description{
  Fits configuration \code{B} onto \code{A} by a similarity (translation,
  rotation, uniform scale; no reflection), by least squares or by the
  resistant fit by repeated medians.
}
\usage{
tl_fit(A, B, method = c("ls", "resistant"))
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
}
\details{
  The least-squares fit is the one of \code{procOPA(A, B, scale = TRUE,
  reflect = FALSE)} in the \pkg{shapes} package: \code{R} and \code{s} are
  the same, and \code{Bhat} minus the centroid of \code{A} is its
  \code{Bhat}.

  Missing or infinite coordinates, fewer than two or more than 60
  landmarks, and a shape whose landmarks all lie on one point are errors.
}
\value{
  A list:
  \item{R}{the \eqn{2 \times 2}{2 x 2} rotation, acting on row vectors.}
  \item{s}{the scale.}
  \item{t}{the translation, \code{c(x, y)}.}
  \item{Bhat}{the fitted \code{B} in \code{A}'s frame: \code{s * B \%*\% R}
    plus \code{t} on every row.}
  \item{residuals}{\code{Bhat - A}.}
  \item{av_rel_length}{the mean length of the residual vectors.}
  \item{rms_rel_length}{their root mean square length.}
  \item{rho}{the scale of the fit (equal to \code{s}), as the program
    prints it.}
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
round(sqrt(rowSums(r$residuals^2)), 4)   # 0 0 0 0 14.2857
l <- tl_fit(A, B, method = "ls")
round(sqrt(rowSums(l$residuals^2)), 4)   # spread over all five
c(r$rho, l$rho)
}
\keyword{multivariate}
