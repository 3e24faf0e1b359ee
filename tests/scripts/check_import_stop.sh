#!/bin/sh
# A long DXF import (one LWPOLYLINE of 400,000 vertices) ends on SIGTERM and on SIGINT while it
# runs: the console ends the script with "Script broken by user.", runs nothing after it (nor the
# next script file), and the store holds fewer points than the drawing (the import stopped inside).
# check_import_stop.sh CONSOLE FOLDER
console=$1 folder=$2
fail() { echo "FAILED: $*"; exit 1; }
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder" || exit 1
n=400000
awk -v n=$n 'BEGIN {
    printf "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n%d\n70\n0\n", n
    for (i = 0; i < n; ++i) printf "10\n%.6f\n20\n%.6f\n", i * 0.01, (i % 2) * 0.01
    printf "0\nENDSEC\n0\nEOF\n" }' > line.dxf || exit 1
cat > import.js <<'EOF'
print("importing");
var rc = geo.Import("dxf", "line.dxf");
print("import returned " + rc);
EOF
cat > count.js <<EOF
geo.SetValue("IfMerge", 0);
print("points made: " + (geo.GenPoint(1e9, 1e9, 1e9) - 1));
EOF
echo 'print("next file ran");' > next.js

# $1: the signal. The console runs import.js then next.js; the signal goes once "importing" is out.
stopped() {
    rm -f out.txt
    "$console" import.js next.js > out.txt 2>&1 &
    pid=$!
    i=0
    while ! grep -q "^importing" out.txt 2>/dev/null; do
        i=$((i + 1))
        [ $i -lt 2000 ] && kill -0 $pid 2>/dev/null || fail "$1: the import did not start: $(cat out.txt)"
        sleep 0.05
    done
    kill -$1 $pid
    wait $pid
    echo $?
}
rc=$(stopped TERM)
[ "$rc" = 143 ] || fail "SIGTERM: status $rc: $(tail -5 out.txt)"
grep -q "Script broken by user\." out.txt || fail "SIGTERM: no break: $(tail -5 out.txt)"
! grep -q "import returned\|next file ran" out.txt || fail "SIGTERM: the script went on: $(tail -5 out.txt)"
echo "SIGTERM stops the import"

rc=$(stopped INT)
[ "$rc" = 1 ] || fail "SIGINT: status $rc: $(tail -5 out.txt)"
grep -q "Script broken by user\." out.txt || fail "SIGINT: no break: $(tail -5 out.txt)"
! grep -q "import returned\|next file ran" out.txt || fail "SIGINT: the script or the next file went on: $(tail -5 out.txt)"
echo "SIGINT stops the import and the files after it"

# The store of a stopped import, in one run: the import stopped by SIGINT, then the count read.
cat > both.js <<'EOF'
try {
    print("importing");
    geo.Import("dxf", "line.dxf");
} catch (e) {
    print("raised: " + e.message);
}
geo.SetValue("IfMerge", 0);
print("points made: " + (geo.GenPoint(1e9, 1e9, 1e9) - 1));
EOF
rm -f out.txt
"$console" both.js > out.txt 2>&1 &
pid=$!
i=0
while ! grep -q "^importing" out.txt 2>/dev/null; do
    i=$((i + 1)); [ $i -lt 2000 ] || fail "the import did not start"; sleep 0.05
done
kill -INT $pid
wait $pid
made=$(sed -n 's/^points made: //p' out.txt)
grep -q "^raised: Script broken by user\." out.txt || fail "the break inside: $(tail -5 out.txt)"
[ -n "$made" ] && [ "$made" -lt $n ] || fail "the import was not stopped inside: $made points of $n"
echo "import stopped inside ($made of $n points)"
echo "import stop ok"
