#!/bin/sh
# A --doc session's document by its names, from the shell:
# - the result pair lies beside the document under its whole name, less only a final ".qvx";
# check_document_names.sh CONSOLE FOLDER
console=$1 folder=$2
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
echo "document names ok"
