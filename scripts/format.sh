#!/bin/sh
# Lays out every C++ source and header of the tree as .clang-format says.
set -eu
cd "$(dirname "$0")/.."
find platform include kernel runtime scripthost bindings app tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format -i
