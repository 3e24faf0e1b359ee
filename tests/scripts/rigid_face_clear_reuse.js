// A model after a clear starts as in a fresh kernel whatever the model before it did with rigid
// faces: a sphere bonded to a floor face at creation (cohesion and tension, its initial contact)
// hangs on the bond under its weight W, sagging W / Kn below its creation height, in the first
// model and again after a model whose large face moved and whose particle found its contacts in
// the run; it gives the bits of the first build. On one thread and three.
run("lib/assert.js");

var r = 0.05, z0 = 0.0505, rho = 2500, E = 1e8, g = 9.81;
function bonded(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 " + -g);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 2e-5");
    rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
    sabulo.SingleCreate(1, 2, r, 0, 0, z0);
    sabulo.SetMat(rho, E, 0.25, 1e5, 1e5, 30, 0.2, 0);
    check(sabulo.GetParticleValue(1, "PFContactSum") === 1 && sabulo.GetPFaceContactValue(1, 1, "IfIniContact") === 1,
          "the sphere's contact with the floor is an initial one");
    dyna.Solve(2000);
    return [sabulo.GetParticleValue(1, "Centroid", 3), sabulo.GetParticleValue(1, "Velocity", 3)];
}
function moving() {
    dyna.Clear();
    rdface.Create(2, 1, 4, [-5, -5, 0, 5, -5, 0, 5, 5, 0, -5, 5, 0]);
    rdface.ApplyVelocityByGroup([0, 0, 0.1], 1, 1);
    sabulo.SingleCreate(1, 2, 0.2, 0, 0, 0.5);
    sabulo.SetMat(rho, E, 0.25, 0, 0, 30, 0.2, 0);
    dyna.Solve(500);
}

[1, 3].forEach(function (threads) {
    var first = bonded(threads);
    var W = 4 / 3 * Math.PI * r * r * r * rho * g, kn = Math.PI * r * E;
    near(z0 - first[0], W / kn, 0.01 * W / kn, "sag of the bonded sphere on " + threads + " thread(s)");
    moving();
    var again = bonded(threads);
    check(again[0] === first[0] && again[1] === first[1],
          "built again after a clear on " + threads + " thread(s): " + again + " instead of " + first);
});

print("rigid face clear reuse ok");
