// A command that runs out of memory (under the address-space limit the checker sets) raises
// "<command>: out of memory" and leaves the model as it was, counted by name; the run goes on.
// `scenario` (set by a file run first) names the command: "generate" (GenBrick3D at 60^3),
// "interface" (the interface rebuild of a 40^3 model) or "import" (a Gmsh file of 60^3 hexahedra,
// big.msh in the working folder).
run(GetSrcDir() + "/../lib/assert.js");

var names = ["Total_Node_Num", "Total_Block_Num", "Total_Spring_Num", "Iter_Now"];
function counts() {
    return names.map(function (n) { return n + " " + dyna.GetValue(n); }).join(", ");
}
function runsOutOfMemory(command, fn) {
    var before = counts();
    var message = "";
    try {
        fn();
    } catch (e) {
        message = e.message;
    }
    check(message === command + ": out of memory", command + " raised " + JSON.stringify(message));
    check(counts() === before, "the model after " + command + ": " + counts() + " instead of " + before);
}
// A small model set and solved: the kernel goes on.
function solveOne() {
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    var iter = dyna.GetValue("Iter_Now");
    dyna.Solve(1);
    check(dyna.GetValue("Iter_Now") === iter + 1, "one cycle solved");
}

if (scenario === "generate") {
    runsOutOfMemory("kelmor.GenBrick3D", function () { kelmor.GenBrick3D(1, 1, 1, 60, 60, 60, 1); });
    kelmor.GenBrick3D(1, 1, 1, 4, 4, 4, 1);
    solveOne();
} else if (scenario === "import") {
    runsOutOfMemory("kelmor.ImportGrid", function () { kelmor.ImportGrid("Gmsh", "big.msh"); });
    kelmor.GenBrick3D(1, 1, 1, 4, 4, 4, 1);
    solveOne();
} else if (scenario === "interface") {
    kelmor.GenBrick3D(1, 1, 1, 40, 40, 40, 1);
    kelmor.CrtIFace();
    runsOutOfMemory("kelmor.UpdateIFaceMesh", function () { kelmor.UpdateIFaceMesh(); });
    // With the limit lifted the same model is rebuilt and solved.
    sys("prlimit --pid $PPID --as=unlimited:");
    kelmor.UpdateIFaceMesh();
    check(dyna.GetValue("Total_Spring_Num") === 6 * 4 * 64000, "the springs of the rebuild");
    kelmor.SetIMat(1e10, 1e10, 30, 1e6, 1e6);
    solveOne();
} else {
    throw new Error("no scenario " + scenario);
}
print("out of memory ok: " + scenario);
