#!/bin/sh
# The documents against the programs: every manual page renders without a
# warning, and every option the user guide, the tools' notes and the README
# name is one that the program or a tool lists in its --help.
# Usage: check_docs.sh SOURCE-DIR BINARY-DIR
set -u
src=$1
bin=$2
status=0

if command -v man >/dev/null 2>&1; then
  for page in "$src"/docs/*.1; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      echo "$page renders with warnings:"
      echo "$warnings"
      status=1
    fi
  done
else
  echo "man is not installed (scripts/setup-deps.sh installs man-db)"
  status=1
fi

# The program and every tool beside it (not the modules).
known=$(for tool in "$bin"/tessaloom "$bin"/tessaloom-*; do
          case $tool in *.so) continue ;; esac
          [ -x "$tool" ] && "$tool" --help
        done |
        grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$known" ] || { echo "no options found in the programs' --help"; exit 1; }
for doc in "$src"/docs/user-guide.md "$src"/docs/tools.md "$src"/README.md; do
  # Options of other programs the documents quote (R CMD check, ctest).
  for option in $(grep -o -- '--[a-z][a-z-]*' "$doc" | sort -u); do
    case $option in --as-cran|--output-on-failure|--vanilla|--no-multiarch) continue ;; esac
    if ! printf '%s\n' "$known" | grep -qx -- "$option"; then
      echo "$doc names $option, which no program lists in its --help"
      status=1
    fi
  done
done
exit $status
