// Conditions given before an interface cut survive the rebuild of the mesh. Two unit cubes
// stacked along z (group 2 above), joined by a stiff linear joint at z = 1, base fixed, sides on
// rollers, under gravity g and a downward point load P on each of the four nodes of the joint
// plane: given before the cut, the cut shares it out between the two halves of each node (4 P in
// all); given after it, each of the eight nodes there takes P (8 P). At equilibrium the lower
// element carries the weight above its centroid and the whole load: szz = -1.5 rho g - F (unit
// area), the upper one szz = -0.5 rho g. Then a block on a joint
// of friction phi under gravity tilted by theta slides with a = g (sin theta - cos theta tan phi)
// whatever the order of cut, materials, fixity and gravity. A monitor set before the cut on a
// node the cut merges away follows the node that replaced it, and a velocity history v = A
// sin(2 pi t / T) given before a cut that splits base nodes drives the copies too. Each on one
// thread and on three.
run("lib/assert.js");

var folder = "interface_cut_orders";
sys("rm -rf " + folder + " && mkdir -p " + folder + "/Result");
SetCurDir(folder);
var here = GetCurDir();
// The last row of the monitor file, after the cycle and the time (lib/result_rows.py).
function monitorValues() {
    sys("rm -f Result/MonitorInfo.dat");
    dyna.OutputMonitorData();
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js monitor=Result/MonitorInfo.dat");
    run(here + "/rows.js");
    return monitorRow.slice(2);
}

var rho = 2000, g = 10, P = 1000;

function stack() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
}

function cut() {
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
}

// The column: steps in the given order; returns the two element stresses.
function column(order, threads) {
    stack();
    dyna.Set("Para_Threads_Num " + threads);
    var steps = {
        cut: cut,
        mat: function () {
            kelmor.SetModel("linear");
            kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 0, 0);
        },
        imat: function () {
            kelmor.SetIModel("linear");
            kelmor.SetIMat(1e11, 1e11, 0, 0, 0);
        },
        fix: function () {
            kelmor.FixV("z", 0, "z", -0.001, 0.001);
            kelmor.FixV("xy", 0, "z", -0.001, 2.001);
        },
        damp: function () { kelmor.SetLocalDamp(0.7); },
        grav: function () {
            dyna.Set("Gravity 0 0 " + (-g));
            kelmor.ApplyGravity();
        },
        load: function () {
            kelmor.ApplyConditionByCoord("force", [0, 0, -P], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, -1, 2, 0.999, 1.001,
                                         false);
        },
    };
    order.forEach(function (s) { steps[s](); });
    dyna.Set("UnBalance_Ratio 1e-7");
    dyna.Set("Exit_Iter 100000");
    dyna.Solve();
    var lower = kelmor.GetElemID(0.5, 0.5, 0.5), upper = kelmor.GetElemID(0.5, 0.5, 1.5);
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) {
        if (kelmor.GetNodeValue(n, "Coord", 3) < 0.5) {
            check(kelmor.GetNodeValue(n, "IfFixVel", 3) === 1, "base node " + n + " fixed in " + order);
            check(kelmor.GetNodeValue(n, "LocalDamp") === 0.7, "base node " + n + " keeps its damping in " + order);
        }
    }
    return [kelmor.GetElemValue(lower, "Stress", 3), kelmor.GetElemValue(upper, "Stress", 3)];
}

var orders = [
    ["cut", "mat", "imat", "fix", "damp", "grav", "load"],
    ["mat", "fix", "damp", "grav", "load", "cut", "imat"],
    ["fix", "load", "damp", "cut", "mat", "imat", "grav"],
    ["mat", "grav", "load", "fix", "damp", "cut", "imat"],
];
[1, 3].forEach(function (threads) {
    orders.forEach(function (order) {
        var r = column(order, threads);
        var what = order.join(",") + " on " + threads + " threads";
        var F = (order.indexOf("load") < order.indexOf("cut") ? 4 : 8) * P;
        // Tolerance: the unbalance left at the ratio 1e-7, well under 1e-4 of the stresses.
        near(r[0], -1.5 * rho * g - F, 1e-4 * rho * g, "lower szz, " + what);
        near(r[1], -0.5 * rho * g, 1e-4 * rho * g, "upper szz, " + what);
    });
});

