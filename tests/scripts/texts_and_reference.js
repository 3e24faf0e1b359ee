// Texts that say what happened, and the reference lines that say what a call does, each shown by
// a run: the refusals name their argument and carry their reason; a line of the output window
// ends its line; a condition that reaches nothing says why; a spring's local force has its
// normal as component 3, negative in tension; a face force along the normal takes its size
// from the third value; the material setter gives the weight under the gravity of that moment;
// 2-D blocks are in plane strain; Coord stays at Coord0 in small displacement; GetNodeID at a
// split node returns the lowest id; one rule stores every switch. The texts the console's
// language chooses are printed ("caught: ...") and matched by the English and Chinese cases.
run("lib/assert.js");

var folder = "texts_and_reference";
sys("rm -rf " + folder + " && mkdir -p " + folder);
SetCurDir(folder);
function caught(fn) {
    try {
        fn();
    } catch (e) {
        return e.message;
    }
    throw new Error("no exception");
}
var g0 = [0, 0, 0, 0, 0, 0, 0, 0, 0];
function sumNodes(name, c) {
    var s = 0;
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i) s += kelmor.GetNodeValue(i, name, c);
    return s;
}

// ---- Texts ----
// A line to the output window ends its line: the next line starts on its own.
sys("printf '$MeshFormat \\n2.2 0 8\\n$EndMeshFormat\\n' > bad.msh");
doc.ImpGmsh3D(GetCurDir() + "/bad.msh");
print("after the bad mesh");

dyna.Clear();
[function () { kelmor.GenBrick3D(-1, 1, 1, 1, 1, 1, 1); }, function () { kelmor.GenBrick2D(1, 0, 1, 1, 1); }]
    .forEach(function (fn) { print("caught: " + caught(fn).replace(/\r?\n/g, " / ")); });
check(dyna.GetValue("Total_Node_Num") === 0, "no grid from the refused lengths");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
// An element id below 0 is refused as an element id.
[function () { kelmor.GetElemValue(-1, "Volume"); }, function () { kelmor.SetElemValue(-1, "Density", 1); },
 function () { kelmor.GetElemFaceValue(-1, 1, "Area"); }].forEach(function (fn, i) {
    var m = caught(fn);
    check(m === "ielem argument must be positive.\r\n", "element refusal " + i + ": " + JSON.stringify(m));
});
// The generators raise their failure with the kernel's reason after it: a length that is not
// positive, and a second grid in one model.
[["Fail to generate brick 3d.\r\n", function () { kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1); }],
 ["Fail to generate brick 2d.\r\n", function () { kelmor.GenBrick2D(1, 1, 1, 1, 1); }]].forEach(function (c) {
    var m = caught(c[1]);
    check(m.indexOf(c[0]) === 0 && m.length > c[0].length + 10, "the reason after " + JSON.stringify(m));
    print("caught: " + m.replace(/\r?\n/g, " / "));
});
check(dyna.GetValue("Total_Node_Num") === 8, "the refused generators changed nothing");
// dyna.Set's failure in the console's language.
print("caught: " + caught(function () { dyna.Set("Output_Interval"); }).replace(/\r?\n/g, " / "));

// A condition that reaches nothing on a mesh says why: no face centroid, no node in the region.
kelmor.ApplyConditionByCoord("face_force", [5, 7, 1000], g0, 0.2, 0.4, -1, 2, 0.2, 0.4, true);
print("after the missed centroids");
kelmor.ApplyConditionByCoord("force", [5, 7, 1000], g0, 0.2, 0.4, -1, 2, 0.2, 0.4, false);
print("after the missed nodes");
check(sumNodes("AppliedForce", 3) === 0, "nothing applied");

// ---- A face force along the normal: the third value over the face's area, outward ----
// The top face z = 1 of a unit cube (area 1): (5, 7, 1000) with ifNormal gives 1000 N along +z
// and nothing along x and y; without it all three act.
kelmor.ApplyConditionByCoord("face_force", [5, 7, 1000], g0, -1, 2, -1, 2, 0.99, 1.01, true);
near(sumNodes("AppliedForce", 1), 0, 1e-9, "no x force along the normal");
near(sumNodes("AppliedForce", 2), 0, 1e-9, "no y force along the normal");
near(sumNodes("AppliedForce", 3), 1000, 1e-9, "the third value along the outward normal");
kelmor.ApplyConditionByCoord("face_force", [5, 7, 1000], g0, -1, 2, -1, 2, -0.01, 0.01, true);
near(sumNodes("AppliedForce", 3), 0, 1e-9, "the bottom face's outward normal is -z");
kelmor.ApplyConditionByCoord("face_force", [5, 7, 1000], g0, -1, 2, -1, 2, 0.99, 1.01, false);
near(sumNodes("AppliedForce", 1), 5, 1e-9, "x of the traction");
near(sumNodes("AppliedForce", 2), 7, 1e-9, "y of the traction");

// ---- The weight: kelmor.SetMat under the gravity of that moment, ApplyGravity anew ----
// rho g V: 2000 x 10 x 1 = 2e4 N, then 2000 x 20 = 4e4 N after SetMat, 2000 x 5 after ApplyGravity.
[["Gravity 0 0 -10", "SetMat", -2e4], ["Gravity 0 0 -20", "", -2e4], ["Gravity 0 0 -20", "SetMat", -4e4],
 ["Gravity 0 0 -5", "ApplyGravity", -1e4]].forEach(function (c) {
    dyna.Set(c[0]);
    if (c[1] === "SetMat") kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    if (c[1] === "ApplyGravity") kelmor.ApplyGravity();
    near(sumNodes("GravityForce", 3), c[2], 1e-9 * Math.abs(c[2]), "weight after " + c.join(" "));
});

