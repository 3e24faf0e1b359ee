#!/bin/sh
# Runs tests/scripts/data/out_of_memory_models.js under soft address-space limits above what
# an idle console takes: each scenario at three levels (MiB above the idle console), on 1, 4
# and 2 threads in turn. Exit 77 (skipped) in the sanitizer build, whose shadow memory cannot
# run under such a limit.
# check_memory_limit.sh CONSOLE SCRIPT FOLDER SANITIZE
console=$1 script=$2 folder=$3 sanitize=$4
case "$sanitize" in
    ON | on | TRUE | true | 1 | YES | yes) echo "skipped: sanitizer build"; exit 77 ;;
esac
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
python3 - <<'PY' || exit 1
n = 60
idx = lambda i, j, k: 1 + i + (n + 1) * (j + (n + 1) * k)
with open("big.msh", "w") as f:
    f.write("$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%d\n" % ((n + 1) ** 3))
    for k in range(n + 1):
        for j in range(n + 1):
            for i in range(n + 1):
                f.write("%d %g %g %g\n" % (idx(i, j, k), i / n, j / n, k / n))
    f.write("$EndNodes\n$Elements\n%d\n" % n ** 3)
    e = 0
    for k in range(n):
        for j in range(n):
            for i in range(n):
                e += 1
                v = [idx(i, j, k), idx(i + 1, j, k), idx(i + 1, j + 1, k), idx(i, j + 1, k),
                     idx(i, j, k + 1), idx(i + 1, j, k + 1), idx(i + 1, j + 1, k + 1), idx(i, j + 1, k + 1)]
                f.write("%d 5 2 1 1 %s\n" % (e, " ".join(map(str, v))))
    f.write("$EndElements\n")
PY
echo 'sys("awk \x27/^VmPeak/ {print $2}\x27 /proc/$PPID/status > idle.txt");' > idle.js
failed=0
run_case() {  # scenario threads MiB-above-idle
    OMP_NUM_THREADS=$2 "$console" idle.js > /dev/null 2>&1
    idle=$(cat idle.txt)
    limit=$((idle + $3 * 1024))
    echo "var scenario = \"$1\";" > scenario.js
    out=$( (ulimit -S -v $limit && OMP_NUM_THREADS=$2 exec "$console" scenario.js "$script") 2>&1)
    rc=$?
    if [ $rc -eq 0 ] && printf '%s\n' "$out" | grep -q "^out of memory ok: $1\$"; then
        echo "$1 at idle + $3 MiB, $2 threads: ok"
    else
        echo "$1 at idle + $3 MiB, $2 threads: FAILED (status $rc)"
        printf '%s\n' "$out" | tail -20
        failed=1
    fi
}
for level in "1 150" "4 450" "2 750"; do
    set -- $level
    run_case generate $1 $2
    run_case import $1 $2
done
for level in "1 700" "4 1100" "2 1300"; do
    set -- $level
    run_case interface $1 $2
done
cd .. && rm -rf "$folder"
[ $failed -eq 0 ] && echo "memory limits ok"
exit $failed
