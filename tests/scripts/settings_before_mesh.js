// Damping, quiet boundaries, groups, loads, initial values (of blocks and particles), particle
// laws, weights and fixities, bar forces and
// pore-seepage properties given before the mesh reach nothing: each says so, and the model then
// built and given them as the warning advises has the same bits as one built in the usual order.
// Checked on the column of examples/column_velocity_pulse.js (a half-sine velocity pulse into a
// laterally confined column with a quiet base: the pulse reaches the station at d / cp with the
// amplitude v0 and leaves the column through the base, nothing left behind), on a loaded stack of
// two elements (equilibrium stresses), on a disc in free flight, on four discs under gravity and
// fixity, on a grouted bar (shear lag) and on the draining column of
// examples/draining_column.js (Terzaghi's series), each on one thread and on three.
run("lib/assert.js");

// ---- The velocity pulse ----
var H = 120, rho = 2000, E = 1e8, nu = 0.25, v0 = 0.01, station = 60;
var M = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu)), cp = Math.sqrt(M / rho), T = 24 / cp, dt = 0.5 / cp;

function velocity(z) { return kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, z), "Velocity", 3); }

// early: local damping 0 and the quiet base given before the mesh (and again after it).
function pulse(early, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    if (early) {
        kelmor.SetLocalDamp(0);
        print("local damping before the mesh");
        kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], 0.01);
        print("quiet base before the mesh");
    }
    kelmor.GenBrick3D(1, 1, H, 1, 1, H, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
    kelmor.SetLocalDamp(0);
    kelmor.FixV("xy", 0, "z", -0.001, H + 0.001);
    kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], 0.01);
    if (early) print("damping and quiet base after the mesh");
    kelmor.ApplyDynaSinVarByCoord("velocity", false, [0, 0, 1], 0, v0, 2 * T, 0, 0, T, [-1, 2], [-1, 2],
                                  [-0.001, 0.001]);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.DynaCycle(station / cp + T / 2);
    var peak = velocity(station);
    dyna.DynaCycle(2 * H / cp + 2 * T);
    var left = 0;
    for (var z = 0; z <= H; z += 10) left = Math.max(left, Math.abs(velocity(z)));
    return [peak, left];
}

[1, 3].forEach(function (threads) {
    var usual = pulse(false, threads), early = pulse(true, threads);
    // 3 % of v0, as the example: the explicit step smears the pulse a little.
    near(usual[0], v0, 0.03 * v0, "pulse peak at the station on " + threads + " threads");
    near(usual[1], 0, 0.03 * v0, "the column at rest after the pulse on " + threads + " threads");
    check(early[0] === usual[0] && early[1] === usual[1],
          "the same bits with the settings given before the mesh too: " + early + " " + usual);
});

// Region forms that reach nothing warn; one that reaches nodes does not.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
kelmor.SetLocalDampByCoord(0.5, 5, 6, 5, 6, 5, 6);
print("local damping on an empty box");
kelmor.SetLocalDampByGroup(0.5, 7, 9);
print("local damping on missing groups");
kelmor.SetRayleighDamp(0.01, 0.1);
kelmor.SetLocalDampByCoord(0.5, -1, 2, -1, 2, -1, 1.5);
kelmor.SetQuietBoundByCoord(-1, 2, -1, 2, -0.001, 0.001);
print("damping and quiet base on the mesh");
check(kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 0), "LocalDamp") === 0.5, "the box reached the base");
check(kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 2), "LocalDamp") === 0.8, "and left the top alone");
dyna.Clear();
kelmor.SetRayleighDamp(0.01, 0.1);
print("Rayleigh damping before the mesh");

