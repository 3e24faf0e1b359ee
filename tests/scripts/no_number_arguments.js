// Numbers that are no finite number (NaN, Infinity) are refused where they would place, size,
// load or look up something, with the model as it was: particle creators and transforms, bar
// loads, gravity and fixities, and the nearest fracture seepage element or node. The same calls
// with finite numbers then work.
run("lib/assert.js");

function finite(name) {
    return "Error! The argument " + name + " should be a finite number.\r\n";
}

// ---- Particles ----
function particles() {
    dyna.Clear();
    sabulo.SingleCreate(1, 2, 0.1, 0, 0, 0);
    sabulo.SingleCreate(2, 2, 0.1, 1, 0, 0);
}
function particleState() {
    var out = [dyna.GetValue("Total_Particle_Num")];
    for (var i = 1; i <= dyna.GetValue("Total_Particle_Num"); ++i)
        for (var c = 1; c <= 3; ++c) out.push(sabulo.GetParticleValue(i, "Centroid", c));
    out.push(sabulo.GetParticleValue(1, "Rad"));
    return out.join();
}
var N = NaN, I = Infinity;
[
    [function () { sabulo.SingleCreate(1, 1, 0.01, N, 0, 0); }, "cx"],
    [function () { sabulo.SingleCreate(1, 2, I, 0, 0, 0); }, "rad"],
    [function () { sabulo.SingleCreate(1, 2, 0.01, 0, 0, -I); }, "cz"],
    [function () { sabulo.LineCreate(1, 1, 5, 0, 0, 0, I, 0, 0); }, "x2"],
    [function () { sabulo.LineCreate(1, 2, 5, 0, N, 0, 1, 0, 0); }, "y1"],
    [function () { sabulo.CircleCreate(1, 2, 0.01, 8, [0, 0, N], [0, 0, 1], 0.5); }, "origin[3]"],
    [function () { sabulo.CircleCreate(1, 2, 0.01, 8, [0, 0, 0], [0, I, 1], 0.5); }, "normal[3]"],
    [function () { sabulo.CircleCreate(1, 2, 0.01, 8, [0, 0, 0], [0, 0, 1], N); }, "CircleRad"],
    [function () { sabulo.RegularCreateByCoord(1, 2, 0.1, 0, 1, 0, 1, 0, I); }, "z1"],
    [function () { sabulo.CrossCreateByCoord(1, 2, N, 0, 1, 0, 1, 0, 1); }, "rad"],
    [function () { sabulo.RegularCreateByCylinder(1, 2, 0.1, [0, 0, 0], [0, 0, I], 0, 0.5); }, "point2[3]"],
    [function () { sabulo.CrossCreateByCylinder(1, 2, 0.1, [0, 0, 0], [0, 0, 1], 0, N); }, "fRad2"],
    [function () { sabulo.CreateByCoord(10, 1, 2, 0.05, 0.1, 0, [0, 1], [0, I], [0, 1]); }, "y[2]"],
    [function () { sabulo.CreateByCoord(10, 1, 2, N, 0.1, 0, [0, 1], [0, 1], [0, 1]); }, "radmin"],
    [function () { sabulo.CreateByCylinder(10, 1, 2, 0.05, 0.1, 0, [N, 0, 0], [0, 0, 1], 0, 0.5); }, "point1[3]"],
    [function () { sabulo.AdvCreateByCoord(10, 1, 2, "uniform", 0.05, I, 0, [0, 1], [0, 1], [0, 1]); }, "pra2"],
    [function () { sabulo.MoveByGroup(N, 0, 0, 1, 2); }, "ICx"],
    [function () { sabulo.MoveByCoord(0, 0, I, -5, 5, -5, 5, -5, 5); }, "ICz"],
    [function () { sabulo.RotaByGroup(N, [0, 0, 0], [0, 0, 1], 1, 2); }, "RotaAngle"],
    [function () { sabulo.RotaByCoord(90, [0, 0, 0], [0, N, 1], -5, 5, -5, 5, -5, 5); }, "Normal[3]"],
    [function () { sabulo.RotaByGroup(90, [I, 0, 0], [0, 0, 1], 1, 2); }, "origin[3]"],
    [function () { sabulo.ZoomByGroup(I, 1, 2); }, "ZoomRatio"],
    [function () { sabulo.ZoomByCoord(N, -5, 5, -5, 5, -5, 5); }, "ZoomRatio"],
].forEach(function (c, k) {
    particles();
    var before = particleState();
    expectThrows(c[0], finite(c[1]));
    check(particleState() === before, "particle call " + k + ": nothing changed (" + particleState() + ")");
});
// Finite numbers pass; an unbounded selection box moves every particle.
particles();
sabulo.LineCreate(3, 2, 5, 0, 0, 1, 1, 0, 1);
check(dyna.GetValue("Total_Particle_Num") === 7, "five more on a line");
sabulo.MoveByCoord(0, 0, 2, -I, I, -I, I, -I, I);
near(sabulo.GetParticleValue(2, "Centroid", 3), 2, 1e-15, "moved in an unbounded box");
sabulo.ZoomByGroup(2, 1, 1);
near(sabulo.GetParticleValue(1, "Rad"), 0.2, 1e-15, "zoomed");

