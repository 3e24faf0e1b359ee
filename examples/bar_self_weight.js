// A bar meshed by gmsh, imported with kelmor.ImportGrid, standing under its own weight.
//
// Mesh it first, from the folder the script runs in (ctest does this):
//     gmsh -3 -format msh2 examples/bar_self_weight.geo -o bar_self_weight.msh
// The bar (radius 0.5 m, height H = 2 m, in two physical volumes that become two groups) stands
// on a frictionless base, its sides free. The exact elastic solution of a prismatic bar under its
// own weight has the single stress szz = -rho g (H - z) and the top settles by rho g H^2 / (2 E).
var H = 2.0;           // bar height, m
var rho = 2500.0;      // density, kg/m3
var E = 1.0e7;         // Young's modulus, Pa
var nu = 0.3;          // Poisson's ratio
var g = 10.0;          // gravity, m/s2
var tolerance = 0.03;  // relative tolerance (stresses relative to the base stress rho g H)

print("Bar under its own weight, meshed by gmsh: H = " + H + " m, E = " + E + " Pa, nu = " + nu);
dyna.Clear();
kelmor.ImportGrid("Gmsh", "bar_self_weight.msh");
// The physical volumes 1 and 5 are two groups.
var groups = {}, elements = dyna.GetValue("Total_Block_Num");
for (var e = 1; e <= elements; ++e) {
    var group = kelmor.GetElemValue(e, "Group");
    groups[group] = (groups[group] || 0) + 1;
}
var names = Object.keys(groups);
print("  " + elements + " tetrahedra in " + names.length + " groups: " +
      names.map(function (k) { return "group " + k + ": " + groups[k]; }).join(", "));
if (names.length !== 2) throw new Error("the two physical volumes should give two groups, not " + names.length);

kelmor.SetModel("linear");
kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
kelmor.FixV("z", 0, "z", -0.001, 0.001);           // frictionless base
var centre = kelmor.GetNodeID(0, 0, 0);            // and no rigid motion in the plane
kelmor.SetNodeValue(centre, "IfFixVel", 1, 1);
kelmor.SetNodeValue(centre, "IfFixVel", 1, 2);
dyna.Set("Gravity 0 0 " + (-g));
kelmor.ApplyGravity();
dyna.Set("UnBalance_Ratio 1e-6");
dyna.Set("Exit_Iter 100000");
dyna.Solve();

var worst = 0;
function compare(what, measured, expected, scale) {
    var error = Math.abs(measured - expected) / scale;
    worst = Math.max(worst, error);
    print("  " + what + ": " + measured.toExponential(4) + " (analytic " + expected.toExponential(4) + ", error " +
          (100 * error).toFixed(2) + " %)");
}
var top = kelmor.GetNodeID(0, 0, H);
compare("settlement of the top, m", -kelmor.GetNodeValue(top, "Displace", 3), rho * g * H * H / (2 * E),
        rho * g * H * H / (2 * E));
// The mean vertical stress of the elements whose centres lie in a slice, against the exact one.
var slices = [0.25, 0.75, 1.25, 1.75], sums = [0, 0, 0, 0], counts = [0, 0, 0, 0];
for (var e = 1; e <= elements; ++e) {
    var zc = 0;
    for (var k = 1; k <= 4; ++k) zc += kelmor.GetNodeValue(kelmor.GetElemValue(e, "NodeID", k), "Coord", 3) / 4;
    for (var s = 0; s < slices.length; ++s)
        if (Math.abs(zc - slices[s]) < 0.1) { sums[s] += kelmor.GetElemValue(e, "Stress", 3); counts[s]++; }
}
for (var s = 0; s < slices.length; ++s)
    compare("mean szz at z = " + slices[s] + " m, Pa", sums[s] / counts[s], -rho * g * (H - slices[s]), rho * g * H);
print("Largest error " + (100 * worst).toFixed(2) + " % (tolerance " + 100 * tolerance + " %)");
if (!(worst <= tolerance)) throw new Error("the bar's response is off by " + (100 * worst).toFixed(2) + " %");
print("Bar under its own weight: result matches the analytic answer.");
