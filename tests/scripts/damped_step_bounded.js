// Damped models on real masses stay bounded on the critical time step the kernel gives them:
// - a square cut into blocks by brittleMC interfaces (kn = ks = 10 E / h) and squeezed between two
//   fixed velocities of 1e-3 m/s, with the default local damping 0.8 (5,000 cycles);
// - a brick under stiffness-proportional Rayleigh damping of 5 % at 10 Hz (20,000 cycles);
// - a box with quiet boundaries on its base and four sides (3,000 cycles);
// - a 2-D layer with a quiet base and free-field strips on both sides (3,000 cycles);
// - the column of examples/column_velocity_pulse.js, a half-sine velocity pulse into a column
//   with a quiet base, on the computed step instead of its hand-set one (3,000 cycles).
// Started with node speeds of about 1e-3 m/s (the column by its pulse of 0.01 m/s), none passes 10
// times its start. The Rayleigh brick and the quiet box in both element modes. Each model in two orders (the damping or boundary before or after the material,
// the step by TimeStepCorrect(1) or by Auto_Cal_TimeStep at the solve, which give the same step)
// and on one and on three threads. Local damping alpha scales the force of the odd-even mode by
// 1 + alpha: the square on the step of its undamped grid leaves its bound, and the step under
// damping 0.8 lies below that one by at least sqrt(1.8). The sanitizer build runs a quarter of
// each model's cycles.
run("lib/assert.js");

run("lib/node_speeds.js");
// Every node a velocity of up to 1e-3 m/s in each direction of the model.
function kick(dimensions) { kickNodes(2e-3, dimensions); }

var E = 1e9, rho = 2000;
function elastic() {
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, E, 0.25, 0, 0, 0, 0);
}
function quietSides(size) {
    kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], 0.01);
    kelmor.SetQuietBoundByPlane([1, 0, 0], [0, 0, 0], 0.01);
    kelmor.SetQuietBoundByPlane([1, 0, 0], [size, 0, 0], 0.01);
    kelmor.SetQuietBoundByPlane([0, 1, 0], [0, 0, 0], 0.01);
    kelmor.SetQuietBoundByPlane([0, 1, 0], [0, size, 0], 0.01);
}

// Each model: its mesh, its material, its damping or boundary (the order of the last two is
// swapped in the second order), the start of its motion, its cycles and its start speed.
var models = {
    square: {
        mesh: function () {
            kelmor.GenBrick2D(1, 1, 4, 4, 1);
            kelmor.CrtIFace();
            kelmor.UpdateIFaceMesh();
        },
        material: function () {
            elastic();
            kelmor.SetIModel("brittleMC");
            kelmor.SetIMat(40 * E, 40 * E, 30, 1e7, 1e7);  // h = 0.25 m
        },
        damping: function () { kelmor.SetLocalDamp(0.8); },
        start: function () {
            kelmor.FixV("y", -1e-3, "y", -0.001, 0.001);
            kelmor.FixV("y", 1e-3, "y", 0.999, 1.001);
        },
        cycles: 5000,
        speed: 1e-3,
    },
    rayleigh: {
        mesh: function () { kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1); },
        material: elastic,
        damping: function () {
            dyna.Set("If_Cal_Rayleigh 1");
            dyna.Set("RDamp_Input_Option 2");
            kelmor.SetRayleighDamp(0.05, 10);
            kelmor.SetLocalDamp(0);
        },
        start: function () { kick(3); },
        cycles: 20000,
        modes: [1, 2],
    },
    quiet: {
        mesh: function () { kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1); },
        material: function () {
            elastic();
            kelmor.SetLocalDamp(0);
        },
        damping: function () { quietSides(2); },
        start: function () { kick(3); },
        cycles: 3000,
        modes: [1, 2],
    },
    freeField: {
        mesh: function () { kelmor.GenBrick2D(4, 3, 4, 3, 1); },
        material: function () {
            elastic();
            kelmor.SetLocalDamp(0);
        },
        damping: function () { kelmor.SetQuietBoundByPlane([0, 1, 0], [0, 0, 0], 0.01); },
        // The strips copy the speeds of the nodes they stand on, so that their node pairs move
        // together.
        start: function () {
            kick(2);
            kelmor.SetFreeFieldBound("x", -0.01, 0.01);
            kelmor.SetFreeFieldBound("x", 3.99, 4.01);
        },
        materialBeforeStart: true,
        cycles: 3000,
    },
    column: {
        mesh: function () { kelmor.GenBrick3D(1, 1, 120, 1, 1, 120, 1); },
        material: function () {
            kelmor.SetModel("linear");
            kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
            kelmor.SetLocalDamp(0);
        },
        damping: function () { kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], 0.01); },
        start: function () {
            kelmor.FixV("xy", 0, "z", -0.001, 120.001);
            var T = 24 / Math.sqrt(1.2e8 / 2000);
            kelmor.ApplyDynaSinVarByCoord("velocity", false, [0, 0, 1], 0, 0.01, 2 * T, 0, 0, T, [-1, 2], [-1, 2],
                                          [-0.001, 0.001]);
        },
        cycles: 3000,
        speed: 0.01,
    },
};

