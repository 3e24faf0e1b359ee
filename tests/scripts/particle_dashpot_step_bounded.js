// The particles' viscous dashpot, c = 2 zeta sqrt(m Kn) on the normal speed of a contact, is in
// their step and in their virtual mass, and a particle run that blows up stops:
//  - a pile of 100 spheres (r 2.5 cm, E 5e6) falling onto a rigid floor, viscous damping 0.9 with
//    local damping 0.8 and 0.9 alone, 3,000 cycles on TimeStepCorrect(1) (lowered as contacts
//    are found): no sphere is faster than the free fall from the highest start, sqrt(2 g z);
//  - a bonded 216-sphere lattice (6 x 6 x 6, r 1 cm, brittleMC), base held, the others given speeds
//    of up to 1e-3 m/s, viscous damping 0.5 without rolling and 0.9 with local damping 0.8 with
//    rolling: 3,000 cycles on TimeStepCorrect(1) stay below 10 times the start;
//  - the default static solve of that lattice (virtual masses), viscous damping 0.5 without
//    rolling and 0.9 with local damping 0.8 with rolling: 20,000 cycles stay below 10 times the
//    start;
//  - on a step that leaves the dashpot out (the pile with both dampings on a lone sphere's
//    undamped 0.9 sqrt(m / Kn), the lattice on 2.2 times its step) the spheres blow up in their
//    odd-even mode: the run stops and raises, or it stays bounded; it never ends as done with its
//    spheres flying (the pile reached 265 m/s so).
//  - a heavy sphere (r 0.2 m, Kn 1e9, viscous damping 0.5) resting on a light 1 m block (rho 10,
//    E 1e6, base held), undamped otherwise: the contact's dashpot loads the top face's nodes as
//    its stiffness does, and 5,000 cycles on TimeStepCorrect(1) leave the nodes slower than 1 m/s
//    and the sphere within 5 mm of its place (without the dashpot at the nodes it diverged at
//    half that step).
// Each on one thread and on three.
run("lib/assert.js");
run("lib/particle_speeds.js");

var g = 9.8, seed = 7;
function random() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648 - 0.5;
}

function settings(threads, rolling, virtualMass, gravity) {
    dyna.Clear();
    dyna.Set("Particle_Cal_Type 1");
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("If_Virtural_Mass " + virtualMass);
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Output_Interval 1000000");
    dyna.Set("If_Particle_Cal_Rolling " + rolling);
    dyna.Set("Gravity 0 0 " + -gravity);
}

// Returns the bound of the spheres' speeds.
function pile(threads, local, visc) {
    settings(threads, 0, 0, g);
    var r = 0.025, spacing = 0.06, top = 0;
    rdface.Create(2, 1, 4, [-1, -1, 0, 2, -1, 0, 2, 2, 0, -1, 2, 0]);
    for (var i = 0; i < 5; ++i)
        for (var j = 0; j < 5; ++j)
            for (var k = 0; k < 4; ++k) {
                var z = r + 0.005 + k * spacing;
                sabulo.SingleCreate(1, 2, r, i * spacing + (k % 2) * r, j * spacing + (k % 2) * r, z);
                top = Math.max(top, z - r);
            }
    sabulo.SetMat(2500, 5e6, 0.25, 0, 0, 30, local, visc);
    sabulo.SetModel("brittleMC");
    sabulo.ApplyGravity(0, 0, -g);
    return Math.sqrt(2 * g * top);
}

function lattice(threads, rolling, local, visc, virtualMass) {
    settings(threads, rolling, virtualMass, 0);
    var r = 0.01;
    sabulo.RegularCreateByCoord(1, 2, r, 0, 10 * r, 0, 10 * r, 0, 10 * r);
    sabulo.SetMat(2500, 1e8, 0.25, 1e7, 1e7, 30, local, visc);
    sabulo.SetModel("brittleMC");
    sabulo.FixV("xyz", 0, "z", -1, 0.5 * r);
    seed = 7;
    var n = dyna.GetValue("Total_Particle_Num");
    check(n === 216, "a lattice of 216 spheres: " + n);
    for (var p = 1; p <= n; p++)
        if (sabulo.GetParticleValue(p, "Centroid", 3) > 0.5 * r)
            for (var c = 1; c <= 3; c++) sabulo.SetParticleValue(p, "Velocity", 2e-3 * random(), c);
    return 10 * fastest();
}

