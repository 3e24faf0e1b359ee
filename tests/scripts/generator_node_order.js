// The generators list each element's nodes in their own order, which the set-up keeps: a box of
// hexahedra and a hollow and a solid cylinder (hexahedra and wedges), element and node ids by the
// generators' numbering, and face numbers by the element's face table on that order. That order is
// the mirror image of the one a mesh file is read into; both give the same physics: two cubes, the
// upper resting on a joint under gravity, close the joint by rho g h / kn, and an upper block falling
// through a 10 mm gap meets the lower one at sqrt(2 g d), generated and read back from a file alike;
// a state saved in either order restores into the other.
run("lib/assert.js");

function nodesOf(e, count) {
    var ids = [];
    for (var k = 1; k <= count; ++k) ids.push(kelmor.GetElemValue(e, "NodeID", k));
    return ids.join(" ");
}

// The box: node (i, j, k) has id (i (nY + 1) + j) (nZ + 1) + k + 1, element (i, j, k) id (i nY + j) nZ + k + 1.
var nX = 2, nY = 3, nZ = 4;
dyna.Clear();
kelmor.GenBrick3D(2, 3, 4, nX, nY, nZ, 1);
function boxNode(i, j, k) { return (i * (nY + 1) + j) * (nZ + 1) + k + 1; }
for (var i = 0; i < nX; ++i)
    for (var j = 0; j < nY; ++j)
        for (var k = 0; k < nZ; ++k) {
            var e = (i * nY + j) * nZ + k + 1;
            var expected = [boxNode(i, j, k), boxNode(i, j, k + 1), boxNode(i, j + 1, k + 1), boxNode(i, j + 1, k),
                            boxNode(i + 1, j, k), boxNode(i + 1, j, k + 1), boxNode(i + 1, j + 1, k + 1),
                            boxNode(i + 1, j + 1, k)].join(" ");
            check(nodesOf(e, 8) === expected, "box element " + e + ": nodes " + nodesOf(e, 8) + " instead of " + expected);
        }
near(kelmor.GetNodeValue(boxNode(1, 2, 3), "Coord", 1), 1, 1e-12, "box node (1, 2, 3) at x = 1");
near(kelmor.GetNodeValue(boxNode(1, 2, 3), "Coord", 2), 2, 1e-12, "box node (1, 2, 3) at y = 2");
near(kelmor.GetNodeValue(boxNode(1, 2, 3), "Coord", 3), 3, 1e-12, "box node (1, 2, 3) at z = 3");

// Faces of a generated hexahedron by the face table (3,2,1,0) (4,5,6,7) (1,2,6,5) (0,4,7,3) (0,1,5,4)
// (2,3,7,6) on its local nodes: x = 0, x = 1, z = 1, z = 0, y = 0, y = 1 for the unit cube; each
// face's local nodes, its centroid and its neighbour's face number agree.
var faceRows = [[3, 2, 1, 0], [4, 5, 6, 7], [1, 2, 6, 5], [0, 4, 7, 3], [0, 1, 5, 4], [2, 3, 7, 6]];
var faceAt = [[0, 0.5, 0.5], [1, 0.5, 0.5], [0.5, 0.5, 1], [0.5, 0.5, 0], [0.5, 0, 0.5], [0.5, 1, 0.5]];
dyna.Clear();
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
faceRows.forEach(function (row, f) {
    var local = [];
    for (var k = 1; k <= 4; ++k) local.push(kelmor.GetElemFaceValue(1, f + 1, "NodeLocalID", k) - 1);
    check(local.slice().sort().join() === row.slice().sort().join(), "face " + (f + 1) + " has local nodes " + local +
          " instead of " + row);
    for (var c = 1; c <= 3; ++c)
        near(kelmor.GetElemFaceValue(1, f + 1, "FaceCenter", c), faceAt[f][c - 1], 1e-12, "face " + (f + 1) + " centroid");
    check(kelmor.GetFaceID(1, faceAt[f][0], faceAt[f][1], faceAt[f][2]) === f + 1, "the face nearest to face " + (f + 1) +
          "'s centroid is " + kelmor.GetFaceID(1, faceAt[f][0], faceAt[f][1], faceAt[f][2]));
});
// The cubes meet on face 3 (z = 1) of the lower and face 4 (z = 0) of the upper.
check(kelmor.GetElemFaceValue(1, 3, "NeighborBlockID") === 2, "the lower cube's top meets the upper cube");
check(kelmor.GetElemFaceValue(1, 3, "NeighborFace") === 3, "the upper cube's face 4 (0-based 3) meets the lower's top: " +
      kelmor.GetElemFaceValue(1, 3, "NeighborFace"));