function setUp(m, threads, dampingFirst, mode) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Solid_Cal_Mode " + (mode || 1));
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Output_Interval 1000000");
    m.mesh();
    if (m.materialBeforeStart) m.material();
    if (dampingFirst) {
        m.damping();
        if (!m.materialBeforeStart) m.material();
        m.start();
    } else {
        if (!m.materialBeforeStart) m.material();
        m.start();
        m.damping();
    }
}

// Runs the model on its critical step; returns the start and largest end speed and the step.
function bounded(name, threads, dampingFirst, mode) {
    var m = models[name];
    setUp(m, threads, dampingFirst, mode);
    if (dampingFirst) {
        dyna.TimeStepCorrect(1);
    } else {
        dyna.Set("Auto_Cal_TimeStep 1");
        dyna.Set("TimeStep_AutoCorrectRatio 1");
    }
    var start = m.speed !== undefined ? m.speed : maxSpeed();
    check(start > 5e-4, name + ": started moving");
    dyna.Solve(sized(m.cycles, m.cycles / 4));
    return { start: start, end: maxSpeed(), step: dyna.GetValue("Time_Step") };
}

var steps = {};
["square", "rayleigh", "quiet", "freeField", "column"].forEach(function (name) {
    (models[name].modes || [1]).forEach(function (mode) {
        [true, false].forEach(function (dampingFirst) {
            [1, 3].forEach(function (threads) {
                var what = name + " mode " + mode + (dampingFirst ? " damping first" : " material first") + " on " +
                           threads + " threads";
                var r = bounded(name, threads, dampingFirst, mode);
                check(r.end < 10 * r.start, what + ": speed " + r.end + " from " + r.start);
                var key = name + mode;
                if (steps[key] === undefined) steps[key] = r.step;
                near(r.step, steps[key], 1e-9 * steps[key], what + ": the step");
            });
        });
    });
});
print("bounded on the damped step");

// The square on the step of its undamped grid, with local damping 0.8, leaves its bound (or
// diverges and raises); its damped step is at most that step over sqrt(1.8).
setUp(models.square, 1, true);
kelmor.SetLocalDamp(0);
dyna.TimeStepCorrect(1);
var undamped = dyna.GetValue("Time_Step");
check(steps.square1 <= undamped / Math.sqrt(1.8) * (1 + 1e-12),
      "the damped step " + steps.square1 + " within the undamped " + undamped + " over sqrt(1.8)");
kelmor.SetLocalDamp(0.8);
var left = false;
try {
    dyna.Solve(5000);
    left = maxSpeed() > 10 * models.square.speed;
} catch (e) {
    left = true;
}
check(left, "local damping 0.8 on the undamped step leaves the bound");
// Under virtual masses the nodes move by Virtural_Step: local damping leaves Time_Step as it is.
setUp(models.square, 1, true);
dyna.Set("If_Virtural_Mass 1");
dyna.TimeStepCorrect(1);
var virtualDamped = dyna.GetValue("Time_Step");
kelmor.SetLocalDamp(0);
dyna.TimeStepCorrect(1);
check(dyna.GetValue("Time_Step") === virtualDamped, "virtual masses: the same step with and without local damping");
print("damped step bounded ok");
