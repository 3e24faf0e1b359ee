#!/bin/sh
# The --doc session's own files, from the shell:
# - run with standard output closed, the lock holds only the run's process number, and a second
#   run on the document names that process;
# - Ctrl-C, a hang-up or SIGTERM at the interactive prompt ends the session as the end of input
#   does: the document saved, the lock removed, status 130, 129 or 143; SIGTERM during a solve
#   breaks it and ends the same way;
# - links planted at the result pair beside the document and at the mesher's script are
#   replaced, their targets kept, and the pair reads back;
# - killed (kill -9) during a new solve, a document reopens with the steps it was saved with and
#   the killed run's steps, written apart, are removed; a new solve saved at exit replaces them;
# - a document whose bytes no longer give the check it was saved with (one byte flipped, 20
#   places) or cut by its check is refused and left as it is; one saved before documents carried
#   the check opens.
# check_document_files.sh CONSOLE FOLDER [BYTE_EDIT]
console=$1 folder=$2 edit=$3
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
fail() { echo "FAILED: $*"; exit 1; }

# Standard output closed.
cat > hold.js <<EOF
print("printed into nothing");
sys("cat closed.qvx.lock > seen.txt");
sys("'$console' --doc closed.qvx 2> second.txt; echo \$? > second_status.txt");
EOF
"$console" --doc closed.qvx hold.js >&- 2> closed_err.txt
grep -qx '[1-9][0-9]*' seen.txt && [ "$(wc -l < seen.txt)" -eq 1 ] || fail "the lock holds: $(cat seen.txt)"
held=$(cat seen.txt)
grep -q "is open in another run (process $held), which holds its lock file" second.txt ||
    fail "the second run names the holder: $(cat second.txt)"
[ "$(cat second_status.txt)" = 2 ] || fail "the second run's status $(cat second_status.txt)"
[ -e closed.qvx ] && [ ! -e closed.qvx.lock ] || fail "the closed-output run saved and unlocked"
echo "closed output kept apart"

