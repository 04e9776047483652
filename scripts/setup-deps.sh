#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need,
# only those that are missing. Runs as root, or through sudo otherwise.
set -eu
packages=(g++ cmake make pkg-config libgtest-dev libbenchmark-dev
          libsdl2-dev libpng-dev console-data libcairo2-dev fonts-dejavu-core
          clang-16 libclang-rt-16-dev xvfb xdotool x11-utils imagemagick tmux poppler-utils librsvg2-bin time python3-numpy man-db
          r-base-dev r-cran-rcpp r-cran-shapes)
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
