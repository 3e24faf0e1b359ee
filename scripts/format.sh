#!/bin/sh
# Lays out every C and C++ source and header of the tree as .clang-format says; with --check it
# changes nothing and fails when a file differs.
set -eu
cd "$(dirname "$0")/.."
list() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hpp'
  else
    find . -path ./build -prune -o -path './build-*' -prune -o \
      \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.h' -o -name '*.hpp' \) -print0
  fi
}
if [ "${1:-}" = "--check" ]; then
  list | xargs -0 clang-format --dry-run --Werror
else
  list | xargs -0 clang-format -i
fi
