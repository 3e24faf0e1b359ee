// The mesh sweep, transform and copy methods on a selection made with the sel object: the counts
// the kernel downloads, a refusal that reaches the script as -1, a selection made before an
// untransferred store change, and the refusal texts of every method as one table.
run("lib/assert.js");

function blocks() {
    dyna.Clear();
    dyna.GetMesh();
    return dyna.GetValue("Total_Block_Num");
}

// Two unit quadrilaterals in z = 0, selected by a box, projected onto z = 5 in 4 layers.
check(mesh.Clear() === 0, "clear");
check(mesh.GenBrick2D("base", 2, 1, 2, 1) === 0, "two quadrilaterals");
sel.box(elem, -1, 3, -1, 2, -1, 1);
check(mesh.ProjExtrude(0, 0, 5, 0, 0, 2, 4) === 0, "projection");
check(blocks() === 8, "8 hexahedra, the base removed");

// The same selection names the first hexahedra now; a full turn of a ring in 36 steps.
check(mesh.Clear() === 0 && mesh.GenQuad("ring", [1, 0, 0, 2, 0, 0, 2, 0, 1, 1, 0, 1], 1, 1) === 0, "ring section");
sel.box(elem, 0.5, 2.5, -1, 1, -0.5, 1.5);
check(mesh.RotaExtrude(0, 0, 0, 0, 0, 1, 360, 36) === 0, "ring swept");
check(blocks() === 36, "36 hexahedra");

// A bar swept by 90 degrees in two steps, then turned back by the path sweep's own turn.
check(mesh.Clear() === 0 && mesh.GenBar("bar", 1, 0, 0, 2, 0, 0, 1) === 0, "bar");
sel.box(elem, 0.5, 2.5, -1, 1, -1, 1);
check(mesh.RotaExtrude(0, 0, 0, 0, 0, 1, 90, 2, 0) === 0, "bar swept, kept");
check(mesh.RotaExtrude(0, 0, 0, 0, 0, 1, 360, 2) === -1, "a half-turn step is a -1 result, not an exception");

// Transforms of a block, then copies of another that share their common nodes.
check(mesh.Clear() === 0 && mesh.GenBrick3D("block", 1, 1, 1, 1, 1, 1) === 0, "block");
sel.box(elem, -1, 2, -1, 2, -1, 2);
check(mesh.Move(0, 0, 1) === 0 && mesh.RotaMove(0, 0, 0, 1, 0, 0, 30) === 0, "moves");
check(mesh.Zoom(0, 0, 0, 2) === 0 && mesh.ZoomAndTorsion(0, 0, 0, 0, 0, 1, 1, 2) === 0, "scales");
check(mesh.ZoomAndTorsion(0, 0, 0, 0, 0, 1, 1, 1, 0, 45) === 0, "twist");
check(blocks() === 1, "one block");
check(mesh.Clear() === 0 && mesh.GenBrick3D("block", 1, 1, 1, 1, 1, 1) === 0, "block");
sel.box(elem, -1, 2, -1, 2, -1, 2);
check(mesh.Copy(1, 0, 0, 3) === 0 && mesh.RotaCopy(0, 0, 0, 0, 0, 1, 90, 1) === 0, "copies");
check(mesh.Mirror(0, 0, 0, 1, 0, 0, 0, 0, 1) === 0 && mesh.Mirror(0, 5, 1, 5) === 0, "mirrors");
check(blocks() === 7, "7 hexahedra");
// The kernel wrote its own blocks into the model: the selection no longer names store elements
// until the store takes the model's mesh again.
check(mesh.AdvExtrude([0, 0, 0, 0, 0, 1], 0.5) === -1, "refused on the kernel's model");
check(mesh.GetMesh() === 0, "the model's mesh taken into the store");
sel.box(elem, -2, 5, -2, 2, -1, 2);
check(mesh.AdvExtrude([0, 0, 0, 0, 0, 1], 0.5) === 0, "path sweep of a selection without faces");

// A selection made before a store change that was not written into the model is refused.
check(mesh.SetValue("IfMeshShowAuto", 0) === 0, "no automatic transfer");
check(mesh.Copy(0, 0, 5, 1) === 0, "the store changes alone");
check(mesh.Move(1, 0, 0) === -1 && mesh.Extrude(0, 0, 1, 1) === -1, "the old selection is refused");
check(mesh.SetValue("IfMeshShowAuto", 1) === 0 && mesh.Clear() === 0, "back in step");