// ---- Groups, loads and initial values ----
// Two unit cubes stacked along z (group 2 above), base fixed, sides on rollers, under gravity and
// a load P on each of the four top nodes: the lower element carries szz = -1.5 rho g - 4 P, the
// upper one -0.5 rho g - 4 P (unit area).
var g = 10, P = 1000;
function stack(early, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    function groups() { kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3); }
    function load() {
        kelmor.ApplyConditionByCoord("force", [0, 0, -P], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, -1, 2, 1.999, 2.001,
                                     false);
    }
    function rest() {
        kelmor.InitConditionByGroup("velocity", [0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], 2, 2);
    }
    if (early) {
        groups();
        print("groups before the mesh");
        load();
        print("load before the mesh");
        rest();
        print("initial velocity before the mesh");
    }
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    groups();
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    kelmor.FixV("xy", 0, "z", -0.001, 2.001);
    load();
    rest();
    if (early) print("groups and loads after the mesh");
    dyna.Set("Gravity 0 0 " + (-g));
    kelmor.ApplyGravity();
    dyna.Set("UnBalance_Ratio 1e-7");
    dyna.Set("Exit_Iter 100000");
    dyna.Solve();
    var lower = kelmor.GetElemID(0.5, 0.5, 0.5), upper = kelmor.GetElemID(0.5, 0.5, 1.5);
    check(kelmor.GetElemValue(upper, "Group") === 2 && kelmor.GetElemValue(lower, "Group") === 1, "two groups");
    return [kelmor.GetElemValue(lower, "Stress", 3), kelmor.GetElemValue(upper, "Stress", 3)];
}
[1, 3].forEach(function (threads) {
    var usual = stack(false, threads), early = stack(true, threads);
    var lower = -1.5 * rho * g - 4 * P, upper = -0.5 * rho * g - 4 * P;
    near(usual[0], lower, 1e-4 * Math.abs(lower), "lower element szz on " + threads + " threads");
    near(usual[1], upper, 1e-4 * Math.abs(upper), "upper element szz on " + threads + " threads");
    check(early[0] === usual[0] && early[1] === usual[1],
          "the same bits with groups and loads given before the mesh too: " + early + " " + usual);
});

// ---- Particles ----
// A disc given a velocity v0 before it is made keeps still; given it after, it flies free (no
// gravity, nothing in its way): x = x0 + v0 t.
function flight(early) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-4");
    if (early) {
        sabulo.InitCondByGroup("velocity", [0.5, 0, 0], 1, 1);
        print("particle velocity before the particles");
    }
    sabulo.SingleCreate(1, 1, 0.01, 0, 0, 0);
    sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 0, 0, 0);
    sabulo.InitCondByGroup("velocity", [0.5, 0, 0], 1, 1);
    dyna.Solve(100);
    return sabulo.GetParticleValue(1, "Centroid", 1);
}
var usualX = flight(false), earlyX = flight(true);
near(usualX, 0.5 * 100 * 1e-4, 1e-12, "free flight of the disc");
check(earlyX === usualX, "the same bits with the velocity given before the particle too");

// Four discs far apart under gravity g along -z, with the contact law, the weight and three forms
// of velocity fixity: disc 1 falls free (z = -g t^2 / 2), disc 2 is fixed by group, disc 3 by a
// slab, disc 4 moves at vz = 0.5 by a box. The same commands given before the discs reach nothing
// and say so.
var pg = 10, pdt = 1e-4, pn = 200;
function falling(early, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + pdt);
    function conditions() {
        sabulo.SetModel("linear");
        sabulo.SetModel("linear", 1, 4);
        sabulo.SetModelByCoord("linear", -1, 4, -1, 1, -1, 1);
        sabulo.ApplyGravity(0, 0, -pg);
        sabulo.FixVByGroup("xyz", 0, 2, 2);
        sabulo.FixV("xyz", 0, "x", 1.9, 2.1);
        sabulo.FixVByCoord("z", 0.5, 2.9, 3.1, -1, 1, -1, 1);
    }
    if (early) {
        conditions();
        print("particle model, weight and fixity before the particles");
    }
    for (var i = 0; i < 4; ++i) sabulo.SingleCreate(i + 1, 1, 0.01, i, 0, 0);
    sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 0, 0, 0);
    conditions();
    if (early) print("particle model, weight and fixity after the particles");
    dyna.Solve(pn);
    var z = [];
    for (var k = 1; k <= 4; ++k) z.push(sabulo.GetParticleValue(k, "Centroid", 3));
    z.push(sabulo.GetParticleValue(1, "Model"));
    return z;
}
[1, 3].forEach(function (threads) {
    var usual = falling(false, threads), early = falling(true, threads), t = pn * pdt;
    // The explicit step is off the exact fall by about one step in pn.
    near(usual[0], -0.5 * pg * t * t, 2 / pn * 0.5 * pg * t * t, "free fall of disc 1 on " + threads + " threads");
    check(usual[1] === 0 && usual[2] === 0, "discs 2 and 3 held still: " + usual);
    near(usual[3], 0.5 * t, 1e-12, "disc 4 moved at the fixed velocity");
    check(usual[4] === 1, "the linear contact law");
    check(early.join() === usual.join(),
          "the same bits with the particle commands given before the particles too: " + early + " " + usual);
});

