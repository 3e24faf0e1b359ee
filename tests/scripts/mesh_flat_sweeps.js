// Sweeps and transforms that would place nodes at no number, make flat elements or make nothing
// are refused and change nothing, in the mesh store, the model and the geometry; the sweeps that
// pass give the kernel elements of the analytic volumes.
run("lib/assert.js");

// The kernel's elements, counted and measured; the store then takes the model's mesh back, so that
// a selection names store elements again.
function kernelVolumes() {
    dyna.Clear();
    dyna.GetMesh();
    var n = dyna.GetValue("Total_Block_Num"), total = 0, least = Infinity;
    for (var i = 1; i <= n; i++) {
        var v = kelmor.GetElemValue(i, "Volume");
        total += v;
        least = Math.min(least, v);
    }
    check(mesh.GetMesh() === 0, "the store in step with the model");
    return {count: n, total: total, least: least};
}

// Two unit quadrilaterals in z = 0, selected.
function sheet() {
    check(mesh.Clear() === 0 && mesh.GenBrick2D("sheet", 2, 1, 2, 1) === 0, "two quadrilaterals");
    sel.box(elem, -1, 3, -1, 2, -1, 1);
}

// A prism of area 2 is 2 x h whatever the vector's slant and direction (Cavalieri).
function prism(d, what) {
    check(mesh.Extrude(d[0], d[1], d[2], 3) === 0, what + ": extruded");
    var v = kernelVolumes();
    check(v.count === 6 && v.least > 0, what + ": 6 positive hexahedra");
    near(v.total, 2 * Math.abs(d[2]), 1e-12 * Math.abs(d[2]), what + ": area x height");
}
[[0, 0, 3], [0, 0, -3], [0.5, -0.2, 1.5]].forEach(function (d) {
    sheet();
    prism(d, "prism " + d);
});

// A ring of 1 <= r <= 2, 0 <= z <= 1 turned in 36 steps, either way: the inscribed polygon's volume
// n/2 sin(2 pi/n) (R^2 - r^2) h, within 0.51 % of pi (R^2 - r^2) h.
[360, -360].forEach(function (angle) {
    check(mesh.Clear() === 0 && mesh.GenQuad("ring", [1, 0, 0, 2, 0, 0, 2, 0, 1, 1, 0, 1], 1, 1) === 0, "section");
    sel.box(elem, 0.5, 2.5, -1, 1, -0.5, 1.5);
    check(mesh.RotaExtrude(0, 0, 0, 0, 0, 1, angle, 36) === 0, "ring " + angle);
    var v = kernelVolumes();
    check(v.count === 36 && v.least > 0, "36 positive hexahedra");
    near(v.total, 18 * Math.sin(2 * Math.PI / 36) * 3, 1e-12 * v.total, "polygonal ring");
    near(v.total, 3 * Math.PI, 0.0051 * 3 * Math.PI, "ring");
});

// Refused in the middle of a model: each leaves the sheet as it was, and the prism of it comes out
// as before afterwards.
var finite = " Error. Every coordinate, offset, angle and ratio should be a finite number.\r\n";
var turns = " Error. When rotate copying mesh, \"DeltaAngle\" should not be a whole number of turns: the copies " +
            "would lie on the elements copied.\r\n";
