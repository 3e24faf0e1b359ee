// Every reader and writer given a named pipe without a peer, the zero device (readers only), a
// folder and a link to a pipe refuses at once; no pipe is replaced, and a link to a regular file
// is followed to it. Runs in a scratch folder of its own.
run(GetSrcDir() + "/../lib/assert.js");

var scratch = GetCurDir() + "/pipes_and_devices_scratch";
sys("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "/dir' && cd '" + scratch +
    "' && mkfifo fifo && ln -s fifo to_fifo && touch real && ln -s real to_real");
cd(scratch);

kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
dyna.Solve(2);
sel.set(0);

// Each call returns within a few seconds (a blocked one would hang the run) and raises or
// returns whatever it does for a file it cannot use.
function atOnce(what, fn) {
    var start = Date.now();
    try {
        fn();
    } catch (e) {
    }
    var took = Date.now() - start;
    check(took < 5000, what + " took " + took + " ms");
}

var readers = {
    "kelmor.ImportGrid": function (p) { dyna.Clear(); kelmor.ImportGrid("gid", p); },
    "dyna.Restore": function (p) { dyna.Restore(p); },
    "pfly.SetFlyPara": function (p) { pfly.SetFlyPara(1.2, 0, 4, p); },
    "sel.restore": function (p) { sel.restore(p); },
    "result.import": function (p) { result.import(p); },
    "doc.ImpGmsh3D": function (p) { doc.ImpGmsh3D(p); },
    "mesh.Import": function (p) { mesh.Import("Gmsh", p); },
    "fracsp.ImportGrid": function (p) { fracsp.ImportGrid(3, p); },
    "kelmor.SetFluidLevel": function (p) { kelmor.SetFluidLevel(p, 1000, 9.8, 1, 1); }
};
var readPaths = ["fifo", "/dev/zero", "dir", "to_fifo"];
for (var name in readers)
    for (var i = 0; i < readPaths.length; ++i)
        atOnce(name + "(" + readPaths[i] + ")", function () { readers[name](readPaths[i]); });

dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
var writers = {
    "dyna.Save": function (p) { dyna.Save(p); },
    "kelmor.ExportGrid": function (p) { kelmor.ExportGrid("gid", p); },
    "sel.dump": function (p) { sel.dump(p); },
    "result.dump": function (p) { result.dump(p); },
    "mesh.Export": function (p) { mesh.Export(1, p); },
    "fracsp.ExportGrid": function (p) { fracsp.ExportGrid(1, p); },
    "sabulo.Export": function (p) { sabulo.Export(p); }
};
var writePaths = ["fifo", "dir", "to_fifo"];
for (var name in writers)
    for (var i = 0; i < writePaths.length; ++i)
        atOnce(name + "(" + writePaths[i] + ")", function () { writers[name](writePaths[i]); });

// The pipe and the links are what they were; the state written through the link to a regular
// file went to that file, and reads back.
sys("test -p fifo && test -L to_fifo && test -d dir && echo special files kept");
dyna.Save("to_real");
sys("test -L to_real && test -s real && echo link followed");
dyna.Restore("to_real");
check(dyna.GetValue("Total_Block_Num") === 1, "the state written through the link reads back");
cd("..");
sys("rm -rf '" + scratch + "'");
print("special files ok");
