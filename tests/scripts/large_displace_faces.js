// Element faces under large displacement, as a script reads them: a moving brick's faces are
// those of its nodes as they stood at the cycle's renewal (before that cycle's node motion); a
// loaded brick reads the same face values whether it is read once after its cycles or between
// every cycle, on one thread or four.
run("lib/assert.js");

var dt = 1e-4, v = [1.0, -2.0, 0.5];
var zeros = [0, 0, 0, 0, 0, 0, 0, 0, 0];

function brick(threads) {
    dyna.Clear();
    kelmor.GenBrick3D(3, 2, 1, 3, 2, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
    dyna.Set("Large_Displace 1");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("Para_Threads_Num " + threads);
}

function faceValue(e, f, name, c) {
    return c === undefined ? kelmor.GetElemFaceValue(e, f, name) : kelmor.GetElemFaceValue(e, f, name, c);
}

// ---- A moving brick: each face as its nodes stood before the last node motion ----
// (Coord less Velocity dt): the centre their mean, the normal at right angles to the edges, the
// area half the cross product of the diagonals (the faces stay flat).
brick(1);
var elems = dyna.GetValue("Total_Block_Num");
kelmor.InitConditionByGroup("velocity", v, zeros, 1, 1);
dyna.Solve(40);
function before(node) {
    var p = [];
    for (var c = 1; c <= 3; ++c)
        p.push(kelmor.GetNodeValue(node, "Coord", c) - kelmor.GetNodeValue(node, "Velocity", c) * dt);
    return p;
}
function sub(a, b) { return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]; }
function cross(a, b) { return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]; }
function dot(a, b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
for (var e = 1; e <= elems; ++e)
    for (var f = 1; f <= 6; ++f) {
        var at = "element " + e + " face " + f, x = [];
        for (var q = 1; q <= 4; ++q) x.push(before(faceValue(e, f, "GlobalNodeID", q)));
        var normal = [faceValue(e, f, "LocalCoordSystem", 7), faceValue(e, f, "LocalCoordSystem", 8),
                      faceValue(e, f, "LocalCoordSystem", 9)];
        for (var c = 1; c <= 3; ++c)
            near(faceValue(e, f, "FaceCenter", c), (x[0][c - 1] + x[1][c - 1] + x[2][c - 1] + x[3][c - 1]) / 4, 1e-12,
                 at + " centre " + c);
        for (var k = 0; k < 4; ++k) near(dot(normal, sub(x[(k + 1) % 4], x[k])), 0.0, 1e-9, at + " edge " + k);
        var d = cross(sub(x[2], x[0]), sub(x[3], x[1]));
        near(faceValue(e, f, "FaceArea"), Math.sqrt(dot(d, d)) / 2, 1e-9, at + " area");
        // Outward: from the element's centre to the face's.
        var out = [];
        for (var c2 = 1; c2 <= 3; ++c2) out.push(faceValue(e, f, "FaceCenter", c2) - kelmor.GetElemValue(e, "Centroid", c2));
        check(dot(normal, out) > 0, at + " normal points inward");
    }

// ---- A loaded brick: read once, or between cycles; one thread or four ----
function loaded(threads) {
    brick(threads);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    kelmor.InitConditionByGroup("velocity", [0.5, 0, -1.0], [0, 0, 0.2, 0, 0, 0, 0, 0, 0.3], 1, 1);
}

function faceText() {
    var out = [];
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e)
        for (var f = 1; f <= 6; ++f) {
            out.push(faceValue(e, f, "FaceArea"));
            for (var c = 1; c <= 3; ++c) out.push(faceValue(e, f, "FaceCenter", c));
            for (var r = 1; r <= 9; ++r) out.push(faceValue(e, f, "LocalCoordSystem", r));
            for (var q = 1; q <= 4; ++q) out.push(faceValue(e, f, "NodeLocalID", q));
            out.push(kelmor.GetElemValue(e, "Volume"));
        }
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        for (var d = 1; d <= 3; ++d) out.push(kelmor.GetNodeValue(i, "Coord", d));
    return out.map(String).join(" ");
}

var cycles = 30, texts = [];
[1, 4].forEach(function (threads) {
    loaded(threads);
    dyna.Solve(cycles);
    texts.push(faceText());
    loaded(threads);
    // Between cycles a few faces are read (their geometry renewed then), the rest after the end.
    for (var s = 1; s <= cycles; ++s) {
        dyna.Solve(1);
        faceValue(1 + s % 6, 1 + s % 6, "LocalCoordSystem", 9);
        faceValue(6 - s % 6, 1 + (s + 3) % 6, "FaceArea");
    }
    texts.push(faceText());
});
for (var t = 1; t < texts.length; ++t) check(texts[t] === texts[0], "face values of run " + t + " differ from run 0");
// A digest of the values, for comparing consoles.
var hash = 2166136261;
for (var h = 0; h < texts[0].length; ++h) hash = Math.imul(hash ^ texts[0].charCodeAt(h), 16777619) >>> 0;
print("face values digest " + hash + " of " + texts[0].length + " characters");
print("large displace faces ok");
