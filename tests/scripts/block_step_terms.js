// Block terms of the critical step beside the elastic rows, each on one and three threads:
// - hourglass damping of whole hexahedra (Solid_Cal_Mode 2): the dashpot 8 C on a node of mass
//   rho V / 8, C = 0.25 f rho V^(2/3) sqrt(lambda / rho), is stable while
//   dt <= h / (8 f sqrt(lambda / rho)) (over 1 + alpha under local damping alpha). A 4^3 brick with
//   factors 1 and 0.35, undamped and with local damping 0.8, stays bounded on TimeStepCorrect(1)
//   over 3,000 cycles with its step within that bound, and diverges (raising) at 1.3 times it;
//   the default 0.15, whose bound lies above the elastic step, leaves the step as it was;
// - the nonlinear bulk under Rayleigh damping (beta 0.05): the damping stress takes
//   K / max(1 + beta div v, 0.001), up to 1000 K; nodes thrown at up to 6 m/s stay bounded, on
//   a step at most the linear one times (K + 4G/3) / (1000 K + 4G/3), whether the step was made
//   before or after the throw; a model at rest keeps the step of the linear bulk;
// - the nonlinear bulk in the default static solve: a confined brick whose top is driven at
//   1e-4 per cycle stays bounded over 20,000 cycles, past a volumetric strain of -1 (the bulk
//   there 1000 K), the virtual masses following the stiffening.
run("lib/assert.js");
run("lib/node_speeds.js");

var E = 1e9, nu = 0.25, rho = 2000;
var lambda = nu * E / ((1 + nu) * (1 - 2 * nu)), G = E / (2 * (1 + nu)), K = E / (3 * (1 - 2 * nu));

// The settings after the clear, which resets some of them.
function brick(threads, mode, settings) {
    dyna.Clear();
    settings.forEach(function (s) { dyna.Set(s); });
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Solid_Cal_Mode " + mode);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("Output_Interval 1000000");
    kelmor.GenBrick3D(1, 1, 1, 4, 4, 4, 1);  // h = 0.25 m
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
}

// Solves and says whether the run stayed below ten times its start speed without raising.
function staysBounded(cycles, start) {
    try {
        dyna.Solve(cycles);
    } catch (e) {
        return false;
    }
    var end = maxSpeed();
    return isFinite(end) && end < 10 * start;
}

// Hourglass damping.
function hourglassBrick(threads, factor, alpha) {
    brick(threads, 2, ["If_Virtural_Mass 0", "HourGlass_Damp_Factor " + factor]);
    kelmor.SetLocalDamp(alpha);
    kickNodes(2e-3, 3);
}
[1, 3].forEach(function (threads) {
    [1, 0.35].forEach(function (factor) {
        [0, 0.8].forEach(function (alpha) {
            var what = "hourglass " + factor + ", local damping " + alpha + " on " + threads + " threads";
            var bound = 0.25 / (8 * factor * Math.sqrt(lambda / rho)) / (1 + alpha);
            hourglassBrick(threads, factor, alpha);
            dyna.TimeStepCorrect(1);
            var step = dyna.GetValue("Time_Step");
            check(step <= 0.9 * bound * (1 + 1e-9), what + ": the step " + step + " within 0.9 x " + bound);
            check(step >= 0.5 * bound, what + ": the step " + step + " not far below " + bound);
            check(staysBounded(3000, maxSpeed()), what + ": bounded on its step");
            hourglassBrick(threads, factor, alpha);
            dyna.TimeStepCorrect(1.3 / 0.9);
            var raised = false;
            try {
                dyna.Solve(3000);
            } catch (e) {
                raised = true;
            }
            check(raised, what + ": 1.3 times its bound diverges and raises");
        });
    });
    hourglassBrick(threads, 0, 0);
    dyna.TimeStepCorrect(1);
    var plain = dyna.GetValue("Time_Step");
    hourglassBrick(threads, 0.15, 0);
    dyna.TimeStepCorrect(1);
    check(dyna.GetValue("Time_Step") === plain, "the default hourglass factor leaves the step " + plain);
});
print("hourglass bounded");

// Nonlinear bulk under Rayleigh damping.
function rayleighBrick(threads, mode, nonlinear) {
    brick(threads, mode, ["If_Virtural_Mass 0", "If_Bulk_Nolinear " + nonlinear]);
    kelmor.SetLocalDamp(0);
    dyna.Set("If_Cal_Rayleigh 1");
    dyna.Set("RDamp_Input_Option 1");
    kelmor.SetRayleighDamp(0.05, 0);
}
var raisedModulus = (K + 4 * G / 3) / (1000 * K + 4 * G / 3);
[1, 2].forEach(function (mode) {
    [1, 3].forEach(function (threads) {
        var what = "Rayleigh with the nonlinear bulk, mode " + mode + " on " + threads + " threads";
        rayleighBrick(threads, mode, 0);
        dyna.TimeStepCorrect(1);
        var linear = dyna.GetValue("Time_Step");
        rayleighBrick(threads, mode, 1);
        dyna.TimeStepCorrect(1);
        check(dyna.GetValue("Time_Step") === linear, what + ": at rest the step of the linear bulk " + linear);
        // Thrown before the step is made, and after it (the run lowers it).
        [true, false].forEach(function (thrownFirst) {
            rayleighBrick(threads, mode, 1);
            if (thrownFirst) kickNodes(12, 3);
            dyna.TimeStepCorrect(1);
            if (!thrownFirst) kickNodes(12, 3);
            var start = maxSpeed();
            check(start > 5, what + ": thrown at " + start + " m/s");
            var bounded = staysBounded(3000, start);
            var step = dyna.GetValue("Time_Step");
            check(bounded, what + (thrownFirst ? ", thrown first" : ", step first") + ": bounded, step " + step);
            check(step <= linear * raisedModulus, what + ": the step " + step + " within the raised bulk's " +
                                                      linear * raisedModulus);
        });
    });
});
print("nonlinear bulk under Rayleigh damping bounded");

// Nonlinear bulk in the default static solve.
[1, 3].forEach(function (threads) {
    brick(threads, 1, ["If_Bulk_Nolinear 1", "If_Cal_Rayleigh 0", "If_Virtural_Mass 1"]);
    ["x", "y", "z"].forEach(function (axis) { kelmor.FixV(axis, 0, axis, -0.001, 0.001); });
    kelmor.FixV("x", 0, "x", 0.999, 1.001);
    kelmor.FixV("y", 0, "y", 0.999, 1.001);
    kelmor.FixV("z", -1e-4, "z", 0.999, 1.001);
    var what = "the confined brick on " + threads + " threads";
    check(staysBounded(20000, 1e-4), what + ": bounded over 20,000 cycles, speed " + maxSpeed());
    var ev = 0;
    for (var c = 1; c <= 3; ++c) ev += kelmor.GetElemValue(1, "Strain", c);
    check(ev < -1, what + ": compressed past a volumetric strain of -1 (" + ev + ")");
});
print("block step terms ok");