// The sliding block: the same acceleration in every order.
var dt = 1e-4, theta = 30 * Math.PI / 180, phi = 20 * Math.PI / 180;
function slide(order, threads) {
    stack();
    dyna.Set("Para_Threads_Num " + threads);
    var steps = {
        cut: cut,
        mat: function () {
            kelmor.SetModel("linear");
            kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 45, 0);
        },
        imat: function () {
            kelmor.SetIModel("brittleMC");
            kelmor.SetIMat(1e10, 1e10, 20, 0, 0);
        },
        fix: function () { kelmor.FixV("xyz", 0, "z", -0.001, 0.001); },
        grav: function () {
            dyna.Set("Gravity 0 0 -9.8");
            kelmor.ApplyGravity();
        },
    };
    order.forEach(function (s) { steps[s](); });
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.Solve(3000);
    var elem = kelmor.GetElemID(0.5, 0.5, 1.5), top = [];
    for (var k = 1; k <= 8; ++k) top.push(kelmor.GetElemValue(elem, "NodeID", k));
    function meanVx() {
        var s = 0;
        top.forEach(function (n) { s += kelmor.GetNodeValue(n, "Velocity", 1); });
        return s / top.length;
    }
    kelmor.SetLocalDampByGroup(0, 2, 2);
    kelmor.InitConditionByGroup("velocity", [0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], 2, 2);
    dyna.Set("Gravity " + 9.8 * Math.sin(theta) + " 0 " + (-9.8 * Math.cos(theta)));
    kelmor.ApplyGravity();
    dyna.Solve(500);
    var v1 = meanVx();
    dyna.Solve(1500);
    return (meanVx() - v1) / (1500 * dt);
}
var expected = 9.8 * (Math.sin(theta) - Math.cos(theta) * Math.tan(phi));
[1, 3].forEach(function (threads) {
    var first = null;
    [["cut", "mat", "imat", "fix", "grav"], ["mat", "fix", "grav", "cut", "imat"], ["fix", "cut", "grav", "mat", "imat"]]
        .forEach(function (order) {
            var a = slide(order, threads);
            // Tolerance 3 %: the joint's elastic response rides on the rigid-block answer.
            near(a, expected, 0.03 * expected, "sliding acceleration, " + order.join(",") + " on " + threads + " threads");
            if (first === null) first = a;
            check(a === first, "the same bits in every order: " + a + " " + first);
        });
});

// Monitors before and after the cut: four elements 2 x 1 x 2, the joint between the lower left
// element and the rest, which frees the node at (1, 0, 1) into its copy.
function monitored(first, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(2, 1, 2, 2, 1, 2, 1);
    kelmor.SetGroupByCoord(2, 1, 2, -1, 2, -1, 3);
    kelmor.SetGroupByCoord(2, -1, 3, -1, 2, 1, 3);
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 0, 0);
    var points = [[1, 0, 1], [2, 1, 2], [0, 0, 1]];
    function watch() { points.forEach(function (p) { dyna.Monitor("block", "zdis", p[0], p[1], p[2]); }); }
    if (first) watch();
    cut();
    if (!first) watch();
    kelmor.SetIModel("linear");
    kelmor.SetIMat(1e10, 1e10, 0, 0, 0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 " + (-g));
    kelmor.ApplyGravity();
    dyna.Solve(200);
    var values = monitorValues();
    check(values.length === points.length, "one column a monitor");
    points.forEach(function (p, i) {
        // The nearest node or its twin across the stiff joint, which moves with it.
        var node = kelmor.GetNodeID(p[0], p[1], p[2]), z = kelmor.GetNodeValue(node, "Displace", 3);
        check(z < 0, "the node at " + p + " settles");
        near(values[i], z, 1e-2 * Math.abs(z), "monitor " + (i + 1) + " set " + (first ? "before" : "after") + " the cut");
    });
}
[1, 3].forEach(function (threads) {
    monitored(true, threads);
    monitored(false, threads);
});

