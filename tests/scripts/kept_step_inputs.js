// The critical step keeps the elements' row sums while nothing they are formed from changes; a
// change to any of their inputs after a first TimeStepCorrect gives the very step (every bit) of
// the same model built afresh: a moved node, a fixed one, new moduli, another law or law
// material, the other element mode. On real masses (the nodal bound) and on virtual masses (whose
// renewal shares the sums, seen in the displacements of a short static solve).
run("lib/assert.js");

function base() {
    kelmor.GenBrick3D(3, 2, 2, 3, 2, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 0, 0);
    kelmor.SetTransIsoMat(1, 1e9, 0.25, 1e10, 0.25, [0, 0, 1]);
    kelmor.BindTransIsoMat(1, 1, 1);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
}
var changes = {
    "a moved node": function () { kelmor.SetNodeValue(9, "Coord", 0.37, 3); },
    "a fixed node": function () { kelmor.FixV("xyz", 0, "x", 2.999, 3.001); },
    "new moduli": function () { kelmor.SetMat(2500, 3e9, 0.3, 0, 0, 0, 0); },
    "another law": function () { kelmor.SetModel("TransIso"); },
    "another law material": function () {
        kelmor.SetModel("TransIso");
        kelmor.SetTransIsoMat(1, 1e9, 0.25, 5e10, 0.2, [1, 0, 0]);
    },
    "the other element mode": function () { dyna.Set("Solid_Cal_Mode 2"); },
};
// The model's step and, on virtual masses, a sum of its displacements after a static solve.
function measure(virtualMass) {
    dyna.Set("If_Virtural_Mass " + (virtualMass ? 1 : 0));
    dyna.TimeStepCorrect(1);
    var step = dyna.GetValue("Time_Step");
    if (!virtualMass) return step + "";
    dyna.Solve(20);
    var sum = 0;
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) sum += n * kelmor.GetNodeValue(n, "Displace", 3);
    return step + " " + sum;
}
function start() {
    dyna.Clear();
    dyna.Set("Output_Interval 1000000");
    dyna.Set("Solid_Cal_Mode 1");
    base();
}
Object.keys(changes).forEach(function (what) {
    [false, true].forEach(function (virtualMass) {
        start();
        dyna.TimeStepCorrect(1);  // the sums of the model before the change
        changes[what]();
        var kept = measure(virtualMass);
        start();
        changes[what]();
        var fresh = measure(virtualMass);
        check(kept === fresh, what + (virtualMass ? " (virtual masses)" : "") + ": " + kept + " against " + fresh);
    });
});
print("kept step inputs ok");