function bounded(what, bound, cycles) {
    var run = watch(cycles, 500);
    check(!run.raised && dyna.GetValue("Iter_Now") === cycles, what + cycles + " cycles ran: " + run.raised);
    check(run.top < bound, what + "the fastest sphere moves at " + run.top + ", bound " + bound);
}

[1, 3].forEach(function (threads) {
    var on = threads + " threads, ";
    [[0.8, 0.9], [0, 0.9]].forEach(function (d) {
        var bound = pile(threads, d[0], d[1]);
        dyna.TimeStepCorrect(1);
        bounded(on + "pile, local " + d[0] + ", viscous " + d[1] + ": ", bound, 3000);
    });
    var bound = pile(threads, 0.8, 0.9);
    dyna.Set("Time_Step " + 0.9 * Math.sqrt(sabulo.GetParticleValue(1, "Mass") / sabulo.GetParticleValue(1, "Kn")));
    var wild = watch(3000, 500);
    check(wild.raised.indexOf("diverged at cycle " + dyna.GetValue("Iter_Now")) >= 0 || wild.top < bound,
          on + "pile on the undamped step: fastest " + wild.top + ", raised " + wild.raised);
    [[0, 0, 0.5], [1, 0.8, 0.9]].forEach(function (d) {
        var bound = lattice(threads, d[0], d[1], d[2], 0);
        dyna.TimeStepCorrect(1);
        bounded(on + "lattice, rolling " + d[0] + ", local " + d[1] + ", viscous " + d[2] + ": ", bound, 3000);
        lattice(threads, d[0], d[1], d[2], 0);
        dyna.TimeStepCorrect(1);
        dyna.Set("Time_Step " + 2.2 * dyna.GetValue("Time_Step"));
        var start = fastest(), wild = watch(3000, 500);
        check(wild.raised.indexOf("diverged at cycle " + dyna.GetValue("Iter_Now")) >= 0 || wild.top < 10 * start,
              on + "lattice on 2.2 x its step, rolling " + d[0] + ": fastest " + wild.top + ", raised " + wild.raised);
    });
    settings(threads, 0, 0, g);
    dyna.Set("Large_Displace 1");
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(10, 1e6, 0.25, 0, 0, 30, 0);
    kelmor.SetLocalDamp(0);
    kelmor.ApplyGravity();
    kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
    sabulo.SingleCreate(1, 2, 0.2, 0.5, 0.5, 1.2);
    sabulo.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0, 0.5);
    sabulo.SetParticleValue(1, "Kn", 1e9);
    sabulo.ApplyGravity(0, 0, -g);
    dyna.TimeStepCorrect(1);
    var raised = watch(5000, 500).raised, nodes = 0;
    check(!raised, on + "the sphere on the block ran 5000 cycles: " + raised);
    for (var node = 1; node <= 8; ++node) nodes = Math.max(nodes, Math.abs(kelmor.GetNodeValue(node, "Velocity", 3)));
    check(nodes < 1, on + "the block's nodes stay slower than 1 m/s: " + nodes);
    near(sabulo.GetParticleValue(1, "Centroid", 3), 1.2, 0.005, on + "the sphere rests on the block");
    [[0, 0, 0.5], [1, 0.8, 0.9]].forEach(function (d) {
        var bound = lattice(threads, d[0], d[1], d[2], 1);
        bounded(on + "static lattice, rolling " + d[0] + ", local " + d[1] + ", viscous " + d[2] + ": ", bound, 20000);
    });
});
print("particle dashpot step bounded ok");
