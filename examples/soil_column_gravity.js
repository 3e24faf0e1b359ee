// Elastic soil column under its own weight, laterally confined (oedometric conditions).
//
// A column of height H and unit cross-section, fixed at the base, with the sides on rollers,
// settles under gravity until the vertical stress at depth d is the overburden rho*g*d and
// the surface has settled by rho*g*H^2 / (2*M), where M = E(1-nu)/((1+nu)(1-2nu)) is the
// constrained (oedometric) modulus.
var H = 10.0;          // column height, m
var nLayers = 20;      // elements over the height
var rho = 2000.0;      // density, kg/m3
var E = 1.0e8;         // Young's modulus, Pa
var nu = 0.25;         // Poisson's ratio
var g = 10.0;          // gravity, m/s2
var tolerance = 0.01;  // relative tolerance of both checks

var M = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
var settlementExact = rho * g * H * H / (2 * M);

print("Soil column under gravity: H = " + H + " m, " + nLayers + " layers, E = " + E + " Pa, nu = " + nu);
dyna.Clear();
kelmor.GenBrick3D(1.0, 1.0, H, 1, 1, nLayers, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);

// Base fixed vertically, every node on lateral rollers.
kelmor.FixV("z", 0, "z", -0.001, 0.001);
kelmor.FixV("xy", 0, "z", -0.001, H + 0.001);

dyna.Set("Gravity 0 0 " + (-g));
kelmor.ApplyGravity();
dyna.Set("UnBalance_Ratio 1e-6");
dyna.Set("Exit_Iter 200000");

print("Solving to equilibrium ...");
dyna.Solve();
print("Cycles run: " + dyna.GetValue("Iter_Now"));

var top = kelmor.GetNodeID(0.0, 0.0, H);
var settlement = -kelmor.GetNodeValue(top, "Displace", 3);
print("Surface settlement: " + settlement.toExponential(4) + " m (analytic " + settlementExact.toExponential(4) + " m)");

var worst = 0.0;
for (var k = 0; k < nLayers; k += 4) {
    var zc = H * (k + 0.5) / nLayers;
    var depth = H - zc;
    var elem = kelmor.GetElemID(0.5, 0.5, zc);
    var szz = kelmor.GetElemValue(elem, "Stress", 3);
    var exact = -rho * g * depth;
    var err = Math.abs(szz - exact) / (rho * g * H);
    if (err > worst) worst = err;
    print("  depth " + depth.toFixed(2) + " m: szz = " + szz.toExponential(4) + " Pa (analytic " +
          exact.toExponential(4) + " Pa)");
}

var settlementError = Math.abs(settlement - settlementExact) / settlementExact;
print("Relative error: settlement " + settlementError.toExponential(2) + ", stress " + worst.toExponential(2) +
      " (tolerance " + tolerance + ")");
if (!(settlementError <= tolerance)) throw new Error("settlement off by " + settlementError);
if (!(worst <= tolerance)) throw new Error("vertical stress off by " + worst);
// The equilibrium state, for later stages (excavation, loading) to start from; the kernel has
// written the unbalance history to Result/UnbalRatio.dat during the solve.
dyna.Save("Result/soil_column_equilibrium.sav");
print("Equilibrium state written to Result/soil_column_equilibrium.sav");
print("Soil column under gravity: result matches the analytic answer.");
