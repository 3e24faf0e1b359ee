// Two heavy spheres (r 5 mm) created pressed together by 10 um, without cohesion or tension, under
// the linear law, total normal mode, the bond stiffness from the particles': after every change of
// what makes the contact's spring between two solves - one particle's Kn, the material's Young's
// modulus, the contact's own Kn, a state restored - the next cycle's normal force is the contact's
// stiffness (its own, which the particles' setters make their series Kn1 Kn2 / (Kn1 + Kn2)) x the
// overlap.
run("lib/assert.js");

var r = 0.005, delta = 1e-5;

function normalForce() {
    return Math.abs(sabulo.GetPPContactValue(1, 1, "LocalForce", 3));
}

function overlap() {
    return 2 * r - Math.abs(sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1));
}

function series(a, b) {
    return a * b / (a + b);
}

// The force of the next cycle against the contact's stiffness as it stands; own: not the particles'.
function expectSpring(what, own) {
    var k = sabulo.GetPPContactValue(1, 1, "Kn");
    if (!own) near(k, series(sabulo.GetParticleValue(1, "Kn"), sabulo.GetParticleValue(2, "Kn")), 1e-9 * k, what);
    var d = overlap();
    dyna.Solve(1);
    near(normalForce(), k * d, 1e-9 * k * d, what);
    return k;
}

[1, 3].forEach(function (threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("If_Particle_NForce_Incremental 0");
    dyna.Set("Time_Step 1e-7");
    dyna.Set("If_PPContact_Stiff_From_Continuum 0");
    sabulo.SingleCreate(1, 2, r, -r + delta / 2, 0, 0);
    sabulo.SingleCreate(1, 2, r, r - delta / 2, 0, 0);
    sabulo.SetMat(2.5e12, 1e8, 0.25, 0, 0, 30, 0, 0);
    sabulo.SetModel("linear");
    var what = threads + " threads: ";
    var k0 = expectSpring(what + "as made");
    dyna.Solve(5);
    dyna.Save("particle_law_values.sav");
    sabulo.SetParticleValue(2, "Kn", 3 * sabulo.GetParticleValue(1, "Kn"));
    var k1 = expectSpring(what + "one particle's Kn");
    check(Math.abs(k1 / k0 - 1.5) < 1e-12, what + "series of Kn and 3 Kn");
    sabulo.SetMat(2.5e12, 4e8, 0.25, 0, 0, 30, 0, 0);
    var k2 = expectSpring(what + "Young's modulus of the material");
    check(Math.abs(k2 / k0 - 4) < 1e-12, what + "four times Young's modulus");
    sabulo.SetPPContactValue(1, 1, "Kn", 2 * k0);
    sabulo.SetPPContactValue(2, 1, "Kn", 2 * k0);
    var k3 = expectSpring(what + "the contact's own Kn", true);
    check(k3 === 2 * k0, what + "twice the stiffness");
    dyna.Restore("particle_law_values.sav");
    var k4 = expectSpring(what + "state restored");
    check(k4 === k0, what + "the restored stiffness");
});
print("particle law values ok");
