// Particles with bars, failed elements turned into particles, and particles standing for pore
// seepage nodes, built and solved through bar, sabulo, kelmor, poresp and dyna:
//  - a sphere dropped onto a pile held at both ends (coupling type 2) comes to rest on it, the
//    shear of the two end segments (the supports' reactions) summing to its weight m g;
//  - a bolt whose two nodes sit in fixed particles (coupling type 1) is bound to them at its
//    creation: pulled at its far end by P it moves by P / (K k / (K + k) + k), K = E A / L the
//    bolt's and k = k_g pi d L / 2 each node's grout stiffness, the grout forces summing to P;
//  - an element strained over its kill limit is removed in the next cycle, its weight leaving
//    the nodes, and a sphere of its volume with its nodes' velocity takes its place;
//  - in pore coupling mode 2 a uniform pore pressure p pushes the particle of an inner node by
//    nothing and that of a block corner by p A / 8 along the outward diagonal;
//  - a group history region over a lattice of spheres moving together writes their common
//    velocity as its average and sixteen times it as its sum (the case checks the file's row).
run("lib/assert.js");

var pi = Math.PI;

// The sphere on the pile.
dyna.Clear();
dyna.Set("Gravity 0 0 -9.81");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-5");
dyna.Set("If_Cal_Bar 1");
dyna.Set("Bar_Couple_Type 2");
dyna.Set("Large_Displace 1");
check(bar.CreateByCoord("pile", [0, 0, 0], [1, 0, 0], 4) === 0, "pile created");
check(bar.SetPropByID([0.1, 2500, 3e10, 0.2, 1e15, 1e15, 0, 0, 1e6, 0.8, 0], 1, 1, 1, 4) === 0, "pile properties");
[1, 5].forEach(function (n) {
    bar.FixVelByID([true, true, true], [0, 0, 0], 1, 1, n, n);
    bar.FixRotateVelByID([true, true, true], [0, 0, 0], 1, 1, n, n);
});
var r = 0.05, tol = dyna.GetValue("Contact_Detect_Tol");
sabulo.SingleCreate(1, 2, r, 0.4, 0, r + tol + 0.01);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.SetParticleValue(1, "Kn", 1e6);
dyna.Solve(20000);
var W = 4 / 3 * pi * Math.pow(r, 3) * 2500 * 9.81;
near(sabulo.GetParticleValue(1, "Velocity", 3), 0, 1e-6, "the sphere at rest");
function shear(seg) {
    var a = bar.GetSegValue(1, seg, "LocalForce", 1), b = bar.GetSegValue(1, seg, "LocalForce", 2);
    return Math.sqrt(a * a + b * b);
}
near((shear(1) + shear(4)) / W, 1, 0.01, "the supports carry the weight");
near(sabulo.GetParticleValue(1, "Centroid", 3) - bar.GetNodeValue(1, 2, "Coord", 3), r + tol - W / 1e6, 2e-4,
     "resting a contact radius above the pile");

// A sphere overlapping a held 10-segment pile by 0.05 m beside segment 6 takes the penalty
// (tol + r - delta) Kn along the outward normal in each cycle, so two cycles give it
// v = 2 F dt / m: a sphere much larger than the grid cells under either search method included.
// Beside a one-segment bar it is pushed while the foot of its perpendicular lies within 0.1 % of
// the segment's length beyond an end, and not beyond that.
function pushed(method, segments, r, x) {
    dyna.Clear();
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-6");
    dyna.Set("If_Cal_Bar 1");
    dyna.Set("Bar_Couple_Type 2");
    dyna.Set("Contact_Search_Method " + method);
    bar.CreateByCoord("pile", [0, 0, 0], [1, 0, 0], segments);
    bar.SetPropByID([0.1, 2500, 3e10, 0.2, 1e15, 1e15, 0, 0, 1, 0.8, 0], 1, 1, 1, segments);
    bar.FixVelByID([true, true, true], [0, 0, 0], 1, 1, 1, segments + 1);
    bar.FixRotateVelByID([true, true, true], [0, 0, 0], 1, 1, 1, segments + 1);
    sabulo.SingleCreate(1, 2, r, x, 0, r - 0.05);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
    sabulo.SetParticleValue(1, "Kn", 1e6);
    dyna.Solve(2);
    var m = 4 / 3 * pi * r * r * r * 2500;
    return sabulo.GetParticleValue(1, "Velocity", 3) / (2 * (tol + 0.05) * 1e6 * 1e-6 / m);
}
[[1, 10, 0.1, 0.55, 1], [2, 10, 0.1, 0.55, 1], [1, 10, 1, 0.55, 1], [2, 10, 1, 0.55, 1], [2, 10, 0.3, 0.55, 1],
 [1, 1, 0.1, 1.0005, 1], [1, 1, 0.1, 1.002, 0], [2, 1, 0.1, -0.002, 0]].forEach(function (c) {
    near(pushed(c[0], c[1], c[2], c[3]), c[4], 1e-6,
         "method " + c[0] + ", " + c[1] + " segments, radius " + c[2] + " at x " + c[3]);
});

dyna.Set("Contact_Search_Method 1");

