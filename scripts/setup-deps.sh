#!/usr/bin/env bash
# Installs the Debian packages of the named groups, only those that are
# missing. Runs as root, or through sudo otherwise.
# Usage: setup-deps.sh [build] [test]   (no group: build)
#   build  the program, its modules and tools (make, make run, make install);
#          the build goes on without SDL2 or cairo, leaving their modules out
#   test   besides the build, everything the tests use (make test): the
#          test framework, the fuzzing compiler, the X server and tools of the
#          window and picture tests, the R package and its tests, the
#          benchmarks' helpers
set -eu

build=(g++ cmake make pkg-config libpng-dev console-data
       libsdl2-dev libcairo2-dev fonts-dejavu-core)

test=(libgtest-dev libbenchmark-dev
      clang-16 libclang-rt-16-dev
      xvfb xdotool x11-utils imagemagick tmux poppler-utils librsvg2-bin
      time python3-numpy man-db
      r-base-dev r-cran-rcpp r-cran-shapes r-cran-parallelly
      r-cran-future r-cran-progressr r-cran-future.batchtools
      g++-aarch64-linux-gnu qemu-user googletest)

packages=()
for group in "${@:-build}"; do
  case $group in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${build[@]}" "${test[@]}") ;;
    *) echo "setup-deps.sh: no group '$group' (build, test)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
