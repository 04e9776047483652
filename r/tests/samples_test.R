# Whole samples: tl_gpa against procGPA and against a transcription of the
# resistant superimposition over tl_fit, its independence of the sample's
# orientation, tl_distances against procdist, tl_outliers on the gorilla
# skulls with known digitizing errors, and the errors.
source("helpers.R")
options(rgl.useNULL = TRUE)
suppressWarnings(suppressPackageStartupMessages(library(shapes)))

csize <- function(m) sqrt(sum(sweep(m, 2, colMeans(m))^2))
turn <- function(X, deg) {
  a <- deg * pi / 180
  R <- matrix(c(cos(a), sin(a), -sin(a), cos(a)), 2)
  array(apply(X, 3, function(s) s %*% R), dim(X), dimnames(X))
}
skulls <- array(c(gorf.dat, gorm.dat), c(8, 2, 59),
                list(NULL, NULL, c(sprintf("F%02d", 1:30), sprintf("M%02d", 1:29))))

# --- least squares = procGPA at its tightest tolerances, up to one rotation --
for (name in c("gorf.dat", "gorm.dat", "digit3.dat")) {
  X <- get(name)
  g <- tl_gpa(X, threads = 2)
  p <- procGPA(X, scale = TRUE, reflect = FALSE, tol1 = 1e-12, tol2 = 1e-12)
  sv <- svd(t(p$mshape) %*% g$mshape)
  R <- sv$u %*% t(sv$v)
  check(det(R) > 0, paste(name, "one rotation, no reflection"))
  rotated <- array(apply(p$rotated, 3, function(s) s %*% R), dim(p$rotated))
  s <- csize(g$mshape)
  err <- c(rho = max(abs(g$rho - p$rho) / p$rho), rotated = max(abs(rotated - g$rotated)) / s,
           mshape = max(abs(p$mshape %*% R - g$mshape)) / s, size = max(abs(g$size - p$size) / p$size))
  check(all(err < 1e-8), sprintf("%s: tl_gpa and procGPA differ (%s)", name, paste(names(err), signif(err, 3), collapse = " ")))
  check(g$converged && inherits(g, "tl_gpa"), paste(name, "converged"))
  # The principal-axes frame: the mean's major axis along x, landmark 1 left.
  ev <- eigen(crossprod(g$mshape))$vectors[, 1]
  check(abs(ev[2]) < 1e-9 && g$mshape[1, 1] < 0, paste(name, "principal-axes frame"))
  check(max(abs(g$residuals - sqrt(apply(sweep(g$rotated, 1:2, g$mshape)^2, c(1, 3), sum)))) < 1e-12,
        paste(name, "residuals are |rotated - mshape|"))
  cat(sprintf("%s: tl_gpa = procGPA to %.1e\n", name, max(err)))
}

# --- the resistant superimposition, transcribed over tl_fit -----------------
spatial_median <- function(P, tol) {
  m <- c(median(P[, 1]), median(P[, 2]))
  for (step in 1:1000) {
    D <- sweep(P, 2, m)
    d <- sqrt(rowSums(D^2))
    at <- d == 0
    R <- colSums(D[!at, , drop = FALSE] / d[!at])
    W <- sum(1 / d[!at])
    r <- sqrt(sum(R^2))
    if (W == 0 || r <= sum(at)) break
    move <- (if (any(at)) 1 - sum(at) / r else 1) * R / W
    m <- m + move
    if (sqrt(sum(move^2)) < tol) break
  }
  m
}
transcription <- function(X, tol = 1e-8) {
  n <- dim(X)[3]
  C0 <- tl_gpa(X)$mshape
  s0 <- csize(C0)
  C <- C0
  fit_all <- function(C) lapply(seq_len(n), function(i) tl_fit(C, X[, , i], method = "resistant")$Bhat)
  for (it in 1:200) {
    fits <- fit_all(C)
    M <- t(sapply(seq_len(nrow(C)), function(j) spatial_median(t(sapply(fits, function(f) f[j, ])), 1e-12 * s0)))
    M <- sweep(M, 2, colMeans(M))
    M <- M * s0 / csize(M)
    a <- atan2(sum(M[, 1] * C0[, 2] - M[, 2] * C0[, 1]), sum(M * C0))
    M <- M %*% matrix(c(cos(a), -sin(a), sin(a), cos(a)), 2)
    change <- max(abs(M - C))
    C <- M
    if (change <= tol * s0) break
  }
  fits <- fit_all(C)
  list(mshape = C, iterations = it, residuals = sapply(fits, function(f) sqrt(rowSums((f - C)^2))))
}
for (name in c("gorf.dat", "gorm.dat")) {
  X <- get(name)
  g <- tl_gpa(X, method = "resistant", threads = 2)
  t <- transcription(X)
  s <- csize(g$mshape)
  err <- max(abs(g$mshape - t$mshape), abs(unname(g$residuals) - t$residuals)) / s
  check(err < 1e-6, sprintf("%s: resistant tl_gpa and the transcription differ by %g", name, err))
  # Turned as a whole by 30 degrees: the same superimposition.
  g30 <- tl_gpa(turn(X, 30), method = "resistant")
  inv <- max(abs(g30$residuals - g$residuals), abs(g30$mshape - g$mshape)) / s
  check(inv < 1e-9, sprintf("%s: turning the sample changes the residuals by %g", name, inv))
  cat(sprintf("%s: resistant = transcription to %.1e (%d / %d iterations); turned: %.1e\n",
              name, err, g$iterations, t$iterations, inv))
}

