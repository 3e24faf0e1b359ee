#!/bin/sh
# Peak resident set of the console against that of the kernel alone, for the same box of
# hexahedra:
#
#   sh bench/console_memory.sh COUNT [BUILD [CONSOLE]]
#
# builds the box of about COUNT hexahedra that bench_block_memory builds (n x n x nz unit cells,
# n the rounded cube root), elastic, in sub-cell mode with small displacements, and solves 10
# cycles with Auto_Put_Data_To_Host 1 in tovrix-console (so that the mesh goes to the host and
# the result step is published and written to the result pair); then runs
# `bench_block_memory hex COUNT elastic small` (the kernel alone, one cycle). Both run under
# /usr/bin/time -v in a private temporary folder, one after the other; the script prints both
# peaks and their ratio (console / kernel). BUILD defaults to build; CONSOLE (default
# BUILD/bin/tovrix-console) lets another console, say one built before a change, run against the
# same kernel figure. The machine needs room for each peak, one at a time, and the work folder
# (under TMPDIR) for the result pair: one step of about 2.3 KB per hexahedron.
set -eu
count=${1:?usage: sh bench/console_memory.sh COUNT [BUILD [CONSOLE]]}
build=${2:-build}
build=$(cd "$build" && pwd)
console=${3:-$build/bin/tovrix-console}
console=$(cd "$(dirname "$console")" && pwd)/$(basename "$console")
kernel=$build/bench/bench_block_memory
for program in "$console" "$kernel" /usr/bin/time; do
    [ -x "$program" ] || { echo "console_memory: $program is missing" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/console_memory_XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# The box dimensions of bench/box_mesh.h (Ensure_Box).
set -- $(awk -v c="$count" 'function round(x) { return int(x + 0.5) } BEGIN {
    n = round(exp(log(c) / 3)); nz = round(c / (n * n)); print n, nz }')
n=$1 nz=$2
cat > "$work/box.js" <<EOF
dyna.Clear();
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Solid_Cal_Mode 1");
dyna.Set("Large_Displace 0");
kelmor.GenBrick3D($n, $n, $nz, $n, $n, $nz, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e10, 0.25, 1e7, 1e6, 35, 5);
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-5");
dyna.Solve(10);
EOF

peak_kib() {  # the "Maximum resident set size" line of /usr/bin/time -v in file $1
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$1"
}

echo "box of $n x $n x $nz = $((n * n * nz)) hexahedra; OMP_NUM_THREADS=${OMP_NUM_THREADS:-unset}; $(uptime)"
(cd "$work" && /usr/bin/time -v "$console" box.js > console.out 2> console.time) || {
    echo "console_memory: the console failed:" >&2
    tail -n 20 "$work/console.out" "$work/console.time" >&2
    exit 1
}
grep -q "Solution done" "$work/console.out" || {
    echo "console_memory: the console did not print \"Solution done\"" >&2
    tail -n 20 "$work/console.out" >&2
    exit 1
}
(cd "$work" && /usr/bin/time -v "$kernel" hex "$count" elastic small > kernel.out 2> kernel.time) || {
    echo "console_memory: bench_block_memory failed:" >&2
    tail -n 20 "$work/kernel.out" "$work/kernel.time" >&2
    exit 1
}
console_peak=$(peak_kib "$work/console.time")
kernel_peak=$(peak_kib "$work/kernel.time")
echo "console (build, 10 cycles, published): peak $console_peak KiB"
echo "kernel (bench_block_memory, 1 cycle):   peak $kernel_peak KiB"
awk -v c="$console_peak" -v k="$kernel_peak" 'BEGIN { printf "ratio console / kernel: %.3f\n", c / k }'
