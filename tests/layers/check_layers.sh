#!/bin/sh
# The one-way layers of src/: every #include "folder/..." names a folder at or
# below the including file's own in the order written in docs/ARCHITECTURE.md
# (its line "layer order: a < b < ..."), and every folder of src/ has its
# place in that order. A sub-folder belongs to its top folder's layer
# (src/platform/console/ is platform). Prints each include against the order;
# fails on any. Given a build tree, then checks the objects' symbols the same
# way (check_symbols.sh).
# Usage: check_layers.sh SOURCE_ROOT [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${1:-.}" && pwd)
build=${2:+$(cd "$2" && pwd)}
order=$(sed -n 's/^layer order: *//p' "$root/docs/ARCHITECTURE.md" | head -n 1)
if [ -z "$order" ]; then
  echo "docs/ARCHITECTURE.md has no line \"layer order: ...\""
  exit 1
fi
cd "$root/src"
awk -v order="$order" '
  BEGIN {
    n = split(order, names, /[ <]+/)
    for (i = 1; i <= n; ++i) if (names[i] != "") rank[names[i]] = i
  }
  FNR == 1 {
    path = substr(FILENAME, 3)
    split(path, parts, "/")
    own = parts[1]
    if (!(own in rank) && !(own in unplaced)) {
      unplaced[own] = 1
      printf "folder %s has no place in the layer order\n", own
      bad = 1
    }
  }
  /^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\// {
    match($0, /"[^"\/]+\//)
    folder = substr($0, RSTART + 1, RLENGTH - 2)
    if ((folder in rank) && (own in rank) && rank[folder] > rank[own]) {
      printf "%s:%d: %s includes from %s, a layer above it\n", path, FNR, own, folder
      bad = 1
    }
  }
  END { exit bad }
' $(find . -name '*.h' -o -name '*.cpp' | sort) || { echo "includes against the layer order (docs/ARCHITECTURE.md)"; exit 1; }
echo "every include follows the layer order: $order"
# A folder is a room a newcomer reads at once: at most 2,000 lines of code
# in its own files (a larger one is split into rooms, sub-folders).
big=0
for dir in $(find . -type d | sort); do
  lines=$(find "$dir" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -exec cat {} + | wc -l)
  if [ "$lines" -gt 2000 ]; then
    echo "src/${dir#./} holds $lines lines in its own files (at most 2,000: split it into rooms)"
    big=1
  fi
done
[ "$big" -eq 0 ] || exit 1
echo "no folder holds more than 2,000 lines in its own files"
[ -z "$build" ] || sh "$here/check_symbols.sh" "$root" "$build"
