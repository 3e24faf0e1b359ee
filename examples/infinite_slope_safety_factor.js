// Factor of safety of a long (infinite) cohesionless slope by strength reduction.
//
// A slope of angle beta in a soil of friction angle phi, with no cohesion, fails along a plane
// parallel to its surface at the factor of safety F = tan(phi) / tan(beta) (limit equilibrium of a
// slice: the weight's component along the slope against the friction of its normal component).
// Strength reduction divides tan(phi) (and the cohesion) by trial factors until the slope no longer
// holds; the search halves the interval between a factor that held and one that failed.
//
// A slope without ends is modelled as a thin ring layer whose inner face is the rigid base, loaded
// by a body force at the slope angle to the base normal (along the ring g sin(beta), towards the
// base g cos(beta)), in plane strain. Every element then sits in the state of a slice of the
// infinite slope; the ring's curvature changes the answer by the order of thickness / radius (2 %
// here). With associated flow (dilation = friction) the limit in simple shear on the base-parallel
// plane is tan(phi) (Davis).
//
// Solid_Cal_Mode 2 computes each hexahedron at one stress point: its five sub-cells (mode 1, the
// default) lock in dilatant plastic shear and would hold the slope beyond its limit. They lock
// without dilation too: a c-phi slope's factor of safety comes out 15 to 35 % above Bishop's in
// mode 1 (+32 % on a 2:1 slope of 1 m elements), within 1 % in mode 2; and in elastic bending a cantilever of 20 x 2 elements deflects
// 46 % too little in mode 1, 34 % too much in mode 2 (see the README).
var phi = 30.0;          // friction angle = dilation angle, degrees
var beta = 20.0;         // slope angle, degrees
var rIn = 50.0;          // radius of the base, m
var thickness = 1.0;     // layer thickness, m
var g = 10.0;            // gravity, m/s2
var tolerance = 0.05;    // relative tolerance of the factor of safety
var deg = Math.PI / 180;
var expected = Math.tan(phi * deg) / Math.tan(beta * deg);

print("Infinite slope: beta = " + beta + ", phi = " + phi + " degrees, analytic F = tan(phi)/tan(beta) = " +
      expected.toFixed(4));
dyna.Clear();
dyna.Set("Solid_Cal_Mode 2");
kelmor.GenCylinder(rIn, rIn + thickness, 1.0, 1, 160, 1, 1);   // a ring about the y axis
kelmor.SetModel("MC");
kelmor.SetMat(2000, 1e8, 0.4, 0, 0, phi, phi);   // density, E, nu, cohesion, tension, friction, dilation
kelmor.SetLocalDamp(0.8);
dyna.Set("Gravity 0 0 0");   // the body force is applied node by node below
kelmor.ApplyGravity();

// Plane strain (y fixed), the base fixed, and the body force of the slope on every node.
var nodes = dyna.GetValue("Total_Node_Num");
for (var i = 1; i <= nodes; ++i) {
    var x = kelmor.GetNodeValue(i, "Coord", 1), z = kelmor.GetNodeValue(i, "Coord", 3), r = Math.hypot(x, z);
    kelmor.SetNodeValue(i, "IfFixVel", 1, 2);
    if (r < rIn + 1e-6) {
        kelmor.SetNodeValue(i, "IfFixVel", 1, 1);
        kelmor.SetNodeValue(i, "IfFixVel", 1, 3);
    }
    var m = kelmor.GetNodeValue(i, "Mass");
    var along = m * g * Math.sin(beta * deg), towards = m * g * Math.cos(beta * deg);
    // Tangent (-z, x)/r and the outward radius (x, z)/r.
    kelmor.SetNodeValue(i, "AppliedForce", (-along * z - towards * x) / r, 1);
    kelmor.SetNodeValue(i, "AppliedForce", (along * x - towards * z) / r, 3);
}

// Equilibrium with the full strengths; that state, with the displacements reset, is where every
// trial of the search starts.
dyna.Set("UnBalance_Ratio 1e-6");
dyna.Solve();
for (var i = 1; i <= nodes; ++i)
    for (var c = 1; c <= 3; ++c) kelmor.SetNodeValue(i, "Displace", 0, c);
dyna.Save("Result/infinite_slope_reference.sav");

// A trial fails when the surface point moves more than 1 cm within 6000 cycles.
var F = dyna.SolveFosByCriDisp(6000, 0.01, [rIn + thickness, 0, 0], "Result/infinite_slope_reference.sav");
var error = Math.abs(F - expected) / expected;
print("Factor of safety by strength reduction: " + F.toFixed(4) + " (analytic " + expected.toFixed(4) + ", error " +
      (100 * error).toFixed(2) + " %, tolerance " + 100 * tolerance + " %)");
if (!(error <= tolerance)) throw new Error("the factor of safety is off by " + (100 * error).toFixed(2) + " %");
print("Infinite slope: result matches the analytic answer.");
