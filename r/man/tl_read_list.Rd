\name{tl_read_list}
\alias{tl_read_list}
\title{Read the Names of a List File}
\description{
  A list file (\file{.LST}) names the shape files of a batch: its first
  line holds the number of names, each following line one name (the first
  15 characters of the line).
}
\usage{
tl_read_list(path)
}
\arguments{
  \item{path}{the list file.}
}
\details{
  The names are read as the program reads them: at most 600, at most the
  number the file declares. A file with fewer lines than it declares, or
  more than 600 names, gives a warning that says how many are read. A file
  whose first line does not start with a number is an error.

  \command{tessaloom-convert import} writes beside the list \file{NAME.LST}
  the file \file{NAME.ids} of the specimens' IDs (one line \code{name,ID}
  each), since the names it gives the shape files have at most 8
  characters. Where that file is, the IDs are the names of the result (a
  file without an ID is named by itself), and \code{tl_read_shapes} takes
  them as the specimens' names.
}
\value{
  The names, a character vector, named by the specimens' IDs where the
  list has an IDs file. They are file names relative to the folder the
  program runs in, usually the list's own folder.
}
\examples{
d <- tempfile("shapes")
dir.create(d)
for (i in 1:3)
  tl_write_shape(cbind(c(0, 10, 11, 2), c(0, 1, 9, 12)) + i / 10,
                 file.path(d, paste0("LF0", i)))
writeLines(c("3", "LF01", "LF02", "LF03"), file.path(d, "LEAVES.LST"))
files <- tl_read_list(file.path(d, "LEAVES.LST"))
X <- tl_read_shapes(file.path(d, files), files)
tl_batch(X, threads = 1)$size_ratio
}
\keyword{file}
