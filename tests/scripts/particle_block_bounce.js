// A sphere (r 0.05, density 2500, Kn 1e6) thrown at 1 m/s onto the top face of a fixed unit block
// from 3 mm, beyond the detection tolerance, in both normal-force modes, by the brittle and the
// linear law, without and with contact damping (ratio z): with w = sqrt(Kn / m) and wd = w sqrt(1 - z^2) it feels nothing before the
// touch, turns back at the overlap v0 / w exp(-z acos(z) / sqrt(1 - z^2)), leaves after pi / wd
// and at the restitution exp(-pi z / sqrt(1 - z^2)). A sphere falling past the block's top edge
// feels nothing until its surface reaches the edge, then the edge throws it back.
run("lib/assert.js");

var pi = Math.PI, r = 0.05, kn = 1e6, v0 = 1;
var m = 4 / 3 * pi * r * r * r * 2500, w = Math.sqrt(kn / m);

function start(incremental, dt) {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "z", -0.01, 1.01);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("If_Particle_NForce_Incremental " + incremental);
}

function sphere(x, y, z, damping, law) {
    sabulo.SingleCreate(1, 2, r, x, y, z);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0, damping);
    sabulo.SetMat("Kn", kn);
    sabulo.SetModel(law);
    sabulo.InitCondByGroup("velocity", [0, 0, -v0], 1, 1);
}

function faceBounce(law, incremental, z) {
    var dt = pi / w / 5000;
    start(incremental, dt);
    sphere(0.4, 0.6, 1 + r + 0.003, z, law);
    check(sabulo.GetParticleValue(1, "PBContactSum") === 0, "no block contact before the run");
    dyna.Solve(Math.floor(0.0025 / (v0 * dt)));
    var lowest = Infinity, touching = 0, h;
    while ((h = sabulo.GetParticleValue(1, "Centroid", 3) - 1) >= r) {
        check(sabulo.GetParticleValue(1, "Velocity", 3) === -v0, "a force before the touch at gap " + (h - r));
        dyna.Solve(1);
    }
    check(sabulo.GetPBlockContactValue(1, 1, "IfIniContact") === 0, "a face contact found during the run");
    while ((h = sabulo.GetParticleValue(1, "Centroid", 3) - 1) < r) {
        lowest = Math.min(lowest, h);
        dyna.Solve(1);
        ++touching;
    }
    return {time: touching * dt, lowest: lowest, restitution: sabulo.GetParticleValue(1, "Velocity", 3) / v0};
}

["brittleMC", "linear"].forEach(function (law) {
    [0, 1].forEach(function (incremental) {
        [0, 0.1].forEach(function (z) {
            var what = law + ", mode " + incremental + ", damping " + z + ": ";
            var b = faceBounce(law, incremental, z), s = Math.sqrt(1 - z * z);
            near(b.lowest, r - v0 / w * Math.exp(-z * Math.acos(z) / s), 1e-6 * r, what + "turn-back height");
            near(b.time / (pi / (w * s)), 1, 0.01, what + "contact time over pi / wd");
            near(b.restitution / Math.exp(-pi * z / s), 1, 0.01, what + "restitution over the spring-dashpot one");
        });
    });
});

// Past the edge x = 1, z = 1, 2 cm out from it: the distance from the edge is hypot(0.02, z - 1).
[0, 1].forEach(function (incremental) {
    start(incremental, 1e-5);
    sphere(1.02, 0.5, 1.06, 0.1, "brittleMC");
    var touched = false, vz;
    for (var k = 0; k < 5000 && (vz = sabulo.GetParticleValue(1, "Velocity", 3)) < 0; ++k) {
        var d = Math.hypot(sabulo.GetParticleValue(1, "Centroid", 1) - 1, sabulo.GetParticleValue(1, "Centroid", 3) - 1);
        if (d > r) {
            check(!touched, "mode " + incremental + ": the sphere passed the edge");
            check(vz === -v0, "mode " + incremental + ": a force before the touch at distance " + d);
        } else {
            touched = true;
        }
        dyna.Solve(1);
    }
    check(touched && vz >= 0, "mode " + incremental + ": turned back by the edge");
    check(sabulo.GetParticleValue(1, "PBEContactSum") === 1 && sabulo.GetParticleValue(1, "PBContactSum") === 0,
          "mode " + incremental + ": an edge contact");
});
print("particle block bounce ok");
