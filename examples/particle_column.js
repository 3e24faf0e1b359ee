// A column of spheres standing on a rigid floor face under gravity.
//
// N spheres of radius r and density rho (weight W = 4/3 pi r^3 rho g each) are stacked in a
// line along z, the lowest one touching a horizontal rigid face at z = 0, and settled to rest
// with local damping (solved to the unbalance ratio). Their sideways
// motion is held (a column in a smooth tube), so only vertical forces act. Real masses and a
// time step well below the contact's critical one sqrt(m / k) (pair stiffness k from the
// particles' modulus, some 8e6 N/m here) settle it; local damping 0.8 removes the motion. Equilibrium of the
// top k spheres: the contact between sphere k and sphere k + 1, counted from the top, carries the
// weight of the k spheres above it, k W; the floor carries the whole column, N W.
// Tolerance: 0.5 % of each expected force.
var N = 10, r = 0.05, rho = 2500, g = 9.81, tolerance = 0.005;
var W = 4 / 3 * Math.PI * r * r * r * rho * g;

print("Particle column: " + N + " spheres of radius " + r + " m, weight " + W.toFixed(4) + " N each");
dyna.Clear();
dyna.Set("Particle_Cal_Type 1");  // plain particles (a clear keeps the kind of the model before)
dyna.Set("Gravity 0 0 " + (-g));
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 2e-5");
rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);  // the floor (type 2: a polygon)
sabulo.LineCreate(1, 2, N, 0, 0, r, 0, 0, (2 * N - 1) * r);         // type 2: spheres, touching
sabulo.SetMat(rho, 1e8, 0.25, 0, 0, 30, 0.8, 0);  // local damping 0.8 settles the column
sabulo.FixV("xy", 0, "z", -1, 2 * N * r + 1);
dyna.Set("UnBalance_Ratio 1e-6");
dyna.Solve();

var worst = 0;
function compare(what, measured, expected) {
    var error = Math.abs(measured - expected) / expected;
    worst = Math.max(worst, error);
    print("  " + what + ": " + measured.toFixed(4) + " N (analytic " + expected.toFixed(4) + " N, error " +
          (100 * error).toFixed(3) + " %)");
}
// The floor force: the floor contacts of every sphere (only the lowest touches it).
var floor = 0;
for (var p = 1; p <= N; ++p)
    for (var c = 1; c <= sabulo.GetParticleValue(p, "PFContactSum"); ++c)
        floor += sabulo.GetPFaceContactValue(p, c, "GlobalForce", 3);
compare("floor force", floor, N * W);
// Each pair contact: found from the lower sphere of the pair (ids rise with height).
for (var p = 1; p < N; ++p) {
    var force = NaN;
    for (var c = 1; c <= sabulo.GetParticleValue(p, "PPContactSum"); ++c)
        if (sabulo.GetPPContactValue(p, c, "NeighbourID") === p + 1)
            force = Math.abs(sabulo.GetPPContactValue(p, c, "LocalForce", 3));
    var above = N - p;
    compare("contact " + p + "-" + (p + 1) + ", " + above + " spheres above", force, above * W);
}
print("Largest error " + (100 * worst).toFixed(3) + " % (tolerance " + 100 * tolerance + " %)");
if (!(worst <= tolerance)) throw new Error("the column's forces are off by " + (100 * worst).toFixed(3) + " %");
print("Particle column: result matches the analytic answer.");
