// Heat conduction stays bounded on the step the kernel gives it. The node pass is explicit: it
// is stable while dt <= 2 / lambda_max of the conduction matrix over the nodes' heat capacities
// (SpeciHeat x the heat record's Density x node volume), and diffusion from a field of random
// temperatures in [-0.5, 0.5] never raises the largest |T|.
// - A 6 x 6 x 6 brick of 1 m cubes whose elements weigh 2000 kg/m3 but whose heat records hold
//   density 1 (k 2, c 1000): the step is 0.1 h^2 rho c / k = 50 s with the heat density (the
//   element's density would give 1e5 s, on which the run diverges), and 400 cycles on it and on
//   2.5 times it stay bounded (so the step is within a factor 3 of the largest stable one).
// - A 4 x 4 x 4 brick cut into blocks by interfaces, heat crossing the contacts
//   (If_Contact_Transf_Heat 1 10): the contact conductance C_h k A / (2 L) lowers the step below
//   the step without it, on which the cut brick diverges; 1,000 cycles on the new step (and on
//   1 / 0.9 of it, the bound 2 C / R itself) stay bounded.
// Each in two orders (properties and switches before the step by TimeStepCorrect(1), or the
// contact switch before the mesh and the step by Auto_Cal_TimeStep), on one and on three threads.
run("lib/assert.js");

var seed = 1;
function random() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648 - 0.5;
}
function nodeCount() { return dyna.GetValue("Total_Node_Num"); }
function hottest() {
    var m = 0;
    for (var n = 1; n <= nodeCount(); ++n) m = Math.max(m, Math.abs(heatcd.GetNodeValue(n, "Temp")));
    return m;
}

var meshes = {
    brick: function () { kelmor.GenBrick3D(6, 6, 6, 6, 6, 6, 1); },
    cut: function () {
        kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1);
        kelmor.CrtIFace();
        kelmor.UpdateIFaceMesh();
    },
};

// Builds the model in the order given and returns the step its run takes (times the multiplier).
function build(name, contacts, threads, stepFirst, multiplier) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Output_Interval 100000000");
    dyna.Set("Config_Heat 1");
    dyna.Set("Heat_Cal 1");
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    var transfer = "If_Contact_Transf_Heat " + (contacts ? "1" : "0") + " 10";
    if (!stepFirst) dyna.Set(transfer);
    meshes[name]();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 0, 0);
    heatcd.SetPropByCoord(1, 0, 2, 1000, 0, -1, 7, -1, 7, -1, 7);
    seed = 1;
    for (var n = 1; n <= nodeCount(); ++n) heatcd.SetNodeValue(n, "Temp", random());
    if (stepFirst) {
        dyna.Set(transfer);
        dyna.TimeStepCorrect(multiplier);
    } else {
        dyna.Set("Auto_Cal_TimeStep 1");
        dyna.Set("TimeStep_AutoCorrectRatio " + multiplier);
    }
}

// Runs the cycles; the largest |T| at the end over the one at the start, and the step.
function growth(name, contacts, threads, stepFirst, multiplier, cycles) {
    build(name, contacts, threads, stepFirst, multiplier);
    var start = hottest();
    dyna.Solve(cycles);
    return { growth: hottest() / start, step: dyna.GetValue("Time_Step") };
}

var steps = {};
[1, 3].forEach(function (threads) {
    [true, false].forEach(function (stepFirst) {
        var how = (stepFirst ? "TimeStepCorrect" : "Auto_Cal_TimeStep") + " on " + threads + " threads";
        [1, 2.5].forEach(function (m) {
            var r = growth("brick", false, threads, stepFirst, m, 400);
            near(r.step, 50 * m, 1e-9 * 50 * m, "brick, " + m + " x the step, " + how);
            check(r.growth <= 1, "brick on " + m + " x its step, " + how + ": largest |T| grew " + r.growth);
        });
        [1, 1 / 0.9].forEach(function (m) {
            var cut = growth("cut", true, threads, stepFirst, m, 1000);
            check(cut.growth <= 1, "cut brick across contacts on " + m + " x its step, " + how + ": largest |T| grew " +
                                       cut.growth);
            if (m === 1 && steps.cut === undefined) steps.cut = cut.step;
            if (m === 1) near(cut.step, steps.cut, 1e-12 * steps.cut, "cut brick, " + how + ": the step");
        });
    });
});
print("bounded on the heat step");

// The step without the contacts' conductance lets the cut brick with them diverge, and so does
// the brick on the step the element density gave (1e5 s): each run raises its cycle. The bound
// across contacts is close: the cut brick is stable up to at least 1 / 0.9 of its step (the
// safety factor on 2 C / R) and diverges on 1.5 times it. Just past its stable step (2.6 x) the
// brick's temperatures grow by a factor of about 1.7 a cycle, alternating: the run stops within
// 400 cycles, long before they stop being numbers (it ended as done at 1e10 so).
var open = growth("cut", false, 1, true, 1, 1).step;
check(open > 2 * steps.cut, "the contacts lower the step: " + steps.cut + " s against " + open + " s");
[[function () { build("cut", true, 1, true, 1); dyna.Set("Time_Step " + open); }, "cut brick on its step without contacts"],
 [function () { build("cut", true, 1, true, 1.5); }, "cut brick on 1.5 x its step"],
 [function () { build("brick", false, 1, true, 1); dyna.Set("Time_Step 1e5"); }, "brick on the element density's step"],
 [function () { build("brick", false, 3, true, 2.6); }, "brick on 2.6 x its step", 400]]
    .forEach(function (c) {
        c[0]();
        var raised = "";
        try {
            dyna.Solve(c[2] || 1000);
        } catch (e) {
            raised = e.message;
        }
        check(/the calculation diverged at cycle \d+/.test(raised), c[1] + " raises: " + raised);
    });
print("heat step bounded ok");
