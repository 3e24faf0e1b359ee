#!/bin/sh
# Importing a DXF drawing of one LWPOLYLINE (a zig-zag along x, merging on) by geo.Import in
# tovrix-console, at 5,000, 20,000 and 200,000 vertices (about 6.5 MB at the largest), and
# making the same outline by geo.GenPloygen from an array of its points. Prints the seconds of
# each call as the script measures it (Date.now), the points made, and the load. Then the stop:
# a drawing of 2,000,000 vertices imported, SIGTERM sent 0.5, 1.5 and 3 s after the import
# started (in its reading and in its making of curves), and the seconds until the console ended.
#
#   sh bench/dxf_import.sh [build directory, default build] [vertex counts, default "5000 20000 200000"]
set -eu
build=$(cd "${1:-build}" && pwd)
counts=${2:-5000 20000 200000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for n in $counts; do
    awk -v n="$n" 'BEGIN {
        printf "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n%d\n70\n0\n", n
        for (i = 0; i < n; ++i) printf "10\n%.6f\n20\n%.6f\n", i * 0.01, (i % 2) * 0.01
        printf "0\nENDSEC\n0\nEOF\n"
    }' >"$work/line$n.dxf"
    cat >"$work/run$n.js" <<EOS
// The points in the store: the id of a new one, less one (it is made apart, merging off).
function points() {
    geo.SetValue("IfMerge", 0);
    var id = geo.GenPoint(1e9, 1e9, 1e9);
    geo.SetValue("IfMerge", 1);
    return id - 1;
}
geo.Clear();
var start = Date.now();
var rc = geo.Import("dxf", "line$n.dxf");
var took = (Date.now() - start) / 1000;
print("dxf $n vertices: " + took.toFixed(3) + " s, rc " + rc + ", points " + points());
geo.Clear();
var c = [];
for (var i = 0; i < $n; ++i) c.push(i * 0.01, (i % 2) * 0.01 + (i === $n - 1 ? 5 : 0), 0, 1);
start = Date.now();
rc = geo.GenPloygen(c);
took = (Date.now() - start) / 1000;
print("GenPloygen $n points: " + took.toFixed(3) + " s, loop " + rc + ", points " + points());
EOS
    (cd "$work" && "$build/bin/tovrix-console" "run$n.js" 2>&1) >"$work/out$n.txt" || true
    grep -E "^(dxf|GenPloygen) |rror" "$work/out$n.txt" || tail -5 "$work/out$n.txt"
done

n=2000000
awk -v n="$n" 'BEGIN {
    printf "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n%d\n70\n0\n", n
    for (i = 0; i < n; ++i) printf "10\n%.6f\n20\n%.6f\n", i * 0.01, (i % 2) * 0.01
    printf "0\nENDSEC\n0\nEOF\n"
}' >"$work/stop.dxf"
printf 'print("importing");\ngeo.Import("dxf", "stop.dxf");\nprint("imported");\n' >"$work/stop.js"
for after in 0.5 1.5 3; do
    rm -f "$work/stop.txt"
    (cd "$work" && exec "$build/bin/tovrix-console" stop.js >stop.txt 2>&1) &
    pid=$!
    while ! grep -q "^importing" "$work/stop.txt" 2>/dev/null; do sleep 0.01; done
    sleep "$after"
    sent=$(date +%s%N)
    kill -TERM $pid
    wait $pid || true
    ended=$(date +%s%N)
    state=$(grep -q "^imported" "$work/stop.txt" && echo "finished first" || echo "stopped")
    echo "$sent $ended" | awk -v a="$after" -v s="$state" '{ printf "stop %s s into the import of 2000000 vertices: ended %.3f s after SIGTERM (%s)\n", a, ($2 - $1) / 1e9, s }'
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