// ---- A grouted bar ----
// The bar of examples/grouted_bolt_pullout.js under a head load P on a host that does not move:
// N(x) / P = sinh(b (L - x)) / sinh(b L), b = sqrt(k pi d / (E A)). Its properties and law given
// before the bar is made reach nothing and say so.
var bd = 0.025, bE = 200e9, bk = 1e9, bL = 3.0, bP = 1e5, bn = 30;
var bA = Math.PI * bd * bd / 4, beta = Math.sqrt(bk * Math.PI * bd / (bE * bA));
function bolt(early) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num 1");
    kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
    dyna.Set("Bar_Couple_Type 1");
    function props() {
        bar.SetPropByID([bd, 7800, bE, 0.3, 1e15, 1e15, 1e6, 0, bk, 0.8, 0], 1, 1, 1, bn);
        bar.SetModelByID("linear", 1, 1);
    }
    if (early) {
        props();
        bar.ApplyForceByID([-bP, 0, 0], 1, 1, 1, 1);
        print("bar properties before the bar");
    }
    bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [0.3 + bL, 0.5, 0.5], bn);
    props();
    bar.ApplyForceByID([-bP, 0, 0], 1, 1, 1, 1);
    for (var i = 0; i < 20000; ++i) bar.Solver();
    // The axial force of the segment whose middle is nearest x = 1 m.
    return Math.abs(bar.GetSegValue(1, 10, "LocalForce", 3));
}
var usualN = bolt(false), earlyN = bolt(true), exactN = Math.sinh(beta * (bL - 0.95)) / Math.sinh(beta * bL);
near(usualN / bP, exactN, 0.05 * exactN, "axial force along the grouted bar");
check(earlyN === usualN, "the same bits with the bar properties given before the bar too: " + earlyN + " " + usualN);

// ---- The draining column ----
var Hd = 10, layers = 20, K = 1e-9, Kf = 2e9, n = 0.5, p0 = 1e5, c = K * Kf / n;
function series(Tv) {
    var p = 0;
    for (var m = 0; m < 50; ++m) {
        var Mm = (2 * m + 1) * Math.PI / 2;
        p += 2 / Mm * Math.sin(Mm) * Math.exp(-Mm * Mm * Tv);
    }
    return p;
}
function pores() {
    poresp.SetPropByCoord(1000, Kf, 1, n, [K, K, K], 1, -1, 2, -1, 2, -1, Hd + 1);
    poresp.InitConditionByCoord("pp", p0, [0, 0, 0], -1, 2, -1, 2, -1, Hd + 1, false);
    poresp.InitConditionByCoord("sat", 1 + p0 / Kf, [0, 0, 0], -1, 2, -1, 2, -1, Hd + 1, false);
    poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, Hd - 0.001, Hd + 0.001, false);
}
var h = Hd / layers, ddt = 0.1 * h * h / (2 * c), steps = Math.round(0.2 * Hd * Hd / c / ddt);
function drain(early, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("PoreSeepage_Cal 1");
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Gravity 0 0 0");
    if (early) {
        pores();
        print("pore properties before the mesh");
    }
    kelmor.GenBrick3D(1, 1, Hd, 1, 1, layers, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    pores();
    if (early) print("pore properties after the mesh");
    dyna.Set("Time_Step " + ddt);
    dyna.Solve(steps);
    return poresp.GetNodeValue(kelmor.GetNodeID(0, 0, 0), "PoreP") / p0;
}
[1, 3].forEach(function (threads) {
    var usual = drain(false, threads), early = drain(true, threads), exact = series(c * steps * ddt / (Hd * Hd));
    near(usual, exact, 0.01 * exact, "base pressure against the series on " + threads + " threads");
    check(early === usual, "the same bits with the pore properties given before the mesh too: " + early + " " + usual);
});

print("settings before mesh ok");
