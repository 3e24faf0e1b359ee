// Time-history loads and the water table from a script: the loads drive the nodes they choose,
// wrong arguments throw their texts, refusals of the kernel add nothing.
run("lib/assert.js");
var data = GetSrcDir() + "data/";
var all = [-9, 9];

// Two unit cubes stacked along z; the upper one is group 2.
function stack() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.SetElemValue(kelmor.GetElemID(0.5, 0.5, 1.5), "Group", 2);
}
function node(x, y, z) { return kelmor.GetNodeID(x, y, z); }
function value(n, name, k) { return kelmor.GetNodeValue(n, name, k); }

// A line velocity on every node along z only ("0,0,1"): a rigid motion, the other axes free.
stack();
kelmor.ApplyDynaLineVarByCoord("velocity", false, "0,0,1", 0, 0.5, 10, 0.5, all, all, all);
dyna.Solve(2);
for (var z = 0; z <= 2; ++z) {
    near(value(node(1, 1, z), "Velocity", 3), 0.5, 1e-9, "driven z velocity at z " + z);
    check(value(node(1, 1, z), "IfFixVel", 3) === 1 && value(node(1, 1, z), "IfFixVel", 1) === 0, "only z is held");
}

// A file velocity along x on the top of group 2, chosen by its face direction, all axes held.
stack();
kelmor.ApplyDynaVarFromFileByGCD("velocity", true, [1, 0, 0], data + "dynamic_loads_history.txt", [2, 2],
                                 [-9, 9, -9, 9, -9, 9], [1, 0, 0, 1, 0.01]);
dyna.Solve(2);
near(value(node(0, 0, 2), "Velocity", 1), 0.2, 1e-9, "top node driven along x");
check(value(node(0, 0, 2), "IfFixVel", 2) === 1, "if_set holds every axis of the top");
check(value(node(0, 0, 0), "IfFixVel", 1) === 0 && value(node(0, 0, 1), "IfFixVel", 1) === 0, "the rest is free");

// Kernel refusals: an unknown quantity name and a missing file add nothing and throw nothing.
stack();
expectRefused(function () { kelmor.ApplyDynaSinVarByCylinder("Velocity", false, [1, 0, 0], 0, 1, 1, 0, 0, 10, [0.5, 0.5, -1], [0.5, 0.5, 3], 0, 9); }, "The dynamic boundary condition can only be one of the 3 kinds velocity, force, face_force; now it");
expectRefused(function () { kelmor.ApplyDynaVarFromFileByCoord("velocity", false, [1, 0, 0], data + "no_such_history.txt", all, all, all); }, "no_such_history.txt cannot be opened");
// A history that cannot give its samples is refused rather than kept as a load that never acts.
[["dynamic_loads_short.txt", "declares 3 samples but holds only 2"],
 ["dynamic_loads_no_count.txt", "should be the sample count"],
 ["dynamic_loads_nan.txt", "sample 2 holds a number that cannot be read"]].forEach(function (c) {
    expectRefused(function () { kelmor.ApplyDynaVarFromFileByCoord("velocity", false, [1, 0, 0], data + c[0], all, all, all); }, c[1]);
});
dyna.Solve(1);
check(value(node(1, 1, 2), "IfFixVel", 1) === 0 && value(node(1, 1, 2), "Velocity", 1) === 0, "no load was added");

// Wrong arguments.
expectThrows(function () { kelmor.ApplyDynaLineVarByCoord("force", 1, [1, 0, 0], 0, 1, 1, 1, all, all, all); },
       "invalid if_set argument.\r\n");
expectThrows(function () { kelmor.ApplyDynaSinVarByCoord("force", false, [1, 0, 0], 0, 1, 1, 0, 0, 1, all, all); },
       "Usage: kelmor.ApplyDynaSinVarByCoord(name,if_set,coeff[3],fKesai,fAmp,fCycle,fIniPhase,fBegTime,fFinTime,x[2],y[2],z[2]);\n");
expectThrows(function () { kelmor.ApplyDynaLineVarByGCD(5, false, [1, 0, 0], 0, 1, 1, 1, [1, 2], [0], [0]); },
       "Invalid strModelName argument.\r\n");
expectThrows(function () { kelmor.ApplyDynaVarFromFileBySel("force", false, [1, 0, 0], 3); }, "Invalid fname argument.\r\n");
expectThrows(function () { kelmor.SetFluidLevel(data + "dynamic_loads_level.grd", 0, 10, 1, 2); },
       "\"fDensity\" should be larger than 0.0.\r\n");
expectThrows(function () { kelmor.SetFluidLevel(data + "dynamic_loads_level.grd", 1000, 10, 1.5, 2); },
       "GrpLow argument must be integer.\r\n");

// The water table of the solid stack at 1.5 m: rho g depth below it, nothing above it.
kelmor.SetFluidLevel(data + "dynamic_loads_level.grd", 1000, 10, 2, 1);
near(value(node(0, 0, 0), "PoreP", 1), 15000, 1e-9 * 15000, "pressure at the bottom");
near(value(node(1, 1, 1), "PoreP", 1), 5000, 1e-9 * 5000, "pressure at the middle");
check(value(node(1, 0, 2), "PoreP", 1) === 0, "the top stands above the level");
expectThrows(function () { kelmor.SetFluidLevel(data + "no_such_level.grd", 1000, 10, 1, 2); },
       "Error to run script \"kelmor.SetFluidLevel(<>)\".\r\n");

// A planar model and its polyline.
dyna.Clear();
kelmor.GenBrick2D(4, 2, 4, 2, 1);
kelmor.SetModel("linear");
kelmor.SetFluidLevel(data + "dynamic_loads_level.txt", 1000, 10, 1, 1);
near(value(node(2, 0, 0), "PoreP", 1), 15000, 1e-9 * 15000, "planar bottom");
near(value(node(4, 1, 0), "PoreP", 1), 5000, 1e-9 * 5000, "planar middle");
check(value(node(3, 2, 0), "PoreP", 1) === 0, "planar top above the level");
expectThrows(function () { kelmor.SetFluidLevel(data + "no_such_level.txt", 1000, 10, 1, 1); },
       "Error to run script \"kelmor.SetFluidLevel(<>)\".\r\n");
print("dynamic loads ok");
