#!/bin/sh
# A --doc session's document by its names, from the shell:
# - the result pair lies beside the document under its whole name, less only a final ".qvx";
# - a document held by one run is refused (status 2) to a second run that names it through a
#   symbolic link, a hard link or a linked folder;
# - a file system without locks (ENOLCK) or one that maps the owner of a new file (root squash),
#   played by lib/lock_faults.c preloaded: the first refuses with that reason and names --no-lock,
#   which then opens and saves it unlocked, saying so; the second opens; none leaves a lock file (not in the sanitizer build, whose runtime must load first).
# check_document_names.sh CONSOLE FOLDER SOURCE_DIR C_COMPILER SANITIZE
console=$1 folder=$2 source=$3 cc=$4 sanitize=$5
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
fail() { echo "FAILED: $*"; exit 1; }
cat > solve.js <<'EOF2'
kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("Output_Interval 10");
dyna.Solve(30);
EOF2
echo 'print("steps read " + result.GetStepNum());' > steps.js

# Result pairs: document, pair.
mkdir sub.d
for pair in "model model" "model.dat model.dat" "sub.d/xy sub.d/xy" "Upper.QVX Upper"; do
    set -- $pair
    "$console" --doc "$1" solve.js > out.txt 2>&1 || fail "the solve of $1: $(cat out.txt)"
    [ -f "$2.uvr" ] && [ -f "$2.uvi" ] || fail "the pair of $1 is not $2.uvr: $(find . -name '*.uv?')"
    "$console" --doc "$1" steps.js > out.txt 2>&1
    grep -q "steps read 3" out.txt || fail "the pair of $1 reads back: $(cat out.txt)"
done
for wrong in m.uvr sub..uvr .uvr; do [ ! -e "$wrong" ] || fail "$wrong written"; done
echo "pairs named by the whole document name"

# One document, other names: a second run started from inside the first is refused.
"$console" --doc held.qvx solve.js > /dev/null 2>&1 || fail "the held document"
mkdir -p real && mv held.qvx* real/ && ln -s real linked
ln -s real/held.qvx soft.qvx
for name in soft.qvx hard.qvx linked/held.qvx "linked/../real/held.qvx"; do
    ln -f real/held.qvx hard.qvx  # a save replaces the file: the link is made anew each time
    cat > hold.js <<EOF2
sys("'$console' --doc '$name' steps.js > second.txt 2>&1; echo \$? > second_status.txt");
EOF2
    "$console" --doc real/held.qvx hold.js > hold_out.txt 2>&1 || fail "the holding run: $(cat hold_out.txt)"
    [ "$(cat second_status.txt)" = 2 ] || fail "$name opened while held: status $(cat second_status.txt), $(cat second.txt)"
    grep -q "is open in another run" second.txt || fail "the refusal of $name: $(cat second.txt)"
    ! grep -q "steps read" second.txt || fail "$name was read while held"
done
[ -z "$(find . -name '*.lock')" ] || fail "locks left: $(find . -name '*.lock')"
echo "every name of a held document refused"

# File systems that lock badly.
case "$sanitize" in
    ON | on | TRUE | true | 1 | YES | yes) echo "lock-less file systems: skipped in the sanitizer build"; echo "document names ok"; exit 0 ;;
esac
"$cc" -shared -fPIC -o lock_faults.so "$source/lib/lock_faults.c" -ldl || fail "the preload library"
TOVRIX_LOCK_FAULT=nolocks LD_PRELOAD=$PWD/lock_faults.so "$console" --doc nolock.qvx steps.js > nolock.txt 2>&1
status=$?
[ $status -eq 2 ] || fail "without locks: status $status, $(cat nolock.txt)"
grep -q "nolock.qvx.lock of the model document cannot be locked: its file system takes no file locks (No locks available)" \
    nolock.txt || fail "the reason without locks: $(cat nolock.txt)"
! grep -q "open in another run" nolock.txt || fail "without locks said to be another run's"
[ ! -e nolock.qvx.lock ] && [ ! -e nolock.qvx ] || fail "without locks files left: $(ls nolock*)"
grep -q "The document is not opened; the option --no-lock opens it without the lock\." nolock.txt ||
    fail "without locks the way on is not named: $(cat nolock.txt)"
# --no-lock: opened and saved without the lock, saying so.
TOVRIX_LOCK_FAULT=nolocks LD_PRELOAD=$PWD/lock_faults.so "$console" --no-lock --doc nolock.qvx solve.js > nolock.txt 2>&1 ||
    fail "--no-lock: status $?, $(cat nolock.txt)"
grep -q "The model document .*nolock.qvx is opened without its lock (--no-lock): its file system takes no file locks (No locks available)" \
    nolock.txt || fail "--no-lock says nothing: $(cat nolock.txt)"
[ ! -e nolock.qvx.lock ] && [ -f nolock.qvx ] && [ -f nolock.uvr ] || fail "--no-lock files: $(ls nolock*)"
TOVRIX_LOCK_FAULT=nolocks LD_PRELOAD=$PWD/lock_faults.so "$console" --no-lock --doc nolock.qvx steps.js > nolock.txt 2>&1
grep -q "steps read 3" nolock.txt || fail "--no-lock reopened: $(cat nolock.txt)"
if [ "$(id -u)" = 0 ]; then
    TOVRIX_LOCK_FAULT=squash LD_PRELOAD=$PWD/lock_faults.so "$console" --doc squash.qvx steps.js > squash.txt 2>&1 ||
        fail "a squashed owner: $(cat squash.txt)"
    grep -q "steps read 0" squash.txt || fail "the squashed run: $(cat squash.txt)"
    [ ! -e squash.qvx.lock ] && [ -f squash.qvx ] || fail "the squashed run's files: $(ls squash*)"
fi
echo "lock-less file systems named"
echo "document names ok"