// ---- Bars ----
function bars() {
    dyna.Clear();
    dyna.Set("If_Cal_Bar 1");
    check(bar.CreateByCoord("blot", [0, 0, 0], [2, 0, 0], 4) === 0, "bolt created");
    bar.SetPropByID([0.025, 7800, 2e11, 0.3, 1e15, 1e15, 0, 0, 0, 0.8, 0], 1, 1, 1, 4);
}
function barState() {
    var out = [];
    for (var n = 1; n <= 5; ++n)
        ["AppliedForce", "AppliedMoment", "FixedVel", "IfFixVel", "IfApplyForce"].forEach(function (name) {
            for (var c = 1; c <= 3; ++c) out.push(bar.GetNodeValue(1, n, name, c));
        });
    for (var n = 1; n <= 5; ++n) out.push(bar.GetNodeValue(1, n, "PreTension"));
    return out.join();
}
[
    [function () { bar.ApplyGravity(N, 0, 0); }, "fgx"],
    [function () { bar.ApplyGravity(0, 0, -I); }, "fgz"],
    [function () { bar.ApplyForceByID([0, N, 0], 1, 1, 1, 5); }, "fArrayValue[3]"],
    [function () { bar.ApplyForceByCoord([I, 0, 0], -1, 3, -1, 1, -1, 1); }, "fArrayValue[3]"],
    [function () { bar.ApplyMomentByID([0, 0, N], 1, 1, 1, 5); }, "fArrayValue[3]"],
    [function () { bar.FixVelByID([true, true, true], [N, 0, 0], 1, 1, 1, 1); }, "fArrayValue[3]"],
    [function () { bar.FixVelByCoord([true, false, false], [I, 0, 0], -1, 3, -1, 1, -1, 1); }, "fArrayValue[3]"],
    [function () { bar.FixRotateVelByID([true, true, true], [0, N, 0], 1, 1, 1, 1); }, "fArrayValue[3]"],
    [function () { bar.ApplyPreTenForce(I, 1, 1, 1, 4); }, "fValue"],
].forEach(function (c, k) {
    bars();
    var before = barState();
    expectThrows(c[0], finite(c[1]));
    check(barState() === before, "bar call " + k + ": nothing changed");
});
// The refused gravity leaves a bar that solves; a finite one loads it with its weight.
bars();
expectThrows(function () { bar.ApplyGravity(NaN, 0, 0); }, finite("fgx"));
check(bar.ApplyGravity(0, 0, -9.8) === 0, "gravity");
near(bar.GetNodeValue(1, 3, "AppliedForce", 3), -9.8 * bar.GetNodeValue(1, 3, "Mass"), 1e-9, "node weight");
check(bar.FixVelByID([true, true, true], [0, 0, 0], 1, 1, 1, 1) === 0, "head fixed");
for (var i = 0; i < 100; ++i) bar.Solver();
check(isFinite(bar.GetNodeValue(1, 5, "Displace", 3)), "a finite solve");

// ---- Fracture seepage: the nearest element and node of a point ----
dyna.Clear();
dyna.Set("Config_FracSeepage 1");
kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
fracsp.CreateGridFromBlock(1);
var point = "Error! The point fx, fy, fz should be finite numbers.\r\n";
[[N, N, N], [0.05, N, 0], [I, 0, 0], [0, 0, -I]].forEach(function (p) {
    expectThrows(function () { fracsp.GetElemID(p[0], p[1], p[2]); }, point);
    expectThrows(function () { fracsp.GetNodeID(p[0], p[1], p[2]); }, point);
});
check(fracsp.GetElemID(0.05, 0, 0) >= 1 && fracsp.GetNodeID(0, 0, 0) >= 1, "finite points are looked up");
print("no number arguments ok");
