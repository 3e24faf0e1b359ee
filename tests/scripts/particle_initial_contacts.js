// Initial contacts of particles created within Contact_Detect_Tol of each other, and faces sliding
// past particles:
//  - two spheres (R 5 mm, density 2500) created 0.5 mm apart closing at 0.1 m/s, cohesion and
//    tension 0: no force until they touch, and the turn-back overlap v sqrt(m* / k) of their
//    contact (k = E pi R^2 / (2 R + 0.5 mm), m* = m / 2) within 2 %; the same bits with the
//    model set before or after the material, and on 1 and 4 threads;
//  - a sphere created 0.5 mm above a rigid floor falls onto it (g t^2 / 2 to the touch);
//  - a bonded pair (cohesion and tension 1e7) at the same gap stays at its creation distance;
//  - a sphere pressed against a wall sliding upward at 0.1 m/s never moves faster than the wall;
//  - a column in a cylinder of 24 faces, settled 1 s under local damping, then lifted at 0.1 m/s
//    with rolling and no damping, collapses without a sphere rising above its settled top by a
//    diameter;
//  - spheres created overlapping are counted in a warning.
// The sanitizer build runs the wall and the column for fewer cycles, the column a third as tall.
run("lib/assert.js");

var R = 0.005, gap = 0.0005, rho = 2500, E = 1e7, nu = 0.25, pi = Math.PI;

function start(dt, gravity) {
    dyna.Clear();
    dyna.Set("Gravity " + gravity);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
}

function normalForce(p, c) {
    return sabulo.GetPPContactValue(p, c, "LocalForce", 3);
}

// The largest overlap of the closing pair; each cycle apart is checked to carry no force.
function closingPair(modelFirst, threads) {
    start(1e-6, "0 0 0");
    dyna.Set("Para_Threads_Num " + threads);
    sabulo.SingleCreate(1, 2, R, -R - gap / 2, 0, 0);
    sabulo.SingleCreate(2, 2, R, R + gap / 2, 0, 0);
    check(sabulo.GetParticleValue(1, "PPContactSum") === 1, "an initial contact within the tolerance");
    check(sabulo.GetPPContactValue(1, 1, "IfIniContact") === 1, "the contact is initial");
    if (modelFirst) sabulo.SetModel("brittleMC");
    sabulo.SetMat(rho, E, nu, 0, 0, 30, 0, 0);
    if (!modelFirst) sabulo.SetModel("brittleMC");
    sabulo.InitCondByGroup("velocity", [0.05, 0, 0], 1, 1);
    sabulo.InitCondByGroup("velocity", [-0.05, 0, 0], 2, 2);
    var largest = 0;
    for (var k = 0; k < 6000; ++k) {
        dyna.Solve(1);
        var g = sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1) - 2 * R;
        if (g > 0) {
            check(normalForce(1, 1) === 0, "no force while apart, cycle " + k);
            check(sabulo.GetParticleValue(1, "Velocity", 1) === 0.05, "no change of speed while apart");
        }
        largest = Math.max(largest, -g);
        if (sabulo.GetParticleValue(2, "Velocity", 1) > 0) break;
    }
    check(sabulo.GetParticleValue(2, "Velocity", 1) > 0, "the pair turned back");
    dyna.Set("Para_Threads_Num 2");
    return largest;
}

var m = 4 / 3 * pi * R * R * R * rho, k = E * pi * R * R / (2 * R + gap);
var overlap = closingPair(true, 1);
near(overlap, 0.1 * Math.sqrt(m / 2 / k), 0.02 * 0.1 * Math.sqrt(m / 2 / k), "turn-back overlap");
check(closingPair(false, 1) === overlap, "model before or after the material: the same bits");
check(closingPair(true, 4) === overlap, "1 and 4 threads: the same bits");

// A sphere created just above a floor falls onto it.
start(1e-6, "0 0 -9.81");
rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
sabulo.SingleCreate(1, 2, R, 0, 0, R + gap);
check(sabulo.GetParticleValue(1, "PFContactSum") === 1, "a floor contact within the tolerance");
sabulo.SetMat(rho, E, nu, 0, 0, 30, 0, 0);
var cycles = 0;
while (sabulo.GetParticleValue(1, "Centroid", 3) > R && cycles < 30000) {
    dyna.Solve(10);
    cycles += 10;
}
check(sabulo.GetParticleValue(1, "Centroid", 3) <= R, "the sphere reached the floor");
near(cycles * 1e-6, Math.sqrt(2 * gap / 9.81), 2e-5, "free fall to the floor");

