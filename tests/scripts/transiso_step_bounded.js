// The transversely isotropic laws (TransIso, TransJoint) step on their own stiffness, not on the
// element's isotropic Bulk and Shear: a 4 x 4 x 4 box of 1 m cubes with E2 = 100 E1 along z, its
// nodes started at up to 1e-3 m/s, stays bounded over 3,000 undamped cycles on real masses on the
// step the kernel gives it (TimeStepCorrect(1), or Auto_Cal_TimeStep at the solve), and in the
// default static solve on virtual masses: no node passes 10 times its start speed. Each on one
// and on three threads, the material set before or after the node speeds. The step lies below
// the transit time h / c of the stiff axis (c^2 = C33 / rho, which bounds a lumped column along z)
// and not more than 3 times below it. The sanitizer build runs 1,000 cycles of each.
run("lib/assert.js");

run("lib/node_speeds.js");
function kick() { kickNodes(0.002); }

var rho = 2500, E1 = 1e9, nu1 = 0.25, E2 = 1e11, nu2 = 0.25;
// C33 of the law along its axis.
var m = E2 * (nu1 - 1) + 2 * E1 * nu2 * nu2;
var C33 = E2 * E2 * (nu1 - 1) / m;
var transit = 1 / Math.sqrt(C33 / rho);

function material(law) {
    kelmor.SetModel(law);
    // The element's own moduli are those of the soft plane: the law's are 100 times stiffer.
    kelmor.SetMat(rho, E1, nu1, 1e6, 1e6, 30, 0);
    kelmor.SetTransIsoMat(1, E1, nu1, E2, nu2, [0, 0, 1]);
    kelmor.BindTransIsoMat(1, 1, 1);
    kelmor.SetLocalDamp(0);
}

// One box: "step" on real masses and the kernel's step, "static" in the default static solve.
function bounded(law, how, threads, materialFirst) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("Output_Interval 1000000");
    kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1);
    if (materialFirst) material(law);
    kick();
    if (!materialFirst) material(law);
    if (how === "step") {
        dyna.Set("If_Virtural_Mass 0");
        if (materialFirst) {
            dyna.TimeStepCorrect(1);
        } else {
            dyna.Set("Auto_Cal_TimeStep 1");
            dyna.Set("TimeStep_AutoCorrectRatio 1");
        }
    }
    var start = maxSpeed();
    check(start > 5e-4, "started moving");
    dyna.Solve(sized(3000, 1000));
    return { start: start, end: maxSpeed(), step: dyna.GetValue("Time_Step") };
}

var steps = {};
["TransIso", "TransJoint"].forEach(function (law) {
    ["step", "static"].forEach(function (how) {
        [true, false].forEach(function (materialFirst) {
            [1, 3].forEach(function (threads) {
                var what = law + " " + how + (materialFirst ? " material first" : " speeds first") + " on " + threads +
                           " threads";
                var r = bounded(law, how, threads, materialFirst);
                check(r.end < 10 * r.start, what + ": speed " + r.end + " from " + r.start);
                if (how !== "step") return;
                if (steps[law] === undefined) steps[law] = r.step;
                near(r.step, steps[law], 1e-12 * steps[law], what + ": the step of either order");
                check(r.step < transit && r.step > transit / 3,
                      what + ": step " + r.step + " against the axis transit " + transit);
            });
        });
    });
});

print("transiso step bounded ok");
