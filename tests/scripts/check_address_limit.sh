#!/bin/sh
# Under an address-space limit (ulimit -v) of 2 GB and of 1 GB, less than the script engine's
# compilers reserve, a one-line script runs (status 0, its line printed) and the console says on
# standard error that the scripts run without the compilers and which limit runs them at full
# speed. Skipped (77) in the sanitizer build, whose shadow memory cannot run under such a limit.
# check_address_limit.sh CONSOLE FOLDER SANITIZE
console=$1 folder=$2 sanitize=$3
case "$sanitize" in
    ON | on | TRUE | true | 1 | YES | yes) echo "skipped: sanitizer build"; exit 77 ;;
esac
fail() { echo "FAILED: $*"; exit 1; }
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
echo 'print("one line ran");' > one.js
for kb in 2000000 1000000; do
    (ulimit -S -v $kb && exec "$console" one.js) > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 0 ] && grep -q "^one line ran" out.txt || fail "ulimit -v $kb: status $rc: $(tail -3 out.txt err.txt)"
    grep -q "^The address-space limit (ulimit -v $kb) leaves no room for the script engine's compilers, which reserve 2048 MB of addresses: scripts run without them, more slowly\. A limit of [0-9]* or more (in kB, or none) runs them at full speed\.$" err.txt ||
        fail "ulimit -v $kb: the note: $(cat err.txt)"
    echo "ulimit -v $kb: ran"
done
"$console" one.js > out.txt 2> err.txt || fail "without a limit: $(cat err.txt)"
! grep -q "address-space limit" err.txt || fail "a note without a limit"
echo "address limit ok"
