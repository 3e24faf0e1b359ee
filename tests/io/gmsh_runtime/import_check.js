// Imports the Gmsh file named by MESH_FILE into the document's model through doc.ImpGmsh3D,
// downloads it to the kernel and prints its counts per group.
doc.ImpGmsh3D(MESH_FILE);
dyna.GetMesh();
var n = dyna.GetValue("Total_Block_Num"), groups = {};
for (var id = 1; id <= n; ++id) {
    var g = kelmor.GetElemValue(id, "Group");
    groups[g] = (groups[g] || 0) + 1;
}
var keys = Object.keys(groups).sort(function (a, b) { return a - b; });
print("IMPORTED nodes=" + dyna.GetValue("Total_Node_Num") + " elements=" + n + " groups=" +
      keys.map(function (k) { return k + ":" + groups[k]; }).join(","));
