#!/bin/sh
# Start-up of the console against the script engine's own shell (js102, from libmozjs-102-dev),
# side by side: a one-line script run alternately by each, N rounds (default 40). Prints the
# shortest and the median wall time of each, their ratio (console / shell) and the load.
#
#   sh bench/startup.sh [build directory, default build] [rounds]
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-40}
console="$build/bin/tovrix-console"
[ -x "$console" ] || { echo "no $console" >&2; exit 2; }
command -v js102 >/dev/null || { echo "no js102 (sh scripts/install-deps.sh installs libmozjs-102-dev)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'print("start");' >"$work/one.js"
cd "$work"
us() {  # wall microseconds of one run
    s=$(date +%s%N)
    "$@" >/dev/null 2>&1
    e=$(date +%s%N)
    echo $(((e - s) / 1000))
}
i=0
while [ $i -lt "$rounds" ]; do
    echo "console $(OMP_WAIT_POLICY=passive us "$console" one.js)"
    echo "shell $(us js102 one.js)"
    i=$((i + 1))
done >times
echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $rounds rounds"
for who in console shell; do
    grep "^$who " times | cut -d' ' -f2 | sort -n >"$who.sorted"
    n=$(wc -l <"$who.sorted")
    printf '%-8s shortest %6.1f ms, median %6.1f ms\n' "$who" \
        "$(head -n 1 "$who.sorted" | awk '{print $1 / 1000}')" \
        "$(sed -n "$(((n + 1) / 2))p" "$who.sorted" | awk '{print $1 / 1000}')"
done
awk 'NR == FNR { a[FNR] = $1; next } { b[FNR] = $1 } END {
    n = FNR; m = int((n + 1) / 2)
    printf "ratio console / shell: shortest %.2f, median %.2f\n", a[1] / b[1], a[m] / b[m] }' \
    console.sorted shell.sorted
