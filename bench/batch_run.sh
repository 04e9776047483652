#!/bin/bash
# The benchmark table: one row per batch command and fit mode, each run of
# the whole program over a list of shape files (every file against every
# file, range type 1, script display, printer to a file), and the two fits
# alone (Google Benchmark, build/tessaloom_bench). Columns: the time on one
# processor (taskset -c $CORE), on all of them, per comparison (one
# processor), the peak memory (/usr/bin/time), numpy's time for the same
# arithmetic (bench/numpy_fits.py, when python3-numpy is installed), and
# whether the outputs are those recorded in bench/reference.md5.
#
#   bench/batch_run.sh [FILES [LANDMARKS]]      (defaults 600 and 60)
#
# Environment: BUILD (default build), BENCH_DIR (default $BUILD/bench-batch),
# ROWS (the rows to run, default all, by name: "B-L B-R ..."), CORE (the
# processor of the one-processor runs, default the last), REPEAT (runs of
# each, the fastest shown, default 1), KEEP=1 keeps each row's last outputs,
# RECORD=1 appends their checksums to $WORK/reference.md5.
set -eu

FILES=${1:-600}
LANDMARKS=${2:-60}
BUILD=${BUILD:-build}
BIN=$(cd "$BUILD" && pwd)/tessaloom
CONVERT=$(cd "$BUILD" && pwd)/tessaloom-convert
MICRO=$(cd "$BUILD" && pwd)/tessaloom_bench
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=${BENCH_DIR:-$BUILD/bench-batch}/${FILES}x${LANDMARKS}
CORE=${CORE:-$(($(nproc) - 1))}
REPEAT=${REPEAT:-1}
ROWS=${ROWS:-}
COMPARISONS=$((FILES * FILES))

[ -x "$BIN" ] && [ -x "$CONVERT" ] || { echo "build first: $BIN, $CONVERT" >&2; exit 2; }
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)

# The shape files: random shapes near one base shape (turned, scaled,
# shifted, every landmark disturbed), from a minimal standard generator so
# the files are the same with every awk.
if [ ! -f "$WORK/BENCH.LST" ]; then
  awk -v F="$FILES" -v L="$LANDMARKS" '
    function rnd() { x = (x * 48271) % 2147483647; return x / 2147483647 }
    BEGIN {
      x = 20240101; pi = atan2(0, -1)
      print "specimen,landmark,x,y"
      for (k = 1; k <= L; ++k) {
        t = 2 * pi * (k - 1) / L
        bx[k] = 40 * cos(t) + 8 * cos(3 * t); by[k] = 25 * sin(t) + 5 * sin(2 * t)
      }
      for (s = 1; s <= F; ++s) {
        a = (rnd() - 0.5) * 0.6; sc = 0.8 + 0.4 * rnd()
        tx = (rnd() - 0.5) * 20; ty = (rnd() - 0.5) * 20
        for (k = 1; k <= L; ++k) {
          u = bx[k] + (rnd() - 0.5) * 3; v = by[k] + (rnd() - 0.5) * 3
          printf "B%04d,%d,%.4f,%.4f\n", s, k, sc * (cos(a) * u - sin(a) * v) + tx, sc * (sin(a) * u + cos(a) * v) + ty
        }
      }
    }' > "$WORK/shapes.csv"
  (cd "$WORK" && "$CONVERT" import shapes.csv --list BENCH --force >/dev/null)
fi

wanted() { [ -z "$ROWS" ] || case " $ROWS " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
# The wall clock is bash's own (EPOCHREALTIME, read as start=${EPOCHREALTIME/,/.}
# whatever the locale's decimal point): reading it starts no process, which
# would add a millisecond or two to every figure.
# What may differ between machines: the free space on the stats screen.
steady() { sed 's/[0-9]* k-bytes free/# k-bytes free/' "$1"; }

# numpy's seconds for the arithmetic of the rows: every file against every
# file by least squares (alone, or with the transform applied and the
# residual metrics), and one repeated-median fit.
lsq_alone=- lsq_metrics=- rm_fit=-
if /usr/bin/python3 -c 'import numpy' 2>/dev/null; then
  eval "$(/usr/bin/python3 "$HERE/numpy_fits.py" --machine "$WORK" | awk '{ print $1 "=" $2 }')"
fi
numpy_seconds() {
  case $1 in
    lsq_alone | lsq_metrics)
      eval "t=\$$1"
      [ "$t" = - ] && echo - || awk -v t="$t" 'BEGIN { printf "%.3f", t }' ;;
    rm) [ "$rm_fit" = - ] && echo - || awk -v t="$rm_fit" -v n="$COMPARISONS" 'BEGIN { printf "%.3f", t * n }' ;;
    *) echo - ;;
  esac
}

status=0
printf '%s files of %s landmarks, %s comparisons; one processor: %s of %s\n' \
  "$FILES" "$LANDMARKS" "$COMPARISONS" "$CORE" "$(nproc)"