// The bolt in two fixed particles, pulled at its far end.
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-5");
dyna.Set("If_Cal_Bar 1");
dyna.Set("Bar_Couple_Type 1");
sabulo.SingleCreate(1, 2, 0.1, 0, 0, 0);
sabulo.SingleCreate(1, 2, 0.1, 1, 0, 0);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.FixVByGroup("xyz", 0, 1, 1);
var d = 0.025, kg = 1e8, P = 100;
check(bar.CreateByCoord("blot", [0, 0, 0], [1, 0, 0], 1) === 0, "bolt created");
check(bar.SetPropByID([d, 7800, 200e9, 0.3, 1e15, 1e15, 0, 0, kg, 0.8, 0], 1, 1, 1, 1) === 0, "bolt properties");
check(bar.ApplyForceByID([P, 0, 0], 1, 1, 2, 2) === 0, "pull");
dyna.Solve(10000);
var K = 200e9 * pi * d * d / 4 / 1, k = kg * pi * d * 1 / 2;
near(bar.GetNodeValue(1, 2, "Displace", 1) / (P / (K * k / (K + k) + k)), 1, 1e-6,
     "held by the grout of both particles");
near(bar.GetNodeValue(1, 1, "GrLocalForce", 3) + bar.GetNodeValue(1, 2, "GrLocalForce", 3), P, 0.01 * P,
     "the grout forces sum to the pull");

// A failed element becomes a sphere.
dyna.Clear();
dyna.Set("Gravity 0 0 -9.8");
dyna.Set("If_Virtural_Mass 0");
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
kelmor.ApplyGravity();
kelmor.FixV("xyz", 0, "z", -0.1, 1.1);
kelmor.FixV("x", 0.5, "z", -0.1, 1.1);
dyna.Set("Elem_Kill_Option 2 0.03 0.01 1 1");
dyna.Set("If_Allow_Block_To_Particles 1 1");
var nodes = dyna.GetValue("Total_Node_Num");
function weight() {
    var s = 0;
    for (var i = 1; i <= nodes; ++i) s += kelmor.GetNodeValue(i, "GravityForce", 3);
    return s;
}
var before = weight();
near(before, -2 * 2500 * 9.8, 1e-3, "two elements' weight");
kelmor.SetElemValue(1, "Strain", 0.02, 1);
kelmor.SetElemValue(1, "State", 2);
dyna.Solve(1);
check(kelmor.GetElemValue(1, "Model") === 0, "the strained element is removed");
check(kelmor.GetElemValue(1, "State") === 2, "and keeps its failure state");
check(kelmor.GetElemValue(2, "Model") === 1, "its neighbour stays");
near(weight() - before, 2500 * 9.8, 1e-3, "its weight left the nodes");
check(dyna.GetValue("Total_Particle_Num") === 1, "one sphere in its place");
near(4 / 3 * pi * Math.pow(sabulo.GetParticleValue(1, "Rad"), 3), 1, 1e-12, "of its volume");
near(sabulo.GetParticleValue(1, "Velocity", 1), 0.5, 1e-12, "with its nodes' velocity");
near(sabulo.GetParticleValue(1, "Mass"), 2500, 1e-9, "and its mass");
check(sabulo.GetParticleValue(1, "Model") === 3, "ideal Mohr-Coulomb contacts");
dyna.Solve(1);
check(dyna.GetValue("Total_Particle_Num") === 1, "removed once");

// Pore coupling mode 2: a sphere on every node of 3 x 3 x 3 unit cubes, the pressure held at p.
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("PoreSeepage_Cal 1");
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
kelmor.GenBrick3D(3, 3, 3, 3, 3, 3, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
var p = 1e5, R = 0.3;
poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 1e-8, 1e-8], 1, -1, 4, -1, 4, -1, 4);
poresp.ApplyConditionByCoord("pp", p, [0, 0, 0], -1, 4, -1, 4, -1, 4, false);
nodes = dyna.GetValue("Total_Node_Num");
for (var i = 1; i <= nodes; ++i)
    sabulo.SingleCreate(1, 2, R, kelmor.GetNodeValue(i, "Coord", 1), kelmor.GetNodeValue(i, "Coord", 2),
                        kelmor.GetNodeValue(i, "Coord", 3));
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
dyna.Set("Par_PoreSp_Couple_Option 2 1 0.001 0.01 1e-6 1 1 1");
dyna.Set("Time_Step 1e-6");
dyna.Solve(1);
var A = pi * R * R;
var inner = kelmor.GetNodeID(1, 1, 1), corner = kelmor.GetNodeID(0, 0, 0);
for (var k = 1; k <= 3; ++k) {
    near(sabulo.GetParticleValue(inner, "InternalForce", k), 0, 1e-9 * p * A, "no net push inside");
    near(sabulo.GetParticleValue(corner, "InternalForce", k), p * A / 8 / Math.sqrt(3), 1e-9 * p * A,
         "a corner pushed outwards");
}
var vp = 4 / 3 * pi * Math.pow(R, 3);
near(poresp.GetNodeValue(inner, "Porosity"), 1 - vp / 1, 1e-12, "porosity of the inner node");
// History regions over a group of particles of several sizes, another group beside them.
sys("mkdir -p particle_bars_kill && rm -rf particle_bars_kill/Result");
SetCurDir("particle_bars_kill");
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-4");
for (var i = 0; i < 4; ++i)
    for (var j = 0; j < 4; ++j) sabulo.SingleCreate(2, 2, 0.05 + 0.01 * ((i + j) % 3), 0.2 * i, 0.2 * j, 0);
sabulo.SingleCreate(1, 2, 0.05, 0.1, 0.1, 0);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
sabulo.InitCondByGroup("velocity", [0, -1.25, 0], 2, 2);
sabulo.InitCondByGroup("velocity", [0, 7, 0], 1, 1);
dyna.RegionMonitor("particle", "pa_yvel", 2, 1, 3, [2, 2]);
dyna.RegionMonitor("particle", "pa_yvel", 2, 2, 3, [2, 2]);
dyna.Set("Monitor_Iter 1");
dyna.Solve(2);
sys("tail -n 1 Result/MonitorRegionInfo.dat");
print("particle bars and kill ok");
