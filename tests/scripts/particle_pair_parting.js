// Two equal spheres (r 5 mm, no damping) in both normal-force modes and under all six laws: met
// head on at 1 m/s each from 2 mm apart (beyond the detection tolerance of 1 mm) or 6 mm apart
// (tolerance 5 mm), an elastic contact returns them at 1 m/s, within the 1e-3 the step's onset
// error allows at dt = sqrt(m / Kn) / 20; spheres created touching, without cohesion or
// tension, and pulled apart at 0.2 m/s feel nothing and keep their speed. A bonded pair (linear
// law, cohesion and tension) pulled apart is a spring of Kn / 2 between masses m / 2 in series:
// after half its period pi sqrt(m / Kn) the speeds are reversed. Each case in two orders
// (settings before or after the spheres, the spheres made in either order) on 1 and 3 threads.
run("lib/assert.js");

var r = 0.005, laws = ["linear", "brittleMC", "idealMC", "SSMC", "Damage", "Hertz"];

function settings(threads, incremental, tol) {
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("If_Particle_NForce_Incremental " + incremental);
    dyna.Set("Contact_Detect_Tol " + tol);
}

// The spheres at -x (id 1) and +x (id 2), gap between their surfaces, moving at v towards each
// other (v < 0: apart); returns the mass and Kn of one.
function spheres(order, law, gap, v, bond) {
    var xs = [-r - gap / 2, r + gap / 2];
    if (order === 1) xs.reverse();
    xs.forEach(function (x) {
        sabulo.SingleCreate(1, 2, r, x, 0, 0);
    });
    sabulo.SetMat(2500, 1e8, 0.25, bond, bond, 30, 0, 0);
    sabulo.SetModel(law);
    for (var p = 1; p <= 2; ++p) {
        var left = sabulo.GetParticleValue(p, "Centroid", 1) < 0;
        sabulo.SetParticleValue(p, "Velocity", left ? v : -v, 1);
    }
    return {m: sabulo.GetParticleValue(1, "Mass"), kn: sabulo.GetParticleValue(1, "Kn")};
}

// Runs a pair for the time time(s) in steps of sqrt(m / Kn) / 20 and returns the speed of the
// left sphere along +x.
function pair(order, threads, law, incremental, tol, gap, v, bond, time) {
    dyna.Clear();
    var s;
    if (order === 0) {
        settings(threads, incremental, tol);
        s = spheres(order, law, gap, v, bond);
    } else {
        s = spheres(order, law, gap, v, bond);
        settings(threads, incremental, tol);
    }
    var dt = Math.sqrt(s.m / s.kn) / 20;
    dyna.Set("Time_Step " + dt);
    dyna.Solve(Math.ceil(time(s) / dt));
    // A softer contact (Hertz at this speed) ends later: on until the surfaces are apart.
    var apart = function () {
        return Math.abs(sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1)) > 2 * r;
    };
    for (var k = 0; k < 100 && bond === 0 && !apart(); ++k) dyna.Solve(100);
    var left = sabulo.GetParticleValue(1, "Centroid", 1) < 0 ? 1 : 2;
    return sabulo.GetParticleValue(left, "Velocity", 1);
}

