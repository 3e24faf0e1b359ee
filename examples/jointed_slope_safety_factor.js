// Factor of safety of a jointed rock slope against planar sliding, by strength reduction.
//
// Mesh it first, from the folder the script runs in (ctest does this):
//     gmsh -3 -format msh2 examples/jointed_slope_safety_factor.geo -o jointed_slope_safety_factor.msh
// A slope H = 10 m high with its face at beta = 60 degrees is cut by a set of joints dipping at
// psi = 30 degrees out of the face; one of them runs from the toe to the top surface, and the
// ground in front of the toe falls away along its line (the joint daylights). The rock is
// elastic, the joints follow the ideal Mohr-Coulomb law (friction phi, cohesion c, no tension,
// no loss of strength after yield) in plane strain. The joint through the toe carries the
// largest block: the wedge of weight W = rho g H^2 (cot psi - cot beta) / 2 per metre above a
// joint of length L = H / sin psi. Limit equilibrium of a block on a plane gives
//     F = (c L + W cos psi tan phi) / (W sin psi)   (tan phi / tan psi without cohesion);
// the joint higher up the face carries a smaller wedge, whose cohesion term is larger (L grows
// with its size, W with its square), so it holds longer and the toe joint decides.
//
// Strength reduction divides tan phi and c of every joint (the rock is elastic: its strengths
// play no part) by trial factors, each trial starting from the equilibrium with full strengths,
// and halves the interval between a factor that held and one that failed until it is within 1 %.
// Stop criterion: a trial fails when the crest moves more than 1 cm within 3000 cycles of 2e-4 s
// (0.6 s), run with real masses and no damping. Holding, the slope moves only by the elastic give
// of the joints and the rock (some 0.1 mm) and rings about it; failing, the wedge slides off on
// the toe joint at the acceleration its excess force gives it, g sin psi (1 - F / factor) near F,
// and passes 1 cm within the 0.6 s once the factor is 2 % above F. (Under virtual masses and
// local damping, which suit the equilibrium, a sliding wedge moves so slowly in a trial that the
// search would hold the slope far above F.) One thread: the model is small.
// Tolerance: 5 % of F.
var H = 10, beta = 60, psi = 30;      // slope height (m), face and joint dips (degrees)
var phi = 40, c = 20e3;               // joint friction (degrees) and cohesion (Pa)
var rho = 2500, g = 10;               // rock density (kg/m3), gravity (m/s2)
var tolerance = 0.05;
var deg = Math.PI / 180;
var W = rho * g * H * H * (1 / Math.tan(psi * deg) - 1 / Math.tan(beta * deg)) / 2, L = H / Math.sin(psi * deg);
var expected = (c * L + W * Math.cos(psi * deg) * Math.tan(phi * deg)) / (W * Math.sin(psi * deg));

print("Jointed slope: H = " + H + " m, face " + beta + ", joints " + psi + " degrees, phi = " + phi + ", c = " + c +
      " Pa; analytic F = " + expected.toFixed(4) + " (friction alone " +
      (Math.tan(phi * deg) / Math.tan(psi * deg)).toFixed(4) + ")");
dyna.Clear();
var threadsBefore = dyna.GetValue("Para_Threads_Num");
dyna.Set("Para_Threads_Num 1");
kelmor.ImportGrid("Gmsh", "jointed_slope_safety_factor.msh");
kelmor.CrtIFaceByGroup(1, 2);      // the toe joint: rock below, slab above
kelmor.CrtIFaceByGroup(2, 3);      // the joint from half height: slab below, wedge above
kelmor.UpdateIFaceMesh();
kelmor.SetModel("linear");
kelmor.SetMat(rho, 2e9, 0.25, 0, 0, 0, 0);
kelmor.SetIModel("idealMC");
kelmor.SetIMat(2e9, 2e9, phi, c, 0);     // normal and shear stiffness (Pa/m), friction, cohesion, tension
// Plane strain (y fixed), the base fixed, rollers on the sides.
kelmor.FixV("y", 0, "y", -0.001, 1.001);
kelmor.FixV("xyz", 0, "z", -5.001, -4.999);
kelmor.FixV("x", 0, "x", -5.001, -4.999);
kelmor.FixV("x", 0, "x", 24.999, 25.001);
dyna.Set("Gravity 0 0 " + (-g));
kelmor.ApplyGravity();
print("  " + dyna.GetValue("Total_Block_Num") + " elements, " + dyna.GetValue("Total_Spring_Num") + " joint springs");

// Equilibrium with the full strengths (virtual masses and local damping 0.8: a static solve).
dyna.Set("UnBalance_Ratio 1e-5");
dyna.Set("Exit_Iter 50000");
dyna.Solve();
// That state, at rest and with the displacements reset, is where every trial starts; the trials
// run with real masses and no damping, so that a wedge that no longer holds slides off at
// the acceleration its excess force gives it.
var nodes = dyna.GetValue("Total_Node_Num");
for (var i = 1; i <= nodes; ++i)
    for (var k = 1; k <= 3; ++k) {
        kelmor.SetNodeValue(i, "Displace", 0, k);
        kelmor.SetNodeValue(i, "Velocity", 0, k);
    }
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step " + 2e-4);
kelmor.SetLocalDamp(0);
dyna.Save("Result/jointed_slope_reference.sav");

var crest = [H / Math.tan(beta * deg), 0, H];
var F = dyna.SolveFosByCriDisp(3000, 0.01, crest, "Result/jointed_slope_reference.sav");
var error = Math.abs(F - expected) / expected;
print("Factor of safety by strength reduction: " + F.toFixed(4) + " (analytic " + expected.toFixed(4) + ", error " +
      (100 * error).toFixed(2) + " %, tolerance " + 100 * tolerance + " %)");
if (!(error <= tolerance)) throw new Error("the factor of safety is off by " + (100 * error).toFixed(2) + " %");
dyna.Set("Para_Threads_Num " + threadsBefore);  // a clear keeps the thread count
print("Jointed slope: result matches the analytic answer.");
