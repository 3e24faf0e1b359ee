#!/bin/sh
# One command on a fresh machine: install what is missing, configure, build, run every test.
# A second build with the address and undefined-behaviour sanitizers, with the hot loops for the baseline
# instruction set only, runs the unit, script and file tests.
set -eu
cd "$(dirname "$0")/.."

sh scripts/install-deps.sh

# The layout is the one of .clang-format: a difference fails the run before anything is built.
if ! sh scripts/format.sh --check; then
  echo "The layout differs from .clang-format; 'sh scripts/format.sh' puts it right." >&2
  exit 1
fi

JOBS=$(nproc)
# Tests run side by side; two OpenMP threads each keep the loops parallel without oversubscribing.
export OMP_NUM_THREADS="${OMP_NUM_THREADS:-2}"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$JOBS"
(cd build && ctest --output-on-failure -j "$JOBS" --timeout 600)

if [ "${TOVRIX_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVRIX_SANITIZE=ON -DTOVRIX_BUILD_BENCH=OFF -DTOVRIX_BASELINE_ONLY=ON
  cmake --build build-asan -j "$JOBS"
  # The junk-argument sweeps call every published method many times; under the sanitizers they
  # take several times their release time.
  (cd build-asan && ctest --output-on-failure -j "$JOBS" -L "unit|script|io" --timeout 2400)
fi

# A short fuzz run of every file reader from its seeds (clang, address and undefined sanitizers).
if [ "${TOVRIX_SKIP_FUZZ:-0}" != "1" ]; then
  sh scripts/fuzz.sh 5
fi
