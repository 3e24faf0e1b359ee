// Coupled consolidation with real water (FBulk 2.2e9, porosity 0.3, Biot coefficient 1: Biot
// modulus M = 7.33e9) at the step the kernel chooses. A 1 m layer of ten hexahedra on a fixed
// base, laterally confined, drained at its top, constrained modulus 1e7 (733 times below M),
// K 1e-9, locally damped, loaded by 1e5 Pa raised in twenty stages over T = 0.02: mass-scaled
// (densities 1e5 and 1e6) its degree of consolidation follows Terzaghi's series within 0.02 at
// T = 0.05, 0.2, 0.5 and 1, and no pore pressure exceeds the load; at a real density it stays
// bounded and smooth. An undrained cube under an isotropic pressure gives Skempton's B.
run("lib/assert.js");
dyna.Set("Para_Threads_Num 1");  // ten elements: a team's barriers would cost more than the cycles

var H = 1, h = 0.1, p0 = 1e5, Eoed = 1e7, nu = 0.25, K = 1e-9, M = 2.2e9 / 0.3;
var young = Eoed * (1 + nu) * (1 - 2 * nu) / (1 - nu);
var cv = K / (1 / M + 1 / Eoed), initial = M / (M + Eoed) * p0, Tr = 0.02;

// Terzaghi's series for the load raised linearly over Tr: degree of consolidation and the
// pressure over the initial one at height z above the closed base.
function series(T, z) {
    var U = 1, p = 0;
    for (var m = 0; m < 200; ++m) {
        var Mm = (2 * m + 1) * Math.PI / 2;
        var decay = (Math.exp(-Mm * Mm * (T - Tr)) - Math.exp(-Mm * Mm * T)) / (Mm * Mm * Tr);
        U -= 2 / (Mm * Mm) * decay;
        p += 2 / Mm * Math.sin(Mm * (1 - z / H)) * decay;
    }
    return {U: U, p: p};
}

function layer(density) {
    dyna.Clear();
    dyna.Set("If_Virtural_Mass 0");  // the masses of the density
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("PoreSeepage_Cal 1");
    dyna.Set("If_Biot_Cal 1");
    dyna.Set("Gravity 0 0 0");
    kelmor.GenBrick3D(0.1, 0.1, H, 1, 1, 10, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(density, young, nu, 0, 0, 30, 0);
    poresp.SetPropByCoord(1000, 2.2e9, 1, 0.3, [K, K, K], 1, -1, 2, -1, 2, -1, 2);
    poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, H - 0.001, H + 0.001, false);
    kelmor.FixV("x", 0, "x", -1, 2);
    kelmor.FixV("y", 0, "x", -1, 2);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    kelmor.SetLocalDamp(0.8);
    dyna.TimeStepCorrect();
    return dyna.GetValue("Time_Step");
}

var line = [];
function pressures() {
    var p = [];
    for (var i = 0; i <= 10; ++i) p.push(poresp.GetNodeValue(kelmor.GetNodeID(0, 0, i * h), "PoreP"));
    return p;
}
function highest(p) {
    return Math.max.apply(null, p);
}

// Runs from the current time to the time factor T, in chunks, keeping the highest pressure.
function runTo(T, dt, state) {
    while (cv * dyna.GetValue("Time_Now") < T) {
        var left = Math.ceil((T - cv * dyna.GetValue("Time_Now")) / cv / dt);
        dyna.Solve(Math.max(1, Math.min(left, 2000)));
        state.high = Math.max(state.high, highest(pressures()));
    }
}

function loadAndRun(density, stops) {
    var dt = layer(density);
    // The fluid's dilatational stiffness sets the step, far below the skeleton's.
    check(dt <= 0.9 * h / Math.sqrt(3 * (young / 1.5 + M) / density) * (1 + 1e-9), "the step of density " + density);
    var state = {high: 0};
    for (var k = 1; k <= 20; ++k) {
        kelmor.ApplyConditionByCoord("face_force", [0, 0, -p0 / 20], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, -1, 2,
                                     H - 0.001, H + 0.001, false);
        runTo(Tr * k / 20, dt, state);
    }
    stops.forEach(function (T) {
        runTo(T, dt, state);
        var p = pressures(), mean = 0;
        for (var i = 0; i <= 10; ++i) mean += (i === 0 || i === 10 ? 0.5 : 1) * p[i] * h / H;
        var t = cv * dyna.GetValue("Time_Now");
        near(1 - mean / initial, series(t, 0).U, 0.02, "density " + density + ": U at T = " + T);
    });
    check(state.high <= 1.005 * p0, "density " + density + ": highest pressure " + state.high);
    return pressures();
}

