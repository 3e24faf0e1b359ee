// A "failure" cable pulled at a steady speed carries at most its yield force A x Tension and, with
// Bar_Kill_Option on, breaks once its plastic elongation over its length passes the strain limit:
// the total strain at the break is the limit plus the elastic strain Tension / E, whatever the
// length of the segment. A "linear" cable neither yields nor breaks.
run("lib/assert.js");

var d = 0.02, E = 2e11, T = 4e8, A = Math.PI * d * d / 4;

// Pulls a one-segment cable of a length; returns the largest force, the elongation at the break
// (or at the end when it did not break), the cycle of the break (-1: none) and the elongation
// step of a cycle.
function pull(length, model, limit) {
    dyna.Clear();
    dyna.Set("If_Cal_Bar 1");
    dyna.Set("Bar_Kill_Option 1 " + limit + " " + limit);
    bar.CreateByCoord("cable", [0, 0, 0], [length, 0, 0], 1);
    bar.SetPropByID([d, 7800, E, 0.3, T, T, 0, 0, 0, 0.8, 0], 1, 1, 1, 1);
    bar.SetModelByID(model, 1, 1);
    bar.FixVelByID([true, true, true], [0, 0, 0], 1, 1, 1, 1);
    bar.FixVelByID([true, true, true], [1e-4, 0, 0], 1, 1, 2, 2);
    var peak = 0, broke = -1, step = 0;
    for (var i = 1; i <= 40000 && broke < 0; ++i) {
        bar.Solver();
        if (i === 1) step = bar.GetNodeValue(1, 2, "Displace", 1);
        peak = Math.max(peak, bar.GetSegValue(1, 1, "LocalForce", 3));
        if (bar.GetBarInfo(1, "Model") === 0) broke = i;
    }
    return {peak: peak, elongation: bar.GetNodeValue(1, 2, "Displace", 1), broke: broke, step: step};
}

[{length: 0.2, limit: 0.05}, {length: 2.0, limit: 0.05}, {length: 0.5, limit: 0.01}].forEach(function (c) {
    var r = pull(c.length, "failure", c.limit);
    var what = c.length + " m cable, limit " + c.limit;
    near(r.peak, A * T, 1e-9 * A * T, what + ": yield force A x Tension");
    check(r.broke > 0, what + ": broke");
    near(r.elongation / c.length, c.limit + T / E, 2 * r.step / c.length, what + ": strain at the break");
});

// Under the linear law the force passes the yield force and the cable stays whole.
var linear = pull(0.2, "linear", 0.05);
check(linear.broke < 0 && linear.peak > 2 * A * T, "a linear cable neither yields nor breaks");
print("bar yield break ok");
