#!/bin/sh
# The state dumps, result pairs and monitor files of the models in bench/record_files (particles,
# a grouted bolt, material points; each saves and restores its state halfway) from two builds,
# byte for byte: each model runs on one thread with the console of the build and with that of the
# reference build (a build of the code before a change), in a folder of its own. Every file but
# the console's printed output is compared. Prints one line per model; exits 1 when any file
# differs or either side fails.
#
#   sh bench/record_files.sh BUILD REFERENCE_BUILD
set -eu
build=$(cd "${1:?usage: sh bench/record_files.sh BUILD REFERENCE_BUILD}" && pwd)
ref=$(cd "${2:?usage: sh bench/record_files.sh BUILD REFERENCE_BUILD}" && pwd)
root=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

failed=0
for script in "$root"/record_files/*.js; do
    name=$(basename "$script" .js)
    for side in build ref; do
        console="$build/bin/tovrix-console"
        [ "$side" = ref ] && console="$ref/bin/tovrix-console"
        mkdir -p "$work/$side/$name"
        status=0
        (cd "$work/$side/$name" && OMP_NUM_THREADS=1 "$console" "$script" >console.txt 2>&1) || status=$?
        echo "$status" >"$work/$side/$name/status"
    done
    files=$(cd "$work/build/$name" && find . -type f ! -name console.txt | wc -l)
    if diff -r -q -x console.txt "$work/ref/$name" "$work/build/$name" >/dev/null; then
        printf '  %-12s the same (%s files)\n' "$name" "$files"
    else
        printf '  %-12s DIFFERS\n' "$name"
        diff -r -q -x console.txt "$work/ref/$name" "$work/build/$name" | sed 's/^/    /' || true
        failed=1
    fi
done
exit "$failed"
