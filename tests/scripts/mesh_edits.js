// The mesh edit methods: refusal texts as one table, then splitting, refinement, extraction,
// deletion and merging of the selected elements, counted in the runtime model the kernel
// downloads.
run("lib/assert.js");

var everywhere = [-1e6, 1e6, -1e6, 1e6, -1e6, 1e6];
function selectAll(kind) {
    sel.box.apply(sel, [kind || elem].concat(everywhere));
}
// Nodes and elements of the mesh as the kernel downloads it. The download rebuilds the model, so
// the store is read back from it before the next edit.
function counts() {
    dyna.Clear();
    dyna.GetMesh();
    var text = dyna.GetValue("Total_Node_Num") + " nodes, " + dyna.GetValue("Total_Block_Num") + " elements";
    mesh.GetMesh();
    return text;
}
var throwing = { toString: function () { throw new Error("conversion"); } };

mesh.Clear();
check(mesh.Merge() === 0 && mesh.Delete() === 0 && mesh.Split() === 0 && mesh.Extract() === 0,
      "an empty store gives 0");
check(mesh.SetGroupByStratum("no_such_list.txt") === 0, "an empty store reads no list");
check(mesh.SetGroupByStratum() === undefined && mesh.SetGroupByImage() === undefined &&
      mesh.SetGroupByImage2([0, 0, 0, 1]) === undefined, "a cancelled dialog ends the call");

mesh.GenBrick2D("s", 1, 1, 1, 1);
selectAll();
var refusals = [
    [function () { mesh.Merge(1); }, "Usage: mesh.Merge();\n"],
    [function () { mesh.Delete(1, 2); }, "Usage: mesh.Delete(<[sType]>);\n"],
    [function () { mesh.Delete(throwing); }, "invalid sType argument.\n"],
    [function () { mesh.Delete("hexa"); }, "The input element type error.\n"],
    [function () { mesh.SetGroupByStratum(1, 2); }, "Usage: mesh.SetGroupByStratum(<[strFileName]]>);\n"],
    [function () { mesh.SetGroupByStratum(5); }, "invalid strFileName argument\r\n"],
    [function () { mesh.SetGroupByStratum("no_such_list.txt"); }, "Fail to run \"mesh.SetGroupByStratum();\".\n"],
    [function () { mesh.SetGroupByImage(1, "a", 3); }, "Usage: mesh.SetGroupByImage(<[ iDivNo [, sName]]>);\n"],
    [function () { mesh.SetGroupByImage(0); }, "The \"iDivNo\" should be larger than zero.\n"],
    [function () { mesh.SetGroupByImage(1.5); }, "iDivNo argument must be integer.\r\n"],
    [function () { mesh.SetGroupByImage(2, 7); }, "invalid filename argument\r\n"],
    [function () { mesh.SetGroupByImage(2, "no_such.bmp"); }, "Fail to run \"mesh.SetGroupByImage();\".\n"],
    [function () { mesh.SetGroupByImage2(); }, "Usage: mesh.SetGroupByImage2(< afRGBT[4] [, sName]>);\n"],
    [function () { mesh.SetGroupByImage2(throwing); }, "invalid afRGBT[4] argument.\n"],
    [function () { mesh.SetGroupByImage2([255, 0, 0, 10, 0, 255, 0]); }, "Error! Each color doesn't contain 4 component."],
    [function () { mesh.SetGroupByImage2([255, 0, 0, 10], 3); }, "invalid filename argument\r\n"],
    [function () { mesh.SetGroupByImage2([255, 0, 0, 10], "no_such.bmp"); }, "Fail to run \"mesh.SetGroupByImage();\".\n"],
    [function () { mesh.Extract(1, "a", 3); }, "Usage: mesh.Extract( <[EraseFlag [, sGroup]]> );\n"],
    [function () { mesh.Extract(2); }, "EraseFlag could only be 0 or 1.\r\n"],
    [function () { mesh.Extract(0.5); }, "EraseFlag argument must be integer.\r\n"],
    [function () { mesh.Extract(0, 5); }, "Invalid sGroup argument\r\n"],
    [function () { mesh.Split(1, 2); }, "Usage: mesh.Split( <[iType]> );\n"],
    [function () { mesh.Split(1.5); }, "iType argument must be integer.\r\n"],
    [function () { mesh.Refine("2d", 1); }, "Usage: mesh.Refine( <[sType]> );\n"],
    [function () { mesh.Refine(2); }, "Invalid sType argument\r\n"],
    [function () { mesh.Refine("4d"); }, "\"sType\" for creating surf mesh could only be \"2d\" or \"3d\". \r\n"],
    [function () { mesh.Refine("3D"); }, "Failed to refine element.\r\n"],
];
refusals.forEach(function (r) { expectThrows(r[0], r[1]); });
check(counts() === "4 nodes, 1 elements", "the refusals changed nothing: " + counts());
check(mesh.Extract() === -1, "extraction needs a face selection");

// A unit square cut into two triangles; one refined: six triangles on seven nodes.
check(mesh.Split(1) === 0 && counts() === "4 nodes, 2 elements", "two triangles");
sel.box(elem, 0.5, 1, 0, 0.5, -1, 1);
check(mesh.Refine() === 0 && counts() === "7 nodes, 6 elements", "one triangle refined: " + counts());

// A strip of three quadrilaterals, the outer two refined: 12 triangles and two quadrilaterals.
mesh.Clear();
mesh.GenBrick2D("s", 3, 1, 3, 1);
sel.box(elem, 0, 1, 0, 1, -1, 1);
sel.box(elem, 2, 3, 0, 1, -1, 1, add);
check(mesh.Refine("2D") === 0 && counts() === "16 nodes, 14 elements", "strip refined: " + counts());
selectAll();
check(mesh.Delete("quad") === 0 && counts() === "16 nodes, 12 elements", "the two quadrilaterals deleted");

// A unit cube split into five tetrahedra, its top face extracted, then the tetrahedra deleted.
mesh.Clear();
mesh.GenBrick3D("c", 1, 1, 1, 1, 1, 1);
selectAll();
check(mesh.Split(1) === 0 && counts() === "8 nodes, 5 elements", "five tetrahedra");
sel.sphere(face, 0.5, 0.5, 11, 0, 10.1);  // the faces whose centres lie on the top
check(mesh.Extract(0, "top") === 0 && counts() === "8 nodes, 7 elements", "two top triangles: " + counts());
selectAll();
check(mesh.Delete("TET") === 0 && counts() === "4 nodes, 2 elements", "tetrahedra deleted: " + counts());

// A selection made before a store change that did not reach the model names other elements: refused.
mesh.SetValue("IfMeshShowAuto", 0);
selectAll();
check(mesh.Refine() === 0 && mesh.Delete() === -1 && mesh.Split(1) === -1, "a stale selection is refused");
expectThrows(function () { mesh.Refine(); }, "Failed to refine element.\r\n");
mesh.SetValue("IfMeshShowAuto", 1);

// A block of 10 x 10 x 10 copied by (10, 0, 0) with its own nodes: the two share the 121 nodes
// of their common face.
mesh.Clear();
mesh.SetValue("IfMerge", 0);
mesh.GenBrick3D("b", 10, 10, 10, 10, 10, 10);
selectAll();
check(mesh.Copy(10, 0, 0, 1) === 0 && counts() === "2662 nodes, 2000 elements", "two blocks apart");
check(mesh.Merge() === 0 && counts() === "2541 nodes, 2000 elements", "merged");
mesh.SetValue("IfMerge", 1);

print("mesh edits ok");
