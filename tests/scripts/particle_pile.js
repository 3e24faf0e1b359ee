// A pile of spheres falling onto a rigid floor stays bounded on the kernel's step, or the run stops.
// 100 spheres (r 2.5 cm, rho 2500, E 5e6, brittleMC, no damping) on a staggered grid 6 cm apart,
// none touching, the lowest 5 mm above the floor, fall for 0.6 s (DynaCycle) on
// TimeStepCorrect(1), with and without rolling, in two orders (settings before or after the
// spheres) on 1 and 3 threads:
//  - before any contact the step is a lone sphere's, 0.9 sqrt(m / Kn), with rolling 0.9 x 2 /
//    sqrt(lambda) for lambda the larger of 4 Kn / m and 8 Kt r^2 / (0.4 m r^2) (its rotation on four
//    times the row of one face contact), to 1e-12 relative;
//  - as the pile forms the kernel lowers it for the contacts found (said once a run), never below
//    the energy bound of a sphere holding 13 contacts (its 12 neighbours and the floor), each
//    2 (kn + kt) with the pair's stiffness in series (kn = Kn / 2, kt = Kt / 2), with rolling
//    2 kn + 4 kt, or 4 kt r^2 against the inertia 0.4 m r^2: 0.9 x 2 / sqrt(13 x S / m);
//  - no sphere rises above 0.6 m (the free fall of the highest sphere from 0.215 m cannot
//    lift any higher) and none is faster than 10 m/s (it reaches 2.1 m/s falling from rest);
//    energy comes only from the fall, 0.5 m v^2 <= m g h.
// On a hand-set step 3.5 times a lone sphere's, which the contacts do not lower, the pile blows up:
// the run raises that it diverged.
run("lib/assert.js");

var r = 0.025, rho = 2500, E = 5e6, g = 9.8, spacing = 0.06;

function settings(threads, rolling) {
    dyna.Set("Particle_Cal_Type 1");
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 " + -g);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("If_Particle_Cal_Rolling " + rolling);
}

function pile() {
    rdface.Create(2, 1, 4, [-1, -1, 0, 2, -1, 0, 2, 2, 0, -1, 2, 0]);
    for (var i = 0; i < 5; ++i)
        for (var j = 0; j < 5; ++j)
            for (var k = 0; k < 4; ++k)
                sabulo.SingleCreate(1, 2, r, i * spacing + (k % 2) * r, j * spacing + (k % 2) * r,
                                    r + 0.005 + k * spacing);
    sabulo.SetMat(rho, E, 0.25, 0, 0, 30, 0, 0);
    sabulo.SetModel("brittleMC");
    sabulo.ApplyGravity(0, 0, -g);
}

function extremes() {
    var n = dyna.GetValue("Total_Particle_Num"), fastest = 0, highest = -1e30;
    for (var p = 1; p <= n; ++p) {
        var v = Math.hypot(sabulo.GetParticleValue(p, "Velocity", 1), sabulo.GetParticleValue(p, "Velocity", 2),
                           sabulo.GetParticleValue(p, "Velocity", 3));
        var z = sabulo.GetParticleValue(p, "Centroid", 3);
        fastest = Math.max(fastest, isFinite(v) ? v : Infinity);
        highest = Math.max(highest, isFinite(z) ? z : Infinity);
    }
    return {fastest: fastest, highest: highest};
}

// The pile's run on the step given (factor x a lone sphere's step), or on TimeStepCorrect(1).
function fall(order, threads, rolling, factor) {
    dyna.Clear();
    if (order === 0) settings(threads, rolling);
    pile();
    if (order === 1) settings(threads, rolling);
    var m = sabulo.GetParticleValue(1, "Mass"), kn = sabulo.GetParticleValue(1, "Kn"),
        kt = sabulo.GetParticleValue(1, "Kt");
    var lone = rolling ? 0.9 * 2 / Math.sqrt(Math.max(4 * kn / m, 8 * kt / (0.4 * m))) : 0.9 * Math.sqrt(m / kn);
    if (factor)
        dyna.Set("Time_Step " + factor * lone);
    else
        dyna.TimeStepCorrect(1);
    var first = dyna.GetValue("Time_Step");
    var raised = "";
    try {
        dyna.DynaCycle(0.6);
    } catch (e) {
        raised = String(e.message || e);
    }
    var row = rolling ? Math.max(kn + 2 * kt, 4 * (kt / 2) * 2.5) : kn + kt;  // S per contact
    var floor = 0.9 * 2 / Math.sqrt(13 * row / m);
    var out = extremes();
    out.first = first;
    out.last = dyna.GetValue("Time_Step");
    out.lone = lone;
    out.floor = floor;
    out.raised = raised;
    return out;
}

[0, 1].forEach(function (order) {
    [1, 3].forEach(function (threads) {
        [0, 1].forEach(function (rolling) {
            var what = "order " + order + ", " + threads + " threads, rolling " + rolling + ": ";
            var run = fall(order, threads, rolling, 0);
            check(!run.raised, what + "the pile on the kernel's step ran to its end: " + run.raised);
            near(run.first / run.lone, 1, 1e-12, what + "the step before any contact is a lone sphere's");
            check(run.last < run.first,
                  what + "the contacts lowered the step as needed: " + run.last);
            check(run.last >= run.floor, what + "the step " + run.last + " is above the bound of 13 contacts " +
                                             run.floor);
            check(run.highest < 0.6, what + "no sphere rose above 0.6 m: " + run.highest);
            check(run.fastest < 10, what + "no sphere is faster than 10 m/s: " + run.fastest);
        });
        var wild = fall(order, threads, 0, 3.5);
        check(wild.raised.indexOf("diverged at cycle") >= 0,
              "order " + order + ", " + threads + " threads: 3.5 x the lone step raises: " + wild.raised);
        check(wild.last === wild.first, "a hand-set step is taken as given: " + wild.last);
    });
});
print("particle pile ok");