// A tilted section on a closed square path: turned square to the path, then onto the mitre of
// the closing corner, each turn written into the model before the sweep (the expected output).
check(mesh.Clear() === 0, "clear");
mesh.GenQuad("section", [-0.1, -0.1, -0.05, 0.1, -0.1, 0.05, 0.1, 0.1, 0.05, -0.1, 0.1, -0.05], 1, 1);
sel.box(elem, -1, 1, -1, 1, -1, 1);
print("turned section");
check(mesh.AdvExtrude([[0, 0, 0], [0, 0, 2], [2, 0, 2], [2, 0, 0], [0, 0, 0]], 1, 1, 1) === 0, "ring of a section");
check(blocks() === 8, "8 hexahedra on 7 new node layers");
check(mesh.Clear() === 0, "cleared");

// Arguments that pass the checks.
check(mesh.Extrude(0, 0, 1e-300, 3) === 0 && mesh.RotaExtrude(0, 0, 0, 0, 0, 1, -90, 1) === 0, "passes");
check(mesh.AdvExtrude([0, 0, 0, 0, 0, 1], 0.5, 1, 1) === 0 && mesh.RotaCopy(0, 0, 0, 0, 0, 1, 400, 1) === 0,
      "passes");

var usages = {
    Extrude: "Usage: mesh.Extrude( <deltX, deltY, deltZ, TotalSeg [, EraseFlag]> );\n",
    RotaExtrude: "Usage: mesh.RotaExtrude( <fx1, fy1, fz1, fx2, fy2, fz2, fAngle, TotalSeg [, EraseFlag]> );\n",
    ProjExtrude: "Usage: mesh.ProjExtrude( <fx, fy, fz, fnx, fny, fnz, TotalSeg [, EraseFlag]> );\n",
    AdvExtrude: "Usage: mesh.AdvExtrude( <afCoord[N][3], fsize [, EraseFlag [, CSFlag]]> );\n",
    RotaCopy: "Usage: mesh.RotaCopy( <fx1, fy1, fz1, fx2, fy2, fz2, DeltaAngle, CpyNo> );\n",
    RotaMove: "Usage: mesh.RotaMove( <fx1, fy1, fz1, fx2, fy2, fz2, DeltaAngle> );\n",
    Zoom: "Usage: mesh.Zoom( <fx, fy, fz, fRatio> );\n",
    ZoomAndTorsion: "Usage: mesh.ZoomAndTorsion( <fx1, fy1, fz1, fx2, fy2, fz2, fZoom1, fZoom2 [, fDeg1, fDeg2]> );\n",
    Copy: "Usage: mesh.Copy( <deltX, deltY, deltZ, CypNo> );\n",
    Move: "Usage: mesh.Move( <deltX, deltY, deltZ> );\n",
    Mirror: "Usage: mesh.Mirror( <fx1, fy1, fz1, fx2, fy2, fz2, fx3, fy3, fz3> );\n",
};
var zero = " Error. \"DeltX\", \"DeltY\" and \"DeltZ\" are all zero.\r\n";
var sameAxis = " Error. Two points own same coord.\r\n";
var ratio = " Error. Zoom ratio should be larger than zero.\r\n";
var layers = " Error. When extruding, \"TotalSeg\" should be larger than 0.\r\n";
var refusals = [
    ["Extrude(0, 0, 1)", usages.Extrude],
    ["Extrude('a', 0, 1, 3)", "invalid deltX argument\r\n"],
    ["Extrude(0, 0, 0, 3)", zero],
    ["Extrude(0, 0, 1, 0)", layers],
    ["Extrude(0, 0, 1, 2.5)", "TotalSeg argument must be integer.\r\n"],
    ["Extrude(0, 0, 1, 3, 2)", "EraseFlag could only be 0 or 1.\r\n"],
    ["Extrude(0, 0, 1, 3, 0.5)", "EraseFlag argument must be integer.\r\n"],
    ["Extrude(0, 0, 1, 3, 'a')", "EraseFlag argument must be integer.\r\n"],
    ["Extrude(0, 0, 1, 3, Symbol())", "invalid EraseFlag argument."],
    ["RotaExtrude(0, 0, 0, 0, 0, 1, 360)", usages.RotaExtrude],
    ["RotaExtrude(1, 2, 3, 1, 2, 3, 90, 2)", sameAxis],
    ["RotaExtrude(0, 0, 0, 0, 0, 1, 360.5, 12)", " Error. Angle should shouldn't 0.0 or larger than 360.0.\r\n"],
    ["RotaExtrude(0, 0, 0, 0, 0, 1, 0, 12)", " Error. Angle should shouldn't 0.0 or larger than 360.0.\r\n"],
    ["RotaExtrude(0, 0, 0, 0, 0, 1, 90, 0)", layers],
    ["RotaExtrude(0, 0, 0, 0, 0, 1, 'x', 2)", "invalid fAngle argument\r\n"],
    ["ProjExtrude(0, 0, 5, 0, 0, 1)", usages.ProjExtrude],
    ["ProjExtrude(0, 0, 5, 0, 0, 0, 4)", " Error. The components of unit normal vector are all zero.\r\n"],
    ["ProjExtrude(0, 0, 5, 0, 0, 1, -4)", layers],
    ["AdvExtrude([0, 0, 0, 0, 0, 1])", usages.AdvExtrude],
    ["AdvExtrude([0, 0, 0, 1, 1], 0.5)",
     "Error! The number of points to define the extrude path is less than 2 or each point doesn't contain 3 component."],
    ["AdvExtrude([0, 0, 0], 0.5)",
     "Error! The number of points to define the extrude path is less than 2 or each point doesn't contain 3 component."],
    ["AdvExtrude([0, 0, 0, 0, 0, 1, 0, 0, 1], 0.5)", " Error. Two points of the line segment with same coord.\r\n"],
    ["AdvExtrude([0, 0, 0, 0, 0, 1], 'a')", "invalid fSize argument\r\n"],
    ["AdvExtrude([0, 0, 0, 0, 0, 1], 0)", " Error. \"fSize\" should be large than zero.\r\n"],
    ["AdvExtrude([0, 0, 0, 0, 0, 1], 1, 3)", "EraseFlag could only be 0 or 1.\r\n"],
    ["AdvExtrude([0, 0, 0, 0, 0, 1], 1, 1, 2)", "CSFlag could only be 0 or 1.\r\n"],
    ["AdvExtrude([0, 0, 0, 0, 0, 1], 1, 1, 0.5)", "CSFlag argument must be integer.\r\n"],
    ["AdvExtrude([0, 0, 0, 0, 0, 1], 1, 1, Symbol())", "invalid CSFlag argument."],
    ["RotaCopy(0, 0, 0, 0, 0, 1, 30)", usages.RotaCopy],
    ["RotaCopy(0, 0, 0, 0, 0, 0, 30, 1)", sameAxis],
    ["RotaCopy(0, 0, 0, 0, 0, 1, 30, 0)", " Error. When rotate copying mesh, \"CpyNo\" should be larger than 0.\r\n"],
    ["RotaCopy(0, 0, 0, 0, 0, 1, 30, 1.5)", "CpyNo argument must be integer.\r\n"],
    ["RotaMove(0, 0, 0, 0, 0, 1)", usages.RotaMove],
    ["RotaMove(0, 0, 0, 0, 0, 0, 30)", sameAxis],
    ["RotaMove(0, 0, 0, 0, 0, 1, 'a')", "invalid DeltaAngle argument\r\n"],
    ["Zoom(0, 0, 0)", usages.Zoom],
    ["Zoom(0, 0, 0, 0)", ratio],
    ["Zoom(0, 0, 0, -2)", ratio],
    ["ZoomAndTorsion(0, 0, 0, 0, 0, 1, 1, 2, 3)", usages.ZoomAndTorsion],
    ["ZoomAndTorsion(0, 0, 0, 0, 0, 1e-13, 1, 2)", " Error. Two points to define a axis with the same coord.\r\n"],
    ["ZoomAndTorsion(0, 0, 0, 0, 0, 1, 1, 0)", ratio],
    ["ZoomAndTorsion(0, 0, 0, 0, 0, 1, 1, 2, 'a', 0)", "invalid fDeg1 argument\r\n"],
    ["Copy(1, 0, 0)", usages.Copy],
    ["Copy(0, 0, 0, 1)", zero],
    ["Copy(1, 0, 0, 0)", " Error. When copying mesh, \"CypNo\" should be larger than 0.\r\n"],
    ["Move(1, 0)", usages.Move],
    ["Move(0, 0, 0)", zero],
    ["Mirror(1, 2, 3)", usages.Mirror],
    ["Mirror(1, 1, 1, 1)", " Error. When mirroring mesh in 2D, two points with same coord\r\n"],
    ["Mirror(0, 0, 0, 1, 2, 3, 3, 6, 9)",
     " Error. When mirroring mesh, two points with same coord or three points in a line\r\n"],
    ["Mirror(0, 0, 0, 1, 1, 1, 2, 2, 2)",
     " Error. When mirroring mesh, two points with same coord or three points in a line\r\n"],
    // In a line up to rounding: the distances miss the triangle equality by 1e-16.
    ["Mirror(0, 0, 0, 0.1, 0.2, 0.3, 0.3, 0.6, 0.9)",
     " Error. When mirroring mesh, two points with same coord or three points in a line\r\n"],
    ["Mirror(0, 0, 0, 0, 0, 0, 1, 0, 0)",
     " Error. When mirroring mesh, two points with same coord or three points in a line\r\n"],
];
for (var i = 0; i < refusals.length; ++i) {
    var text = "mesh." + refusals[i][0];
    expectThrows(function () { eval(text); }, refusals[i][1]);
}
print("mesh sweeps ok");