// ---- Coord stays at Coord0 in small displacement; it follows the nodes in large ----
[0, 1].forEach(function (large) {
    dyna.Clear();
    dyna.Set("Large_Displace " + large);
    dyna.Set("Gravity 0 0 -10");
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e6, 0.25, 0, 0, 0, 0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Solve(200);
    var top = kelmor.GetNodeID(1, 1, 1);
    var d = kelmor.GetNodeValue(top, "Displace", 3);
    check(d < -1e-4, "the top moved: " + d);
    var moved = kelmor.GetNodeValue(top, "Coord", 3) - kelmor.GetNodeValue(top, "Coord0", 3);
    near(moved, large ? d : 0, 1e-12, "Coord - Coord0 with Large_Displace " + large);
});
dyna.Set("Large_Displace 0");

// ---- 2-D blocks are in plane strain: szz = nu (sxx + syy) ----
// A square on rollers at its base, pressed from the top: with the strain along z held at 0 the
// element takes szz = nu (sxx + syy), and syy = -F / (L x 1).
dyna.Clear();
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick2D(1, 1, 1, 1, 1);
kelmor.SetModel("linear");
var nu = 0.3;
kelmor.SetMat(2000, 1e9, nu, 0, 0, 0, 0);
kelmor.FixV("y", 0, "y", -0.001, 0.001);
kelmor.FixV("x", 0, "x", -0.001, 0.001);
var F2 = 1e4;
for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
    if (kelmor.GetNodeValue(i, "Coord", 2) > 0.999) kelmor.SetNodeValue(i, "AppliedForce", -F2 / 2, 2);
dyna.Solve(4000);
var st = [1, 2, 3].map(function (c) { return kelmor.GetElemValue(1, "Stress", c); });
near(st[1], -F2, 1e-3 * F2, "syy of the pressed square");
near(st[2], nu * (st[0] + st[1]), 1e-6 * F2, "szz of plane strain");

// ---- A spring's local force: shear 1, shear 2, normal; the normal negative in tension ----
// Two unit cubes stacked with an interface at z = 1, the base fixed, the top pulled (then pushed)
// by F: the springs carry F across a unit area, so their normal forces sum to -F in tension
// (+F in compression), the shear ones to 0, and sp_nstress is -F / 1 m² in tension.
[1e5, -1e5].forEach(function (F) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 45, 0);
    kelmor.SetIModel("linear");
    kelmor.SetIMat(1e10, 1e10, 30, 1e9, 1e9);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        if (kelmor.GetNodeValue(i, "Coord", 3) > 1.99) kelmor.SetNodeValue(i, "AppliedForce", F / 4, 3);
    dyna.Monitor("spring", "sp_nstress", 0.5, 0.5, 1);
    dyna.Solve(5000);
    var sum = [0, 0, 0];
    for (var s = 1; s <= dyna.GetValue("Total_Spring_Num"); ++s) {
        for (var c = 1; c <= 3; ++c) sum[c - 1] += kelmor.GetSpringValue(s, "SpringLocalForce", c);
        var shear = Math.hypot(kelmor.GetSpringValue(s, "SpringLocalForce", 1), kelmor.GetSpringValue(s, "SpringLocalForce", 2));
        check(shear < 0.05 * Math.abs(kelmor.GetSpringValue(s, "SpringLocalForce", 3)), "spring " + s + " mostly normal");
    }
    near(sum[2], -F, 1e-6 * Math.abs(F), "the normal forces under " + F + " N");
    near(sum[0], 0, 1e-6 * Math.abs(F), "shear 1 sums to 0");
    near(sum[1], 0, 1e-6 * Math.abs(F), "shear 2 sums to 0");
    dyna.OutputMonitorData();
    sys("tail -1 Result/MonitorInfo.dat | awk '{print \"var spStress = \" $3 \";\"}' > sp.js");
    run(GetCurDir() + "/sp.js");
    near(spStress, -F / 1, 1e-6 * Math.abs(F), "sp_nstress under " + F + " N over 1 m²");
});

// ---- GetNodeID at a node an interface has split: the lowest id of its copies ----
var corner = kelmor.GetNodeID(0, 0, 1), copies = [];
for (var e = 1; e <= 2; ++e)
    for (var k = 1; k <= 8; ++k) {
        var n = kelmor.GetElemValue(e, "NodeID", k);
        if (Math.abs(kelmor.GetNodeValue(n, "Coord", 1)) + Math.abs(kelmor.GetNodeValue(n, "Coord", 2)) +
            Math.abs(kelmor.GetNodeValue(n, "Coord", 3) - 1) < 1e-12)
            copies.push(n);
    }
check(copies.length === 2 && copies[0] !== copies[1], "two copies at the split corner: " + copies);
check(corner === Math.min(copies[0], copies[1]), "GetNodeID at the split corner: " + corner + " of " + copies);

// ---- Settings: one rule for every switch; a ratio of 0 or less is ignored ----
[["Large_Displace", "5"], ["Msr_Out", "2"], ["Mechanic_Cal", "-3"]].forEach(function (c) {
    dyna.Set(c[0] + " 0");
    dyna.Set(c[0] + " " + c[1]);
    check(dyna.GetValue(c[0]) === 1, c.join(" ") + " stores " + dyna.GetValue(c[0]));
});
dyna.Set("Large_Displace 0");
dyna.Set("Msr_Out 0");
dyna.Set("TimeStep_AutoCorrectRatio 0.5");
dyna.Set("TimeStep_AutoCorrectRatio -1");
check(dyna.GetValue("TimeStep_AutoCorrectRatio") === 0.5, "a ratio of -1 is ignored");
dyna.Set("TimeStep_AutoCorrectRatio 1");

print("texts and reference ok");
