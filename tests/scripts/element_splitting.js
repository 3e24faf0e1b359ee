// Element splitting from a script: its three keywords (checked, and SplitLimit cleared by
// dyna.Clear), a plate of triangles pulled obliquely past its tension so that triangles are cut
// under dyna.Solve. After each cut the step is renewed: the run stays bounded on the computed
// step (on one thread and on three), the node masses keep their sum, and a step set by hand
// above the new critical one is named. A state of the cut model does not fit the model as built.
run("lib/assert.js");

check(dyna.GetValue("SplitSwitch") === 0 && dyna.GetValue("SplitLimit") === 0 &&
      dyna.GetValue("SplitAngle") === 90, "splitting starts off, at 90 degrees");
[["SplitLimit -1", "SplitLimit", "Error. \"SplitLimit\" should be 0 or larger.\n"],
 ["SplitAngle 181", "SplitAngle", "Error. \"SplitAngle\" should be from 0 to 180 degrees.\n"],
 ["SplitAngle -5", "SplitAngle", "Error. \"SplitAngle\" should be from 0 to 180 degrees.\n"]].forEach(function (row) {
    var before = dyna.GetValue(row[1]);
    expectThrows(function () { dyna.Set(row[0]); }, "Fail to run dyna.Set(<>);\r\n" + row[2]);
    check(dyna.GetValue(row[1]) === before, row[0] + " is refused and changes nothing");
});
dyna.Set("SplitSwitch 1");
dyna.Set("SplitLimit 3");
dyna.Set("SplitAngle 60");
check(dyna.GetValue("SplitSwitch") === 1 && dyna.GetValue("SplitLimit") === 3 && dyna.GetValue("SplitAngle") === 60,
      "the keywords set splitting");
dyna.Clear();
check(dyna.GetValue("SplitLimit") === 0 && dyna.GetValue("SplitSwitch") === 1 && dyna.GetValue("SplitAngle") === 60,
      "the clear-all turns SplitLimit to 0 and keeps the others");
dyna.Set("SplitAngle 90");

var drive = Math.sqrt(0.2 * 0.2 + 0.1 * 0.1);
// A 2 m x 1 m plate of 64 right triangles, elastic with a tension of 0.1 MPa, fixed at x = 0 and
// drawn at x = 2 at (0.2, 0.1) m/s, on real masses without damping.
function plate(threads) {
    dyna.Clear();
    mesh.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    mesh.GenBrick2D("p", 2, 1, 8, 4);
    sel.box(elem, -1e6, 1e6, -1e6, 1e6, -1e6, 1e6);
    mesh.Split(1);
    dyna.GetMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 1e6, 1e5, 30, 0);
    dyna.Set("If_Virtural_Mass 0");
    kelmor.SetLocalDamp(0);
    kelmor.FixV("xy", 0, "x", -0.01, 0.01);
    kelmor.FixV("x", 0.2, "x", 1.99, 2.01);
    kelmor.FixV("y", 0.1, "x", 1.99, 2.01);
    dyna.Set("SplitSwitch 1");
    dyna.Set("SplitLimit 3");
}
function massSum() {
    var m = 0;
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i) m += kelmor.GetNodeValue(i, "Mass");
    return m;
}
function fastest() {
    var v = 0;
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        for (var a = 1; a <= 3; ++a) {
            var c = kelmor.GetNodeValue(i, "Velocity", a);
            check(isFinite(c), "node " + i + " has a finite velocity");
            v = Math.max(v, Math.abs(c));
        }
    return v;
}

// The step computed by TimeStepCorrect, or at each run by Auto_Cal_TimeStep.
[[1, false], [3, false], [1, true]].forEach(function (row) {
    var threads = row[0];
    plate(threads);
    check(dyna.GetValue("Total_Block_Num") === 64, "64 triangles");
    var mass = massSum();
    near(mass, 2500 * 2 * 1, 1e-9 * 5000, "the plate's mass");
    dyna.TimeStepCorrect(0.5);
    var step = dyna.GetValue("Time_Step");
    if (row[1]) {
        dyna.Set("Auto_Cal_TimeStep 1");
        dyna.Set("TimeStep_AutoCorrectRatio 0.5");
        dyna.Set("Time_Step 1");  // the run computes its own
    }
    for (var k = 0; k < 10; ++k) {
        dyna.Solve(20);
        check(fastest() < 10 * drive, threads + " thread(s), cycle " + dyna.GetValue("Iter_Now") +
                                          ": no node faster than 10 times the drive, " + fastest() + " m/s");
        var drift = Math.abs(massSum() - mass) / mass;
        check(drift <= 1e-9, "the node masses keep their sum: relative change " + drift);
    }
    var elements = dyna.GetValue("Total_Block_Num");
    check(elements > 100, threads + " thread(s): triangles were cut, " + elements + " elements");
    check(dyna.GetValue("Total_Node_Num") === 45 + 3 * (elements - 64), "three nodes a cut");
    check(dyna.GetValue("Time_Step") < 0.5 * step, "the step was renewed after the cuts: " +
                                                       dyna.GetValue("Time_Step") + " from " + step);
    dyna.Set("Auto_Cal_TimeStep 0");
});

// Set by hand just below the computed step, the step is kept through the cuts and named once;
// on it the plate runs away within ten cycles of the first cuts, which the renewal prevents above.
plate(1);
dyna.TimeStepCorrect(0.5);
dyna.Set("Time_Step " + 0.99 * dyna.GetValue("Time_Step"));
var hand = dyna.GetValue("Time_Step");
for (var c = 0; c < 30 && dyna.GetValue("Total_Block_Num") === 64; ++c) dyna.Solve(1);
dyna.Solve(8);
check(dyna.GetValue("Total_Block_Num") > 64 && dyna.GetValue("Time_Step") === hand,
      "cuts keep a step set by hand: " + dyna.GetValue("Total_Block_Num") + " elements, step " +
          dyna.GetValue("Time_Step") + " for " + hand);
check(fastest() > 100 * drive, "the kept step is unstable after the cuts: " + fastest() + " m/s");

// A state of the cut model holds more elements and nodes than the plate as built.
plate(1);
dyna.TimeStepCorrect(0.5);
dyna.Solve(20);
dyna.Save("cut_plate.sav");
plate(1);
var refused = "";
try {
    dyna.Restore("cut_plate.sav");
} catch (e) {
    refused = e.message;
}
check(refused.indexOf("does not fit the current model: its element, node or spring counts differ from this " +
                      "model's") >= 0, "the refusal names the counts: " + refused);
check(dyna.GetValue("Iter_Now") === 0 && dyna.GetValue("Total_Block_Num") === 64, "nothing was restored");

print("element splitting ok");
