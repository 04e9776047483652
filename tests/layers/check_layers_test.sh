#!/bin/sh
# The layering check on small trees of two layers, low < high, with a room
# (a sub-folder) in each: it passes when high calls low, and fails when low
# calls high, whether the call is declared by an include from above or by a
# declaration of low's own (which only the objects' symbols show), and when
# a folder holds more than 2,000 lines in its own files.
# Usage: check_layers_test.sh SOURCE_ROOT [CXX]
set -eu
checks=$(cd "$1/tests/layers" && pwd)
cxx=${2:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME: an empty tree work/NAME with the order line.
tree() {
  mkdir -p "$work/$1/docs" "$work/$1/src/low/room" "$work/$1/src/high/room"
  echo "layer order: low < high" > "$work/$1/docs/ARCHITECTURE.md"
}
# compile NAME: each source to an object where CMake would put it.
compile() {
  (cd "$work/$1" && for f in $(find src -name '*.cpp'); do
     mkdir -p "build/CMakeFiles/t.dir/$(dirname "$f")"
     "$cxx" -Isrc -c "$f" -o "build/CMakeFiles/t.dir/$f.o"
   done)
}
# expect NAME passes|fails WORDS: the check's outcome (over the objects too
# when the tree has them), and words of its report.
expect() {
  name=$1 want=$2 build=
  shift 2
  [ ! -d "$work/$name/build" ] || build="$work/$name/build"
  if sh "$checks/check_layers.sh" "$work/$name" $build > "$work/$name.out" 2>&1; then got=passes; else got=fails; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: the check $got, expected it $want:"; cat "$work/$name.out"; failures=$((failures + 1)); return
  fi
  for w in "$@"; do
    if ! grep -q -- "$w" "$work/$name.out"; then
      echo "FAIL $name: no \"$w\" in:"; cat "$work/$name.out"; failures=$((failures + 1)); return
    fi
  done
  echo "ok   $name $got"
}

tree downward
echo 'int Low() { return 1; }' > "$work/downward/src/low/room/low.cpp"
printf '#include "low/room/low.h"\nint High() { return Low() + 1; }\n' > "$work/downward/src/high/room/high.cpp"
echo 'int Low();' > "$work/downward/src/low/room/low.h"
compile downward
expect downward passes

# The call upward declared in low's own file: the includes are in order.
tree call-upward
echo 'int High() { return 2; }' > "$work/call-upward/src/high/room/high.cpp"
printf 'int High();\nint Low() { return High() - 1; }\n' > "$work/call-upward/src/low/room/low.cpp"
compile call-upward
expect call-upward fails "every include follows" "low takes High() from high, a layer above it"

tree include-upward
echo 'int High();' > "$work/include-upward/src/high/room/high.h"
printf '#include "high/room/high.h"\nint Low() { return 0; }\n' > "$work/include-upward/src/low/low.cpp"
expect include-upward fails "low/low.cpp:1: low includes from high"

tree unplaced
echo 'int Other() { return 0; }' > "$work/unplaced/src/low/room/low.cpp"
mkdir -p "$work/unplaced/src/other" && echo 'int X();' > "$work/unplaced/src/other/x.h"
expect unplaced fails "folder other has no place"

# A folder of more than 2,000 lines in its own files; as many in its rooms are fine.
tree oversized
awk 'BEGIN { for (i = 0; i < 2001; ++i) print "int v" i " = " i ";" }' > "$work/oversized/src/low/big.cpp"
awk 'BEGIN { for (i = 0; i < 1500; ++i) print "int w" i " = " i ";" }' > "$work/oversized/src/high/room/a.cpp"
awk 'BEGIN { for (i = 0; i < 1500; ++i) print "int u" i " = " i ";" }' > "$work/oversized/src/high/b.cpp"
expect oversized fails "src/low holds 2001 lines in its own files"

[ "$failures" -eq 0 ]
