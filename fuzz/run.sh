#!/usr/bin/env bash
# Runs one fuzz target over its kept corpus.
#   run.sh BINARY NAME check RUNS    a short check (ctest): RUNS runs
#   run.sh BINARY NAME fuzz SECONDS  fuzzing for SECONDS (make fuzz)
# The kept corpus fuzz/corpus/NAME/ is only read; new inputs go to a folder
# beside the binary (scratch/NAME for a check, work/NAME for fuzzing), and a
# crashing input to artifacts/NAME/.
set -eu
bin=$1 name=$2 mode=$3 amount=$4
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$(dirname "$bin")" && pwd)
corpus=$here/corpus/$name
dict=()
[ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
mkdir -p "$corpus" "$out/artifacts/$name"
opts=(-artifact_prefix="$out/artifacts/$name/" -timeout=10 -rss_limit_mb=2048 "${dict[@]}")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
case $mode in
  check)
    work=$out/scratch/$name
    rm -rf "$work" && mkdir -p "$work"
    log=$out/scratch/$name.log
    if "$bin" "${opts[@]}" -runs="$amount" -seed=1 "$work" "$corpus" >"$log" 2>&1; then
      echo "fuzz $name: $amount runs over $(ls "$corpus" | wc -l) kept inputs, clean"
    else
      tail -n 60 "$log"
      echo "fuzz $name: FAILED (input in $out/artifacts/$name/)"
      exit 1
    fi ;;
  fuzz)
    work=$out/work/$name
    mkdir -p "$work"
    "$bin" "${opts[@]}" -max_total_time="$amount" -print_final_stats=1 "$work" "$corpus" ;;
  *) echo "run.sh: unknown mode $mode" >&2; exit 2 ;;
esac
