// The `mesh` and `meshing` objects: settings, generators with their counts, the refusal texts of
// every method as one table, the demonstration models and the download of the runtime model.
run("lib/assert.js");

check(mesh.GetValue("Tol") === 1e-6 && mesh.GetValue("Tol", 7) === 1e-6, "Tol read with and without a flag");
check(mesh.GetValue("IfMerge") === 1 && mesh.GetValue("MeshType2D") === 2, "default settings");
check(mesh.SetValue("MeshType2D", 5.9) === 0 && mesh.GetValue("MeshType2D") === 5, "algorithm truncated");
check(mesh.SetValue("IfMerge", 7) === 0 && mesh.GetValue("IfMerge") === 1, "a non-zero flag stores 1");

// Generators into an emptied store.
check(mesh.Clear() === 0, "clear");
check(mesh.GenBrick3D("g", 2, 3, 4, 2, 3, 4) === 0, "brick 3D");
check(mesh.GenBrick2D("a", 1, 1, 2, 2, 10, 10) === 0, "brick 2D with an origin");
check(mesh.GenBar("b", 0, 0, 0, 0, 0, 5, 5) === 0, "bars");
check(mesh.GenQuad("q", [[0, 0, 20], [1, 0, 20], [1, 1, 20], [0, 1, 20]], 2, 2) === 0, "nested corner array");
check(mesh.GenQuad("q", [0, 0, 30, 1, 0, 30, 1, 1, 30, 0, 1, "a"], 2, 2, 2, 0.5) === 0, "a text corner reads 0");
check(mesh.GenTri("t", [0, 0, 40, 1, 0, 40, 0, 1, 40], 2, 2) === 0, "triangle shape");
check(mesh.GenHex("h", [0, 0, 50, 1, 0, 50, 1, 1, 50, 0, 1, 50, 0, 0, 51, 1, 0, 51, 1, 1, 51, 0, 1, 51], 1, 1, 1) === 0,
      "hexahedron shape");
check(mesh.GenCircle("c", 1, 2, 1, 8, 0, 0, 60, 0, 0, 1, -180, 180) === 0, "annulus");
check(mesh.GenCylinder("y", 0, 1, 0, 0, 70, 0, 0, 71, 1, 4, 1) === 0, "solid cylinder");
check(mesh.GenParSingle(3, "p", 0.1, 0, 0, 80) === 0, "one particle");
check(mesh.GenParLine(2, "p", 0, 0.1, 0, 0, 0, 1, 0, 0) === 0, "no particle on a line of 0");
check(mesh.GenParCircle(3, "p", 4, 0.1, 1, 0, 0, 90, 1, 0, 0) === 0, "particle circle");
check(mesh.GenParRegularByCoord(3, "p", 0.25, 0, 1, 0, 0, 0, 0) === 0, "particle lattice row");
check(mesh.GenParRandomByCoord(5, 2, "r", "normal", 0.2, 0, 0, 1, 0, 1, 0, 0) === 0, "random particles");
check(mesh.SetTag("mine") === 0 && mesh.SetGroup("none") === 0, "tag, and a group of an empty selection");

// The point cloud and its surface-grid file.
var cloud = GetSrcDir() + "data/mesh_cloud.txt";
check(mesh.GenSurfMesh("s", cloud, 2, 2) === 0, "surface by inverse distance");
check(mesh.GenSurfMesh("s", cloud, 2, 1, "TRI", "Kriging") === 0, "surface by kriging");
expectThrows(function () { mesh.GenSurfMesh("s", cloud, 2, 2, "tri", "invdist1", "/no-such-dir/grid.txt"); },
             "Failed to create surf mesh.\r\n");
