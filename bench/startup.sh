#!/bin/bash
# Start-up time of the program: the fastest of RUNS runs of
# `tessaloom --display=script` on the one key Z (the main menu's EXIT), on
# one processor (taskset -c CORE), beside /bin/true started the same way,
# and the shared libraries the program maps (ldd).
# Usage: bench/startup.sh [BUILD] [RUNS] [CORE]
set -eu
build=${1:-build}
runs=${2:-20}
core=${3:-5}
bin=$(realpath "$build/tessaloom")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Z\n' >"$work/z.txt"
cd "$work"

# The fastest wall time in ms of `"$@" <z.txt`, under taskset.
fastest() {
  local best="" t0 t1 ms i
  for ((i = 0; i < runs; ++i)); do
    t0=$EPOCHREALTIME
    taskset -c "$core" "$@" <z.txt >/dev/null
    t1=$EPOCHREALTIME
    ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) * 1000 }')
    if [ -z "$best" ] || awk -v m="$ms" -v b="$best" 'BEGIN { exit !(m < b) }'; then best=$ms; fi
  done
  echo "$best"
}

echo "fastest of $runs on processor $core (ms):"
printf '  %-40s %8s\n' "/bin/true" "$(fastest /bin/true)"
printf '  %-40s %8s\n' "tessaloom --display=script, keys Z" "$(fastest "$bin" --display=script)"
echo "shared libraries mapped ($(ldd "$bin" | wc -l)):"
ldd "$bin" | awk '{ print "  " $1 }'
