#!/bin/sh
# End-to-end batch benchmark: the printed table of a list of shape files,
# every file against every file (range type 1), in the script display with
# the table going to a printer file, by least squares and by repeated
# medians. Prints the time per comparison and in all, the CPU time and the
# peak memory, and checks the printer file and the console output against the
# ones recorded from the build before the batch was tuned (bench/reference.md5).
#
#   bench/batch_run.sh [FILES [LANDMARKS]]      (defaults 600 and 60)
#
# Each mode runs REPEAT times (default 3) and the fastest run is shown (the
# others differ by what else the machine is doing); every run's outputs are
# checked.
#
# Environment: BUILD (default build), BENCH_DIR (default $BUILD/bench-batch),
# MODES (default "L R"), REPEAT, KEEP=1 keeps the last printer file and
# console output of each mode, RECORD=1 writes their checksums to
# $BENCH_DIR/.../reference.md5 (to record a new reference).
set -eu

FILES=${1:-600}
LANDMARKS=${2:-60}
BUILD=${BUILD:-build}
BIN=$(cd "$BUILD" && pwd)/tessaloom
CONVERT=$(cd "$BUILD" && pwd)/tessaloom-convert
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=${BENCH_DIR:-$BUILD/bench-batch}/${FILES}x${LANDMARKS}
MODES=${MODES:-L R}
REPEAT=${REPEAT:-3}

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

# What may differ between machines: the free space on the stats screen.
steady() { sed 's/[0-9]* k-bytes free/# k-bytes free/' "$1"; }

now() { date +%s.%N; }

status=0
comparisons=$((FILES * FILES))
printf '%s files of %s landmarks, %s comparisons\n' "$FILES" "$LANDMARKS" "$comparisons"
printf '%-14s %10s %14s %10s %10s  %s\n' "fit" "total s" "per compar." "CPU s" "peak MiB" "outputs ($REPEAT runs)"
for mode in $MODES; do
  case $mode in
    L) label="least squares" ;;
    R) label="rep. medians" ;;
    *) echo "unknown mode $mode" >&2; exit 2 ;;
  esac
  printf '%s\nB\nBENCH\n1\n1 %s\r1\n1 %s\rZ\nZ\n' "$mode" "$FILES" "$FILES" > "$WORK/keys-$mode"
  want=$(awk -v k="${FILES}x${LANDMARKS}-$mode" '$1 == k { print $2, $3 }' "$HERE/reference.md5" 2>/dev/null || true)
  best=""
  verdict="not recorded"
  run=1
  while [ "$run" -le "$REPEAT" ]; do
    rm -f "$WORK/TABLE.PRN"
    start=$(now)
    if [ -x /usr/bin/time ]; then
      (cd "$WORK" && /usr/bin/time -f '%U %S %M' -o "time-$mode" "$BIN" --display=script \
        --printer=TABLE.PRN --clock=2024-01-02T03:04:05 < "keys-$mode" > "console-$mode.txt")
    else
      (cd "$WORK" && "$BIN" --display=script --printer=TABLE.PRN --clock=2024-01-02T03:04:05 \
        < "keys-$mode" > "console-$mode.txt")
      echo "- - 0" > "$WORK/time-$mode"
    fi
    end=$(now)
    read -r user sys rss < "$WORK/time-$mode"
    table=$(md5sum < "$WORK/TABLE.PRN" | cut -d' ' -f1)
    console=$(steady "$WORK/console-$mode.txt" | md5sum | cut -d' ' -f1)
    if [ -n "$want" ]; then
      if [ "$want" = "$table $console" ]; then
        [ "$verdict" = "DIFFERENT" ] || verdict="same as recorded"
      else
        verdict="DIFFERENT"
        status=1
      fi
    fi
    line=$(awk -v s="$start" -v e="$end" -v u="$user" -v y="$sys" -v m="$rss" \
      'BEGIN { printf "%.6f %s %s", e - s, (u == "-") ? "-" : sprintf("%.2f", u + y), m }')
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best=$line; fi
    run=$((run + 1))
  done
  echo "$best" | awk -v l="$label" -v n="$comparisons" -v v="$verdict" \
    '{ printf "%-14s %10.3f %11.3f us %10s %10.1f  %s\n", l, $1, $1 / n * 1e6, $2, $3 / 1024, v }'
  [ "${RECORD:-}" = 1 ] && echo "${FILES}x${LANDMARKS}-$mode $table $console" >> "$WORK/reference.md5"
  if [ "${KEEP:-}" = 1 ]; then mv "$WORK/TABLE.PRN" "$WORK/table-$mode.prn"; else rm -f "$WORK/TABLE.PRN" "$WORK/console-$mode.txt"; fi
done
exit $status
