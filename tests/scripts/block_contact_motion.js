// Block contacts under large displacement against rigid-body mechanics:
// - a cube dropped from a height h onto a fixed cube finds its contact after the fall, rebounds no
//   higher than it fell (no energy made), the faces overlap by no more than the impact's
//   v sqrt(m / k) with v = sqrt(2 g h), and at rest the joint carries the weight m g;
// - a cube sliding on a jointed base, across the base's element edges, at
//   a = g (sin theta - cos theta tan phi) and level, with large displacement switched on before
//   the settling or after it; stuck when phi > theta;
// - a restore in the middle of the impact continues as if never saved;
// - a stack of jointed cubes at rest stays at rest, with the same bits on 1 and 4 threads.
run("lib/assert.js");

var g = 9.8, dt = 1e-4, rho = 2000, kn = 1e10;  // joint stiffness per area (unit faces)

function materials(phi) {
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e9, 0.25, 0, 0, 45, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(kn, kn, phi, 0, 0);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("If_Renew_Contact 1");
}

function nodesOfElem(x, y, z) {
    var e = kelmor.GetElemID(x, y, z), ids = [];
    for (var k = 1; k <= 8; ++k) ids.push(kelmor.GetElemValue(e, "NodeID", k));
    return ids;
}
function extreme(ids, c, low) {
    var m = low ? 1e30 : -1e30;
    ids.forEach(function (n) {
        var v = kelmor.GetNodeValue(n, "Coord", c);
        m = low ? Math.min(m, v) : Math.max(m, v);
    });
    return m;
}
function mean(ids, name, c) {
    var s = 0;
    ids.forEach(function (n) { s += kelmor.GetNodeValue(n, name, c); });
    return s / ids.length;
}

// ---- The drop ----
var lift = 0.2;
function dropModel() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    materials(30);
    kelmor.MoveGrid([0, 0, lift], 2, 2);
    dyna.Set("Large_Displace 1");
    kelmor.SetLocalDamp(0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    return {upper: nodesOfElem(0.5, 0.5, 1.5 + lift), lower: nodesOfElem(0.5, 0.5, 0.5)};
}
function gap(m) { return extreme(m.upper, 3, true) - extreme(m.lower, 3, false); }
// The mean closure of the joint: the upper cube's four lowest nodes less the lower cube's four highest.
function meanZ(ids, top) {
    var z = ids.map(function (n) { return kelmor.GetNodeValue(n, "Coord", 3); }).sort(function (a, b) { return a - b; });
    return (top ? z.slice(4) : z.slice(0, 4)).reduce(function (a, b) { return a + b; }) / 4;
}
function meanGap(m) { return meanZ(m.upper, false) - meanZ(m.lower, true); }

var drop = dropModel(), fall = Math.sqrt(2 * lift / g), cyclesToFall = Math.ceil(fall / dt);
var deepest = 1e30, highest = -1e30, touched = false;
for (var i = 0; i < 6000; ++i) {
    dyna.Solve(1);
    var d = gap(drop);
    deepest = Math.min(deepest, d);
    if (d < 0.002) touched = true;
    if (touched) highest = Math.max(highest, extreme(drop.upper, 3, true));
    if (i + 1 === cyclesToFall - 50) check(!touched && d > 0.005, "the block touched before falling " + lift + " m: gap " + d);
}
var overlap = Math.sqrt(2 * g * lift) * Math.sqrt(rho / kn);  // v sqrt(m / k), m = rho, k = kn (unit face)
check(touched, "the falling block found no contact");
check(deepest > -1.05 * overlap, "faces overlap by " + (-deepest) + " m, more than the impact's " + overlap + " m");
check(highest < 1.0 + lift, "the block rebounded to " + highest + ", above the " + (1.0 + lift) + " it fell from");
print("drop: deepest gap " + deepest.toExponential(3) + " m (impact overlap bound " + overlap.toExponential(3) +
      "), rebound to " + highest.toFixed(4) + " of " + (1.0 + lift));
kelmor.SetLocalDamp(0.8);
dyna.Solve(20000);
var restGap = meanGap(drop), onLower = 0, onUpper = 0, lowerElem = kelmor.GetElemID(0.5, 0.5, 0.5);
for (var s = 1; s <= dyna.GetValue("Total_Spring_Num"); ++s) {
    var fz = kelmor.GetSpringValue(s, "SpringGlobalForce", 3);
    if (kelmor.GetSpringValue(s, "SpringElemID") === lowerElem) onLower += fz;
    else onUpper += fz;
}
// The springs of both faces share the load.
near(Math.abs(onLower) + Math.abs(onUpper), rho * g, 0.01 * rho * g, "the weight carried by the joint");
// A contact carries the force of its penetration, not of the distance within Contact_Detect_Tol
// at which it was made: the block rests at a mean overlap of W / (kn A), the joint's closure under
// the weight (within 1 %; the corners alone are tilted by the shear that the frictional path of
// the impact locks in, which rounding moves). A contact made at its distance within the
// tolerance would leave a gap instead.
near(restGap, -rho * g / kn, 0.01 * rho * g / kn, "the block rests at a mean gap of " + restGap);

