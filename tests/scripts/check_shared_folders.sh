#!/bin/sh
# A run's own files in a folder that other users may write (mode 1777), the other user played by
# nobody (skipped, status 77, unless run as root with setpriv):
# - a Result folder that is a link, a folder of another user's, or one that others may write
#   without the sticky bit is never taken: the run says why and writes in Result-2; a link
#   planted inside a sticky Result of the run's own is not followed.
# check_shared_folders.sh CONSOLE FOLDER
console=$1 folder=$2
fail() { echo "FAILED: $*"; exit 1; }
[ "$(id -u)" = 0 ] && command -v setpriv > /dev/null || { echo "needs root and setpriv"; exit 77; }
other() { setpriv --reuid 65534 --regid 65534 --clear-groups "$@"; }
rm -rf "$folder" && mkdir -p "$folder" && chmod 0755 "$folder" && cd "$folder" || exit 1
other true || { echo "setpriv cannot run as nobody"; exit 77; }
top=$PWD
mkdir shared && chmod 1777 shared
cat > shared/run.js <<'EOS'
kelmor.GenBrick3D(1.0, 1.0, 2.0, 2, 2, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
dyna.Set("Output_Interval 50");
dyna.Set("SaveFile_Out 1");
dyna.Monitor("block", "zdis", 0.5, 0.5, 2.0);
dyna.Solve(100);
print("ran");
EOS

# Root's files that a planted Result leads to: unchanged, nothing added.
victims() {
    rm -rf "$top/own" && mkdir -m 0755 "$top/own" || exit 1
    for f in UnbalRatio.dat MonitorInfo.dat MonitorRegionInfo.dat 100.sav; do echo keep > "$top/own/$f"; done
}
victims_kept() {
    [ "$(ls "$top/own" | wc -l)" -eq 4 ] || fail "$1: files added to root's folder: $(ls "$top/own")"
    for f in "$top"/own/*; do [ "$(cat "$f")" = keep ] || fail "$1: $f written"; done
}

# $1: the planting (run in shared/), $2: the reason the run must give.
planted() {
    victims
    (cd shared && rm -rf Result Result-2 && eval "$1") || fail "planting: $1"
    (cd shared && "$console" run.js > out.txt 2>&1) || fail "the run beside $1: $(cat shared/out.txt)"
    grep -q "The Result files in \./Result are not taken: the folder $2; this run writes them in \./Result-2\." \
        shared/out.txt || fail "the reason for $1: $(cat shared/out.txt)"
    for f in UnbalRatio.dat MonitorInfo.dat MonitorRegionInfo.dat 100.sav; do
        [ -f shared/Result-2/$f ] && [ ! -L shared/Result-2/$f ] || fail "Result-2/$f after $1"
    done
    victims_kept "$1"
}
planted 'other ln -s "$top/own" Result' "is a symbolic link"
planted 'other mkdir -m 0777 Result && for f in UnbalRatio.dat MonitorInfo.dat 100.sav; do other ln -s "$top/own/$f" Result/$f; done' \
    "belongs to another user"
planted 'other mkdir -m 1777 Result' "belongs to another user"
planted 'mkdir -m 0777 Result && chmod 0777 Result' "can be written by other users"
# Every numbered name planted (Result, Result-2 ... Result-1000 links of nobody's): a new folder
# of a name nobody can have made first.
victims
(cd shared && rm -rf Result Result-* && other sh -c 'ln -s "$1" Result; n=2; while [ $n -le 1000 ]; do ln -s "$1" Result-$n; n=$((n + 1)); done' sh "$top/own") ||
    fail "planting every name"
(cd shared && "$console" run.js > out.txt 2>&1) || fail "the run beside every name planted: $(tail -3 shared/out.txt)"
made=$(sed -n 's/.*this run writes them in \.\/\(Result-[A-Za-z0-9]\{6\}\)\.$/\1/p' shared/out.txt)
[ -n "$made" ] && [ -d "shared/$made" ] && [ ! -L "shared/$made" ] && [ -f "shared/$made/UnbalRatio.dat" ] ||
    fail "no folder of the run's own: $(tail -c 300 shared/out.txt)"
victims_kept "every name planted"
(cd shared && rm -rf Result Result-*)
echo "foreign Result folders passed over"

# A sticky Result of root's own with links of nobody's inside: not followed, not taken over.
victims
(cd shared && rm -rf Result Result-2 && mkdir -m 1777 Result && chmod 1777 Result &&
    other ln -s "$top/own/UnbalRatio.dat" Result/UnbalRatio.dat &&
    other ln -s "$top/own/100.sav" Result/100.sav) || fail "planting inside"
(cd shared && "$console" run.js > out.txt 2>&1)
grep -q "UnbalRatio.dat\" cannot be opened: A symbolic link, not followed" shared/out.txt ||
    fail "the refused link inside: $(cat shared/out.txt)"
[ ! -e shared/Result-2 ] || fail "a sticky Result of the run's own is taken"
[ -f shared/Result/MonitorInfo.dat ] || fail "the other files are written"
victims_kept "links inside"
echo "links inside not followed"
echo "shared folders ok"
