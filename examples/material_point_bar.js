// A bar of material points fixed at its base, vibrating in its first mode, checked against the
// theory of a fixed-free elastic bar.
//
// The bar is L = 25 m high and one cell of 1 m wide, with E = 100 Pa, nu = 0 and rho = 1 kg/m3,
// so its bar wave speed is c = sqrt(E / rho) = 10 m/s. Each cell of the background grid holds
// 2 x 2 discs whose areas fill it; a fixed row of points in the cell row below holds the base.
// Started with the mode shape v = v0 sin(pi y / 2L), v0 = 0.1 m/s, the bar vibrates with the
// period 4L/c = 10 s and the free-end amplitude v0 / omega = v0 T / (2 pi).
var L = 25, E = 100, rho = 1, v0 = 0.1, dt = 0.01;
var c = Math.sqrt(E / rho), period = 4 * L / c;
var r = 1 / (2 * Math.sqrt(Math.PI));

dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step " + dt);
dyna.Set("Particle_Cal_Type 4");
dyna.Set("MPM_Cal_Mode 2");
var count = 0;
for (var j = -2; j < 2 * L; j++)
    for (var i = 0; i < 2; i++) {
        var y = (j + 0.5) / 2;
        sabulo.SingleCreate(j < 0 ? 2 : 1, 1, r, (i + 0.5) / 2, y, 0);
        count++;
        if (j >= 0) sabulo.SetParticleValue(count, "Velocity", v0 * Math.sin(Math.PI * y / (2 * L)), 2);
    }
sabulo.SetMat(rho, E, 0, 0, 0, 0, 0, 0);
sabulo.FixVByCoord("xy", 0, -1, 2, -1, 0, -1, 1);
mpm.SetBackGrid(2, 1, [-1, -2, 0], [3, 29, 0]);
mpm.SetKGVByGroup(E / 3, E / 2, 0, 1, 2);

// Five periods; the zero crossings of the top displacement give the period.
var top = count, steps = Math.round(5 * period / dt), last = 0, crossings = [], peak = 0;
for (var k = 1; k <= steps; k++) {
    mpm.Solver();
    var u = sabulo.GetParticleValue(top, "Displace", 2);
    peak = Math.max(peak, Math.abs(u));
    if (k > 1 && (last > 0) !== (u > 0)) crossings.push((k - 1 + last / (last - u)) * dt);
    last = u;
}
var measured = 2 * (crossings[8] - crossings[0]) / 8;
var yTop = sabulo.GetParticleValue(top, "Centroid0", 2);
var amplitude = v0 * period / (2 * Math.PI) * Math.sin(Math.PI * yTop / (2 * L));

function compare(what, value, expected, tolerance) {
    var error = Math.abs(value - expected) / Math.abs(expected);
    print("  " + what + ": " + value.toPrecision(6) + " (theory " + expected.toPrecision(6) +
          ", relative error " + error.toExponential(2) + ")");
    if (!(error <= tolerance)) throw new Error(what + " off by " + error);
}
print("Material-point bar, first mode:");
compare("period [s]", measured, period, 0.01);
compare("free-end amplitude [m]", peak, amplitude, 0.02);
print("Material-point bar: result matches the analytic answer.");