// ---- Restore in the middle of the impact ----
function dump(m) {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n)
        for (var c = 1; c <= 3; ++c) out.push(kelmor.GetNodeValue(n, "Coord", c), kelmor.GetNodeValue(n, "Velocity", c));
    for (var s2 = 1; s2 <= dyna.GetValue("Total_Spring_Num"); ++s2) {
        out.push(kelmor.GetSpringValue(s2, "TargetElemID"));
        for (var c2 = 1; c2 <= 3; ++c2) out.push(kelmor.GetSpringValue(s2, "SpringGlobalForce", c2));
    }
    return out.map(String).join(" ");
}
drop = dropModel();
dyna.Solve(cyclesToFall + 5);
dyna.Save("contact_motion_impact.sav");
dyna.Solve(400);
var straight = dump(drop);
drop = dropModel();
dyna.Restore("contact_motion_impact.sav");
dyna.Solve(400);
check(dump(drop) === straight, "the impact after a restore differs from the one run straight on");

// ---- Sliding across the base's element edges ----
// A base of three cubes (group 1) and one cube above its right end (group 2); the two cubes
// above the rest of the base take no part (group 3, no model); every face between groups is a joint.
function slide(theta, phi, largeFirst) {
    dyna.Clear();
    kelmor.GenBrick3D(3, 1, 2, 3, 1, 2, 1);
    kelmor.SetGroupByCoord(2, 2, 3, -1, 2, 1, 3);
    kelmor.SetGroupByCoord(3, 0, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.CrtIFaceByGroup(2, 3);
    kelmor.CrtIFaceByGroup(1, 3);
    kelmor.UpdateIFaceMesh();
    materials(phi);
    kelmor.SetModel("none", 3);
    if (largeFirst) dyna.Set("Large_Displace 1");
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    var t = theta * Math.PI / 180;
    dyna.Set("Gravity 0 0 " + -g * Math.cos(t));
    kelmor.ApplyGravity();
    dyna.Solve(3000);  // settled under the normal component, locally damped
    if (!largeFirst) dyna.Set("Large_Displace 1");
    var ids = nodesOfElem(2.5, 0.5, 1.5);
    kelmor.SetLocalDampByGroup(0, 2, 2);
    kelmor.InitConditionByGroup("velocity", [0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], 2, 2);
    dyna.Set("Gravity " + -g * Math.sin(t) + " 0 " + -g * Math.cos(t));
    kelmor.ApplyGravity();
    dyna.Solve(500);
    var v1 = mean(ids, "Velocity", 1), x1 = mean(ids, "Coord", 1), lowest = 1e30, highest2 = -1e30, n = 11000;
    for (var k = 0; k < n / 500; ++k) {
        dyna.Solve(500);
        lowest = Math.min(lowest, extreme(ids, 3, true));
        highest2 = Math.max(highest2, extreme(ids, 3, true));
    }
    return {a: -(mean(ids, "Velocity", 1) - v1) / (n * dt), moved: x1 - mean(ids, "Coord", 1), low: lowest, high: highest2};
}
[[30, 20, true], [30, 20, false], [20, 30, true]].forEach(function (c) {
    var r = slide(c[0], c[1], c[2]), t = c[0] * Math.PI / 180, p = c[1] * Math.PI / 180;
    var label = "theta " + c[0] + ", phi " + c[1] + (c[2] ? ", large displacement first" : ", large displacement after settling") + ": ";
    if (c[0] > c[1]) {
        var expected = g * (Math.sin(t) - Math.cos(t) * Math.tan(p));
        near(r.a, expected, 0.01 * expected, label + "acceleration");
        check(r.moved > 1.0, label + "slid only " + r.moved + " m, not across the base's element edge");
    } else {
        check(Math.abs(r.moved) < 1e-4 && Math.abs(r.a) < 0.01, label + "the block moved " + r.moved + " m");
    }
    // Level on the base: the bottom stays at the joint within the joint's own compression.
    check(r.low > 1.0 - 1e-4 && r.high < 1.0 + 1e-3, label + "the bottom left the base: " + r.low + " to " + r.high);
    print(label + "a " + r.a.toFixed(4) + " m/s2, slid " + r.moved.toFixed(3) + " m");
});

// ---- A stack at rest ----
function stack(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1);
    for (var q = 2; q <= 4; ++q) kelmor.SetGroupByCoord(q, -1, 2, -1, 2, q - 1, q);
    kelmor.CrtIFaceByGroupRange(1, 4);
    kelmor.UpdateIFaceMesh();
    materials(30);
    dyna.Set("If_Virtural_Mass 1");
    dyna.Set("Large_Displace 1");
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    dyna.Solve(5000);  // settled with virtual masses and local damping
    dyna.Set("If_Virtural_Mass 0");
    kelmor.SetLocalDamp(0);
    var before = [], fastest = 0;
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) before.push(kelmor.GetNodeValue(n, "Coord", 3));
    for (var k = 0; k < 10; ++k) {
        dyna.Solve(200);
        for (var n2 = 1; n2 <= dyna.GetValue("Total_Node_Num"); ++n2)
            for (var c = 1; c <= 3; ++c) fastest = Math.max(fastest, Math.abs(kelmor.GetNodeValue(n2, "Velocity", c)));
    }
    var moved = 0, text = [];
    for (var n3 = 1; n3 <= dyna.GetValue("Total_Node_Num"); ++n3) {
        var z = kelmor.GetNodeValue(n3, "Coord", 3);
        moved = Math.max(moved, Math.abs(z - before[n3 - 1]));
        text.push(z, kelmor.GetNodeValue(n3, "Velocity", 3));
    }
    // Free fall over the 0.2 s run would be 0.2 m; at rest it stays within rounding of the settled state.
    check(moved < 1e-9 && fastest < 1e-7, threads + " threads: the stack moved " + moved + " m, at up to " + fastest + " m/s");
    return text.map(String).join(" ");
}
check(stack(1) === stack(4), "the stack at rest differs between 1 and 4 threads");
print("block contact motion ok");
