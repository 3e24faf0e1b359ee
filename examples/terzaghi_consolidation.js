// Terzaghi consolidation of a saturated layer: block mechanics coupled to pore seepage (Biot).
//
// A layer of height H = 1 m on a fixed base, laterally confined (rollers on every node), drained
// at its top (pore pressure held at 0) and closed at its base, is loaded at once by p0 on its top.
// With Biot coefficient 1, Biot modulus M = Kf / n and constrained modulus E of the skeleton, the
// load is carried at first by the pore pressure u0 = M / (M + E) p0; then the excess pressure
// drains with c_v = K / (1 / M + 1 / E) (K the permeability coefficient, m2/(Pa s)), and at the
// time factor T = c_v t / H^2 Terzaghi's series gives the degree of consolidation and the base
// pressure (d the depth, m = 0, 1, ...; Mm = (2m + 1) pi / 2):
//   p(d, t) / u0 = sum 2 / Mm sin(Mm d / H) exp(-Mm^2 T),   U = 1 - sum 2 / Mm^2 exp(-Mm^2 T).
// Here U = 1 - (mean excess pressure) / u0 over one vertical line of nodes (trapezoid rule).
//
// Configuration (right with the kernel's coupled cycle as it is): the time step is set by hand to
// a tenth of the pore pass's critical step h^2 / (2 K M) and Auto_Cal_TimeStep stays 0. The
// fluid has density 1000 kg/m3 and a bulk modulus Kf = 2e8 Pa (a tenth of water's; n = 0.5, so
// M = 4e8 Pa), K = 1e-9: the cycles to a time factor grow with M / E (20 T (H / h)^2 M / E of them),
// and water would take ten times as many for the same answer. The skeleton is made heavy
// (density 3e6 kg/m3) so that, with real masses, its undrained waves (modulus E + M) cross the
// layer in a fraction of a second, far below the consolidation time, and its own critical step
// stays some seven times that step (a skeleton three times lighter moves the answer by 5 %).
// Local damping 0.8 on the solid removes the ringing of the sudden load; it takes nothing from
// the quasi-static answer. One thread: ten elements cost less than a team's barriers.
// Tolerances: 2 % of the series values at T = 0.2 and 0.5, 1 % for the undrained pressure u0.
var H = 1.0, n = 10, h = H / n;
var p0 = 1e5;                         // load on the top, Pa
var Eoed = 1e7, nu = 0.25;            // constrained modulus and Poisson's ratio of the skeleton
var young = Eoed * (1 + nu) * (1 - 2 * nu) / (1 - nu);
var Kf = 2e8, porosity = 0.5, K = 1e-9;
var M = Kf / porosity, cv = K / (1 / M + 1 / Eoed), u0 = M / (M + Eoed) * p0;
var tolerance = 0.02, undrainedTolerance = 0.01;

function series(T) {
    var U = 1, base = 0;
    for (var m = 0; m < 50; ++m) {
        var Mm = (2 * m + 1) * Math.PI / 2, decay = Math.exp(-Mm * Mm * T);
        U -= 2 / (Mm * Mm) * decay;
        base += 2 / Mm * Math.sin(Mm) * decay;
    }
    return {U: U, base: base};
}

print("Terzaghi consolidation: H = " + H + " m, c_v = " + cv.toExponential(4) + " m2/s, u0 = " + u0.toFixed(1) +
      " Pa under p0 = " + p0 + " Pa");
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("PoreSeepage_Cal 1");
dyna.Set("If_Biot_Cal 1");
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
var threadsBefore = dyna.GetValue("Para_Threads_Num");
dyna.Set("Para_Threads_Num 1");
kelmor.GenBrick3D(h, h, H, 1, 1, n, 1);
kelmor.SetModel("linear");
kelmor.SetMat(3e6, young, nu, 0, 0, 0, 0);
kelmor.SetLocalDamp(0.8);
poresp.SetPropByCoord(1000, Kf, 1, porosity, [K, K, K], 1, -1, 2, -1, 2, -1, H + 1);
poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, H - 0.001, H + 0.001, false);
kelmor.FixV("xy", 0, "z", -0.001, H + 0.001);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
var nodes = dyna.GetValue("Total_Node_Num");
for (var i = 1; i <= nodes; ++i)
    if (kelmor.GetNodeValue(i, "Coord", 3) > H - 1e-9) kelmor.SetNodeValue(i, "AppliedForce", -p0 * h * h / 4, 3);
var dt = 0.1 * h * h / (2 * K * M);
dyna.Set("Time_Step " + dt);

var line = [];
for (var k = 0; k <= n; ++k) line.push(kelmor.GetNodeID(0, 0, k * h));
function pressure(node) { return poresp.GetNodeValue(node, "PoreP"); }
function meanPressure() {
    var sum = 0;
    for (var k = 0; k <= n; ++k) sum += (k === 0 || k === n ? 0.5 : 1) * pressure(line[k]) / n;
    return sum;
}

var worst = 0;
function compare(what, measured, expected, tol) {
    var error = Math.abs(measured - expected) / expected;
    print("  " + what + ": " + measured.toFixed(4) + " (analytic " + expected.toFixed(4) + ", error " +
          (100 * error).toFixed(2) + " %, tolerance " + 100 * tol + " %)");
    worst = Math.max(worst, error / tol);
}
// Undrained: the skeleton settles within a few wave transits and rings about its rest, so the
// base pressure is averaged over 0.3 to 1 s, before the drainage has reached the base (at
// T = 1e-2 the drained zone is some 2 sqrt(T) H = 0.2 m deep).
var sum = 0, samples = 0;
dyna.DynaCycle(0.3);
while (dyna.GetValue("Time_Now") < 1.0) {
    dyna.Solve(1);
    sum += pressure(line[0]);
    ++samples;
}
compare("mean base pressure / u0 over 0.3 to 1 s (undrained)", sum / samples / u0, 1, undrainedTolerance);
[0.2, 0.5].forEach(function (T) {
    dyna.DynaCycle(T * H * H / cv);
    var Tnow = cv * dyna.GetValue("Time_Now") / (H * H), exact = series(Tnow);
    print("T = " + Tnow.toFixed(4) + ":");
    compare("degree of consolidation U", 1 - meanPressure() / u0, exact.U, tolerance);
    compare("base pressure / u0", pressure(line[0]) / u0, exact.base, tolerance);
});
if (!(worst <= 1)) throw new Error("the consolidation is outside its tolerance");
dyna.Set("Para_Threads_Num " + threadsBefore);  // a clear keeps the thread count
print("Terzaghi consolidation: result matches the analytic answer.");