// Copy k of a rotation lies on the elements copied when k x DeltaAngle is a whole number of turns.
function copyOnOriginal(k) {
    return " Error. When rotate copying mesh, copy " + k + " would lie on the elements copied: " + k +
           " x \"DeltaAngle\" is a whole number of turns.\r\n";
}
var refusals = [
    [function () { return mesh.Extrude(0, Infinity, 1, 2); }, finite],
    [function () { return mesh.RotaExtrude(NaN, 0, 0, 0, 0, 1, 90, 2); }, finite],
    [function () { return mesh.RotaExtrude(5, 0, 0, 5, 0, 1, NaN, 2); }, finite],
    [function () { return mesh.ProjExtrude(0, 0, Infinity, 0, 0, 1, 2); }, finite],
    [function () { return mesh.AdvExtrude([0, 0, 0, 0, 0, NaN], 0.5); }, finite],
    [function () { return mesh.Move(NaN, 0, 0); }, finite],
    [function () { return mesh.RotaMove(0, 0, 0, 0, 0, 1, Infinity); }, finite],
    [function () { return mesh.Copy(0, 0, NaN, 1); }, finite],
    [function () { return mesh.RotaCopy(0, 0, 0, 0, 0, 1, NaN, 1); }, finite],
    [function () { return mesh.RotaCopy(0, 0, 0, 0, 0, 1, 0, 2); }, turns],
    [function () { return mesh.RotaCopy(0, 0, 0, 0, 0, 1, -720, 1); }, turns],
    [function () { return mesh.RotaCopy(0, 0, 0, 0, 0, 1, 720.0000001, 1); }, turns],
    [function () { return mesh.RotaCopy(0, 0, 0, 0, 0, 1, 90, 4); }, copyOnOriginal(4)],
    [function () { return mesh.RotaCopy(0, 0, 0, 0, 0, 1, -90, 5); }, copyOnOriginal(4)],
    [function () { return mesh.RotaCopy(0, 0, 0, 0, 0, 1, 45, 9); }, copyOnOriginal(8)],
    [function () { return mesh.RotaCopy(0, 0, 0, 0, 0, 1, 0.1, 3600); }, copyOnOriginal(3600)],
    [function () { return mesh.Zoom(0, 0, 0, Infinity); }, finite],
    [function () { return mesh.ZoomAndTorsion(0, 0, 0, 0, 0, 1, 1, 2, 0, NaN); }, finite],
    [function () { return mesh.Mirror(0, 0, 0, 1, 0, 0, 0, 1e308 * 10, 1); }, finite],
];
refusals.forEach(function (r, k) {
    sheet();
    expectThrows(r[0], r[1]);
    var v = kernelVolumes();
    check(v.count === 2 && v.total === 2, "refusal " + k + ": the sheet unchanged");
    sel.box(elem, -1, 3, -1, 2, -1, 1);
    prism([0, 0, 2], "after refusal " + k);
});
// Three quarter turns of the sheet about z lie apart from it: four sheets.
sheet();
check(mesh.RotaCopy(0, 0, 0, 0, 0, 1, 90, 3) === 0, "three copies by quarter turns");
var ring = kernelVolumes();
check(ring.count === 8, "four sheets");
near(ring.total, 8, 1e-12, "four sheets of area 2");
// Flat columns: the vector in the sheet's plane, a bar swept along itself, the sheet turned about
// its normal. A -1 after the message; nothing made, before and after a sweep that passes.
[function () { return mesh.Extrude(1, 2, 0, 2); },
 function () { return mesh.RotaExtrude(-1, -1, 0, -1, -1, 1, 90, 3); }].forEach(function (flat, k) {
    sheet();
    check(flat() === -1, "flat sweep " + k + " refused");
    var v = kernelVolumes();
    check(v.count === 2 && v.total === 2, "flat sweep " + k + ": the sheet unchanged");
    sel.box(elem, -1, 3, -1, 2, -1, 1);
    prism([0, 0, 1], "after flat sweep " + k);
    sel.box(elem, -1, 3, -1, 2, -1, 2);
    check(flat() === 0, "flat sweep " + k + ": solids are no base");
});
check(mesh.Clear() === 0 && mesh.GenBar("bar", 0, 0, 0, 1, 0, 0, 4) === 0, "bar");
sel.box(elem, -0.5, 1.5, -1, 1, -1, 1);
check(mesh.Extrude(-2, 0, 0, 2) === -1, "a bar along itself refused");
check(mesh.Extrude(0, 2, 0, 2) === 0, "a bar across itself");
var strip = kernelVolumes();
check(strip.count === 8 && strip.least > 0, "8 quadrilaterals");
near(strip.total, 2, 1e-12, "strip area");