printf '%-36s %9s %9s %12s %9s %9s %9s %9s  %s\n' "command, fit" "1 proc s" "all s" "per compar." "peak MiB" \
  "numpy s" "text MB" "dd s" "outputs"
line() {  # label one-s all-s per-us MiB numpy verdict [text-MB dd-s]
  awk -v l="$1" -v o="$2" -v a="$3" -v p="$4" -v m="$5" -v y="$6" -v v="$7" -v t="${8:--}" -v d="${9:--}" 'BEGIN {
    printf "%-36s %9s %9s %9s us %9s %9s %9s %9s  %s\n", l, o, a, p, m, y, t, d, v }'
}

# A fit alone: Google Benchmark's time per fit at LANDMARKS landmarks, on
# one processor; "1 proc s" is that time for every file against every file.
fit() {  # name label benchmark numpy
  wanted "$1" || return 0
  if [ ! -x "$MICRO" ]; then line "$2" - - - - - "no tessaloom_bench (libbenchmark-dev)"; return 0; fi
  ns=$(taskset -c "$CORE" "$MICRO" --benchmark_filter="^$3/$LANDMARKS\$" --benchmark_repetitions=5 \
    --benchmark_format=json 2>/dev/null | /usr/bin/python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
scale = {"ns": 1, "us": 1e3, "ms": 1e6}
print(min(b["real_time"] * scale[b["time_unit"]] for b in runs))')
  line "$2" "$(awk -v t="$ns" -v n="$COMPARISONS" 'BEGIN { printf "%.3f", t * n / 1e9 }')" - \
    "$(awk -v t="$ns" 'BEGIN { printf "%.3f", t / 1e3 }')" - "$(numpy_seconds "$4")" "fastest of 5"
}

# One batch command: the fit-mode key, then the command's keys with @ for
# the range 1..FILES; the run ends with Z Z. OUT is "out" when the command
# writes a text file (as OUTFILE.txt; its checksum follows the printer
# file's, and dd writes as many bytes beside it, on the same processor:
# the bound of writing the text), "avg" when the average and covariance
# files it writes count among its outputs (checksummed in name order; the
# average files are removed after every row), REF the checksums' key in
# bench/reference.md5, COUNT the comparisons when not FILES x FILES.
run_once() {  # keys-file where: sets elapsed, rss
  rm -f "$WORK/TABLE.PRN" "$WORK/OUTFILE.txt"
  cd "$WORK"
  start=${EPOCHREALTIME/,/.}
  $2 /usr/bin/time -f '%M' -o time.txt "$BIN" --display=script \
    --printer=TABLE.PRN --clock=2024-01-02T03:04:05 < "$1" > console.txt 2> notices.txt
  end=${EPOCHREALTIME/,/.}
  cd - > /dev/null
  elapsed=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
  rss=$(tail -1 "$WORK/time.txt")
}
faster() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b == "" || a < b) }'; }
# dd writing BYTES to a file in $WORK on the benchmark's processor, 64 KiB a
# write, then fsync as the program does before it renames a text output in
# place: sets dd (the fastest of REPEAT).
dd_same() {
  dd="" r=1
  while [ "$r" -le "$REPEAT" ]; do
    start=${EPOCHREALTIME/,/.}
    taskset -c "$CORE" dd if=/dev/zero of="$WORK/dd.out" bs=65536 count=$((($1 + 65535) / 65536)) conv=fsync 2>/dev/null
    end=${EPOCHREALTIME/,/.}
    t=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
    faster "$t" "$dd" && dd=$t
    r=$((r + 1))
  done
  rm -f "$WORK/dd.out"
}
batch() {  # name label mode keys out ref numpy [count]
  wanted "$1" || return 0
  keys="$WORK/keys-$1"
  count=${8:-$COMPARISONS}
  printf '%s\n%b' "$3" "$(echo "$4" | sed "s/@/1 $FILES/g")" > "$keys"
  [ "$5" = out ] && printf 'OUTFILE\n' >> "$keys"
  printf 'Z\nZ\n' >> "$keys"
  want=$(awk -v k="${FILES}x${LANDMARKS}-$6" '$1 == k { print $2, $3 }' "$HERE/reference.md5")
  verdict="not recorded" one="" all="" peak=0 run=1 bytes=0
  while [ "$run" -le "$REPEAT" ]; do
    for where in one all; do
      if [ $where = one ]; then run_once "$keys" "taskset -c $CORE"; else run_once "$keys" ""; fi
      if [ $where = one ]; then faster "$elapsed" "$one" && one=$elapsed; else faster "$elapsed" "$all" && all=$elapsed; fi
      [ "$rss" -gt "$peak" ] && peak=$rss
      if [ "$5" = avg ]; then
        out=$(cd "$WORK" && cat TABLE.PRN $(ls *.avg *.cov 2>/dev/null | LC_ALL=C sort) 2>/dev/null | md5sum | cut -d' ' -f1)
      else
        out=$(cat "$WORK/TABLE.PRN" "$WORK/OUTFILE.txt" 2>/dev/null | md5sum | cut -d' ' -f1)
      fi
      [ -f "$WORK/OUTFILE.txt" ] && bytes=$(wc -c < "$WORK/OUTFILE.txt")
      rm -f "$WORK"/*.avg "$WORK"/*.cov
      console=$(steady "$WORK/console.txt" | md5sum | cut -d' ' -f1)
      if [ -n "$want" ]; then
        if [ "$want" = "$out $console" ]; then
          [ "$verdict" = DIFFERENT ] || verdict="same as recorded"
        else
          verdict=DIFFERENT
          status=1
        fi
      fi
    done
    run=$((run + 1))
  done
  [ "${RECORD:-}" = 1 ] && echo "${FILES}x${LANDMARKS}-$6 $out $console" >> "$WORK/reference.md5"
  if [ "${KEEP:-}" = 1 ]; then
    mv "$WORK/console.txt" "$WORK/console-$1.txt"
    [ -f "$WORK/TABLE.PRN" ] && mv "$WORK/TABLE.PRN" "$WORK/printer-$1.prn"
    [ -f "$WORK/OUTFILE.txt" ] && mv "$WORK/OUTFILE.txt" "$WORK/out-$1.txt"
  fi
  rm -f "$WORK/TABLE.PRN" "$WORK/OUTFILE.txt" "$WORK/console.txt"
  text=- dd=-
  if [ "$bytes" -gt 0 ]; then
    text=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
    dd_same "$bytes"
  fi
  line "$2" "$one" "$all" "$(awk -v t="$one" -v n="$count" 'BEGIN { printf "%.3f", t / n * 1e6 }')" \
    "$(awk -v m="$peak" 'BEGIN { printf "%.1f", m / 1024 }')" "$(numpy_seconds "$7")" "$verdict" "$text" "$dd"
}

# The keys of e: range-1 the groups 1..13, range-2 the whole list, and 13
# groups of as many files each as the list allows (the last takes the
# rest), each with its first file as the reference.
GROUPS_E=$(awk -v F="$FILES" 'BEGIN {
  n = F < 13 ? F : 13; printf "1 %d\\r1 %d\\r%d\\n", n, F, n
  for (g = 1; g <= n; ++g) {
    b = int((g - 1) * F / n) + 1; e = g == n ? F : int(g * F / n)
    printf "%d %d %d\\r", b, e, b
  }
}')
E_GROUPS=$((FILES < 13 ? FILES : 13))
# The component vectors of s: the landmarks of the list's first file.
[ -f "$WORK/BENCH.svd" ] || cp "$WORK/B0001" "$WORK/BENCH.svd"

# The rows: name, label, then what the row runs and numpy's counterpart.
fit   fit-L "least-squares fit alone"             BM_LeastSquaresFit lsq_alone
fit   fit-R "repeated-median fit alone"           BM_RobustFit       rm
fit   out-L "least-squares fit, these outlines"   BM_LeastSquaresFitOutlines -
fit   out-R "repeated-median fit, these outlines" BM_RobustFitOutlines -
fit   own-L "least squares, own sums kept"        BM_LeastSquaresFitOwnSums -
batch B-L   "B printed table, least squares"      L 'B\nBENCH\n1\n@\r1\n@\r' "" L    lsq_metrics
batch B-R   "B printed table, repeated medians"   R 'B\nBENCH\n1\n@\r1\n@\r' "" R    rm
batch g-L   "g plot with dots, least squares"     L 'g\nBENCH\n1\n@\r1\n@\r' "" gL   lsq_metrics
batch b-L   "b fitted shapes, least squares"      L 'b\nBENCH\n1\n@\r'       out bL lsq_metrics
batch c-L   "c Av-Rel-Length, least squares"      L 'c\nBENCH\n1\n@\r'       out cL lsq_metrics
batch d-R   "d RMS-rel-length, repeated medians"  R 'd\nBENCH\n1\n@\r'       out dR rm
batch c-R   "c Av-Rel-Length, repeated medians"   R 'c\nBENCH\n1\n@\r'       out cR rm
batch d-L   "d RMS-rel-length, least squares"     L 'd\nBENCH\n1\n@\r'       out dL lsq_metrics
batch G-L   "G averages, least squares"           L 'G\nBENCH\n1\n@\r1\n@\r' "" GL   -
batch O-L   "O bootstrap 1000 draws, least sq."   L 'O\nBENCH\n1\n@\r1\n@\r' avg OL  - $((FILES * 1000))
batch s-L   "s SVD scores, least squares"         L 's\nBENCH\n1\n@\r1\n@\rBENCH.svd\r' "" sL -
batch e-L   "e discrimination, 13 groups, l. sq." L "e\nBENCH\n$GROUPS_E" "" eL - $((FILES * E_GROUPS))
exit $status
