// A restart continues bit for bit: a skewed elastic plate (quadrilaterals, or triangles cut from
// them, and a skewed brick), fixed at one end and loaded at the other, runs 400 cycles, is saved,
// runs 200 more; restored in place, and restored into the model built again, the same 200 cycles
// give every node's displacement and velocity and every element's stress to the bit. In small
// displacement the geometry of the sub-cells is renewed at the restore from coordinates that did
// not move, which must give the bits of the set-up; in large displacement every cycle renews it.
run("lib/assert.js");

var corners2D = [[0, 0, 0], [2, 0.13, 0], [2.07, 1.1, 0], [-0.03, 0.93, 0]];
var corners3D = corners2D.concat([[0, 0, 0.21], [2, 0.13, 0.23], [2.07, 1.1, 0.19], [-0.03, 0.93, 0.2]]);
var shapes = {
    quadrilaterals: function () { mesh.GenQuad("p", corners2D, 10, 5, 1.1, 0.9); },
    triangles: function () {
        mesh.GenQuad("p", corners2D, 10, 5, 1.1, 0.9);
        sel.box(elem, -1e6, 1e6, -1e6, 1e6, -1e6, 1e6);
        mesh.Split(1);
    },
    hexahedra: function () { mesh.GenHex("p", corners3D, 10, 5, 1, 1.1, 0.9, 1); },
};

function build(shape, large, threads) {
    dyna.Clear();
    mesh.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Large_Displace " + large);
    shapes[shape]();
    dyna.GetMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 35, 10);
    kelmor.FixV("xyz", 0, "x", -0.05, 0.01);
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        if (kelmor.GetNodeValue(i, "Coord", 1) > 1.99) kelmor.SetNodeValue(i, "AppliedForce", 1e6, 1);
}
function state() {
    var out = [];
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        for (var a = 1; a <= 3; ++a) out.push(kelmor.GetNodeValue(i, "Displace", a), kelmor.GetNodeValue(i, "Velocity", a));
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e)
        for (var a = 1; a <= 6; ++a) out.push(kelmor.GetElemValue(e, "Stress", a));
    return out;
}
function same(a, b, what) {
    check(a.length === b.length, what + ": as many values");
    for (var i = 0; i < a.length; ++i)
        check(a[i] === b[i], what + ": value " + i + " is " + b[i] + " instead of " + a[i]);
}

Object.keys(shapes).forEach(function (shape) {
    [[0, 1], [0, 3], [1, 1]].forEach(function (run) {
        var what = shape + ", Large_Displace " + run[0] + ", " + run[1] + " thread(s)";
        build(shape, run[0], run[1]);
        dyna.Solve(400);
        dyna.Save("plate.sav");
        dyna.Solve(200);
        var straight = state();
        check(Math.abs(straight[straight.length - 6]) > 1e3, what + ": the plate carries stress");
        dyna.Restore("plate.sav");
        dyna.Solve(200);
        same(straight, state(), what + ", restored in place");
        build(shape, run[0], run[1]);
        dyna.Restore("plate.sav");
        dyna.Solve(200);
        same(straight, state(), what + ", restored into the model built again");
    });
});

print("small displacement restart ok");
