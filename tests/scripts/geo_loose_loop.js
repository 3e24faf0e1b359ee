// A loop that is not closed (two lines meeting at an open angle) is accepted by the geometry
// store; the mesher is where it is reported: gmsh prints its complaint about the loop, the run
// reports failure, and nothing reaches the model.
run("lib/assert.js");

geo.Clear();
mesh.Clear();
dyna.Clear();
var a = geo.GenPoint(0, 0, 0, 0.2);
var b = geo.GenPoint(1, 0, 0, 0.2);
var c = geo.GenPoint(1, 1, 0, 0.2);
var loop = geo.GenLineLoop([geo.GenLine(a, b), geo.GenLine(b, c)]);
check(loop === 1, "the open angle is accepted as loop 1, got " + loop);
check(geo.GenSurface([loop], 1) === 1, "a surface on the open loop");
expectThrows(function () { mesh.GenMeshByGmsh(2, "geo_loose_loop"); }, "Failed to generate mesh.\r\n");
expectThrows(function () { dyna.GetMesh(); }, "Fail to run dyna.GetMesh().\nThere is no element in Tovrix platform for downloading to kernel.\n");
print("geo loose loop ok");