# Ctrl-C, a hang-up and SIGTERM at the prompt, the prompt reading a pipe that stays open.
mkfifo prompt
sleep 600 > prompt & writer=$!
trap 'kill $writer 2> /dev/null' EXIT
echo 'print("reopened");' > reopen.js
for signal in INT:130 HUP:129 TERM:143; do
    name=${signal%:*} expected=${signal#*:}
    rm -f prompt.qvx prompt_err.txt
    "$console" --doc prompt.qvx < prompt > prompt_out.txt 2> prompt_err.txt & session=$!
    while kill -0 $session 2> /dev/null && ! grep -q "reading script commands" prompt_err.txt 2> /dev/null; do sleep 0.1; done
    kill -$name $session
    wait $session
    status=$?
    [ $status -eq $expected ] || fail "the session ended by $name: status $status"
    [ -e prompt.qvx ] || fail "the session ended by $name saved its document"
    [ ! -e prompt.qvx.lock ] || fail "the session ended by $name removed its lock"
    "$console" --doc prompt.qvx reopen.js > reopen_out.txt 2>&1 || fail "the saved document reopens: $(cat reopen_out.txt)"
done
# SIGTERM during a long solve: broken, saved, unlocked.
cat > long.js <<'EOF'
kelmor.GenBrick3D(1, 1, 1, 4, 4, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
print("solving");
dyna.Solve(100000000);
EOF
"$console" --doc long.qvx long.js > long_out.txt 2>&1 & session=$!
while kill -0 $session 2> /dev/null && ! grep -q "solving" long_out.txt 2> /dev/null; do sleep 0.1; done
sleep 0.5
kill -TERM $session
wait $session 2> /dev/null
status=$?
[ $status -eq 143 ] || fail "the solve ended by SIGTERM: status $status"
[ -e long.qvx ] && [ ! -e long.qvx.lock ] || fail "the solve ended by SIGTERM saved and unlocked"
grep -q "Script broken by user" long_out.txt || fail "the solve was broken: $(tail -3 long_out.txt)"
"$console" --doc long.qvx reopen.js > reopen_out.txt 2>&1 || fail "the broken solve's document reopens"
echo "interrupted prompt saved"

# Links at the result pair and at the mesher's script.
echo victim1 > victim1 && echo victim2 > victim2 && echo victim3 > victim3
ln -s victim1 m.uvr && ln -s victim2 m.uvi && ln -s victim3 QARN.geo
cat > solve.js <<'EOF'
kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("Output_Interval 10");
dyna.Solve(30);
print("steps " + result.GetStepNum());
EOF
cat > mesh.js <<'EOF'
var p = [geo.GenPoint(0, 0, 0), geo.GenPoint(1, 0, 0), geo.GenPoint(1, 1, 0), geo.GenPoint(0, 1, 0)];
var l = [geo.GenLine(p[0], p[1]), geo.GenLine(p[1], p[2]), geo.GenLine(p[2], p[3]), geo.GenLine(p[3], p[0])];
geo.GenSurface([geo.GenLineLoop(l)], 1);
if (mesh.GenMesh(0.5) !== 0) throw new Error("meshed");
EOF
"$console" --doc m.qvx solve.js > solve_out.txt 2>&1 || fail "the solve: $(cat solve_out.txt)"
"$console" mesh.js > mesh_out.txt 2>&1 || fail "the mesh: $(cat mesh_out.txt)"
for v in victim1 victim2 victim3; do [ "$(cat $v)" = $v ] || fail "$v written through"; done
for f in m.uvr m.uvi QARN.geo; do [ -f $f ] && [ ! -L $f ] || fail "$f is no file of its own"; done
grep -q "Surface" QARN.geo || fail "the script is in QARN.geo"
echo 'print("steps read " + result.GetStepNum());' > steps.js
"$console" --doc m.qvx steps.js > steps_out.txt 2>&1
grep -q "steps read 3" steps_out.txt || fail "the pair reads back: $(cat steps_out.txt)"
echo "links beside the document replaced"

# A document's saved results change only when it is saved: killed during a new solve, it
# reopens with the steps it was saved with, and the killed run's steps, left apart beside it, go
# at that open; a new solve saved at the end of its run takes their place.
cp m.uvr saved.uvr && cp m.uvi saved.uvi
cat > again.js <<'EOF'
dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("Output_Interval 1000");
print("solving");
dyna.Solve(100000000);
EOF
"$console" --doc m.qvx again.js > again_out.txt 2>&1 & session=$!
while kill -0 $session 2> /dev/null && ! grep -q "solving" again_out.txt 2> /dev/null; do sleep 0.1; done
while kill -0 $session 2> /dev/null && [ "$(cat m.uvi.unsaved 2> /dev/null | wc -c)" -lt 40 ]; do sleep 0.1; done
kill -KILL $session
wait $session 2> /dev/null
cmp -s m.uvr saved.uvr && cmp -s m.uvi saved.uvi || fail "the killed solve changed the saved pair"
[ -f m.uvr.unsaved ] && [ -f m.uvi.unsaved ] || fail "the killed solve wrote its steps apart"
"$console" --doc m.qvx steps.js > steps_out.txt 2>&1
grep -q "steps read 3" steps_out.txt || fail "the document killed in a new solve reopens with its steps: $(cat steps_out.txt)"
[ ! -e m.uvr.unsaved ] && [ ! -e m.uvi.unsaved ] || fail "the killed run's steps were left beside the document"
cmp -s m.uvr saved.uvr && cmp -s m.uvi saved.uvi || fail "the reopened document changed its pair"
sed 's/dyna.Solve(100000000);/dyna.Solve(2000);/' again.js > twice.js
"$console" --doc m.qvx twice.js > twice_out.txt 2>&1 || fail "the new solve: $(cat twice_out.txt)"
"$console" --doc m.qvx steps.js > steps_out.txt 2>&1
grep -q "steps read 2" steps_out.txt || fail "the new solve saved with the document: $(cat steps_out.txt)"
! ls | grep -q unsaved || fail "unsaved steps left: $(ls | grep unsaved)"
echo "saved results kept until saved"

# Damaged documents.
if [ -n "$edit" ]; then
    size=$(wc -c < m.qvx)
    for k in $(seq 1 20); do
        at=$(( (size * k) / 21 ))
        python3 "$edit" m.qvx flipped.qvx xor $at 0x10 || fail "the flip at $at"
        cp flipped.qvx flipped_before.qvx
        "$console" --doc flipped.qvx steps.js > flipped_out.txt 2>&1
        status=$?
        [ $status -eq 2 ] || fail "the flip at $at of $size opened: status $status"
        grep -q "flipped.qvx is damaged: its contents do not match the check saved with them" flipped_out.txt ||
            fail "the flip at $at: $(cat flipped_out.txt)"
        cmp -s flipped.qvx flipped_before.qvx || fail "the document flipped at $at was written"
        [ ! -e flipped.qvx.lock ] || fail "the refused document left its lock"
    done
    # The document as an earlier build wrote it: no check section, and 0 where this build marks
    # its documents ("TVXK" at byte 8).
    python3 "$edit" m.qvx old.qvx cut 24
    for mark in 8:0x54 9:0x56 10:0x58 11:0x4B; do python3 "$edit" old.qvx old.qvx xor ${mark%:*} ${mark#*:}; done
    # Cut by its check alone, a document of this build is refused.
    python3 "$edit" m.qvx cut.qvx cut 24
    "$console" --doc cut.qvx steps.js > cut_out.txt 2>&1
    [ $? -eq 2 ] && grep -q "cut.qvx is damaged: it ends before the check" cut_out.txt ||
        fail "the document cut by its check: $(cat cut_out.txt)"
    "$console" --doc old.qvx steps.js > old_out.txt 2>&1 || fail "the document without its check: $(cat old_out.txt)"
    grep -q "steps read" old_out.txt || fail "the document without its check ran"
    echo "damaged documents refused"
fi
echo "document files ok"