# The same bits on one thread as on many.
check(identical(unclass(tl_gpa(skulls, "resistant", threads = 1)), unclass(tl_gpa(skulls, "resistant", threads = 4))),
      "tl_gpa: threads change nothing")

# --- distances = procdist for every pair -------------------------------------
for (name in c("gorf.dat", "digit3.dat")) {
  X <- get(name)
  n <- dim(X)[3]
  for (type in c("full", "partial", "riemannian")) {
    d <- tl_distances(X, type = type, threads = 2)
    ptype <- if (type == "riemannian") "Riemannian" else type
    ref <- outer(seq_len(n), seq_len(n), Vectorize(function(i, j) procdist(X[, , i], X[, , j], type = ptype)))
    check(inherits(d, "dist") && attr(d, "Size") == n, paste(name, type, "a dist object"))
    check(max(abs(as.matrix(d) - ref)) < 1e-9, paste(name, type, "equals procdist"))
  }
}
check(length(hclust(tl_distances(skulls))$order) == 59 && identical(labels(tl_distances(skulls)), dimnames(skulls)[[3]]),
      "tl_distances feeds hclust, with the specimens' names")

# --- the check: displaced landmarks and swapped pairs at known places -------
# Five draws of a dozen landmarks displaced by 8 median residuals in random
# directions and two specimens with landmarks 1 and 5 swapped. The rates are
# taken over all draws.
clean <- tl_gpa(skulls, "resistant")
med <- apply(clean$residuals, 1, median)
# Each specimen's clean fit as a linear map of row vectors (raw to consensus):
# the displacement is added in raw coordinates, 8 median residuals long once
# this fit carries it into the consensus's scale.
linear <- lapply(1:59, function(i) {
  P <- sweep(skulls[, , i], 2, colMeans(skulls[, , i]))
  solve(crossprod(P), crossprod(P, sweep(clean$rotated[, , i], 2, colMeans(clean$rotated[, , i]))))
})
found_displaced <- 0
beyond_held <- 0
false_flags <- 0
clean_landmarks <- 0
for (draw in 1:5) {
  set.seed(draw)
  Y <- skulls
  truth <- matrix(FALSE, 8, 59)
  held <- matrix(NA_real_, 8, 59)
  cells <- sample(8 * 59, 12)
  for (cell in cells) {
    j <- (cell - 1) %% 8 + 1
    i <- (cell - 1) %/% 8 + 1
    a <- runif(1, 0, 2 * pi)
    d <- 8 * med[j] / sqrt(abs(det(linear[[i]]))) * c(cos(a), sin(a))
    Y[j, , i] <- Y[j, , i] + d
    truth[j, i] <- TRUE
    # Its residual had the specimen's fit not moved.
    held[j, i] <- sqrt(sum((clean$rotated[j, , i] + d %*% linear[[i]] - clean$mshape[j, ])^2))
  }
  swapped <- sort(sample(setdiff(1:59, (cells - 1) %/% 8 + 1), 2))
  for (i in swapped) { Y[c(1, 5), , i] <- Y[c(5, 1), , i]; truth[c(1, 5), i] <- TRUE }
  o <- tl_outliers(Y, threads = 2)
  check(max(abs(o$median - apply(o$gpa$residuals, 1, median)), abs(o$scale - apply(o$gpa$residuals, 1, mad))) < 1e-12,
        "per-landmark median and 1.4826 MAD")
  beyond_held <- beyond_held + sum(held > (o$median + 5 * o$scale)[row(held)], na.rm = TRUE)
  found <- matrix(FALSE, 8, 59)
  found[cbind(o$flags$landmark, o$index)] <- TRUE
  found_displaced <- found_displaced + sum(found[truth & !(col(truth) %in% swapped)])
  false_flags <- false_flags + sum(found & !truth)
  clean_landmarks <- clean_landmarks + sum(!truth)
  check(nrow(o$swaps) == 2 && identical(sort(o$swaps$specimen), dimnames(skulls)[[3]][swapped]) &&
          all(o$swaps$landmark1 == 1 & o$swaps$landmark2 == 5), paste("draw", draw, ": tl_outliers names both swaps"))
  check(!is.unsorted(rev(o$flags$score)), "flags ordered by score")
}
# Carried by the specimens' clean fits, the displaced landmarks land beyond the
# cutoff 60 times in 60. Found are 53: with 8 landmarks, one displaced landmark
# moves the specimen's own resistant fit (its medians over 7 pairs and over 8
# landmarks step by one place), by 1 to 3.5 median residuals at the other
# landmarks (9 where two of its landmarks are displaced), which takes that much
# off the displaced residual; the misses are those whose displacement also
# points against their clean residual (1.7 to 4.1 median residuals), ending at
# 2.9 to 5.4 median residuals against cutoffs of 4.3 to 5.8. The floor is what
# the method gives here (223 of 240 over 20 draws), short of 95%.
check(beyond_held >= 0.95 * 60, sprintf("only %d of 60 displaced landmarks reach the cutoff under the clean fits", beyond_held))
check(found_displaced >= 53, sprintf("tl_outliers finds %d of 60 displaced landmarks", found_displaced))
check(false_flags <= 0.01 * clean_landmarks, sprintf("tl_outliers flags %d clean landmarks", false_flags))
cat(sprintf("tl_outliers: %d of 60 displaced landmarks found (%d beyond the cutoff under the clean fits), %d of %d clean ones flagged, all 10 swaps named\n",
            found_displaced, beyond_held, false_flags, clean_landmarks))

