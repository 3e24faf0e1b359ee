// A sphere (r 0.05, density 2500, Kn 1e6) thrown at 1 m/s onto a floor face from 2 mm, beyond the
// detection tolerance, in both normal-force modes, by the brittle and the linear law, without and
// with contact damping (ratio z):
// with w = sqrt(Kn / m) and wd = w sqrt(1 - z^2) it touches, turns back at the overlap
// v0 / w exp(-z acos(z) / sqrt(1 - z^2)), leaves after pi / wd and at the restitution
// exp(-pi z / sqrt(1 - z^2)), which is that of two spheres whose contact has the same damping
// ratio (equal spheres with ViscDamp z / sqrt(2), Kn in series, reduced mass m / 2).
run("lib/assert.js");

var pi = Math.PI, r = 0.05, kn = 1e6, v0 = 1;
var m = 4 / 3 * pi * r * r * r * 2500, w = Math.sqrt(kn / m), dt = pi / w / 10000;

function start(incremental) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("If_Particle_NForce_Incremental " + incremental);
}

// Cycles over most of the 2 mm approach, then one cycle at a time while `apart` says the
// particles are apart and while they touch.
function collide(apart) {
    dyna.Solve(Math.floor(0.0019 / (v0 * dt)));
    var touching = 0;
    while (apart()) dyna.Solve(1);
    while (!apart()) {
        dyna.Solve(1);
        ++touching;
    }
    return touching * dt;
}

function faceBounce(law, incremental, z) {
    start(incremental);
    rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
    sabulo.SingleCreate(1, 2, r, 0, 0, r + 0.002);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0, z);
    sabulo.SetMat("Kn", kn);
    sabulo.SetModel(law);
    sabulo.InitCondByGroup("velocity", [0, 0, -v0], 1, 1);
    check(sabulo.GetParticleValue(1, "PFContactSum") === 0, "no face contact before the run");
    var lowest = Infinity;
    var height = function () {
        var h = sabulo.GetParticleValue(1, "Centroid", 3);
        lowest = Math.min(lowest, h);
        return h;
    };
    var time = collide(function () { return height() >= r; });
    check(sabulo.GetPFaceContactValue(1, 1, "IfIniContact") === 0, "a face contact found during the run");
    return {time: time, lowest: lowest, restitution: sabulo.GetParticleValue(1, "Velocity", 3) / v0};
}

function pairRestitution(incremental, z) {
    start(incremental);
    sabulo.SingleCreate(1, 2, r, -r - 0.001, 0, 0);
    sabulo.SingleCreate(2, 2, r, r + 0.001, 0, 0);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0, z / Math.sqrt(2));
    sabulo.SetMat("Kn", 2 * kn);
    sabulo.SetModel("brittleMC");
    sabulo.InitCondByGroup("velocity", [v0 / 2, 0, 0], 1, 1);
    sabulo.InitCondByGroup("velocity", [-v0 / 2, 0, 0], 2, 2);
    collide(function () {
        return sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1) >= 2 * r;
    });
    return (sabulo.GetParticleValue(2, "Velocity", 1) - sabulo.GetParticleValue(1, "Velocity", 1)) / v0;
}

["brittleMC", "linear"].forEach(function (law) {
    [0, 1].forEach(function (incremental) {
        [0, 0.1].forEach(function (z) {
            var what = law + ", mode " + incremental + ", damping " + z + ": ";
            var b = faceBounce(law, incremental, z), s = Math.sqrt(1 - z * z);
            var deepest = v0 / w * Math.exp(-z * Math.acos(z) / s);
            near(b.lowest, r - deepest, 1e-6 * r, what + "turn-back height");
            near(b.time / (pi / (w * s)), 1, 0.01, what + "contact time over pi / wd");
            var e = Math.exp(-pi * z / s);
            near(b.restitution / e, 1, 0.01, what + "restitution over the spring-dashpot one");
            if (z > 0 && law === "brittleMC")
                near(b.restitution / pairRestitution(incremental, z), 1, 0.01, what + "restitution over the pair's");
        });
    });
});
print("particle face bounce ok");
