#!/bin/sh
# The one-way layers as the linker sees them: every symbol an object of a
# layer leaves undefined is defined in its own layer, in a layer below it, or
# outside src/ altogether (the standard and system libraries). An object's
# layer is the top folder of its source under src/ (src/platform/console/x.cpp
# is platform's), read from the object's path in the build tree, where CMake
# mirrors the source tree (BUILD/CMakeFiles/TARGET.dir/src/FOLDER/...).
# Fails on each symbol a layer takes from a layer above it.
# Usage: check_symbols.sh SOURCE_ROOT BUILD_DIR [NM]
set -eu
root=$1
build=$2
nm=${3:-nm}
order=$(sed -n 's/^layer order: *//p' "$root/docs/ARCHITECTURE.md" | head -n 1)
if [ -z "$order" ]; then
  echo "docs/ARCHITECTURE.md has no line \"layer order: ...\""
  exit 1
fi
command -v "$nm" >/dev/null 2>&1 || { echo "no $nm to read the objects with"; exit 1; }
objects=$(find "$build" -path '*.dir/src/*' -name '*.o' | sort)
if [ -z "$objects" ]; then
  echo "no objects of src/ under $build: build first"
  exit 1
fi
# nm -A -P: "OBJECT: SYMBOL TYPE [VALUE SIZE]"; U is undefined, an upper-case
# letter else a global definition (weak and common ones too).
# shellcheck disable=SC2086
found=$("$nm" -A -P $objects | awk -v order="$order" '
  BEGIN {
    n = split(order, names, /[ <]+/)
    for (i = 1; i <= n; ++i) if (names[i] != "") rank[names[i]] = i
  }
  {
    object = substr($1, 1, length($1) - 1)
    rest = object
    sub(/^.*\.dir\/src\//, "", rest)
    split(rest, parts, "/")
    layer = parts[1]
    if (!(layer in rank)) next  # the include check names folders out of the order
    if ($3 == "U") {
      if (!((object, $2) in used)) { used[object, $2] = 1; uses[++u] = object SUBSEP $2 SUBSEP layer }
    } else if ($3 ~ /^[A-Z]$/) {
      # A symbol defined in several layers (an inline function, a template)
      # belongs to the lowest of them.
      if (!($2 in lowest) || rank[layer] < rank[lowest[$2]]) lowest[$2] = layer
    }
  }
  END {
    for (k = 1; k <= u; ++k) {
      split(uses[k], f, SUBSEP)
      object = f[1]; symbol = f[2]; layer = f[3]
      if (!(symbol in lowest) || rank[lowest[symbol]] <= rank[layer]) continue
      printf "%s: %s takes %s from %s, a layer above it\n", object, layer, symbol, lowest[symbol]
    }
  }
')
if [ -n "$found" ]; then
  if command -v c++filt >/dev/null 2>&1; then echo "$found" | c++filt; else echo "$found"; fi
  echo "symbols against the layer order (docs/ARCHITECTURE.md)"
  exit 1
fi
echo "every layer's objects use symbols of their own layer, the layers below and the system libraries"
