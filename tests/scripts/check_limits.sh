#!/bin/sh
# Limits a run meets from its machine:
# - a /proc/loadavg that never answers (a pipe bound over it in a mount namespace of the test's,
#   root only) holds no command up;
# - a full disk (a small tmpfs in a mount namespace of the test's, root only): the steps that did
#   not fit the result pair are said not to be stored for that reason, not said to be damaged;
# - the first kernel command of a --doc session on 15 threads under address-space limits from the
#   idle console's size - 20 MiB to + 75 MiB (5 MiB apart) never aborts: it runs (on the threads
#   the limit has room for, said once) or fails with "out of memory", and the lock is removed
#   (skipped in the sanitizer build, whose shadow memory cannot run under such a limit).
# check_limits.sh CONSOLE FOLDER SANITIZE
console=$1 folder=$2 sanitize=$3
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
fail() { echo "FAILED: $*"; exit 1; }
cat > first.js <<'EOS'
kelmor.GenBrick3D(1, 1, 1, 4, 4, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
dyna.Solve(20);
print("first command done");
EOS

mkfifo loadavg
if [ "$(id -u)" = 0 ] && unshare --mount true 2> /dev/null; then
    out=$(timeout 60 unshare --mount sh -c "mount --bind '$PWD/loadavg' /proc/loadavg && OMP_NUM_THREADS=4 exec '$console' first.js" 2>&1)
    rc=$?
    [ $rc -eq 0 ] && printf '%s\n' "$out" | grep -q "first command done" || fail "a stalled /proc/loadavg: status $rc"
    echo "stalled load average passed over"
else
    echo "stalled load average: needs root and unshare (skipped)"
fi

cat > full.js <<'EOS'
kelmor.GenBrick3D(1, 1, 1, 4, 4, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("Output_Interval 10");
dyna.Solve(200);
var n = result.GetStepNum();
print("steps " + n);
for (var k = 0; k < n; ++k) result.ShowStep(k);
print("full disk shown");
EOS
if [ "$(id -u)" = 0 ] && unshare --mount true 2> /dev/null; then
    mkdir disk
    out=$(timeout 60 unshare --mount sh -c "mount -t tmpfs -o size=400k tmpfs disk && cd disk && exec '$console' ../full.js" 2>&1)
    printf '%s\n' "$out" | grep -q "full disk shown" || fail "the full disk run: $(printf '%s\n' "$out" | tail -5)"
    printf '%s\n' "$out" | grep -q "could not be written completely: No space left on device" ||
        fail "the full disk is not said"
    printf '%s\n' "$out" | grep -q "The result step [0-9]* was not stored: the result file temprslt.uvr could not be written (No space left on device)\." ||
        fail "the steps not stored are not said: $(printf '%s\n' "$out" | grep -i result | tail -3)"
    ! printf '%s\n' "$out" | grep -q "The result file is damaged" || fail "a step that did not fit is said to be damaged"
    echo "full disk said"
else
    echo "full disk: needs root and unshare (skipped)"
fi

case "$sanitize" in
    ON | on | TRUE | true | 1 | YES | yes) echo "team memory: skipped in the sanitizer build"; echo "limits ok"; exit 0 ;;
esac
export OMP_NUM_THREADS=15
echo 'sys("awk \x27/^VmPeak/ {print $2}\x27 /proc/$PPID/status > idle.txt");' > idle.js
"$console" --doc idle.qvx idle.js > /dev/null 2>&1 || fail "the idle run"
idle=$(cat idle.txt)
ran=0 capped=0
for mib in -20 -15 -10 -5 0 5 10 15 20 25 30 35 40 45 50 55 60 65 70 75; do
    rm -f doc.qvx doc.qvx.lock
    out=$( (ulimit -S -v $((idle + mib * 1024)) && exec "$console" --doc doc.qvx first.js) 2>&1)
    rc=$?
    [ $rc -lt 128 ] || fail "idle + $mib MiB: status $rc: $(printf '%s\n' "$out" | tail -5)"
    ! printf '%s\n' "$out" | grep -q -e "libgomp" -e "terminate called" || fail "idle + $mib MiB aborted"
    [ ! -e doc.qvx.lock ] || fail "idle + $mib MiB left the lock"
    if [ $rc -eq 0 ]; then
        printf '%s\n' "$out" | grep -q "first command done" || fail "idle + $mib MiB: status 0 without the command"
        ran=$((ran + 1))
    else
        printf '%s\n' "$out" | grep -q -e "out of memory" -e "failed to map segment" ||
            fail "idle + $mib MiB: status $rc without the reason: $(printf '%s\n' "$out" | tail -5)"
    fi
    printf '%s\n' "$out" | grep -q "The address-space limit (ulimit -v) leaves room for [0-9]* of the 15 threads" &&
        capped=$((capped + 1))
    echo "idle + $mib MiB: status $rc"
done
[ $ran -gt 0 ] && [ $capped -gt 0 ] || fail "no run went through ($ran) or none was capped ($capped)"
cd .. && rm -rf "$folder"
echo "limits ok"