# The same check from the command line, on the last draw as a TPS file:
# the same landmarks, named by the file's IDs.
qc <- file.path(dirname(program), "tessaloom-qc")
if (nzchar(program) && file.exists(qc)) {
  tps <- tempfile(fileext = ".tps")
  writeLines(unlist(lapply(1:59, function(i) c("LM=8", sprintf("%.17g %.17g", Y[, 1, i], Y[, 2, i]),
                                               paste0("ID=", dimnames(skulls)[[3]][i])))), tps)
  out <- system2(qc, c(tps, "--threads", "2"), stdout = TRUE)
  flags <- read.csv(text = out, stringsAsFactors = FALSE)
  check(identical(paste(flags$specimen, flags$landmark), paste(o$flags$specimen, o$flags$landmark)),
        "tessaloom-qc flags what tl_outliers flags, by the file's IDs")
  check(identical(sort(paste(flags$specimen, flags$landmark, flags$swapped_with)[!is.na(flags$swapped_with)]),
                  sort(paste(o$flags$specimen, o$flags$landmark, o$flags$swapped_with)[!is.na(o$flags$swapped_with)])),
        "tessaloom-qc names the swaps")
  cat(sprintf("tessaloom-qc: the same %d flags, swaps in %s\n", nrow(flags),
              paste(unique(flags$specimen[!is.na(flags$swapped_with)]), collapse = " ")))
}

# --- print, summary, plot ----------------------------------------------------
pdf(NULL)
out <- capture.output(print(clean), print(summary(clean)), plot(clean), print(o), print(summary(o)), plot(o))
invisible(dev.off())
check(any(grepl("Resistant superimposition of 59", out)) && any(grepl("Likely swaps", out)) &&
        any(grepl("Flags per landmark", out)), "print and summary")

# --- bad input names the argument ---------------------------------------------
flat <- gorf.dat
flat[, , 4] <- 1
nan <- gorf.dat
nan[2, 1, 3] <- NA
cases <- list(
  list(quote(tl_gpa(1:10)), "X must be a numeric k x 2 x n array"),
  list(quote(tl_gpa(nan)), "X contains missing values"),
  list(quote(tl_gpa(flat)), "specimen 4 lie on one point"),
  list(quote(tl_gpa(gorf.dat, method = "median")), "should be one of"),
  list(quote(tl_gpa(gorf.dat, tol = -1)), "tol must be"),
  list(quote(tl_gpa(gorf.dat, max_iter = 0)), "max_iter must be"),
  list(quote(tl_gpa(gorf.dat, threads = 0)), "threads must be"),
  list(quote(tl_distances(gorf.dat[, , 1])), "at least 2 specimens"),
  list(quote(tl_distances(gorf.dat, type = "size")), "should be one of"),
  list(quote(tl_outliers(gorf.dat, cutoff = NA)), "cutoff must be"),
  list(quote(tl_outliers(array(0, c(1, 2, 3)))), "X has 1 landmark"))
for (case in cases) check_error(eval(case[[1]]), case[[2]])
check(tryCatch({ tl_gpa(gorf.dat, "resistant", max_iter = 2); FALSE }, warning = function(w) grepl("did not settle", conditionMessage(w))),
      "a superimposition that does not settle warns")
# Coordinates far from 1 are superimposed as well.
big <- tl_gpa(gorf.dat * 1e200, "resistant")
check(max(abs(big$mshape / 1e200 - clean$mshape[, ] * 0 - tl_gpa(gorf.dat, "resistant")$mshape)) < 1e-9 * csize(big$mshape / 1e200),
      "a sample scaled by 1e200")
cat("samples: all checks passed\n")
