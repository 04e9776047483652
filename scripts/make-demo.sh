#!/usr/bin/env bash
# Regenerates the demo data in examples/demo/ (run by `make demo`):
#   DEMO.tps          three leaf forms, 20 specimens each (scripts/demo_gen.cpp)
#   OV01 .. CO20      one shape file per specimen (tessaloom-convert import)
#   DEMO.LST          the 60 shape files, the three groups in consecutive runs
#   DEMO.ids          each shape file's ID in DEMO.tps (written by the import)
#   OV01.avg, .cov .. each group's average and spread, written by the
#                     program itself (stats key G, run in script mode)
#   DEMOAVG.LST       DEMO.LST followed by the three averages (61, 62, 63),
#                     for a discrimination that names them as references
# Usage: scripts/make-demo.sh [BUILD-DIR [OUT-DIR]]
#   (defaults: build, examples/demo; the test of the demo data regenerates
#   it into a scratch folder and compares)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
demo=${2:-$root/examples/demo}
mkdir -p "$demo"
forms=(OV LA CO)
per_group=20

for tool in demo_gen tessaloom tessaloom-convert; do
  [ -x "$build/$tool" ] || { echo "make-demo: $build/$tool is missing (run make first)" >&2; exit 2; }
done

cd "$demo"
# Start again: remove what an earlier run wrote, so that the import gets
# the names it wants.
for f in "${forms[@]}"; do rm -f "$f"[0-9][0-9] "$f"01.avg "$f"01.cov; done
rm -f DEMO.tps DEMO.LST DEMO.ids DEMOAVG.LST

"$build/demo_gen" > DEMO.tps
"$build/tessaloom-convert" import DEMO.tps --list DEMO

# Each group's average: stats key G over the group, range type 2 with the
# group's first file as range-1 and the whole group as range-2, one group
# of that range. The run writes NAME1.avg and NAME1.cov.
script=""
for g in 0 1 2; do
  first=$((g * per_group + 1))
  last=$((first + per_group - 1))
  script+="G\n"                       # stats key G, confirmed with Enter
  script+="DEMO\n"                    # the list's name
  script+="2\n"                       # range type 2
  script+="$first $first\n"           # range-1: the group's first file
  script+="$first $last\n"            # range-2: the whole group
  script+="1\n"                       # one group ...
  script+="$first $last\n"            # ... over range-2
done
script+="Z\nZ\n"                      # leave the stats menu, end the run
printer=$(mktemp)
trap 'rm -f "$printer"' EXIT
if ! printf "$script" | "$build/tessaloom" --display=script --printer="$printer" \
       --clock=2000-01-01T12:00:00 > /dev/null; then
  echo "make-demo: the averaging run failed" >&2
  exit 1
fi

averages=()
for f in "${forms[@]}"; do
  avg="${f}01.avg"
  [ -f "$avg" ] || { echo "make-demo: $avg was not written" >&2; exit 1; }
  averages+=("$avg")
done

# DEMOAVG.LST: the specimens as in DEMO.LST, then the averages.
{
  echo $((3 * per_group + ${#averages[@]}))
  tail -n +2 DEMO.LST
  printf '%s\n' "${averages[@]}"
} > DEMOAVG.LST

echo "make-demo: $(ls | wc -l) files in $demo"