check(mesh.GenSurfMesh("s", "", 2, 2) === undefined, "a cancelled dialog ends the call");
// Kriging passes through every cloud point (the corners and the point at (0.5, 0.25), grid node
// (2, 1) of a 4 x 4 grid), and heights in other units (times 1000) give the same surface scaled.
function krigedHeights(file) {
    mesh.Clear();
    mesh.GenSurfMesh("s", file, 4, 4, "quad", "kriging");
    dyna.Clear();
    dyna.GetMesh();
    var z = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) z.push(kelmor.GetNodeValue(n, "Coord", 3));
    return z;
}
var kriged = krigedHeights(cloud), krigedScaled = krigedHeights(GetSrcDir() + "data/mesh_cloud_scaled.txt");
[[0, 0], [4, 1], [20, 1], [24, 2], [7, 0.8]].forEach(function (c) { near(kriged[c[0]], c[1], 1e-12, "kriged node " + c[0]); });
for (var k = 0; k < kriged.length; ++k) near(krigedScaled[k], 1000 * kriged[k], 1e-9, "scaled kriged node " + k);
mesh.Clear();
dyna.Clear();

// A line loop of the geometry store meshed by sides.
var o = geo.GenPoint(0, 0, 100), a1 = geo.GenPoint(1, 0, 100), a2 = geo.GenPoint(2, 0, 100),
    b1 = geo.GenPoint(0, 1, 100), b2 = geo.GenPoint(0, 2, 100);
var loop = geo.GenLineLoop([geo.GenArc(a1, o, b1), geo.GenLine(b1, b2), geo.GenArc(b2, o, a2), geo.GenLine(a2, a1)]);
check(mesh.GenParaMesh2D("l", loop, 8, 4) === 0, "quarter annulus on a loop");
expectThrows(function () { mesh.GenParaMesh2D("l", loop, 8, 4, [2, 1, 2, -1]); }, "Failed to create CurvedQuad.\r\n");
// A spline has no length on a side: beside a straight line it fails the element-size test, alone
// on a side it is refused (both texts in the expected output).
var sp = [[0, 0], [1, 0], [1, 1], [0.5, 1.2], [0, 1], [0.7, 1.15]].map(function (c) { return geo.GenPoint(c[0], c[1], 110); });
var splineSide = geo.GenLineLoop([geo.GenLine(sp[0], sp[1]), geo.GenLine(sp[1], sp[2]),
                                  geo.GenCurvedLine([sp[2], sp[3], sp[4]], "spline"), geo.GenLine(sp[4], sp[0])]);
var mixedSide = geo.GenLineLoop([geo.GenLine(sp[0], sp[1]), geo.GenLine(sp[1], sp[2]),
                                 geo.GenCurvedLine([sp[2], sp[5], sp[3]], "spline"), geo.GenLine(sp[3], sp[4]),
                                 geo.GenLine(sp[4], sp[0])]);
expectThrows(function () { mesh.GenParaMesh2D("l", splineSide, 2, 2); }, "Failed to create CurvedQuad.\r\n");
expectThrows(function () { mesh.GenParaMesh2D("l", mixedSide, 4, 2, [1, 1, 2, 1]); }, "Failed to create CurvedQuad.\r\n");

