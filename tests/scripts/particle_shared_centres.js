// Particles created on one centre (the same creation run twice), and cylinders without length:
//  - two spheres (R 0.05, density 2500, E 1e5) created on one centre overlap by 2R. Their
//    initial contact takes the bond stiffness k = E pi R^2 / (2R) of the touching length, and the
//    pair splits along x with opposite normals: the momentum stays 0, and they part at the
//    relative speed 2R sqrt(k / m*) (m* = m / 2) of a spring let go from that overlap, within 1 %;
//    the same with the stiffness of the particles in series (If_PPContact_Stiff_From_Continuum 0),
//    for discs, and the same bits on 1 and 4 threads;
//  - a lattice created twice: every particle and its twin part along x, none turns into no number;
//  - the cylinder creators refuse two coinciding axis points and leave the store and the contact
//    tolerance as they were.
run("lib/assert.js");

var R = 0.05, rho = 2500, E = 1e5, pi = Math.PI, dt = 1e-5;

function start(threads) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("Para_Threads_Num " + threads);
}

function value(p, name, k) {
    return k === undefined ? sabulo.GetParticleValue(p, name) : sabulo.GetParticleValue(p, name, k);
}

// The pair on one centre until it has parted; its parting speed and the momentum left.
function twins(type, continuum, threads) {
    start(threads);
    dyna.Set("If_PPContact_Stiff_From_Continuum " + continuum);
    sabulo.SingleCreate(1, type, R, 0.3, 0.2, 0);
    sabulo.SingleCreate(1, type, R, 0.3, 0.2, 0);
    sabulo.SetModel("brittleMC");
    sabulo.SetMat(rho, E, 0.25, 0, 0, 30, 0, 0);
    var m = value(1, "Mass");
    var k = continuum === 1 ? E * (type === 2 ? pi * R * R : 2 * R) / (2 * R) : value(1, "Kn") / 2;
    check(Math.abs(sabulo.GetPPContactValue(1, 1, "Kn") - k) <= 1e-9 * k, "the pair's stiffness " + k);
    var steps = 0;
    while (value(2, "Centroid", 1) - value(1, "Centroid", 1) < 2 * R && steps < 100000) {
        dyna.Solve(10);
        steps += 10;
    }
    dyna.Solve(10);
    var v1 = value(1, "Velocity", 1), v2 = value(2, "Velocity", 1);
    check(isFinite(v1) && isFinite(v2), "finite velocities " + v1 + ", " + v2);
    check(value(1, "Centroid", 2) === 0.2 && value(2, "Centroid", 2) === 0.2, "no motion off the x axis");
    return {relative: v2 - v1, momentum: m * (v1 + v2), scale: m * Math.abs(v2 - v1), k: k, m: m};
}

[[2, 1], [2, 0], [1, 1]].forEach(function(c) {
    var one = twins(c[0], c[1], 1);
    var exact = 2 * R * Math.sqrt(one.k / (one.m / 2));
    near(one.relative, exact, 0.01 * exact, "parting speed, type " + c[0] + ", continuum " + c[1]);
    near(one.momentum, 0, 1e-12 * one.scale, "momentum, type " + c[0] + ", continuum " + c[1]);
    var four = twins(c[0], c[1], 4);
    check(four.relative === one.relative && four.momentum === one.momentum,
          "the same bits on 1 and 4 threads, type " + c[0]);
});

// A lattice of 3 x 3 x 3 created twice: each twin pair parts along x.
start(2);
sabulo.RegularCreateByCoord(1, 2, R, 0, 0.2, 0, 0.2, 0, 0.2);
sabulo.RegularCreateByCoord(1, 2, R, 0, 0.2, 0, 0.2, 0, 0.2);
sabulo.SetModel("brittleMC");
sabulo.SetMat(rho, E, 0.25, 0, 0, 30, 0, 0);
dyna.Solve(200);
for (var p = 1; p <= 27; ++p) {
    var twin = p + 27;
    for (var a = 1; a <= 3; ++a)
        check(isFinite(value(p, "Centroid", a)) && isFinite(value(twin, "Centroid", a)), "finite centres " + p);
    check(value(twin, "Centroid", 1) - value(p, "Centroid", 1) > 0, "particle " + twin + " moved to +x of " + p);
    near(value(twin, "Centroid", 2), value(p, "Centroid", 2), 1e-9, "twins " + p + " keep their y");
    near(value(twin, "Centroid", 3), value(p, "Centroid", 3), 1e-9, "twins " + p + " keep their z");
}

// Cylinders whose two axis points coincide.
start(1);
dyna.Set("If_ContTol_Auto_C 1");
sabulo.SingleCreate(1, 2, 0.2, 5, 5, 5);
var tolerance = dyna.GetValue("Contact_Detect_Tol");
expectRefused(function () { sabulo.CreateByCylinder(10, 1, 2, 0.001, 0.002, 0, [0, 0, 0], [0, 0, 0], 0, 1); }, "Error! The two axis points of the particle cylinder coincide.");
expectRefused(function () { sabulo.RegularCreateByCylinder(1, 2, 0.001, [1, 1, 1], [1, 1, 1], 0, 1); }, "Error! The two axis points of the particle cylinder coincide.");
expectRefused(function () { sabulo.CrossCreateByCylinder(1, 2, 0.001, [1, 1, 1], [1, 1, 1], 0, 1); }, "Error! The two axis points of the particle cylinder coincide.");
check(dyna.GetValue("Contact_Detect_Tol") === tolerance, "the tolerance kept");
var more = true;
try {
    value(2, "Rad");
} catch (e) {
    more = false;
}
check(!more, "no particle added by a cylinder without length");
sabulo.CreateByCylinder(10, 1, 2, 0.01, 0.02, 0, [0, 0, 0], [0, 0, 1], 0, 0.5);
check(value(11, "Rad") >= 0.01, "a cylinder with length fills");
print("particle shared centres ok");
