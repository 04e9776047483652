#!/usr/bin/env python3
"""numpy's time for the arithmetic of the batch's fits, for comparison.

    python3 bench/numpy_fits.py [--machine] DIR   (DIR holds BENCH.LST and its shape files)

--machine prints three lines for bench/batch_run.sh instead: "lsq_alone S",
"lsq_metrics S" (seconds for every file against every file) and "rm_fit S"
(seconds per repeated-median fit).

Least squares: every file fitted onto every file, one pass per shape-1 with
all shape-2 files as one array, so numpy works at its best: the closed form
alone, and again with the transform applied and the residual lengths' mean
and root mean square.
Repeated medians: one fit at a time (pair ratios and angles as 60 x 60
arrays, medians of rows, medians of the row medians, median translations),
the way the fit is defined; the time is per fit.
"""
import struct
import sys
import time

import numpy as np


def real48(b):
    if b[0] == 0:
        return 0.0
    f = 0
    for k in range(5, 0, -1):
        f = (f << 8) | b[k]
    f &= (1 << 39) - 1
    v = (1 + f / 2.0**39) * 2.0 ** (b[0] - 129)
    return -v if b[5] & 0x80 else v


def read_shape(path):
    data = open(path, "rb").read()
    vals = [real48(data[6 * k : 6 * k + 6]) for k in range(256)]
    n = int(round(vals[240]))
    return np.array(vals[0:n]), np.array(vals[60 : 60 + n])


def least_squares_all(X, Y, residuals):
    """Fits every shape (rows of U, V) onto every shape; returns the seconds."""
    U, V = X, Y
    n = X.shape[1]
    start = time.perf_counter()
    for i in range(X.shape[0]):
        x, y = X[i], Y[i]
        Sx, Sy = x.sum(), y.sum()
        Su, Sv = U.sum(1), V.sum(1)
        Sux, Suy, Svx, Svy = U @ x, U @ y, V @ x, V @ y
        Suu, Svv = (U * U).sum(1), (V * V).sum(1)
        D = ((Suu - Su * Su / n) + Svv) - Sv * Sv / n
        a = (((Sux - Su * Sx / n) + Svy) - Sv * Sy / n) / D
        b = (((Suy - Su * Sy / n) - Svx) + Sv * Sx / n) / D
        tx = ((Sx - a * Su) + b * Sv) / n
        ty = ((Sy - a * Sv) - b * Su) / n
        if not residuals:
            continue
        F = a[:, None] * U - b[:, None] * V + tx[:, None]
        G = b[:, None] * U + a[:, None] * V + ty[:, None]
        L = np.hypot(F - x, G - y)
        av, rms = L.mean(1), np.sqrt((L * L).mean(1))
    return time.perf_counter() - start


def robust_fit(x, y, u, v):
    n = len(x)
    Sx, Sy, Su, Sv = x.sum(), y.sum(), u.sum(), v.sum()
    D = ((u @ u - Su * Su / n) + v @ v) - Sv * Sv / n
    a = (((u @ x - Su * Sx / n) + v @ y) - Sv * Sy / n) / D
    b = (((u @ y - Su * Sy / n) - v @ x) + Sv * Sx / n) / D
    tx, ty = ((Sx - a * Su) + b * Sv) / n, ((Sy - a * Sv) - b * Su) / n
    F, G = a * u - b * v + tx, b * u + a * v + ty
    dX, dY = x[None, :] - x[:, None], y[None, :] - y[:, None]
    dU, dV = F[None, :] - F[:, None], G[None, :] - G[:, None]
    keep = (dU != 0) & (dV != 0)
    with np.errstate(divide="ignore", invalid="ignore"):
        ratio = np.where(keep, np.sqrt((dX * dX + dY * dY) / (dU * dU + dV * dV)), np.nan)
        angle = np.where(keep, np.arctan((dU * dY - dV * dX) / (dU * dX + dV * dY)), np.nan)
    rho = np.median(np.nanmedian(ratio, axis=1))
    t = np.median(np.nanmedian(angle, axis=1))
    c, s = rho * np.cos(t), rho * np.sin(t)
    mx = np.median((x - c * F) + s * G)
    my = np.median((y - s * F) - c * G)
    return rho, t, mx, my


def main():
    args = sys.argv[1:]
    machine = "--machine" in args
    args = [a for a in args if a != "--machine"]
    folder = args[0] if args else "."
    lines = open(f"{folder}/BENCH.LST").read().split("\n")
    names = [l[:15].strip() for l in lines[1 : 1 + int(lines[0].split()[0])]]
    shapes = [read_shape(f"{folder}/{name}") for name in names]
    X = np.array([s[0] for s in shapes])
    Y = np.array([s[1] for s in shapes])
    files, n = X.shape
    if not machine:
        print(f"numpy {np.__version__}, {files} files of {n} landmarks")
    for residuals, what, key in ((False, "the fits alone", "lsq_alone"),
                                 (True, "fits and residual metrics", "lsq_metrics")):
        seconds = least_squares_all(X, Y, residuals)
        if machine:
            print(key, f"{seconds:.6f}")
        else:
            print(f"least squares, {files * files} fits, {what}: {seconds:.3f} s "
                  f"({seconds / (files * files) * 1e6:.2f} us per fit)")
    fits = min(files, 300)
    start = time.perf_counter()
    for j in range(fits):
        robust_fit(X[0], Y[0], X[j], Y[j])
    per = (time.perf_counter() - start) / fits
    if machine:
        print("rm_fit", f"{per:.9f}")
    else:
        print(f"repeated medians, one fit at a time: {per * 1e6:.0f} us per fit "
              f"({per * files * files:.0f} s for {files * files} fits)")


if __name__ == "__main__":
    main()