// Refusal texts, in argument order.
var refusals = [
    [function () { mesh.GetValue("tol"); }, "Failed to get value.\r\n"],
    [function () { mesh.GetValue("Tol", 1.5); }, "iflag argument must be integer.\r\n"],
    [function () { mesh.SetValue("Tol", "abc"); }, "invalid fValue argument\r\n"],
    [function () { mesh.SetValue(5, 1); }, "Failed to set value.\r\n"],
    [function () { mesh.SetValue("Tol", NaN); }, "Failed to set value.\r\n"],
    [function () { mesh.Clear(1); }, "Usage: mesh.Clear();\n"],
    [function () { mesh.GetMesh(1); }, "Usage: mesh.GetMesh();\n"],
    [function () { mesh.SetGroup(); }, "Usage: mesh.SetGroup(<sName>);\n"],
    [function () { mesh.SetTag("a", "b"); }, "Usage: mesh.SetTag(<sName>);\n"],
    [function () { mesh.GenParSingle(2, 5, 0.1, 0, 0, 0); }, "Invalid sGroup argument\r\n"],
    [function () { mesh.GenParSingle(4, "g", 0.1, 0, 0, 0); }, "iType should only be 2(\"2D\") or 3(\"3D\").\r\n"],
    [function () { mesh.GenParRandomByCoord(10, 3, "g", "Uniform", 0.1, 0.2, 0, 1, 0, 1, 0, 1); },
     "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n"],
    [function () { mesh.GenParRandomByCoord(0, 9, "g", "uniform", 0.1, 0.2, 0, 1, 0, 1, 0, 1); },
     "iTotalNo should be larger than 0.\r\n"],
    [function () { mesh.GenParRandomByCoord(10, 3, "g", "uniform", 0, -1, 0, 1, 0, 1, 0, 1); },
     "Failed to create random particles.\r\n"],
    [function () { mesh.GenParRegularByCoord(3, "g", 0, 0, 1, 0, 1, 0, 1); }, "Failed to create regular particles.\r\n"],
    [function () { mesh.GenParCircle(3, "g", 2.5, 0.1, 1, 0, 0, 0, 0, 0, 1); }, "TotalNo argument must be integer.\r\n"],
    [function () { mesh.GenParCircle(3, "g", 0, 0.1, 1, 0, 0, 0, 0, 0, 1); }, "TotalNo should be larger than 0.\r\n"],
    [function () { mesh.GenParCircle(3, "g", 4, 0.1, 1, 0, 0, 0, 0, 0, 0); }, "Failed to create circular particles.\r\n"],
    [function () { mesh.GenBar("b", 0, 0, 0, 0, 0, 0, "x"); },
     "When creating bars, two points with same coord, please check."],
    [function () { mesh.GenBar("b", 0, 0, 0, 1, 0, 0, 0); }, "\"iNo\" in Bar should be greater than zero, please check."],
    [function () { mesh.GenBrick2D("g", 1, 1, 0, 5); },
     "\"iNX\", and \"iNY\" in Brick2D should be greater than zero, please check."],
    [function () { mesh.GenBrick2D("g", 0, 1, 5, 5); },
     " \"LengthX\" and \"fLengthY\" in Brick2D should be greater than zero, please check."],
    [function () { mesh.GenBrick2D("g", 1, 1, 5, 5, 0); },
     "Usage: mesh.GenBrick2D(sGroup, fLX, fLY, iNX, iNY [, fOriginX, fOriginY]);\n"],
    [function () { mesh.GenBrick3D("g", 1, 1, -1, 1, 1, 1); },
     " \"fLengthX\",  \"fLengthY\" and \"fLengthZ\" in Brick3D should be greater than zero, please check."],
    [function () { mesh.GenBrick3D("g", 1, 1, 1, 1, 1, 0); },
     "\"iNoX\", \"iNoY\" and \"iNoZ\" in Brick3D should be greater than zero, please check."],
    [function () { mesh.GenBrick3D("g", 1, 1, 1, 100000, 100000, 100000); }, "Failed to create brick3D.\r\n"],
    [function () { mesh.GenQuad("g", [0, 0, 0, 1, 0, 0, 1, 1, 0], 2, 2); },
     "Error! The number of points to create quad is less than 4 or each point doesn't contain 3 component."],
    [function () { mesh.GenQuad("g", [0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0], 2, 2); }, "Failed to create Quad.\r\n"],
    [function () { mesh.GenQuad("g", [0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0], 2, 2, 0, 1); },
     "\"fRatioX\", \"fRatioY\" in Quad should be greater than zero, please check."],
    [function () { mesh.GenTri("g", [0, 0, 0, 1, 0, 0, 1, 1, 0], 0, 2); },
     "\"iNX\", \"iNY\" in Tri should be greater than zero, please check."],
    [function () { mesh.GenHex("g", [0, 0, 0], 1, 1, 1); },
     "Error! The number of points to create hex is less than 8 or each point doesn't contain 3 component."],
    [function () { mesh.GenParaMesh2D("g", 99, 4, 4); }, "\"LineLoopID\", doesn't exist."],
    [function () { mesh.GenParaMesh2D("g", loop, 4, 4, [1, 1, 1, 1], 2); },
     "Usage: mesh.GenParaMesh2D(sGroup, iLineLoopID, iNX, iNY [, aiSegNo [,fRatioX, fRatioY] ]);\n"],
    [function () { mesh.GenParaMesh2D("g", loop, 4, 4, [1, 1]); }, "Error! The segement of a lineloop should be 3 or 4."],
    [function () { mesh.GenParaMesh2D("g", loop, 4, 4, [0, 2, 1, 1]); }, "Error! The SegNo in a segment are zero."],
    [function () { mesh.GenParaMesh2D("g", loop, 4, 4, [1, 1, 1, 2]); },
     "Error! The total line number should equal to the number in the lineloop."],
    [function () { mesh.GenCircle("g", 1, 2, 4, 8, 0, 0, 0, 0, 0, 0); },
     "All components of normal vector of Circle are zero, please check."],
    [function () { mesh.GenCircle("g", 1, 2, 4, 8, 0, 0, 0, 0, 0, 1, -181, 180); },
     "The minus of begining and end angle of circle should be less than 360 degree."],
    [function () { mesh.GenCircle("g", 1, -1, 4, 8); }, "\"fRadOut\" in Circle should be greater than zero, please check."],
    [function () { mesh.GenCircle("g", 1, 1, 4, 8); }, "Failed to create Circle.\r\n"],
    [function () { mesh.GenCircle("g", 0, 0, 4, 8); }, "Failed to create Circle.\r\n"],
    [function () { mesh.GenCircle("g", 1, 2, 0, 8); },
     "\"iNoRad\", \"iNoCir\"  in Circle should be greater than zero, please check."],
    [function () { mesh.GenCylinder("g", 0, 1, 0, 0, 0, 0, 0, 0, 1, 4, 1); },
     "Error. Two end points to create cylinder with same position."],
    [function () { mesh.GenCylinder("g", 2, 2, 0, 0, 0, 0, 0, 1, 1, 4, 1); }, "Failed to create cylinder.\r\n"],
    [function () { mesh.GenCylinder("g", 0, 1, 0, 0, 0, 0, 0, 1, 1, 4, 0); },
     "\"iNoRad\", \"iNoCir\" and \"iNoH\" in cylinder should be greater than zero, please check."],
    [function () { mesh.GenSurfMesh("g", cloud, 0, 5); },
     "\"iNX\", \"iNY\"in surf mesh should be greater than zero, please check."],
    [function () { mesh.GenSurfMesh("g", cloud, 2, 2, "hex"); },
     "\"sType\" for creating surf mesh could only be \"tri\" or \"quad\". \r\n"],
    [function () { mesh.GenSurfMesh("g", cloud, 2, 2, "tri", "spline"); },
     "\"sType\" for creating surf mesh could only be \"kriging\", \"invdist1\" or \"invdist2\". \r\n"],
    [function () { mesh.GenSurfMesh("g", 7, 2, 2); }, "Invalid sFileName argument\r\n"],
];
for (var i = 0; i < refusals.length; ++i) expectThrows(refusals[i][0], refusals[i][1]);

