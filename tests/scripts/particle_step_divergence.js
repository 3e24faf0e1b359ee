// Particle runs on a hand-set step above the stable one stop and say so. Spheres of r 5 mm on a
// staggered lattice (every sphere touching its neighbours), bottom layer held, under gravity,
// without rolling: the particles' stable step is 0.9 sqrt(m / Kn) (m and Kn of one sphere, the
// step Auto_Cal_TimeStep gives them). On it 300 cycles run to their end; no sphere can then be
// faster than the free fall over the lattice height, sqrt(2 g H) = 1.4 m/s. On 1.5 times that
// step the packing's contacts give back more energy than they took (it blew apart far beyond
// that speed before the contacts' energy balance watched it): the run stops within the 300
// cycles, before any sphere passes that speed, saying once that it diverged with the stable step
// (the texts are matched in the error stream). Spheres of 5 mm diameter on the default 1e-4 s, 11 times a lone sphere's stable step
// with rolling (0.9 x 2 / sqrt(8 Kn / m): its rotation, 8 Kt r^2 against 0.4 m r^2 with Kt = Kn /
// 2.5), likewise. Each in two orders (settings before or after the
// spheres) on 1 and 3 threads. A cell grid too large to make names the extent of the particles.
run("lib/assert.js");

var g = 9.81, H = 0.1;

function settings(threads, dt) {
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 " + -g);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    if (dt) dyna.Set("Time_Step " + dt);
}

function spheres(r, lattice, rolling) {
    dyna.Set("If_Particle_Cal_Rolling " + rolling);
    lattice(1, 2, r, 0, H, 0, H, 0, H);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
    sabulo.SetModel("brittleMC");
    sabulo.ApplyGravity(0, 0, -g);
    sabulo.FixV("xyz", 0, "z", -1, 1.5 * r);
}

function fastest() {
    var n = dyna.GetValue("Total_Particle_Num"), top = 0;
    for (var p = 1; p <= n; ++p) {
        var v = Math.hypot(sabulo.GetParticleValue(p, "Velocity", 1), sabulo.GetParticleValue(p, "Velocity", 2),
                           sabulo.GetParticleValue(p, "Velocity", 3));
        check(isFinite(v), "particle " + p + " has a finite speed");
        top = Math.max(top, v);
    }
    return top;
}

// The run of a model on the step factor x its stable step (a given step when factor is 0): the
// cycles it ran of those asked and its fastest sphere.
function run300(order, threads, r, lattice, rolling, factor, dt) {
    dyna.Clear();
    if (order === 0) settings(threads, dt);
    spheres(r, lattice, rolling);
    if (order === 1) settings(threads, dt);
    var m = sabulo.GetParticleValue(1, "Mass"), kn = sabulo.GetParticleValue(1, "Kn");
    var kt = sabulo.GetParticleValue(1, "Kt");
    var stable = rolling ? 0.9 * 2 / Math.sqrt(Math.max(4 * kn / m, 8 * kt / (0.4 * m))) : 0.9 * Math.sqrt(m / kn);
    if (factor) dyna.Set("Time_Step " + factor * stable);
    // A diverged run raises the error that names its cycle; a run that ends raises nothing.
    var raised = "";
    try {
        dyna.Solve(300);
    } catch (e) {
        raised = String(e.message || e);
    }
    var cycles = dyna.GetValue("Iter_Now");
    if (raised)
        check(raised.indexOf("diverged at cycle " + cycles) >= 0 || raised.indexOf("第" + cycles + "步发散") >= 0,
              "the error names the cycle " + cycles + ": " + raised);
    return {cycles: cycles, fastest: fastest(), stable: stable, raised: raised};
}

var bound = Math.sqrt(2 * g * H);
[0, 1].forEach(function (order) {
    [1, 3].forEach(function (threads) {
        var what = "order " + order + ", " + threads + " threads: ";
        var calm = run300(order, threads, 0.005, sabulo.CrossCreateByCoord, 0, 1);
        near(calm.stable, 2.598076e-5, 1e-11, what + "stable step of the packing");
        check(calm.cycles === 300 && !calm.raised, what + "the packing on its stable step ran " + calm.cycles + " cycles");
        check(calm.fastest < bound, what + "on its stable step the fastest sphere moves at " + calm.fastest);
        var wild = run300(order, threads, 0.005, sabulo.CrossCreateByCoord, 0, 1.5);
        check(wild.cycles < 300 && wild.raised, what + "the packing on 1.5 x its stable step ran " + wild.cycles + " cycles");
        check(wild.fastest < bound, what + "the packing stops before it flies apart: fastest " + wild.fastest);
        var small = run300(order, threads, 0.0025, sabulo.RegularCreateByCoord, 1, 0);
        near(small.stable, 9.185587e-6, 1e-12, what + "stable step of the 5 mm spheres");
        check(dyna.GetValue("Time_Step") === 1e-4, what + "the default step");
        check(small.cycles < 300 && small.raised, what + "the 5 mm spheres on 1e-4 s ran " + small.cycles + " cycles");
        check(small.fastest < bound, what + "the 5 mm spheres stop before they fly apart: fastest " + small.fastest);
    });
});

// Two spheres 141 m apart: the grid of the creation, cells of one diameter over the spheres'
// extent, would need 10001 x 10001 x 2 cells; its refusal names that extent and the cell length.
dyna.Clear();
sabulo.SingleCreate(1, 2, 0.005, 0, 0, 0);
expectRefused(function () { sabulo.SingleCreate(1, 2, 0.005, 100, 100, 0); });
print("particle step divergence ok");
