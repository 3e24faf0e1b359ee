#!/bin/sh
# Outputs named in a folder that other users may write (mode 0777), links there planted by another
# user (nobody, through setpriv; skipped, status 77, unless run as root): a link is followed only
# when its owner is the user running or the owner of the folder holding it.
# - dyna.Save, mesh.Export, result.dump and sel.dump through nobody's links to root's files, a
#   folder link of nobody's on the way, and --doc through nobody's dangling link into a root-only
#   folder are refused, naming the link and its owner; root's files stay as they were.
# - root's own link, and nobody's link in nobody's own folder, are followed.
# - a QARN.msh link that nobody plants while gmsh runs (a gmsh on the search path that plants it
#   first) is replaced by the mesh, never written through.
# check_planted_links.sh CONSOLE FOLDER
console=$1 folder=$2
fail() { echo "FAILED: $*"; exit 1; }
[ "$(id -u)" = 0 ] && command -v setpriv > /dev/null || { echo "needs root and setpriv"; exit 77; }
other() { setpriv --reuid 65534 --regid 65534 --clear-groups "$@"; }
rm -rf "$folder" && mkdir -p "$folder" && chmod 0755 "$folder" && cd "$folder" || exit 1
other true || { echo "setpriv cannot run as nobody"; exit 77; }
top=$PWD
mkdir -m 0755 own && mkdir -m 0700 secret && mkdir -m 0777 shared && chmod 0777 shared || exit 1
for f in s.sav e.txt r.txt s.txt d.sav mine.sav theirs.sav; do echo SECRET > own/$f; done
(cd shared && for f in s.sav e.txt r.txt s.txt; do other ln -s "$top/own/$f" $f || exit 1; done &&
    other ln -s "$top/secret/n2.qvx" n2.qvx && other ln -s "$top/own" sub && ln -s "$top/own/mine.sav" mine.sav &&
    other mkdir -m 0777 theirs && other ln -s "$top/own/theirs.sav" theirs/t.sav) || fail "planting"
ref='belongs to nobody (uid 65534), neither the user running nor the owner of its folder: not followed'
cat > shared/run.js <<'EOF'
function attempt(name, f) {
    try { print(name + ": returned " + f()); } catch (e) { print(name + ": raised " + e.message); }
}
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
dyna.Solve(5);
attempt("save", function () { return dyna.Save("s.sav"); });
attempt("folder", function () { return dyna.Save("sub/d.sav"); });
attempt("mine", function () { return dyna.Save("mine.sav"); });
attempt("theirs", function () { return dyna.Save("theirs/t.sav"); });
mesh.GenBrick3D("1", 1, 1, 1, 1, 1, 1);
attempt("export", function () { return mesh.Export(1, "e.txt"); });
dyna.PutStep();
attempt("result", function () { return result.dump("r.txt"); });
attempt("sel", function () { return sel.dump("s.txt"); });
print("outputs tried");
EOF
(cd shared && "$console" run.js > out.txt 2>&1)
grep -q "^outputs tried" shared/out.txt || fail "the run stopped: $(tail -5 shared/out.txt)"
for c in "save: raised .*$top/shared/s.sav $ref" "folder: raised .*$top/shared/sub $ref" \
    "$top/shared/e.txt $ref" "result: raised Can not open file for writing. (the symbolic link $top/shared/r.txt $ref)" \
    "sel: raised Failed to open file for writing. (the symbolic link $top/shared/s.txt $ref)" \
    "mine: returned undefined" "theirs: returned undefined"; do
    grep -qF "$(echo "$c" | sed 's/.*\.\*//')" shared/out.txt || fail "no \"$c\" in: $(cat shared/out.txt)"
done
for f in s.sav e.txt r.txt s.txt d.sav; do [ "$(cat own/$f)" = SECRET ] || fail "root's $f written through a link"; done
for f in mine.sav theirs.sav; do [ "$(cat own/$f)" != SECRET ] || fail "the trusted link to $f was not followed"; done
echo "outputs refused"

# --doc through nobody's dangling link: refused, nothing made in the root-only folder.
(cd shared && "$console" --doc n2.qvx run.js > doc.txt 2>&1)
rc=$?
[ $rc -eq 2 ] || fail "--doc n2.qvx: status $rc: $(cat shared/doc.txt)"
grep -qF "Error! The model document $top/shared/n2.qvx is not opened: the symbolic link $top/shared/n2.qvx $ref." \
    shared/doc.txt || fail "--doc n2.qvx said: $(cat shared/doc.txt)"
[ -z "$(ls -A secret)" ] || fail "files made in the root-only folder: $(ls -A secret)"
# gmsh: the link planted while the mesher runs.
gmsh=$(command -v gmsh) || { echo "no gmsh: the mesher's case is left out"; echo "planted links ok"; exit 0; }
mkdir -m 0755 bin && echo SECRET > own/QARN.msh || exit 1
cat > bin/gmsh <<EOF
#!/bin/sh
setpriv --reuid 65534 --regid 65534 --clear-groups ln -sf "$top/own/QARN.msh" "$top/shared/QARN.msh"
exec "$gmsh" "\$@"
EOF
chmod 0755 bin/gmsh
cat > shared/mesh.js <<'EOF'
geo.GenBrickV(0, 0, 0, 1, 1, 1, -1, -1);
print("meshed: " + mesh.GenMesh(0.5));
dyna.GetMesh();
print("blocks: " + dyna.GetValue("Total_Block_Num"));
EOF
(cd shared && PATH="$top/bin:$PATH" "$console" mesh.js > mesh.txt 2>&1)
grep -q "^meshed: 0" shared/mesh.txt && grep -q "^blocks: [1-9]" shared/mesh.txt || fail "the mesh run: $(cat shared/mesh.txt)"
[ "$(cat own/QARN.msh)" = SECRET ] || fail "root's QARN.msh written through the planted link"
[ -f shared/QARN.msh ] && [ ! -L shared/QARN.msh ] && grep -q '^\$MeshFormat' shared/QARN.msh ||
    fail "QARN.msh is not the mesh: $(ls -l shared/QARN.msh)"
echo "the mesher's link replaced"
echo "planted links ok"