// The cylinders: layer g, ring i, sector k (k + 1 taken modulo n).
var nR = 2, n = 5, nH = 2;
[0.5, 0].forEach(function (radIn) {
    dyna.Clear();
    kelmor.GenCylinder(radIn, 2, 1, nR, n, nH, 1);
    var solid = radIn <= 0;
    function node(g, i, k) {
        k %= n;
        return solid ? g * (nR * n + 1) + 2 + (i - 1) * n + k : (g * (nR + 1) + i) * n + k + 1;
    }
    function centre(g) { return g * (nR * n + 1) + 1; }
    var e = 0;
    for (var g = 0; g < nH; ++g)
        for (var i = 0; i < nR; ++i)
            for (var k = 0; k < n; ++k) {
                ++e;
                var wedge = solid && i === 0;
                var expected = wedge ? [centre(g), node(g, 1, k), node(g, 1, k + 1), centre(g + 1), node(g + 1, 1, k),
                                        node(g + 1, 1, k + 1)]
                                     : [node(g, i, k), node(g, i, k + 1), node(g, i + 1, k + 1), node(g, i + 1, k),
                                        node(g + 1, i, k), node(g + 1, i, k + 1), node(g + 1, i + 1, k + 1),
                                        node(g + 1, i + 1, k)];
                var got = nodesOf(e, expected.length);
                check(got === expected.join(" "), (solid ? "solid" : "hollow") + " cylinder element " + e + ": nodes " + got +
                      " instead of " + expected.join(" "));
            }
});
// The ring: quadrilateral (i, k), (i, k + 1), (i + 1, k + 1), (i + 1, k).
dyna.Clear();
kelmor.GenCircle(1, 2, 2, 4, 1);
check(nodesOf(1, 4) === "1 2 6 5", "ring element 1: nodes " + nodesOf(1, 4));
check(nodesOf(8, 4) === "8 5 9 12", "ring element 8: nodes " + nodesOf(8, 4));
print("generated node orders kept");

// Both orders: the generator's ("gen") and that of its mesh read back from a file ("file"), which
// the reader mirrors.
// Two unit cubes stacked, of one hexahedron each or of 2 x 2 x 2.
[1, 2].forEach(function (d) {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 2, d, d, 2 * d, 1);
    kelmor.ExportGrid("ansyskelmor", "generated_cubes_" + d + ".txt");
});
function mesh(how, d) {
    d = d || 1;
    dyna.Clear();
    if (how === "gen")
        kelmor.GenBrick3D(1, 1, 2, d, d, 2 * d, 1);
    else
        kelmor.ImportGrid("ansys", "generated_cubes_" + d + ".txt");
}
mesh("gen");
check(nodesOf(1, 8) === "1 2 5 4 7 8 11 10", "the generator's order: " + nodesOf(1, 8));
mesh("file");
check(nodesOf(1, 8) === "1 4 5 2 7 10 11 8", "the file's order is the mirror image: " + nodesOf(1, 8));

var rho = 2000, g = 9.8, kn = 1e10;
// The upper cube (group 3) on the lower one across a brittle Mohr-Coulomb interface.
function twoCubes() {
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e9, 0.25, 0, 0, 45, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(kn, kn, 30, 0, 0);
}
function rest(how, threads) {
    mesh(how);
    dyna.Set("Para_Threads_Num " + threads);
    twoCubes();
    dyna.Set("Large_Displace 1");
    dyna.Set("If_Renew_Contact 1");
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    dyna.Solve(5000);
    var lower = kelmor.GetElemID(0.5, 0.5, 0.5), upper = kelmor.GetElemID(0.5, 0.5, 1.5);
    var zs = function (e, top) {
        var z = [];
        for (var k = 1; k <= 8; ++k) z.push(kelmor.GetNodeValue(kelmor.GetElemValue(e, "NodeID", k), "Coord", 3));
        z.sort(function (a, b) { return a - b; });
        return (top ? z.slice(4) : z.slice(0, 4)).reduce(function (a, b) { return a + b; }) / 4;
    };
    return zs(upper, false) - zs(lower, true);
}
var closure = -rho * g / kn;  // the upper cube's weight over kn on its unit face
[1, 3].forEach(function (threads) {
    var generated = rest("gen", threads), read = rest("file", threads);
    near(generated, closure, 1e-3 * Math.abs(closure), "generated on " + threads + " threads: closure " + generated);
    near(read, closure, 1e-3 * Math.abs(closure), "read back on " + threads + " threads: closure " + read);
    near(read, generated, 1e-9 * Math.abs(closure), "both orders alike on " + threads + " threads");
    print("closure on " + threads + " threads: generated " + generated + ", read " + read + ", rho g / kn " + closure);
});