[0, 1].forEach(function (order) {
    [1, 3].forEach(function (threads) {
        laws.forEach(function (law) {
            [0, 1].forEach(function (incremental) {
                var what = law + ", mode " + incremental + ", order " + order + ", " + threads + " threads: ";
                [[0.002, 0.001], [0.006, 0.005]].forEach(function (g) {
                    var v = pair(order, threads, law, incremental, g[1], g[0], 1, 0, function (s) {
                        return g[0] / 2 + 3 * Math.PI * Math.sqrt(s.m / s.kn);
                    });
                    check(v <= -0.999 && v >= -1.001, what + "parted at " + -v + " m/s from a gap of " + g[0]);
                });
                var kept = pair(order, threads, law, incremental, 0.001, 0, -0.2, 0, function (s) {
                    return 20 * Math.sqrt(s.m / s.kn);
                });
                near(kept, -0.2, 1e-12, what + "speed of the spheres pulled apart");
            });
        });
        [0, 1].forEach(function (incremental) {
            var back = pair(order, threads, "linear", incremental, 0.001, 0, -0.2, 1e6, function (s) {
                return Math.PI * Math.sqrt(s.m / s.kn);
            });
            near(back, 0.2, 0.002, "bonded pair, mode " + incremental + ", order " + order + ", " + threads +
                                       " threads: speed after half a period");
        });
    });
});
// Hertz law, two spheres of one material (E 1e8, nu 0.25) met head on at v_rel without damping:
// the elastic impact of Hertz theory, with R* = R1 R2 / (R1 + R2), m* = m1 m2 / (m1 + m2) and
// E* = E / (2 (1 - nu^2)), reaches the overlap d = (15 m* v^2 / (16 E* sqrt(R*)))^(2/5), lasts
// 2.9432 d / v and returns the relative speed. Steps of a 400th of the contact time: 1 %.
// [radius 1, radius 2, relative speed]
[[0.005, 0.005, 1], [0.005, 0.01, 0.4], [0.002, 0.006, 2]].forEach(function (c) {
    var E = 1e8, nu = 0.25, r1 = c[0], r2 = c[1], vr = c[2];
    dyna.Clear();
    settings(1, 1, 0.001);
    sabulo.SingleCreate(1, 2, r1, -r1 - 1e-6, 0, 0);
    sabulo.SingleCreate(1, 2, r2, r2 + 1e-6, 0, 0);
    sabulo.SetMat(2500, E, nu, 0, 0, 30, 0, 0);
    sabulo.SetModel("Hertz");
    var m1 = sabulo.GetParticleValue(1, "Mass"), m2 = sabulo.GetParticleValue(2, "Mass");
    sabulo.SetParticleValue(1, "Velocity", vr * m2 / (m1 + m2), 1);
    sabulo.SetParticleValue(2, "Velocity", -vr * m1 / (m1 + m2), 1);
    var ms = m1 * m2 / (m1 + m2), rs = r1 * r2 / (r1 + r2), es = E / (2 * (1 - nu * nu));
    var depth = Math.pow(15 * ms * vr * vr / (16 * es * Math.sqrt(rs)), 0.4), duration = 2.9432 * depth / vr;
    var dt = duration / 400;
    dyna.Set("Time_Step " + dt);
    var touching = 0, deepest = 0, overlap = 0;
    for (var k = 0; k < 1000 && !(touching > 0 && overlap <= 0); ++k) {
        dyna.Solve(1);
        overlap = r1 + r2 - (sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1));
        if (overlap > 0) ++touching;
        deepest = Math.max(deepest, overlap);
    }
    var what = "Hertz impact " + c + ": ";
    near(deepest / depth, 1, 0.01, what + "largest overlap");
    near(touching * dt / duration, 1, 0.01, what + "contact time");
    near((sabulo.GetParticleValue(2, "Velocity", 1) - sabulo.GetParticleValue(1, "Velocity", 1)) / vr, 1, 0.01,
         what + "relative speed returned");
});

// Damage law, a bond without tensile strength (or cohesion) opened (or sheared) at 0.02 m/s
// breaks in that mode at its first opening and carries nothing after, where a bond with both
// strengths (1 MPa) holds it back. [tension, cohesion, axis of the pull, failure expected]
[[0, 1e6, 1, 1], [1e6, 0, 2, 2], [1e6, 1e6, 1, 0], [1e6, 1e6, 2, 0]].forEach(function (c) {
    dyna.Clear();
    settings(1, 1, 0.001);
    dyna.Set("If_Particle_Cal_Rolling 0");
    sabulo.SingleCreate(1, 2, r, -r, 0, 0);
    sabulo.SingleCreate(1, 2, r, r, 0, 0);
    sabulo.SetMat(2500, 1e8, 0.25, c[0], c[1], 30, 0, 0);
    sabulo.SetModel("Damage");
    sabulo.SetParticleValue(1, "Velocity", -0.01, c[2]);
    sabulo.SetParticleValue(2, "Velocity", 0.01, c[2]);
    dyna.Set("Time_Step " + Math.sqrt(sabulo.GetParticleValue(1, "Mass") / sabulo.GetParticleValue(1, "Kn")) / 20);
    dyna.Solve(5);
    var what = "Damage bond " + c + ": ", v = sabulo.GetParticleValue(1, "Velocity", c[2]);
    check(sabulo.GetPPContactValue(1, 1, "FailType") === c[3], what + "failure " + sabulo.GetPPContactValue(1, 1, "FailType"));
    if (c[3] > 0) {
        near(v, -0.01, 1e-12, what + "speed kept");
        near(sabulo.GetPPContactValue(1, 1, c[3] === 1 ? "DamageT" : "DamageS"), 1, 1e-12, what + "damage");
    } else {
        check(v > -0.00995, what + "held back, " + v + " m/s");
    }
});
print("particle pair parting ok");
