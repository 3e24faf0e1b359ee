// A saturated column draining through its top (pore seepage on a rigid skeleton).
//
// A column of height H holds a uniform pore pressure p0; at t = 0 its top is held at zero
// pressure while its base stays closed. The pressure obeys the diffusion equation with the
// coefficient c = K * Kf / n (permeability K, fluid bulk modulus Kf, porosity n), and its
// answer is Terzaghi's series in the time factor T = c t / H^2:
//   p(z, t) / p0 = sum over m of 4 / ((2m+1) pi) sin((2m+1) pi d / (2H)) exp(-((2m+1) pi / 2)^2 T),
// d being the depth below the top; the degree of drainage U = 1 - sum of 8 / ((2m+1) pi)^2 exp(...).
// The node pass turns an outflow into both a pressure and a saturation decrease, the pressure
// standing only while the node stays saturated: a node under p0 therefore starts at the
// saturation 1 + p0 / Kf, which it reaches 1 from when its pressure has drained to zero.
var H = 10.0;          // column height, m
var nLayers = 40;      // elements over the height
var K = 1e-9;          // permeability coefficient, m2/(Pa s)
var Kf = 2e9;          // fluid bulk modulus, Pa
var n = 0.5;           // porosity
var p0 = 1e5;          // initial pore pressure, Pa
var tolerance = 0.01;  // relative tolerance of the base pressure and of the degree of drainage

var c = K * Kf / n;
function series(T, d) {
    var p = 0, u = 1;
    for (var m = 0; m < 50; ++m) {
        var M = (2 * m + 1) * Math.PI / 2, decay = Math.exp(-M * M * T);
        p += 2 / M * Math.sin(M * d / H) * decay;
        u -= 2 / (M * M) * decay;
    }
    return {p: p, u: u};
}

print("Draining column: H = " + H + " m, " + nLayers + " layers, c = " + c + " m2/s");
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("PoreSeepage_Cal 1");
dyna.Set("If_Biot_Cal 0");  // a rigid skeleton (a clear keeps the coupling of the model before)
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(1.0, 1.0, H, 1, 1, nLayers, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
poresp.SetPropByCoord(1000, Kf, 1, n, [K, K, K], 1, -1, 2, -1, 2, -1, H + 1);
poresp.InitConditionByCoord("pp", p0, [0, 0, 0], -1, 2, -1, 2, -1, H + 1, false);
poresp.InitConditionByCoord("sat", 1 + p0 / Kf, [0, 0, 0], -1, 2, -1, 2, -1, H + 1, false);
poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, H - 0.001, H + 0.001, false);

// A tenth of the critical step h^2 / (2 c).
var h = H / nLayers, dt = 0.1 * h * h / (2 * c);
dyna.Set("Time_Step " + dt);
var base = kelmor.GetNodeID(0, 0, 0);
var worst = 0, elapsed = 0;
[0.2, 0.5].forEach(function (T) {
    var steps = Math.round((T * H * H / c - elapsed) / dt);
    dyna.Solve(steps);
    elapsed += steps * dt;
    var Tnow = c * elapsed / (H * H), exact = series(Tnow, H);
    // The degree of drainage from the mean pressure over the nodes of one vertical line.
    var mean = 0;
    for (var k = 0; k <= nLayers; ++k) {
        var p = poresp.GetNodeValue(kelmor.GetNodeID(0, 0, k * h), "PoreP");
        mean += (k === 0 || k === nLayers ? 0.5 : 1) * p / nLayers;
    }
    var pBase = poresp.GetNodeValue(base, "PoreP") / p0, U = 1 - mean / p0;
    var errP = Math.abs(pBase - exact.p) / exact.p, errU = Math.abs(U - exact.u) / exact.u;
    print("  T = " + Tnow.toFixed(3) + ": base p/p0 = " + pBase.toFixed(4) + " (analytic " + exact.p.toFixed(4) +
          "), U = " + U.toFixed(4) + " (analytic " + exact.u.toFixed(4) + ")");
    worst = Math.max(worst, errP, errU);
});
print("Largest relative error " + worst.toExponential(2) + " (tolerance " + tolerance + ")");
if (!(worst <= tolerance)) throw new Error("draining column off by " + worst);
print("Draining column: result matches the analytic answer.");
