// A sphere (R 5 mm, density 2500) on a rigid floor with particle rotation on (the default):
//  - seated at its static overlap it stays at rest, with no spin;
//  - launched sliding at v0 = 0.1 m/s without spin, floor friction (30 degrees) brings it to
//    rolling at 5 v0 / 7 with omega = v / R (I = 2 m R^2 / 5); from then on it never rolls faster
//    than 5 v0 / 7 plus the swing mu g / w of the undamped shear spring, w^2 = 3.5 Kt / m;
//  - the same bits on 1 and 4 threads;
//  - with rolling friction (a length c), the shear moment is reduced by c times the normal force.
run("lib/assert.js");

var R = 0.005, rho = 2500, E = 1e7, nu = 0.25, g = 9.81, mu = Math.tan(Math.PI / 6), v0 = 0.1;

function start(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 " + -g);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-6");
    dyna.Set("Contact_Detect_Tol 1e-5");
    rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
    var m = 4 / 3 * Math.PI * R * R * R * rho, kn = Math.PI * R * E;
    sabulo.SingleCreate(1, 2, R, 0, 0, R - m * g / kn);
    sabulo.SetMat(rho, E, nu, 0, 0, 30, 0, 0);
    sabulo.SetModel("brittleMC");
    return m;
}

function value(name, c) {
    return sabulo.GetParticleValue(1, name, c);
}

// At rest.
start(2);
dyna.Solve(50000);
for (var c = 1; c <= 3; ++c) check(value("RotaVel", c) === 0, "no spin at rest, axis " + c);
check(value("Velocity", 1) === 0 && value("Velocity", 2) === 0, "no sideways motion at rest");

// A sliding start.
function slide(threads) {
    var m = start(threads);
    var kt = Math.PI * R * E / (2 * (1 + nu));
    var swing = mu * g / Math.sqrt(3.5 * kt / m);
    sabulo.InitCondByGroup("velocity", [v0, 0, 0], 1, 1);
    dyna.Solve(20000);  // slip ends after 2 v0 / (7 mu g) = 3.5 ms
    var fastest = 0;
    for (var k = 0; k < 80; ++k) {
        dyna.Solve(1000);
        fastest = Math.max(fastest, value("Velocity", 1));
        near(value("RotaVel", 2) * R, value("Velocity", 1), 3.5 * 1.1 * swing, "rolling without slip");
    }
    near(value("Velocity", 1), 5 * v0 / 7, 1.1 * swing, "five sevenths of the sliding start");
    check(fastest <= 5 * v0 / 7 + 1.1 * swing, "it never rolls faster: " + fastest);
    return [value("Velocity", 1), value("RotaVel", 2), value("Centroid", 1)];
}
var one = slide(1), four = slide(4);
for (var i = 0; i < 3; ++i) check(one[i] === four[i], "1 and 4 threads: the same bits");

// Rolling friction, a length c: the floor's shear moment R |Fs| = R mu m g is reduced by c m g.
//  - c above R mu: no moment, so the sphere slides without spin until friction stops it
//    (at v0 / (mu g) = 17.7 ms);
//  - c = R mu / 2: half the moment, spin-up 5 mu g / (4 R), so slip ends at v = 5 v0 / 9.
function slideWithRollingFriction(c) {
    var m = start(2);
    var kt = Math.PI * R * E / (2 * (1 + nu));
    var swing = mu * g / Math.sqrt(3.5 * kt / m);
    dyna.Set("If_Particle_Consider_Rolling_Friction 1 " + c);
    sabulo.InitCondByGroup("velocity", [v0, 0, 0], 1, 1);
    return swing;
}
var swing = slideWithRollingFriction(2 * R * mu);
var spin = 0;
for (var k = 0; k < 25; ++k) {
    dyna.Solve(1000);
    spin = Math.max(spin, Math.abs(value("RotaVel", 2)));
}
check(spin === 0, "no moment while R |Fs| stays below c Fn, spin " + spin);
near(value("Velocity", 1), 0, 1.1 * swing, "friction stops the sphere without rolling");
swing = slideWithRollingFriction(R * mu / 2);
dyna.Solve(20000);  // slip ends after 4 v0 / (9 mu g) = 7.9 ms
near(value("Velocity", 1), 5 * v0 / 9, 1.1 * swing + 0.01 * v0, "half the moment: slip ends at 5 v0 / 9");
dyna.Set("If_Particle_Consider_Rolling_Friction 0 0");
// On a floor tilted by theta (gravity turned by theta about y), for 20 ms from rest at the
// static overlap: without particle rotation the sphere slides at g (sin - mu cos) once tan theta
// exceeds mu and stays otherwise; with rotation it rolls without slip at 5/7 g sin theta while
// tan theta <= 3.5 mu, beyond that it slides at g (sin - mu cos) spinning up at 5 mu g cos / (2 R).
// The speed within twice the swing of the shear spring and 0.5 %. [rolling, theta in degrees]
[[0, 45], [0, 20], [1, 20], [1, 70]].forEach(function (c) {
    var theta = c[1] * Math.PI / 180, sn = Math.sin(theta), cs = Math.cos(theta);
    var m = start(2);
    dyna.Set("If_Particle_Cal_Rolling " + c[0]);
    dyna.Set("Gravity " + g * sn + " 0 " + -g * cs);
    sabulo.ApplyGravity(g * sn, 0, -g * cs);
    sabulo.SetParticleValue(1, "Centroid", R - m * g * cs / (Math.PI * R * E), 3);
    var kt = Math.PI * R * E / (2 * (1 + nu));
    var swing = mu * g / Math.sqrt(3.5 * kt / m);
    var rolls = c[0] === 1 && Math.tan(theta) <= 3.5 * mu;
    var a = rolls ? 5 / 7 * g * sn : Math.tan(theta) > mu ? g * (sn - mu * cs) : 0;
    var spin = c[0] === 1 ? (rolls ? a / R : 5 * mu * g * cs / (2 * R)) : 0;
    dyna.Solve(20000);
    var t = 0.02, what = "rolling " + c[0] + ", " + c[1] + " degrees: ";
    var tolerance = 2 * swing + 0.005 * a * t;
    near(value("Velocity", 1), a * t, tolerance, what + "speed down the slope");
    near(value("RotaVel", 2), spin * t, tolerance / R + 0.005 * spin * t, what + "spin");
});
dyna.Set("If_Particle_Cal_Rolling 1");
print("particle rolling ok");