// The upper block falls from rest through the gap d, undamped: its nodes meet the lower block at
// sqrt(2 g d), the fastest node a little above it as the lower block rings.
var gap0 = 0.01, impact = Math.sqrt(2 * g * gap0);
function speedOf(n) {
    var s = 0;
    for (var c = 1; c <= 3; ++c) s += Math.pow(kelmor.GetNodeValue(n, "Velocity", c), 2);
    return Math.sqrt(s);
}
function fall(how) {
    mesh(how, 2);
    dyna.Set("Para_Threads_Num 1");
    dyna.Set("Output_Interval 1000000");
    twoCubes();
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("If_Renew_Contact 1");
    dyna.Set("Renew_Interval 1");
    kelmor.MoveGrid([0, 0, gap0], 2, 2);
    dyna.Set("Large_Displace 1");
    kelmor.SetLocalDamp(0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    dyna.TimeStepCorrect(1);
    var up = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n)
        if (kelmor.GetNodeValue(n, "Coord", 3) > 1 + gap0 / 2) up.push(n);
    // The speed as the faces meet, and the fastest node until 200 steps after.
    var atContact = -1, fastest = 0, after = 0;
    for (var i = 0; i < 400 && after < 40; ++i) {
        dyna.Solve(5);
        var bottom = 1e9, speed = 0;
        for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) speed = Math.max(speed, speedOf(n));
        up.forEach(function (n) { bottom = Math.min(bottom, kelmor.GetNodeValue(n, "Coord", 3)); });
        fastest = Math.max(fastest, speed);
        if (atContact < 0 && bottom < 1 + 1e-4) atContact = speed;
        if (atContact >= 0) ++after;
    }
    return { atContact: atContact, fastest: fastest };
}
var fellGenerated = fall("gen"), fellRead = fall("file");
check(fellGenerated.atContact > 0 && fellRead.atContact > 0, "the gap closed in both orders");
near(fellGenerated.atContact, impact, 0.05 * impact, "generated: speed at contact " + fellGenerated.atContact);
near(fellRead.atContact, fellGenerated.atContact, 1e-9 * impact, "both orders meet at the same speed: " +
     fellRead.atContact + " and " + fellGenerated.atContact);
near(fellRead.fastest, fellGenerated.fastest, 1e-9 * impact, "both orders' fastest node alike: " + fellRead.fastest +
     " and " + fellGenerated.fastest);
check(fellGenerated.fastest < 2 * impact, "no node passes twice the impact speed: " + fellGenerated.fastest / impact);
print("speed at contact / sqrt(2 g d): generated " + fellGenerated.atContact / impact + ", read " + fellRead.atContact / impact +
      "; fastest " + fellGenerated.fastest / impact + ", " + fellRead.fastest / impact);
// A state saved in one order restores into the model of the other (a state of a generated model
// saved by a build that mirrored the generator's elements is one of the file's order): the two
// blocks in the middle of their fall onto each other, saved in one and restored into the other,
// go on as the saved model itself does.
function snapshot() {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n)
        out.push(kelmor.GetNodeValue(n, "Coord", 3), kelmor.GetNodeValue(n, "Velocity", 3));
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e) out.push(kelmor.GetElemValue(e, "Stress", 3));
    for (var k = 1; k <= dyna.GetValue("Total_Spring_Num"); ++k) out.push(kelmor.GetSpringValue(k, "SpringGlobalForce", 3));
    return out;
}
function falling(how) {
    fall(how);  // past the contact
    dyna.Solve(100);
}
[["gen", "file"], ["file", "gen"]].forEach(function (pair) {
    falling(pair[0]);
    dyna.Save("orders.sav");
    dyna.Solve(200);
    var saved = snapshot();
    falling(pair[1]);
    dyna.Restore("orders.sav");
    dyna.Solve(200);
    var restored = snapshot();
    check(restored.length === saved.length, "as many values after the restore");
    var scale = 0;
    saved.forEach(function (v) { scale = Math.max(scale, Math.abs(v)); });
    for (var i = 0; i < saved.length; ++i)
        near(restored[i], saved[i], 1e-9 * scale, "saved in the " + pair[0] + " order, restored into the " + pair[1] +
             " order: value " + i);
});
sys("rm -f generated_cubes_1.txt generated_cubes_2.txt orders.sav");
print("generator node order ok");
