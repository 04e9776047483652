#!/usr/bin/env bash
# Writes BUILD/tessaloom_<version>.tar.gz, the R package as a source package
# that needs nothing outside itself: r/, the Rcpp glue generated here, and
# under src/core/ the core's sources that src/arith_sources.txt lists with
# every header they and the entry points include (found by following the
# #include "..." lines, whatever the processor), copied as they are.
# Usage: scripts/r-dist.sh [BUILD]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-build}"
build=$(cd "${1:-build}" && pwd)
stage=$build/r-dist
pkg=$stage/tessaloom
rm -rf "$stage"
mkdir -p "$stage"
cp -r "$root/r" "$pkg"
# configure only refuses an install of r/ itself, which has no core/.
rm "$pkg/configure"
core=$pkg/src/core

mapfile -t sources < <(grep -v '^#' "$root/src/arith_sources.txt" | grep .)
# Copies src/$1 into the package and, once, what it includes.
declare -A seen=()
copy() {
  local rel=$1
  [ -n "${seen[$rel]:-}" ] && return
  seen[$rel]=1
  mkdir -p "$core/$(dirname "$rel")"
  cp "$root/src/$rel" "$core/$rel"
  includes "$root/src/$rel" "$(dirname "$rel")"
}
# Follows the quoted includes of file $1, whose folder under src/ is $2:
# beside the file first, then from src/.
includes() {
  local inc
  while read -r inc; do
    if [ -n "$2" ] && [ -f "$root/src/$2/$inc" ]; then copy "$(realpath -m --relative-to="$root/src" "$root/src/$2/$inc")"
    elif [ -f "$root/src/$inc" ]; then copy "$inc"
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1")
}
for s in "${sources[@]}"; do copy "$s"; done
for f in "$root"/r/src/*.cpp "$root"/r/src/*.h; do includes "$f" ""; done

Rscript --vanilla -e "Rcpp::compileAttributes('$pkg')" >/dev/null
objects=""
for s in "${sources[@]}"; do objects="$objects core/${s%.cpp}.o"; done
entry=""
for f in "$pkg"/src/*.cpp; do entry="$entry $(basename "${f%.cpp}").o"; done
cat > "$pkg/src/Makevars" <<MAKEVARS
# Written by scripts/r-dist.sh: the entry points and, under core/, the
# program's arithmetic, compiled from its own sources.
CXX_STD = CXX20
PKG_CPPFLAGS = -Icore
PKG_LIBS = -pthread
OBJECTS =$entry$objects
MAKEVARS

cd "$stage"
R CMD build --no-build-vignettes --no-manual tessaloom >build.log 2>&1 || { cat build.log >&2; exit 1; }
tarball=$(ls tessaloom_*.tar.gz)
mv "$tarball" "$build/$tarball"
echo "$build/$tarball"
