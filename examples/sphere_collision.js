// Two spheres colliding head on, and checked against the theory of a linear spring with a dashpot.
//
// Two spheres (particle type 2) of radius R = 0.01 m and density 2500 kg/m3 (mass
// m = 4/3 pi R^3 rho) approach each other at 0.5 m/s each. Each sphere has a normal stiffness of
// 2e5 N/m, so the contact spring is k = 1e5 N/m (the two in series) acting on the reduced mass
// m/2. While they touch they move as a harmonic oscillator: the contact lasts half a period,
// pi sqrt(m / (2k)), the largest overlap is v sqrt(m / (2k)) for the approach speed v = 1 m/s,
// and without damping they part at the speed they met (restitution 1). A viscous damping ratio
// of 0.1 at the particles gives the pair a damping ratio z = sqrt(2) x 0.1 and the restitution
// e = exp(-pi z / sqrt(1 - z^2)) = 0.638: the spheres part at e times the speed they met.
// Tolerances: contact time 0.5 %, overlap 1 %, restitution 0.1 % undamped and 2 % damped.
var R = 0.01, rho = 2500, kn = 2e5, v0 = 0.5, dt = 1e-6;
var m = 4 / 3 * Math.PI * R * R * R * rho, mu = m / 2, k = kn / 2;

function collide(viscDamp) {
    dyna.Clear();
    dyna.Set("Particle_Cal_Type 1");  // plain particles (a clear keeps the kind of the model before)
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    sabulo.SingleCreate(1, 2, R, -1.25 * R, 0, 0);  // 5 mm apart at the start
    sabulo.SingleCreate(2, 2, R, 1.25 * R, 0, 0);
    sabulo.SetMat(rho, 1e7, 0.25, 0, 0, 0, 0, viscDamp);
    sabulo.SetMat("Kn", kn);
    sabulo.SetModel("brittleMC");  // a frictional contact without tension
    sabulo.InitCondByGroup("velocity", [v0, 0, 0], 1, 1);
    sabulo.InitCondByGroup("velocity", [-v0, 0, 0], 2, 2);
    dyna.Solve(4300);  // the spheres close to within the contact tolerance and the contact is found
    var touching = 0, largest = 0, touched = false;
    for (var i = 0; i < 3000; ++i) {
        dyna.Solve(1);
        var gap =
            sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1) - 2 * R;
        if (gap < 0) {
            touched = true;
            ++touching;
            largest = Math.max(largest, -gap);
        } else if (touched) {
            break;
        }
    }
    var parting = sabulo.GetParticleValue(2, "Velocity", 1) - sabulo.GetParticleValue(1, "Velocity", 1);
    return {time: touching * dt, overlap: largest, restitution: parting / (2 * v0)};
}

function compare(what, value, exact, tolerance) {
    var error = Math.abs(value - exact) / exact;
    print(
        "  " + what + ": " + value.toExponential(5) + " (analytic " + exact.toExponential(5) +
        ", relative error " + error.toExponential(2) + ")");
    if (!(error <= tolerance)) throw new Error(what + " off by " + error);
}

var plain = collide(0);
print("Undamped collision:");
compare("contact time [s]", plain.time, Math.PI * Math.sqrt(mu / k), 0.005);
compare("largest overlap [m]", plain.overlap, 2 * v0 * Math.sqrt(mu / k), 0.01);
compare("restitution", plain.restitution, 1, 1e-3);

var z = Math.sqrt(2) * 0.1;
var damped = collide(0.1);
print("Damped collision (damping ratio 0.1 at each sphere):");
compare("restitution", damped.restitution, Math.exp(-Math.PI * z / Math.sqrt(1 - z * z)), 0.02);
print("Sphere collision: result matches the analytic answer.");