// Geometry sweeps of no step or angle, or within the plane of the surface or along the line, make
// nothing and are refused; the next one passes. IDs of
// new points tell what the store holds: a point at a stored position is that point.
geo.Clear();
var s = geo.GenRectS(1, 0, 0, 2, 1, 0, 0.5, 1);
// The store's refusal raises the handler's failure text with the store's reason after it.
function expectRefused(fn, head) {
    try {
        fn();
    } catch (e) {
        check(e.message.indexOf(head) === 0 && e.message.length > head.length + 10,
              "the reason after " + JSON.stringify(e.message));
        return;
    }
    throw new Error("no exception, expected " + JSON.stringify(head));
}
var extruded = "Failed to extrude entities. ID is less than 1.\r\n", turned = "Failed to rotate entities. ID is less than 1.\r\n";
expectRefused(function () { geo.Extrude("Surface", [s], 0, 0, 0, 2, 0.5); }, extruded);
expectRefused(function () { geo.Extrude("Point", [1], NaN, 0, 0, 2, 0.5); }, extruded);
expectRefused(function () { geo.Extrude("Line", [1], 0, 0, 1e-9, 2, 0.5, 1); }, extruded);
expectRefused(function () { geo.Rotate("Point", [1], 0, 0, 0, 0, 0, 1, 0, 4, 0.5); }, turned);
expectRefused(function () { geo.Rotate("Surface", [s], 0, 0, 0, 0, Infinity, 1, 30, 2, 0.5); }, turned);
expectRefused(function () { geo.Extrude("Surface", [s], 1, 1, 0, 2, 0.5); }, extruded);
expectRefused(function () { geo.Extrude("Line", [1], 1, 0, 0, 2, 0.5, 1); }, extruded);
expectRefused(function () { geo.Rotate("Surface", [s], 0, 0, 0, 0, 0, 1, 30, 2, 0.5); }, turned);
check(geo.GenPoint(7, 7, 7) === 5, "no point made by the refused sweeps");
check(geo.Extrude("Surface", [s], 0, 0, 1, 2, 0.5) === 1, "a real extrusion");
check(geo.GenPoint(8, 8, 8) === 14, "its 8 points");
// Transforms by no finite number move and copy nothing.
expectRefused(function () { geo.Move("Surface", [s], NaN, 0, 0); }, "Failed to move entities. ID is less than 1.\r\n");
expectRefused(function () { geo.Copy("Surface", [s], 0, Infinity, 0, 1); },
             "Failed to copy entities. ID is less than 1.\r\n");
expectRefused(function () { geo.RotateMove("Surface", [s], 0, 0, 0, 0, 0, 1, -Infinity); },
             "Failed to rotate move entities. ID is less than 1.\r\n");
expectRefused(function () { geo.RotateCopy("Surface", [s], 0, 0, 0, Infinity, 0, 1, 30, 1); },
             "Failed to rotate copy entities. ID is less than 1.\r\n");
// A count no store can hold ends at once, and makes nothing.
expectRefused(function () { geo.Copy("Point", [1], 1, 0, 0, 2000000000); }, "Failed to copy entities. ID is less than 1.\r\n");
expectRefused(function () { geo.Extrude("Point", [1], 1, 0, 0, 2000000000, 0.5); }, extruded);
check(geo.GenPoint(8, 8, 8) === 14 && geo.GenPoint(1, 0, 0) === 1, "nothing copied or moved");

// Sizes that are no finite number reach neither gmsh nor the settings.
expectThrows(function () { mesh.GenMesh(Infinity); }, "fSize should be a finite number\r\n");
var size = mesh.GetValue("Size"), tol = mesh.GetValue("Tol"), geoTol = geo.GetValue("Tol");
expectThrows(function () { mesh.SetValue("Size", Infinity); }, "Failed to set value.\r\n");
expectThrows(function () { mesh.SetValue("Tol", NaN); }, "Failed to set value.\r\n");
expectThrows(function () { geo.SetValue("Tol", Infinity); }, "Failed to set value.\r\n");
check(mesh.GetValue("Size") === size && mesh.GetValue("Tol") === tol && geo.GetValue("Tol") === geoTol,
      "settings unchanged");
print("mesh flat sweeps ok");
