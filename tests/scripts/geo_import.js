// Geometry import from a script: DXF drawings, STL as text and binary and block-geometry files
// written by lib/geo_import_fixtures.py, the argument refusals, the cancelled dialog, refused files
// that change nothing, and the imported geometry meshed by gmsh into the model.
run("lib/assert.js");

var start = GetCurDir();
sys("mkdir -p geo_import && rm -f geo_import/*");
cd(start + "/geo_import");
sys("/usr/bin/python3 " + GetSrcDir() + "lib/geo_import_fixtures.py");

// Points, lines, loops and surfaces, through a probe triangle made with merging off and deleted.
function counts() {
    var merge = geo.GetValue("IfMerge");
    geo.SetValue("IfMerge", 0);
    var p1 = geo.GenPoint(1e6, 0, 0), p2 = geo.GenPoint(1e6, 1, 0), p3 = geo.GenPoint(1e6 + 1, 0, 0);
    var l1 = geo.GenLine(p1, p2), l2 = geo.GenLine(p2, p3), l3 = geo.GenLine(p3, p1);
    var loop = geo.GenLineLoop([l1, l2, l3]);
    var s = geo.GenSurface([loop], 99);
    geo.Delete("surface", [s]);
    geo.Delete("lineloop", [loop]);
    geo.Delete("line", [l1, l2, l3]);
    geo.Delete("point", [p1, p2, p3]);
    geo.SetValue("IfMerge", merge);
    return [p1 - 1, l1 - 1, loop - 1, s - 1].join(",");
}

function fresh() {
    geo.Clear();
    mesh.Clear();
}

var typeText = "Invalid FileType argument, should be 1-3, or one of \"dxf\", \"stl\", \"blk3d\"\r\n";
expectThrows(function () { geo.Import(); }, "Usage: geo.Import(FileType[, FilePath]);\r\n");
expectThrows(function () { geo.Import(4, "cube.stl"); }, typeText);
expectThrows(function () { geo.Import("1", "cube.stl"); }, typeText);
expectThrows(function () { geo.Import([], "cube.stl"); }, "Invalid FileType argument\r\n");
expectThrows(function () { geo.Import(2, 7); }, "invalid filename argument\r\n");
// No dialog in the console: it answers cancelled.
check(geo.Import("stl") === undefined && geo.Import(2, "cube.stl", 0) === undefined, "the dialog is cancelled");

// The arc pieces: 350 to 10 degrees one, 0 to 270 three, 0 to 135 two, 0 to 134 one.
fresh();
check(geo.Import("DXF", "arcs.dxf") === 0, "arcs read");
check(counts() === "15,7,0,0", "seven arcs: " + counts());
fresh();
check(geo.Import(1, "circle.dxf") === 0 && counts() === "5,4,0,0", "a circle: " + counts());
fresh();
check(geo.Import(1.7, "closed.dxf") === 0 && counts() === "4,4,0,0", "closed by flags 129: " + counts());
check(geo.GetID("point", 2, 1, 3) === 3, "the third vertex at the polyline's elevation");

// The ellipse closes into a loop, becomes a surface and meshes.
fresh();
check(geo.Import("dxf", "ellipse.dxf") === 0 && counts() === "5,4,0,0", "an ellipse: " + counts());
check(geo.GenLineLoop([1, 2, 3, 4]) === 1 && geo.GenSurface([1], 1) === 1, "the ellipse closes");
check(mesh.GenMesh(0.2) === 0, "the ellipse meshed");

// A closed cube: V - E + F = 8 - 18 + 12 = 2, in both forms.
fresh();
check(geo.Import("stl", "cube.stl") === 0 && counts() === "8,18,12,12", "text cube: " + counts());
fresh();
check(geo.Import(2, "cube_binary.stl") === 0 && counts() === "8,18,12,12", "binary cube: " + counts());

// Two blocks sharing a face: 12 points, 20 lines, 11 surfaces and two volumes, meshed into the model.
fresh();
check(geo.Import("BLK3D", "two.blk3d_geo") === 0 && counts() === "12,20,11,11", "two blocks: " + counts());
check(mesh.GenMesh(0.5) === 0, "the blocks meshed");
dyna.GetMesh();
check(dyna.GetValue("Total_Block_Num") > 12, "tetrahedra reach the model: " + dyna.GetValue("Total_Block_Num"));

// Refused files change nothing and return -1; a missing file, a folder, a pipe, an empty file and
// random bytes likewise, in each format.
sys("rm -rf pipe.in folder.in && mkfifo pipe.in && mkdir folder.in && : > empty.in && /usr/bin/python3 -c " +
    "\"import random; r = random.Random(7); open('random.in', 'wb').write(bytes(r.randrange(256) for _ in range(3000)))\"");
var files = ["cut.dxf", "hostile.dxf", "outside.blk3d_geo", "negative.blk3d_geo"];
var types = [1, 1, 3, 3];
for (var t = 1; t <= 3; ++t) {
    files.push("missing.in", "folder.in", "pipe.in", "empty.in", "random.in");
    types.push(t, t, t, t, t);
}
for (var i = 0; i < files.length; ++i) {
    var result = geo.Import(types[i], files[i]);
    check(result === -1, files[i] + " as type " + types[i] + " returned " + result);
    check(counts() === "12,20,11,11", files[i] + " changed the store: " + counts());
}
check(geo.GenBrickV(5, 5, 5, 6, 6, 6, 1, 3) === 3, "two volumes before the probe brick");
// A binary STL that ends inside its last triangle keeps the eleven before it: the cube less one
// triangle of its -x face, whose three edges its neighbours still hold.
fresh();
check(geo.Import(2, "cut.stl") === 0 && counts() === "8,18,11,11", "a cut binary cube: " + counts());
cd(start);
print("geo import ok");
