// A quiet (non-reflecting) particle boundary on a bond whose stiffness was never set: two spheres
// that met during a run are bonded by InitState (the bond's Kn and Kt stay unset, -1), the second
// is given a quiet boundary, and the first is struck. The boundary takes the particles' stiffness
// in series, as the contact law does: no value becomes NaN, and within three periods of the pair
// the boundary has taken more than 95 % of the energy given (a pair without the boundary keeps it
// all). The boundary given before InitState and after it, and the series stiffness written on
// the bond: the same run, bit for bit.
run("lib/assert.js");

var pi = Math.PI, r = 0.01, E = 1e8, nu = 0.25, rho = 2500, v0 = 0.01;
var m = 4 / 3 * pi * r * r * r * rho;
// The particles' normal stiffness (area pi r^2 over r), and the bond's: the two in series.
var kn = pi * r * E, bondKn = kn / 2;
var period = 2 * pi * Math.sqrt(m / (2 * bondKn)), dt = period / 300;

// quietFirst: the boundary given before the bond; setBond: the series stiffness written on it.
function pair(quiet, quietFirst, setBond) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num 1");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Contact_Detect_Tol 1e-4");
    dyna.Set("If_Particle_NForce_Incremental 1");  // kept by a clear
    // The spheres are made 0.5 mm apart, beyond the tolerance, and meet in 500 cycles.
    var gap = 5e-4, n = 500;
    dyna.Set("Time_Step " + gap / n);
    sabulo.SingleCreate(1, 2, r, 0, 0, 0);
    sabulo.SingleCreate(1, 2, r, 2 * r + gap, 0, 0);
    sabulo.SetMat(rho, E, nu, 1e9, 1e9, 30, 0, 0);
    sabulo.SetModel("linear");
    check(sabulo.GetParticleValue(1, "PPContactSum") === 0, "no bond at creation");
    sabulo.SetParticleValue(2, "Velocity", -1, 1);
    dyna.Solve(n);
    check(sabulo.GetParticleValue(1, "PPContactSum") === 1, "the contact found during the run");
    var box = [1.5 * r, 3 * r, -r, r, -r, r];
    if (quiet && quietFirst) sabulo.ApplyQuietBoundByCoord(box[0], box[1], box[2], box[3], box[4], box[5]);
    sabulo.InitState();
    if (quiet && !quietFirst) sabulo.ApplyQuietBoundByCoord(box[0], box[1], box[2], box[3], box[4], box[5]);
    check(sabulo.GetPPContactValue(1, 1, "IfIniContact") === 1 && sabulo.GetPPContactValue(1, 1, "Kt") === -1,
          "a bond without stiffness of its own");
    if (setBond)
        for (var p = 1; p <= 2; ++p) {
            sabulo.SetPPContactValue(p, 1, "Kn", kn / 2);
            sabulo.SetPPContactValue(p, 1, "Kt", kn / (2 * (1 + nu)) / 2);
        }
    // The normal force from the overlap, so the bond starts unstretched at rest.
    dyna.Set("If_Particle_NForce_Incremental 0");
    dyna.Set("Time_Step " + dt);
    sabulo.InitCondByGroup("velocity", [0, 0, 0], 1, 1);
    sabulo.SetParticleValue(1, "Velocity", v0, 1);
}

function state() {
    var s = [];
    for (var p = 1; p <= 2; ++p)
        for (var c = 1; c <= 3; ++c)
            s.push(sabulo.GetParticleValue(p, "Centroid", c), sabulo.GetParticleValue(p, "Velocity", c));
    return s;
}

// Kinetic energy and the bond's spring energy.
function energy() {
    var e = 0;
    for (var p = 1; p <= 2; ++p) {
        var v = sabulo.GetParticleValue(p, "Velocity", 1);
        e += 0.5 * m * v * v;
    }
    var d = sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1) - 2 * r;
    return e + 0.5 * bondKn * d * d;
}

// Three periods in steps of a tenth, every value finite; the energy left over the energy given.
function strike(history) {
    var e0 = 0.5 * m * v0 * v0;
    for (var k = 0; k < 30; ++k) {
        dyna.Solve(30);
        var s = state();
        s.forEach(function (x) { check(isFinite(x), "a finite value at step " + k + ": " + x); });
        history.push(s);
    }
    return energy() / e0;
}

var runs = [];
[[true, false], [false, false], [true, true]].forEach(function (c) {
    var what = (c[0] ? "boundary before InitState" : "boundary after InitState") + (c[1] ? ", bond stiffness set" : "") + ": ";
    pair(true, c[0], c[1]);
    var history = [];
    var left = strike(history);
    check(left < 0.05, what + "energy left " + left);
    runs.push({what: what, history: JSON.stringify(history)});
});
for (var k = 1; k < runs.length; ++k)
    check(runs[k].history === runs[0].history, runs[k].what + "the same run as " + runs[0].what);
pair(false, true, false);
var kept = strike([]);
check(kept > 0.95, "without the boundary the pair keeps its energy: " + kept);
print("particle quiet bond ok");
