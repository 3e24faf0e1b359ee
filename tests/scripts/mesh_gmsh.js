// The geometry meshed by gmsh from a script: the unit box read back into the mesh store and the
// model, the refusal texts, a base name with a blank and a quote, and a failed run that leaves
// the store and the model as they were and raises its error.
run("lib/assert.js");

geo.Clear();
mesh.Clear();
check(geo.GenBrickV(0, 0, 0, 1, 1, 1, -1, -1) > 0, "unit box volume");
check(mesh.GenMesh(0.3) === 0, "meshed at 0.3");
dyna.GetMesh();
var blocks = dyna.GetValue("Total_Block_Num");
var nodes = dyna.GetValue("Total_Node_Num");
check(blocks > 20 && nodes > 8, "the tetrahedra reach the model, got " + blocks + " and " + nodes);

var refusals = [
    [function () { mesh.GenMesh(); }, "Usage: mesh.GenMesh(fSize);\n"],
    [function () { mesh.GenMesh(0); }, "fSize should be larger than 0\r\n"],
    [function () { mesh.GenMesh("1"); }, "invalid fSize argument\r\n"],
    [function () { mesh.GenMeshByGmsh(); }, "Usage: mesh.GenMeshByGmsh(iDim <,sFileName>);\n"],
    [function () { mesh.GenMeshByGmsh(4); }, "Error. Dim ID should be 1, 2, 3, 12, 13, 23 or 123, when generating mesh by Gmsh!\n"],
    [function () { mesh.GenMeshByGmsh(21); }, "Error. Dim ID should be 1, 2, 3, 12, 13, 23 or 123, when generating mesh by Gmsh!\n"],
    [function () { mesh.GenMeshByGmsh(3, 7); }, "invalid sFileName argument\r\n"],
];
for (var i = 0; i < refusals.length; ++i) expectThrows(refusals[i][0], refusals[i][1]);

// A second run under a base name with a blank and a double quote, into an emptied model.
dyna.Clear();
check(mesh.GenMeshByGmsh(3, "gm b\"q") === true, "meshed under the odd base name");
dyna.GetMesh();
check(dyna.GetValue("Total_Block_Num") > 20, "tetrahedra of the odd base name, got " + dyna.GetValue("Total_Block_Num"));

// The 2-D algorithm 8 makes gmsh fail: both methods raise their error after gmsh's message, and
// the store keeps what it had.
check(mesh.SetValue("MeshType2D", 8) === 0, "algorithm 8");
var held = mesh.GetValue("Size");
dyna.Clear();
check(mesh.Clear() === 0 && mesh.GenBrick3D("kept", 1, 1, 1, 1, 1, 1, 5, 5, 5) === 0, "a block in the store");
expectThrows(function () { mesh.GenMesh(0.3); }, "Failed to generate mesh.\r\n");
expectThrows(function () { mesh.GenMeshByGmsh(2); }, "Failed to generate mesh.\r\n");
dyna.GetMesh();
check(dyna.GetValue("Total_Block_Num") === 1 && mesh.GetValue("Size") === held, "the block alone");
print("mesh gmsh ok");