// An outer radius inside the inner one: the rings run inwards from fRadIn to fRadOut, every
// element positive. The octagonal annulus between radii 1 and 0.5 covers 2 sqrt(2) (1 - 0.25);
// the hollow prism of height 1 the same volume.
function blockVolume() {
    dyna.Clear();
    dyna.GetMesh();
    var sum = 0, least = Infinity;
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e) {
        var v = kelmor.GetElemValue(e, "Volume");
        sum += v;
        least = Math.min(least, v);
    }
    check(least > 0, "every element positive: " + least);
    return sum;
}
var octagonRing = 2 * Math.SQRT2 * 0.75;
[[1, 0.5], [0.5, 1]].forEach(function (r) {
    mesh.Clear();
    check(mesh.GenCircle("g", r[0], r[1], 2, 8) === 0, "annulus " + r);
    near(blockVolume(), octagonRing, 1e-9, "annulus from " + r[0] + " to " + r[1]);
    check(dyna.GetValue("Total_Block_Num") === 16 && dyna.GetValue("Total_Node_Num") === 24, "16 quadrilaterals");
    mesh.Clear();
    check(mesh.GenCylinder("g", r[0], r[1], 0, 0, 0, 0, 0, 1, 2, 8, 1) === 0, "hollow cylinder " + r);
    near(blockVolume(), octagonRing, 1e-9, "hollow prism from " + r[0] + " to " + r[1]);
});
// An outer radius of 0: rings 1, 0.75, 0.5, 0.25 and 0 (eight nodes at the centre), eight
// positions each, 32 quadrilaterals covering the octagon, 2 sqrt(2).
mesh.Clear();
check(mesh.GenCircle("g", 1, 0, 4, 8) === 0, "an outer radius of 0 inside the inner one");
near(blockVolume(), 2 * Math.SQRT2, 1e-9, "the octagon from radius 1 inwards");
check(dyna.GetValue("Total_Block_Num") === 32 && dyna.GetValue("Total_Node_Num") === 40, "5 rings of 8 nodes");
// Corners given clockwise seen from +z (or the top below the bottom) make the same cube,
// every hexahedron of positive volume.
[[[0, 0, 0], [0, 1, 0], [1, 1, 0], [1, 0, 0], 1], [[0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1], -1]].forEach(function (c) {
    var corners = [];
    for (var k = 0; k < 2; ++k)
        for (var e = 0; e < 4; ++e) corners.push(c[e][0], c[e][1], c[e][2] + c[4] * k);
    mesh.Clear();
    check(mesh.GenHex("h", corners, 2, 1, 1) === 0, "hexahedron of corners " + corners);
    near(blockVolume(), 1, 1e-12, "the unit cube");
});
mesh.Clear();
dyna.Clear();

