// Material points take their own step: h / c on a grid of spacing h, c = sqrt((K + 4 G / 3) / rho)
// the P-wave speed of their law (K and G of mpm.SetKGVByGroup). A block of 2 x 2 points a cell
// (2 x 2 x 2 on the 3-D grid), base row held, the others given speeds of up to 1e-3 m/s:
//  - with K and G consistent with E and with 1000 times them, the step of TimeStepCorrect(1) is
//    h / c to 1e-12, and 3,000 cycles on it stay bounded (no point passes 10 times its start), in
//    modes 1, 2 and 3 of the stress pass, on one thread and on three;
//  - on twice that step the odd-even mode of the grid grows (its stable step lies near 1.7 h / c
//    on these grids): the run stops and raises that it diverged, it does not end as done;
//  - the default static solve (virtual masses) with K and G 1000 times E stays bounded over 20,000
//    cycles, the points' virtual masses raised to what their law needs on the grid.
run("lib/assert.js");
run("lib/particle_speeds.js");

var E = 1e7, nu = 0.25, rho = 2000, h = 0.5;

function block(threads, dims, kFactor, mode, virtualMass) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("Particle_Cal_Type 4");
    dyna.Set("MPM_Cal_Mode " + mode);
    dyna.Set("If_Virtural_Mass " + (virtualMass ? 1 : 0));
    dyna.Set("Output_Interval 1000000");
    var n = 2, count = 0;
    var r = dims === 3 ? h / 2 * Math.cbrt(3 / (4 * Math.PI)) : h / (2 * Math.sqrt(Math.PI));
    for (var k = 0; k < (dims === 3 ? 2 * n : 1); k++)
        for (var j = 0; j < 2 * n; j++)
            for (var i = 0; i < 2 * n; i++, count++)
                sabulo.SingleCreate(1, dims === 3 ? 2 : 1, r, (i + 0.5) * h / 2, (j + 0.5) * h / 2,
                                    dims === 3 ? (k + 0.5) * h / 2 : 0);
    if (dims === 3)
        mpm.SetBackGrid(3, h, [-h, -h, -h], [n + 2, n + 2, n + 2]);
    else
        mpm.SetBackGrid(2, h, [-h, -h, 0], [n + 2, n + 2, 0]);
    mpm.SetModelByGroup("linear", 1, 1);
    sabulo.SetMat(rho, E, nu, 0, 0, 0, 0, 0);
    var K = kFactor * E / (3 * (1 - 2 * nu)), G = kFactor * E / (2 * (1 + nu));
    mpm.SetKGVByGroup(K, G, 0, 1, 1);
    sabulo.FixVByCoord("xyz", 0, -1, 100, -1, h / 4, -1, 100);
    var seed = 7;
    for (var p = 1; p <= count; p++) {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        if (sabulo.GetParticleValue(p, "Centroid", 2) > h / 4)
            sabulo.SetParticleValue(p, "Velocity", (seed / 2147483648 - 0.5) * 2e-3, 1);
    }
    return h / Math.sqrt((K + 4 * G / 3) / rho);
}

function solve(cycles) {
    try {
        dyna.Solve(cycles);
    } catch (e) {
        return String(e.message || e);
    }
    return "";
}

[1, 3].forEach(function (threads) {
    [2, 3].forEach(function (dims) {
        [1, 1000].forEach(function (kFactor) {
            [1, 2, 3].forEach(function (mode) {
                var what = threads + " threads, " + dims + "-D, K and G x" + kFactor + ", mode " + mode + ": ";
                var expected = block(threads, dims, kFactor, mode, false);
                dyna.TimeStepCorrect(1);
                var step = dyna.GetValue("Time_Step");
                near(step / expected, 1, 1e-12, what + "the step is h / c");
                var start = fastest();
                var raised = solve(3000);
                check(!raised && dyna.GetValue("Iter_Now") === 3000, what + "3000 cycles ran: " + raised);
                check(fastest() < 10 * start, what + "bounded: " + fastest() + " from " + start);
                if (mode !== 2) return;
                block(threads, dims, kFactor, mode, false);
                dyna.TimeStepCorrect(2);
                raised = solve(3000);
                check(raised.indexOf("diverged at cycle " + dyna.GetValue("Iter_Now")) >= 0,
                      what + "twice the step raises: " + raised);
            });
        });
        var what = threads + " threads, " + dims + "-D static solve: ";
        block(threads, dims, 1000, 2, true);
        var start = fastest();
        var raised = solve(20000);
        check(!raised && dyna.GetValue("Iter_Now") === 20000, what + "20000 cycles ran: " + raised);
        check(fastest() < 10 * start, what + "bounded: " + fastest() + " from " + start);
    });
});
print("material point step bounded ok");
