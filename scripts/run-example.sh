#!/bin/sh
# One command on a fresh machine: install what is missing, build, and run an example
# calculation with the console shell. Result files land in build/example-run/Result/.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
EXAMPLE="${1:-examples/soil_column_gravity.js}"

sh scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"

mkdir -p build/example-run
cd build/example-run
exec "$ROOT/build/bin/tovrix-console" "$ROOT/$EXAMPLE"