// A velocity history on the base of two elements side by side, before or after the vertical
// joint between them that splits the base nodes at x = 1.
var A = 0.01, T = 0.1, vdt = 1e-4, cycles = 250;
function driven(first, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
    kelmor.SetGroupByCoord(2, 1, 2, -1, 2, -1, 2);
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 0, 0);
    function drive() {
        kelmor.ApplyDynaSinVarByCoord("velocity", true, [1, 0, 0], 0, A, T, 0, 0, 10, [-0.001, 2.001], [-0.001, 1.001],
                                      [-0.001, 0.001]);
    }
    if (first) drive();
    cut();
    if (!first) drive();
    kelmor.SetIModel("linear");
    kelmor.SetIMat(1e10, 1e10, 0, 0, 0);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + vdt);
    kelmor.SetLocalDamp(0);
    dyna.Solve(cycles);
    var base = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n)
        if (kelmor.GetNodeValue(n, "Coord0", 3) < 0.5) base.push(kelmor.GetNodeValue(n, "Velocity", 1));
    check(base.length === 8, "eight base nodes after the cut: " + base.length);
    return base;
}
[1, 3].forEach(function (threads) {
    var before = driven(true, threads), after = driven(false, threads);
    // The history is read at the clock of the cycle's start; tolerance: one step's change of it.
    var v = A * Math.sin(2 * Math.PI * cycles * vdt / T);
    before.forEach(function (x, i) {
        near(x, v, A * 2 * Math.PI * vdt / T, "base node " + (i + 1) + " driven when the history came first");
        check(x === after[i], "base node " + (i + 1) + " in both orders: " + x + " " + after[i]);
    });
});
// A second cut rebuilds every spring: those of the first joint keep their law and properties.
// Three cubes stacked (groups 1, 2, 3 from the base), joints cut one after the other, the
// first one's properties set between the cuts; the column under gravity then carries
// szz = -rho g d at each centroid, the joints having their properties.
function springValues() {
    var out = [];
    for (var k = 1; k <= dyna.GetValue("Total_Spring_Num"); ++k)
        out.push([kelmor.GetSpringValue(k, "IModel"), kelmor.GetSpringValue(k, "Kn"), kelmor.GetSpringValue(k, "Kt"),
                  kelmor.GetSpringValue(k, "FrictionAngle"), kelmor.GetSpringValue(k, "Cohesion")].join(" "));
    return out;
}
[1, 3].forEach(function (threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(1, 1, 3, 1, 1, 3, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 2);
    kelmor.SetGroupByCoord(3, -1, 2, -1, 2, 2, 3);
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e11, 5e10, 25, 1e5, 1e5);
    var first = springValues();
    check(first.length === 8, "eight springs on the first joint");
    kelmor.CrtIFaceByGroup(2, 3);
    kelmor.UpdateIFaceMesh();
    var both = springValues();
    check(both.length === 16, "sixteen springs on the two joints");
    // Springs are made element by element, so the first joint's come first again.
    for (var k = 0; k < first.length; ++k) check(both[k] === first[k], "spring " + (k + 1) + " keeps " + first[k] + ": " + both[k]);
    kelmor.SetIModelByGroup("linear", 3, 3);
    kelmor.SetIMatByGroupInterface(1e11, 1e11, 0, 0, 0, 2, 3);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    kelmor.FixV("xy", 0, "z", -0.001, 3.001);
    dyna.Set("Gravity 0 0 " + (-g));
    kelmor.ApplyGravity();
    dyna.Set("UnBalance_Ratio 1e-7");
    dyna.Solve();
    [0.5, 1.5, 2.5].forEach(function (z) {
        near(kelmor.GetElemValue(kelmor.GetElemID(0.5, 0.5, z), "Stress", 3), -rho * g * (3 - z), 1e-4 * rho * g,
             "szz at depth " + (3 - z) + " with two joints on " + threads + " threads");
    });
});

// Interface laws and properties set before the cut reach no spring and say so (the case matches
// the warning); the solve refuses the springs without properties, and setting them after the
// cut, as the warning advises, gives a model that runs.
stack();
kelmor.SetModel("linear");
kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 0, 0);
kelmor.SetIModel("linear");
kelmor.SetIMat(1e10, 1e10, 0, 0, 0);
print("before the cut");
cut();
expectThrows(function () { dyna.Solve(1); },
             "Failed to run dyna.Solve(nSteps);\nerror!\n Spring 1 has a wrong material or no material properties assigned!\n");
check(dyna.GetValue("Iter_Now") === 0, "no cycle with springs without properties");
kelmor.SetIModel("linear");
kelmor.SetIMat(1e10, 1e10, 0, 0, 0);
dyna.Solve(1);
check(dyna.GetValue("Iter_Now") === 1, "the cycle runs with the properties set after the cut");
// The rebuild after a cut bounds the contact tolerance by the gaps of the new springs whatever
// If_ContTol_Auto_C says: 0.1 m cubes, spring points moved by Shrunken_Ratio towards the face
// centre, which lies sqrt(0.005) m from each corner node: 0.9 x ratio x sqrt(0.005).
// The two 0.1 m cubes cut apart with a starting tolerance; the tolerance after the cut.
function toleranceAfterCut(auto, start) {
    dyna.Clear();
    kelmor.GenBrick3D(0.1, 0.1, 0.2, 1, 1, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 0.1, 3);
    dyna.Set("If_ContTol_Auto_C " + auto);
    dyna.Set("Shrunken_Ratio 0.01");
    dyna.Set("Contact_Detect_Tol " + start);
    cut();
    return dyna.GetValue("Contact_Detect_Tol");
}
[0, 1].forEach(function (auto) {
    near(toleranceAfterCut(auto, 0.001), 0.9 * 0.01 * Math.sqrt(0.005), 1e-12,
         "the tolerance bounded by the spring gaps, If_ContTol_Auto_C " + auto);
    // A tolerance already below the gaps is never raised.
    check(toleranceAfterCut(auto, 1e-5) === 1e-5, "a smaller tolerance kept, If_ContTol_Auto_C " + auto);
});
print("interface cut orders ok");
