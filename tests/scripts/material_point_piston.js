// Material points pushed by a piston of points at a prescribed velocity: a column of E = 1e6 Pa,
// nu = 0, H = 5 m on a support row held at rest, loaded by a row moving down at 0.01 m/s for 5 s
// (0.05 m), then held and damped to rest. The body carries syy = -E 0.05 / H = -1e4 Pa, within
// 2 %, in each mode with a stress pass (1, 2, 3), on one thread and on four. A piston held at
// rest from the start loads nothing.
run("lib/assert.js");

var h = 0.5, H = 5, W = 2, E = 1e6, rho = 1000, v = -0.01, push = 5;
var r = h / (2 * Math.sqrt(Math.PI));  // 2 x 2 discs fill a cell
var expected = E * v * push / H;

// Rows: support (2 rows in the cell row below the body), body (2 H / h rows), piston (2 rows in
// the cell row above). Late: the grid and its laws before the materials and fixities. Returns the
// body's particle numbers.
function build(mode, threads, pistonSpeed, late) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("Particle_Cal_Type 4");
    dyna.Set("MPM_Cal_Mode " + mode);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-3");
    var rows = 2 * H / h, columns = 2 * W / h, count = 0, body = [];
    for (var j = -2; j < rows + 2; j++)
        for (var i = 0; i < columns; i++) {
            var group = j < 0 ? 2 : j >= rows ? 3 : 1;
            sabulo.SingleCreate(group, 1, r, (i + 0.5) * h / 2, (j + 0.5) * h / 2, 0);
            if (group === 1) body.push(count + 1);
            count++;
        }
    function grid() {
        mpm.SetBackGrid(2, h, [-h, -2 * h, 0], [W / h + 2, H / h + 4, 0]);
        mpm.SetModelByGroup("linear", 1, 3);
        mpm.SetKGVByGroup(E / 3, E / 2, 0, 1, 3);
    }
    if (late) grid();
    sabulo.SetMat(rho, E, 0, 0, 0, 0, 0.8, 0);
    sabulo.FixVByCoord("y", pistonSpeed, -1, W + 1, H, H + h + 0.1, -1, 1);
    sabulo.FixVByCoord("x", 0, -1, W + 1, H, H + h + 0.1, -1, 1);
    sabulo.FixVByCoord("xy", 0, -1, W + 1, -h - 0.1, 0, -1, 1);
    if (!late) grid();
    return body;
}

// The body's syy after the push and the rest, each within 2 % of the expected stress.
function pushed(mode, threads, late) {
    var body = build(mode, threads, v, late);
    dyna.Solve(Math.round(push / 1e-3));
    sabulo.FixVByCoord("y", 0, -1, W + 1, H - 0.1, H + h + 0.1, -1, 1);
    dyna.Solve(4000);
    var worst = 0, stresses = [];
    for (var k = 0; k < body.length; k++) {
        var s = sabulo.GetParticleValue(body[k], "Stress", 2);
        stresses.push(s);
        check(isFinite(s), "finite stress in mode " + mode);
        worst = Math.max(worst, Math.abs(s - expected) / Math.abs(expected));
    }
    print("mode " + mode + ", " + threads + " thread(s): largest departure " + worst.toExponential(2));
    check(worst <= 0.02, "mode " + mode + " on " + threads + " thread(s): syy off by " + worst);
    return stresses;
}

var modes = [1, 2, 3], first;
for (var m = 0; m < modes.length; m++) {
    pushed(modes[m], 1);
    var four = pushed(modes[m], 4);
    if (modes[m] === 2) first = four;
}
// The other order of commands gives the same bits.
check(pushed(2, 4, true).join() === first.join(), "mode 2 set up in the other order");

// A piston held at rest: the body stays unstressed.
var body = build(2, 4, 0);
dyna.Solve(500);
for (var k = 0; k < body.length; k++)
    check(sabulo.GetParticleValue(body[k], "Stress", 2) === 0, "a piston at rest stresses the body");
print("material point piston ok");
