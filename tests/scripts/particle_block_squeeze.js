// Blocks turned into particles under a squeeze, the packing's seed, and a particle thrown far.
//  - A 2 m Mohr-Coulomb box of 4^3 hexahedra, base held, top driven down at 0.2 m/s, with
//    Elem_Kill_Option 2 0.002 0.002 and one particle a failed block (the default static solve):
//    every element becomes a sphere of its volume (r 0.31 m, overlapping its neighbours by 0.12 m
//    and the neighbour blocks' faces by 0.06 m as it is made). Counted from the distance each
//    contact is found at, the overlap throws nothing apart: in 3,000 cycles no particle is faster
//    than 10 times the drive, on 1 and 3 threads, in two orders (the kill settings before or
//    after the materials).
//  - Six particles a block, seeded through If_Allow_Block_To_Particles' third value: two runs
//    with seed 11 make the same radii and reference centres, seed 12 others.
//  - A heavy stiff sphere (r 0.2 m, Kn 1e9) resting on a light 1 m block (rho 10, E 1e6, base
//    held), undamped, large displacement: its contact's stiffness at the top face's nodes (k w
//    (1 + sum w), w = 1/4 at the face's centre) bounds the block step by 0.9 x 2 / sqrt(2 x 1e9 /
//    4 / 1.25 kg) = 9e-5 s; on TimeStepCorrect(1) 5000 cycles stay bounded (nodes slower than
//    1 m/s, the sphere within 5 mm of its place) on 1 and 3 threads.
//  - Two spheres, one thrown at 2 km/s without the calculation bounding box: the run's cell grid
//    would have to span the flight at the contact length; it takes longer cells instead (said once
//    a run) and the run ends.
run("lib/assert.js");

var drive = 0.2;

function squeeze(order, threads, perBlock, seed, cycles) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 -9.8");
    var kill = function () {
        dyna.Set("Elem_Kill_Option 2 0.002 0.002 1 1");
        dyna.Set("If_Allow_Block_To_Particles 1 " + perBlock + (seed ? " " + seed : ""));
    };
    if (order === 0) kill();
    kelmor.GenBrick3D(2, 2, 2, perBlock > 1 ? 2 : 4, perBlock > 1 ? 2 : 4, perBlock > 1 ? 2 : 4, 1);
    kelmor.SetModel("MC");
    kelmor.SetMat(2500, 1e9, 0.25, 1e5, 1e5, 30, 0);
    kelmor.ApplyGravity();
    kelmor.FixV("z", 0, "z", -0.01, 0.01);
    kelmor.FixV("z", -drive, "z", 1.99, 2.01);
    if (order === 1) kill();
    var fastest = 0;
    for (var done = 0; done < cycles; done += 100) {
        dyna.Solve(100);
        var n = dyna.GetValue("Total_Particle_Num");
        for (var p = 1; p <= n; ++p) {
            var v = Math.hypot(sabulo.GetParticleValue(p, "Velocity", 1), sabulo.GetParticleValue(p, "Velocity", 2),
                               sabulo.GetParticleValue(p, "Velocity", 3));
            fastest = Math.max(fastest, isFinite(v) ? v : Infinity);
        }
    }
    return fastest;
}

[0, 1].forEach(function (order) {
    [1, 3].forEach(function (threads) {
        var what = "order " + order + ", " + threads + " threads: ";
        var fastest = squeeze(order, threads, 1, 0, 3000);
        check(dyna.GetValue("Total_Particle_Num") === 64, what + "every element became a particle: " +
                                                              dyna.GetValue("Total_Particle_Num"));
        check(dyna.GetValue("Iter_Now") === 3000, what + "3000 cycles ran");
        check(fastest < 10 * drive, what + "no particle is faster than 10 x the drive: " + fastest);
    });
});

function packing(seed) {
    squeeze(0, 1, 6, seed, 200);
    var n = dyna.GetValue("Total_Particle_Num"), out = [];
    check(n > 8, "several particles a block: " + n);
    for (var p = 1; p <= n; ++p)
        out.push([sabulo.GetParticleValue(p, "Rad"), sabulo.GetParticleValue(p, "Centroid0", 1),
                  sabulo.GetParticleValue(p, "Centroid0", 2), sabulo.GetParticleValue(p, "Centroid0", 3)].join(","));
    return out.join(";");
}
var first = packing(11);
check(packing(11) === first, "seed 11 makes the same particles twice");
check(packing(12) !== first, "seed 12 makes other particles");
expectThrows(function () { dyna.Set("If_Allow_Block_To_Particles 1 6 -1"); },
             "Fail to run dyna.Set(<>);\r\nError! The seed of the packing of particles made from a block should be 0 (from the clock) or above, now it is -1, please check!\n");

// The sphere on a light block.
[1, 3].forEach(function (threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 -9.8");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Large_Displace 1");
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(10, 1e6, 0.25, 0, 0, 30, 0);
    kelmor.SetLocalDamp(0);
    kelmor.ApplyGravity();
    kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
    sabulo.SingleCreate(1, 2, 0.2, 0.5, 0.5, 1.2);
    sabulo.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0, 0);
    sabulo.SetParticleValue(1, "Kn", 1e9);
    sabulo.ApplyGravity(0, 0, -9.8);
    check(sabulo.GetParticleValue(1, "PBContactSum") === 1, "the sphere touches the block");
    dyna.TimeStepCorrect(1);
    var dt = dyna.GetValue("Time_Step");
    check(dt <= 9e-5, threads + " threads: the block nodes' bound takes the sphere's contact: " + dt);
    dyna.Solve(5000);
    var fastest = 0;
    for (var node = 1; node <= 8; ++node)
        if (kelmor.GetNodeValue(node, "Coord", 3) > 0.5)
            fastest = Math.max(fastest, Math.abs(kelmor.GetNodeValue(node, "Velocity", 3)));
    check(fastest < 1, threads + " threads: the top nodes stay slower than 1 m/s: " + fastest);
    near(sabulo.GetParticleValue(1, "Centroid", 3), 1.2, 0.005, threads + " threads: the sphere rests on the block");
});

// The thrown sphere.
dyna.Clear();
dyna.Set("Particle_Cal_Type 1");
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Bounding_Box 0 5");
sabulo.SingleCreate(1, 2, 0.01, 0, 0, 0);
sabulo.SingleCreate(2, 2, 0.01, 0.05, 0.05, 0.05);
sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 30, 0, 0);
sabulo.InitCondByGroup("velocity", [2000, 2000, 2000], 1, 1);
dyna.TimeStepCorrect(1);
var dt = dyna.GetValue("Time_Step");
dyna.Solve(200);
dyna.Solve(200);
near(sabulo.GetParticleValue(1, "Centroid", 1) / (2000 * 400 * dt), 1, 1e-9, "the thrown sphere flew on");
check(2000 * 400 * dt > 10, "it flew beyond 10 m: " + 2000 * 400 * dt);
print("particle block squeeze ok");
