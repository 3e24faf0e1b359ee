#!/bin/sh
# Writes docs/scripting.md again from the running console and docs/descriptions/, after building
# what it needs in BUILD (default: build). Names every method or setting that lacks a description
# and then fails, so that the page is never committed with a gap.
set -eu
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$BUILD" -j 4 --target scripting_page
exec python3 tools/docgen/scripting_reference.py --bin "$BUILD/bin" --descriptions docs/descriptions \
    --write docs/scripting.md --strict
