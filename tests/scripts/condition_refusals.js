// A fixed velocity or a time history with a value that is no number (or a sine of period 0,
// whose value is one), a plane of normal 0 or a cylinder of one axis point (every node lies in
// them) and an automatic fixity with a tolerance below 0 (which would choose no face) are refused
// with the model unchanged, and the model then runs as if the refused calls had never been made:
// a column of two unit cubes on a fixed base, its top driven down at v = 0.01 by a line history
// without end (fT1 = Infinity), its middle fixed at 0, reaches u = -v t at the top in every order
// of the refused and the sound calls, on one thread and on three.
run("lib/assert.js");

var folder = "condition_refusals";
sys("rm -rf " + folder + " && mkdir -p " + folder + "/Result");
SetCurDir(folder);

var v = 0.01, dt = 1e-4, steps = 200;
var all = [-1, 3];

function build(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    dyna.Set("Gravity 0 0 0");
    kelmor.ApplyGravity();
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
}

// Every node value a condition writes.
function state() {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n)
        ["IfFixVel", "FixedVel", "Velocity", "AppliedForce", "Displace"].forEach(function (name) {
            for (var c = 1; c <= 3; ++c) out.push(kelmor.GetNodeValue(n, name, c));
        });
    return out.join();
}

var mid = [0.999, 1.001];
var tops = [[-1, 2], [-1, 2], [1.999, 2.001]];
var refusals = [
    ["FixV NaN", function () { kelmor.FixV("z", NaN, "z", 0.999, 1.001); },
     "Error! value should be a finite number; now it is nan. Nothing was changed.\r\n"],
    ["FixVByCoord Infinity", function () { kelmor.FixVByCoord("z", Infinity, -1, 2, -1, 2, 1.999, 2.001); },
     "Error! value should be a finite number; now it is inf. Nothing was changed.\r\n"],
    ["FixVByCylinder -Infinity",
     function () { kelmor.FixVByCylinder("x", -Infinity, 0, 0, -1, 0, 0, 3, 0, 5); },
     "Error! value should be a finite number; now it is -inf. Nothing was changed.\r\n"],
    ["FixVByPlane NaN", function () { kelmor.FixVByPlane("y", NaN, [0, 0, 2], [0, 0, 1], 0.01); },
     "Error! value should be a finite number; now it is nan. Nothing was changed.\r\n"],
    ["FixBoundVByCoord NaN", function () { kelmor.FixBoundVByCoord("z", NaN, -1, 2, -1, 2, -1, 3); },
     "Error! value should be a finite number; now it is nan. Nothing was changed.\r\n"],
    ["FixVByGroupInterface NaN", function () { kelmor.FixVByGroupInterface("z", NaN, 1, 0); },
     "Error! value should be a finite number; now it is nan. Nothing was changed.\r\n"],
    ["FixVBySel NaN of a flagged axis", function () { kelmor.FixVBySel(0, -1, 0, 0, NaN, 0); },
     "Error! yValue should be a finite number; now it is nan. Nothing was changed.\r\n"],
    ["FixVByPlane of normal 0", function () { kelmor.FixVByPlane("z", 0, [0, 0, 2], [0, 0, 0], 0.01); },
     "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed.\r\n"],
    ["FreeVByPlane of normal 0", function () { kelmor.FreeVByPlane("z", [0, 0, 0], [0, 0, 0], 0.01); },
     "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed.\r\n"],
    ["ApplyConditionByPlane of a normal read as 0",
     function () { kelmor.ApplyConditionByPlane("force", [0, 0, -1], [0, 0, 0, 0, 0, 0, 0, 0, 0], [0, 0], [0, 0, 2], 0.01, false); },
     "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed.\r\n"],
    ["FixVByCylinder of one point", function () { kelmor.FixVByCylinder("z", 0, 5, 5, 5, 5, 5, 5, 0, 0.1); },
     "Error! The two axis points of the cylinder should differ; now both are (5, 5, 5). Nothing was changed.\r\n"],
    ["FreeVByCylinder of one point", function () { kelmor.FreeVByCylinder("z", 0, 0, 0, 0, 0, 0, 0, 9); },
     "Error! The two axis points of the cylinder should differ; now both are (0, 0, 0). Nothing was changed.\r\n"],
    ["ApplyConditionByCylinder of one point",
     function () { kelmor.ApplyConditionByCylinder("force", [0, 0, -1], [0, 0, 0, 0, 0, 0, 0, 0, 0], 5, 5, 5, 5, 5, 5, 0, 0.1, false); },
     "Error! The two axis points of the cylinder should differ; now both are (5, 5, 5). Nothing was changed.\r\n"],
    ["ApplyDynaLineVarByCylinder of one point",
     function () { kelmor.ApplyDynaLineVarByCylinder("force", false, [0, 0, 1], 0, 1, 1, 1, [5, 5, 5], [5, 5, 5], 0, 0.1); },
     "Error! The two axis points of the cylinder should differ; now both are (5, 5, 5). Nothing was changed.\r\n"],
    ["FixVAuto NaN", function () { kelmor.FixVAuto(NaN); },
     "Error! fTol should be at least 0; now it is nan. Nothing was changed.\r\n"],
    ["FixVAuto below 0", function () { kelmor.FixVAuto(-0.5); },
     "Error! fTol should be at least 0; now it is -0.5. Nothing was changed.\r\n"],
    ["sine of period 0",
     function () { kelmor.ApplyDynaSinVarByCoord("velocity", false, [0, 0, 1], 0, 1, 0, 0, 0, 1, all, all, all); },
     "Error! fCycle should be larger than 0; now it is 0. Nothing was changed.\r\n"],
    ["sine of a negative period",
     function () { kelmor.ApplyDynaSinVarByCylinder("force", false, [0, 0, 1], 0.1, 1, -2, 0, 0, 1, [0, 0, -1], [0, 0, 3], 0, 5); },
     "Error! fCycle should be larger than 0; now it is -2. Nothing was changed.\r\n"],
    ["sine amplitude Infinity",
     function () { kelmor.ApplyDynaSinVarByGCD("face_force", true, [0, 0, 1], 0, Infinity, 1, 0, 0, 1, [1, 1], [-1, 2, -1, 2, -1, 3], [0, 0, 1, 0, 0]); },
     "Error! fAmp should be a finite number; now it is inf. Nothing was changed.\r\n"],
    ["sine start NaN",
     function () { kelmor.ApplyDynaSinVarByCoord("force", false, [0, 0, 1], 0, 1, 1, 0, NaN, 1, all, all, all); },
     "Error! fBegTime should be a finite number; now it is nan. Nothing was changed.\r\n"],
    ["sine end NaN",
     function () { kelmor.ApplyDynaSinVarByCoord("force", false, [0, 0, 1], 0, 1, 1, 0, 0, NaN, all, all, all); },
     "Error! fFinTime should be a time (a number, or Infinity for no end); now it is nan. Nothing was changed.\r\n"],
    ["line start -Infinity",
     function () { kelmor.ApplyDynaLineVarByCoord("velocity", false, [0, 0, 1], -Infinity, 1, 1, 1, all, all, all); },
     "Error! fT0 should be a finite number; now it is -inf. Nothing was changed.\r\n"],
    ["line value NaN",
     function () { kelmor.ApplyDynaLineVarByCylinder("force", false, [0, 0, 1], 0, 1, 1, NaN, [0, 0, -1], [0, 0, 3], 0, 5); },
     "Error! fV1 should be a finite number; now it is nan. Nothing was changed.\r\n"],
    ["line end NaN",
     function () { kelmor.ApplyDynaLineVarBySel("force", false, [0, 0, 1], 0, 1, NaN, 1); },
     "Error! fT1 should be a time (a number, or Infinity for no end); now it is nan. Nothing was changed.\r\n"],
];