// The demonstration models replace the runtime model; the download reads them back.
meshing.addpar();
check(mesh.GetMesh() === 0, "particles are downloaded");
// Particles come back with their radii and groups: discs beside a plane mesh, spheres off it.
[[2, 0, 1], [3, 1, 2]].forEach(function (c) {
    mesh.Clear();
    mesh.GenParSingle(c[0], "p", 0.1, 0, 0, 0);
    mesh.GenParSingle(c[0], "q", 0.2, 1, 0, c[1]);
    if (c[0] === 2) mesh.GenBrick2D("g", 1, 1, 1, 1, 3, 3);
    check(mesh.GetMesh() === 0, "a model of particles downloaded");
    mesh.Export("sabulo", "downloaded.dat");
    dyna.Clear();
    check(sabulo.Import("sabulo", "downloaded.dat") === true, "the downloaded particles exported");
    check(dyna.GetValue("Total_Particle_Num") === 2, "two particles");
    [1, 2].forEach(function (k) {
        check(sabulo.GetParticleValue(k, "Type") === c[2] && sabulo.GetParticleValue(k, "Group") === k &&
              sabulo.GetParticleValue(k, "Rad") === 0.1 * k, "particle " + k + " of type " + c[2]);
    });
    dyna.Clear();
});
meshing.addmesh(1, 2);
check(mesh.GetMesh() === -1, "a crack segment is not downloaded");
meshing.addbar(1, 2);
check(mesh.GetMesh() === 0, "six bars downloaded");
// After a clear the current tag index (1, of t2) outlives the tag names: once a new name t3 is
// the only one, the two bars of index 1 keep the default tag, a line each.
mesh.Clear();
mesh.SetTag("t1");
mesh.SetTag("t2");
mesh.Clear();
mesh.GenBar("b", 0, 0, 0, 0, 0, 2, 2);
mesh.SetTag("t3");
mesh.GenBar("b", 5, 0, 0, 6, 0, 0, 1);
print("mesh ok");
