// PCMM triangles keep their state: a hexagonal lattice of discs (Young damage model) pulled
// apart until its triangles are damaged gives the same stresses when the run is saved, pulled on,
// restored and pulled again as when it runs straight through, and when a far-away particle is
// added between the pulls; before the first cycle a disc reads the mass of its triangles.
// Everything on one thread and on four (the lattice is above the size at which the particle
// passes run on the workers).
run("lib/assert.js");

var r = 0.01, rho = 2500, cols = 20, rows = 14, h = 2 * r * Math.sqrt(3) / 2;
var width = 2 * r * (cols - 0.5), work = "";

function lattice(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Particle_Cal_Type 2");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 2e-6");
    dyna.Set("Block_Soften_Value 1e7 1");
    for (var j = 0; j < rows; j++)
        for (var i = 0; i < cols; i++)
            sabulo.SingleCreate(1, 1, r, 2 * r * (i + 0.5 * (j % 2)), h * j, 0);
    sabulo.SetMat(rho, 1e9, 0.25, 1e5, 1e6, 30, 0.8, 0);
    pcmm.SetModelByGroup("Young", 1, 1);
    // Both ends pulled outward at 0.5 m/s.
    sabulo.FixVByCoord("x", -0.5, -1, 0.5 * r, -1, 1, -1, 1);
    sabulo.FixVByCoord("x", 0.5, width - r, width + 1, -1, 1, -1, 1);
}

function farParticle() {
    sabulo.SingleCreate(2, 1, r, 10, 10, 0);
    sabulo.SetMatByCoord(rho, 1e9, 0.25, 1e5, 1e6, 30, 0.8, 0, [9, 11], [9, 11], [-1, 1]);
}

// The stress xx and damage-bearing state of every lattice disc.
function stresses() {
    var out = [];
    for (var p = 1; p <= cols * rows; p++)
        out.push(sabulo.GetParticleValue(p, "Stress", 1), sabulo.GetParticleValue(p, "Stress", 2),
                 sabulo.GetParticleValue(p, "Displace", 1));
    return out;
}

function same(a, b, what) {
    check(a.length === b.length, what + ": " + a.length + " values instead of " + b.length);
    for (var k = 0; k < a.length; k++) check(a[k] === b[k], what + ": value " + k + " is " + a[k] + " instead of " + b[k]);
}

var first = 300, second = 300;
var reference = {};
[1, 4].forEach(function (threads) {
    // Straight through.
    lattice(threads);
    dyna.Solve(first);
    var mid = stresses();
    dyna.Solve(second);
    var straight = stresses();
    // The pull has damaged the lattice: its mean stress lies far below E times the pulled strain
    // (1.2e-3 s at 1 m/s over the width), which the undamaged lattice would carry.
    var mean = 0;
    for (var k = 0; k < straight.length; k += 3) mean += straight[k] / (cols * rows);
    check(mean > 0 && mean < 0.2 * 1e9 * 1.2e-3 / width, "a damaged lattice: mean stress " + mean);
    reference[threads] = straight;

    // Saved, pulled on, restored, pulled again.
    lattice(threads);
    dyna.Solve(first);
    var sav = work + "pcmm_state_" + threads + ".sav";
    dyna.Save(sav);
    dyna.Solve(second);
    same(stresses(), straight, threads + " threads: pulled on after the save");
    dyna.Restore(sav);
    same(stresses(), mid, threads + " threads: restored");
    dyna.Solve(second);
    same(stresses(), straight, threads + " threads: pulled again after the restore");

    // A far-away particle added between the pulls, and before the first one.
    lattice(threads);
    dyna.Solve(first);
    farParticle();
    same(stresses(), mid, threads + " threads: far particle added");
    dyna.Solve(second);
    same(stresses().slice(0, straight.length), straight, threads + " threads: far particle added after the first pull");
    lattice(threads);
    farParticle();
    dyna.Solve(first + second);
    same(stresses().slice(0, straight.length), straight, threads + " threads: far particle added before the first pull");
});
same(reference[1], reference[4], "one thread and four");

// Before the first cycle a disc reads the lumped mass of its triangles, as after it: one third
// of each of its six triangles (area sqrt(3) r^2) for an interior disc.
var interior = 5 * cols + 6;
lattice(1);
var before = [sabulo.GetParticleValue(interior, "Mass"), sabulo.GetParticleValue(interior, "VMass")];
near(before[0], 2 * Math.sqrt(3) * r * r * rho, 1e-9, "interior mass before the first cycle");
dyna.Solve(1);
check(sabulo.GetParticleValue(interior, "Mass") === before[0], "mass after the first cycle");
check(sabulo.GetParticleValue(interior, "VMass") === before[1], "virtual mass after the first cycle");
lattice(1);
dyna.Solve(1);
check(sabulo.GetParticleValue(interior, "Mass") === before[0], "mass without the early read");
// A density set after the first cycle gives the triangles' mass of that density.
sabulo.SetMat(2 * rho, 1e9, 0.25, 1e5, 1e6, 30, 0.8, 0);
near(sabulo.GetParticleValue(interior, "Mass"), 4 * Math.sqrt(3) * r * r * rho, 1e-6, "interior mass at twice the density");
print("pcmm state ok");