// The sanitizer build: the larger mass scaling (the fewest cycles) to T = 0.2 alone.
if (sized(true, false)) loadAndRun(1e5, [0.05, 0.2, 0.5, 1]);
loadAndRun(1e6, sized([0.05, 0.2, 0.5, 1], [0.05, 0.2]));
if (sized(true, false)) {
    var p = loadAndRun(2000, [0.05]), t = cv * dyna.GetValue("Time_Now");
    for (var i = 0; i <= 10; ++i) {
        near(p[i] / initial, series(t, i * h).p, 0.02, "real density: pressure at z = " + i * h);
        if (i > 0) check(p[i] <= p[i - 1] + 1e-3 * p0, "real density: smooth at z = " + i * h);
    }
}

// Density scaling to a wanted step carries the fluid's stiffness: the kernel's step is then
// not below it.
layer(2000);
dyna.ScaleTimeStep(5e-4, 1, 1);
dyna.TimeStepCorrect();
check(dyna.GetValue("Time_Step") >= 5e-4, "the step after density scaling: " + dyna.GetValue("Time_Step"));

// Skempton's B: a 1 m cube of 4 x 4 x 4 hexahedra (2 x 2 x 2 in the sanitizer build), rollers on three faces, 1e6 Pa raised in
// 200 stages on the others, permeability 1e-20: p = alpha M / (Kb + alpha^2 M) s, with the
// skeleton's masses and under virtual mass (the console's default, whose masses carry the
// fluid's stiffness).
[[1, 0], [0.8, 0], [1, 1]].forEach(function (c) {
    var alpha = c[0];
    dyna.Clear();
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("PoreSeepage_Cal 1");
    dyna.Set("If_Biot_Cal 1");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass " + c[1]);
    var n = sized(4, 2);
    kelmor.GenBrick3D(1, 1, 1, n, n, n, 1);
    kelmor.SetModel("linear");
    var E = 3e9, bulk = E / (3 * (1 - 2 * 0.25)), s = 1e6;
    kelmor.SetMat(2500, E, 0.25, 0, 0, 30, 0);
    poresp.SetPropByCoord(1000, 2.2e9, 1, 0.3, [1e-20, 1e-20, 1e-20], alpha, -1, 2, -1, 2, -1, 2);
    var Mb = 2.2e9 / ((alpha - 0.3) * (1 - alpha) * 2.2e9 / bulk + 0.3), B = alpha * Mb / (bulk + alpha * alpha * Mb);
    kelmor.FixV("x", 0, "x", -0.001, 0.001);
    kelmor.FixV("y", 0, "y", -0.001, 0.001);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    kelmor.SetLocalDamp(0.8);
    dyna.TimeStepCorrect();
    for (var k = 0; k < 200; ++k) {
        kelmor.ApplyConditionByCoord("face_force", [-s / 200, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], 0.999, 1.001, -1, 2, -1, 2, false);
        kelmor.ApplyConditionByCoord("face_force", [0, -s / 200, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, 0.999, 1.001, -1, 2, false);
        kelmor.ApplyConditionByCoord("face_force", [0, 0, -s / 200], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, -1, 2, 0.999, 1.001, false);
        dyna.Solve(10);
    }
    dyna.Solve(c[1] ? 8000 : 2000);
    [[0, 0, 0], [1, 1, 1], [0.5, 0.5, 0.5], [1, 0, 0.5]].forEach(function (at) {
        var pp = poresp.GetNodeValue(kelmor.GetNodeID(at[0], at[1], at[2]), "PoreP");
        near(pp, B * s, 0.01 * B * s, "Skempton's B with alpha " + alpha + (c[1] ? " under virtual mass" : "") + " at " + at);
    });
});
print("biot real water ok");