// A bonded pair at the same gap: its creation distance is its rest length.
start(1e-6, "0 0 0");
sabulo.SingleCreate(1, 2, R, -R - gap / 2, 0, 0);
sabulo.SingleCreate(2, 2, R, R + gap / 2, 0, 0);
sabulo.SetMat(rho, E, nu, 1e7, 1e7, 30, 0, 0);
sabulo.SetModel("brittleMC");
dyna.Solve(1000);
check(normalForce(1, 1) === 0, "a bond at its rest length carries nothing");
near(sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1), 2 * R + gap, 1e-15,
     "the bond keeps its distance");

// A sphere pressed against a wall that slides upward.
var vw = 0.1;
start(1e-6, "-30 0 -9.81");
rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
rdface.Create(2, 2, 4, [0, -1, -0.5, 0, 1, -0.5, 0, 1, 1, 0, -1, 1]);
sabulo.SingleCreate(1, 2, R, R, 0, R);
sabulo.SetMat(rho, E, nu, 0, 0, 30, 0.8, 0);
sabulo.SetModel("brittleMC");
dyna.Solve(sized(20000, 5000));
sabulo.SetMat(rho, E, nu, 0, 0, 30, 0, 0.1);
var z0 = sabulo.GetParticleValue(1, "Centroid", 3);
rdface.ApplyVelocityByGroup([0, 0, vw], 2, 2);
var fastest = -1;
for (var i = 0; i < sized(1000, 200); ++i) {
    dyna.Solve(100);
    fastest = Math.max(fastest, sabulo.GetParticleValue(1, "Velocity", 3));
}
check(fastest <= vw, "the sphere never outruns the wall: " + fastest);
check(sabulo.GetParticleValue(1, "Centroid", 3) > z0, "the wall's friction lifts the sphere");

// A column settled in a cylinder, the cylinder lifted from around it.
var Rc = 0.02, H = 0.15, n = 24;
start(1e-5, "0 0 -9.81");
rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
for (var f = 0; f < n; ++f) {
    var a0 = 2 * pi * f / n, a1 = 2 * pi * (f + 1) / n;
    var x0 = Rc * Math.cos(a0), y0 = Rc * Math.sin(a0), x1 = Rc * Math.cos(a1), y1 = Rc * Math.sin(a1);
    rdface.Create(2, 2, 4, [x0, y0, 0, x1, y1, 0, x1, y1, H, x0, y0, H]);
}
var Hp = sized(0.1, 0.03);  // the column's height
sabulo.CrossCreateByCylinder(1, 2, R, [0, 0, R], [0, 0, Hp], 0, Rc - R);
sabulo.SetMat(rho, E, nu, 0, 0, 30, 0.8, 0);
sabulo.SetModel("brittleMC");
dyna.Solve(sized(100000, 30000));
var count = dyna.GetValue("Total_Particle_Num");
check(count === sized(87, count), "the column's 87 spheres: " + count);
function top() {
    var t = -1;
    for (var p = 1; p <= count; ++p) t = Math.max(t, sabulo.GetParticleValue(p, "Centroid", 3));
    return t;
}
var settled = top();
sabulo.SetMat(rho, E, nu, 0, 0, 30, 0, 0);
rdface.ApplyVelocityByGroup([0, 0, vw], 2, 2);
var highest = settled;
for (var i = 0; i < sized(950, 450); ++i) {  // until the cylinder's rim is above the column
    dyna.Solve(100);
    highest = Math.max(highest, top());
}
check(rdface.GetElemValue(2, "Centroid", 3) - H / 2 > settled, "the cylinder has left the column");
check(highest - settled < 2 * R, "no sphere rises a diameter above the settled top: " + (highest - settled));

// Spheres created overlapping: the creator warns with the count (matched by the ctest case).
dyna.Clear();
sabulo.SingleCreate(1, 2, R, 0, 0, 0);
sabulo.SingleCreate(1, 2, R, 1.5 * R, 0, 0);
print("particle initial contacts ok");
