#!/bin/sh
# Runs tests/scripts/data/out_of_memory_particles.js under five soft address-space limits above
# what an idle console takes (memory runs out while the particles are placed at the lower ones,
# while their contacts are found at the higher ones), on 1 to 4 threads. Exit 77 (skipped) in
# the sanitizer build, whose shadow memory cannot run under such a limit.
# check_particle_memory_limit.sh CONSOLE SCRIPT FOLDER SANITIZE
console=$1 script=$2 folder=$3 sanitize=$4
case "$sanitize" in
    ON | on | TRUE | true | 1 | YES | yes) echo "skipped: sanitizer build"; exit 77 ;;
esac
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
echo 'sys("awk \x27/^VmPeak/ {print $2}\x27 /proc/$PPID/status > idle.txt");' > idle.js
failed=0
for level in "1 350" "4 600" "2 1000" "3 1400" "2 1900"; do
    set -- $level
    OMP_NUM_THREADS=$1 "$console" idle.js > /dev/null 2>&1
    idle=$(cat idle.txt)
    limit=$((idle + $2 * 1024))
    out=$( (ulimit -S -v $limit && OMP_NUM_THREADS=$1 exec "$console" "$script") 2>&1)
    rc=$?
    if [ $rc -eq 0 ] && printf '%s\n' "$out" | grep -q "^particle out of memory ok\$"; then
        echo "idle + $2 MiB, $1 threads: ok"
    else
        echo "idle + $2 MiB, $1 threads: FAILED (status $rc)"
        printf '%s\n' "$out" | grep -v "is created!" | tail -20
        failed=1
    fi
done
cd .. && rm -rf "$folder"
[ $failed -eq 0 ] && echo "particle memory limits ok"
exit $failed