function refuseAll() {
    refusals.forEach(function (r) {
        var before = state();
        expectThrows(r[1], r[2]);
        check(state() === before, r[0] + ": nothing changed");
    });
}

[1, 3].forEach(function (threads) {
    // The refusals first, between the sound calls, and after them.
    for (var order = 0; order < 3; ++order) {
        build(threads);
        if (order === 0) refuseAll();
        kelmor.FixV("z", 0, "z", mid[0], mid[1]);
        if (order === 1) refuseAll();
        kelmor.ApplyDynaLineVarByCoord("velocity", false, [0, 0, -1], 0, v, Infinity, v, tops[0], tops[1], tops[2]);
        if (order === 2) refuseAll();
        dyna.Solve(steps);
        var t = dyna.GetValue("Time_Now");
        near(t, steps * dt, 1e-12, "clock");
        for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) {
            var z = kelmor.GetNodeValue(n, "Coord", 3);
            var u = kelmor.GetNodeValue(n, "Displace", 3);
            var expected = z > 1.5 ? -v * t : 0;
            near(u, expected, 1e-12, "order " + order + ", " + threads + " threads: z displacement at z = " + z);
            for (var c = 1; c <= 3; ++c)
                check(isFinite(kelmor.GetNodeValue(n, "Velocity", c)), "a finite velocity of node " + n);
        }
    }
});

print("condition refusals ok");
