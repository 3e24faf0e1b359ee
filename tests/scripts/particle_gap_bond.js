// A bond made across a gap holds from its distance at creation: two spheres (r 5 mm) 0.5 mm
// apart, within the detection tolerance of 1 mm, bonded with cohesion and tension 1e6, stay at
// rest with no force in both normal-force modes and under the four linear laws; pulled apart at
// 0.2 m/s each, the bond is a spring of Kn / 2 between masses m / 2 (Kn of one sphere): after
// half its period pi sqrt(m / Kn) the speeds are reversed, as for a pair created touching. On 1
// and 3 threads, the settings before or after the spheres.
run("lib/assert.js");

var r = 0.005, gap = 0.0005;

function pair(order, threads, law, incremental, v) {
    dyna.Clear();
    function settings() {
        dyna.Set("Para_Threads_Num " + threads);
        dyna.Set("Gravity 0 0 0");
        dyna.Set("If_Virtural_Mass 0");
        dyna.Set("Auto_Cal_TimeStep 0");
        dyna.Set("If_Particle_NForce_Incremental " + incremental);
        dyna.Set("Contact_Detect_Tol 0.001");
    }
    if (order === 0) settings();
    sabulo.SingleCreate(1, 2, r, -r - gap / 2, 0, 0);
    sabulo.SingleCreate(1, 2, r, r + gap / 2, 0, 0);
    if (order === 1) settings();
    sabulo.SetMat(2500, 1e8, 0.25, 1e6, 1e6, 30, 0, 0);
    sabulo.SetModel(law);
    sabulo.SetParticleValue(1, "Velocity", -v, 1);
    sabulo.SetParticleValue(2, "Velocity", v, 1);
    var s = {m: sabulo.GetParticleValue(1, "Mass"), kn: sabulo.GetParticleValue(1, "Kn")};
    s.dt = Math.sqrt(s.m / s.kn) / 20;
    dyna.Set("Time_Step " + s.dt);
    return s;
}

["linear", "brittleMC", "idealMC", "SSMC"].forEach(function (law) {
    [0, 1].forEach(function (incremental) {
        [0, 1].forEach(function (order) {
            [1, 3].forEach(function (threads) {
                var what = law + ", mode " + incremental + ", order " + order + ", " + threads + " threads: ";
                pair(order, threads, law, incremental, 0);
                check(sabulo.GetParticleValue(1, "PPContactSum") === 1, what + "bonded");
                dyna.Solve(200);
                var speed = Math.max(Math.abs(sabulo.GetParticleValue(1, "Velocity", 1)),
                                     Math.abs(sabulo.GetParticleValue(2, "Velocity", 1)));
                var force = Math.abs(sabulo.GetPPContactValue(1, 1, "GlobalForce", 1));
                check(speed < 1e-3, what + "at rest (" + speed + " m/s)");
                check(force < 1, what + "no force (" + force + " N)");
                var s = pair(order, threads, law, incremental, 0.2);
                dyna.Solve(Math.round(Math.PI * Math.sqrt(s.m / s.kn) / s.dt));
                near(sabulo.GetParticleValue(2, "Velocity", 1), -0.2, 0.002, what + "speed after half a period");
            });
        });
    });
});
print("particle gap bond ok");
