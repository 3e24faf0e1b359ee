// The `geo` sweep, glue, copy, move, rotate and mirror methods: kernel choice by kind and argument
// count, the counts they make, and every usage and failure text.
run("lib/assert.js");

// Entity counts through probes (points, lines, loops, surfaces), as in geometry.js.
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

// A line extruded in two steps: 4 new points, 6 lines, 2 loops, 2 surfaces.
geo.Clear();
geo.GenLine(0, 0, 0, 1, 0, 0, -1, -1);
check(geo.Extrude("line", [1], 0, 0, 1, 2, 0.5, 5) === 1, "a line extruded");
check(counts() === "6,7,2,2", "line extrusion counts " + counts());
// The same square swept to a volume, then a point turned about z: three arcs and a centre.
geo.Clear();
geo.GenRectS(0, 0, 0, 1, 1, 0, 0.5, 1);
check(geo.Extrude("SURFACE", "1", 0, 0, 1, 1, 0.5) === 1, "a surface extruded without a group");
check(counts() === "8,12,6,6", "surface extrusion counts " + counts());
geo.Clear();
geo.GenPoint(1, 0, 0);
check(geo.Rotate("Point", [1], 0, 0, 0, 0, 0, 1, 90, 3, 0.1) === 1, "a point revolved");
check(counts() === "5,3,0,0", "point revolution counts " + counts());
check(geo.Rotate("Point", [1], 0, 0, 0, 0, 0, 1, 90, 0, 0.1) === 1 && counts() === "5,3,0,0",
      "a point revolved in no steps: nothing made");
check(geo.RotateCopy("point", [1], 0, 0, 0, 0, 0, 1, 90, 3) === 1, "copies land on the revolved points");
check(counts() === "5,3,0,0", "rotate-copy reuses " + counts());
check(geo.Copy("Point", [1], 0, 0, 0, 4) === 1 && counts() === "5,3,0,0", "a copy by nothing");
check(geo.MirrorCopy("Point", [1], 0, 0, 0, 0, 1, 0, 0, 0, 1) === 1 && counts() === "5,3,0,0",
      "the mirror image of (1,0,0) in x = 0 is a revolved point");
geo.Clear();
geo.GenRectS(0, 0, 0, 3, 2, 0, 0.5, 1);
geo.GenRectS(1, 2, 0, 2, 3, 0, 0.5, 2);
check(geo.Glue("Surface", 2, 1) === 1, "two rectangles glued");
check(counts() === "8,9,2,2", "the glue adds the two outer pieces " + counts());
check(geo.Glue("surface") === 1, "all surfaces glued");
// Diagonal edges: the short edge lies inside the long one within Tol, not by an exact sum.
geo.Clear();
var tri = [[0, 0, 3, 3, 3, -1], [1, 1, 2, 2, 2, 5]];
tri.forEach(function (t) {
    var a = geo.GenPoint(t[0], t[1], 0), b = geo.GenPoint(t[2], t[3], 0), c = geo.GenPoint(t[4], t[5], 0);
    geo.GenSurface([geo.GenLineLoop([geo.GenLine(a, b), geo.GenLine(b, c), geo.GenLine(c, a)])], 1);
});
check(geo.Glue("Surface", 1, 2) === 1 && counts() === "6,7,2,2", "diagonal edges glued " + counts());
geo.Clear();
geo.GenBrickV(0, 0, 0, 2, 2, 1, 0.5, 1);
geo.GenBrickV(0.5, 0.5, 1, 1.5, 1.5, 2, 0.5, 2);
check(geo.Glue("Volume", 1, 2) === 1, "two boxes glued");

// Every text of the handlers and of their kernel refusals, as one table: a refusal of the kernel
// raises the handler's failure text followed by the kernel's reason.
geo.Clear();
geo.GenPoint(0, 0, 0);
geo.GenPoint(1, 0, 0);
geo.GenLine(1, 2);
var E = "Failed to extrude entities. ID is less than 1.\r\n", R = "Failed to rotate entities. ID is less than 1.\r\n";
var sweepKinds = "Invalid sType argument, should be one of \"Point\", \"Line\", \"LineLoop\" or \"Surface\".\r\n";
var kinds = "Invalid sType argument, should be one of \"Point\", \"Line\", \"LineLoop\", \"Surface\", \"SurfaceLoop\" " +
            "or \"Volume\".\r\n";
var table = [
    [function () { geo.Extrude("Point", [1]); }, "Usage: geo.Extrude(<sType, aiID, DeltX, DeltY, DeltZ, nsize, fsize [, iGroup]>);\n"],
    [function () { geo.Extrude(1, [1], 0, 0, 1, 2, 1); }, "Invalid sType argument\r\n"],
    [function () { geo.Extrude("Volume", [1], 0, 0, 1, 2, 1); }, sweepKinds],
    [function () { geo.Extrude(" Point", [1], 0, 0, 1, 2, 1); }, sweepKinds],
    [function () { geo.Extrude("Point", [1], 0, 0, 1, 2, 1, 3); },
     "Usage: geo.Extrude(<sType, aiID, DeltX, DeltY, DeltZ, nsize, fsize>);    if sType = Point\n"],
    [function () { geo.Extrude("Line", [1], 0, 0, 1, 2, 1); },
     "Usage: geo.Extrude(<sType, aiID, DeltX, DeltY, DeltZ, nsize, fsize, iGroup>)   if sTyep = Line;\n"],
    [function () { geo.Extrude("LineLoop", [1], 0, 0, 1, 2, 1); },
     "Usage: geo.Extrude(<sType, aiID, DeltX, DeltY, DeltZ, nsize, fsize, iGroup>)    if sType = LineLoop;\n"],
    [function () { geo.Extrude("Line", [1], "0", 0, 1, 2, 1, 1); }, "invalid DeltX argument\r\n"],
    [function () { geo.Extrude("Line", [1], 0, 0, 1, 2.5, 1, 1); }, "nsize argument must be integer.\r\n"],
    [function () { geo.Extrude("Line", [1], 0, 0, 1, 2, 1, 2.5); }, "iGroup argument must be integer.\r\n"],
    [function () { geo.Extrude("Point", [1], 0, 0, 1, 1, 1); }, E, "Error! nsize 1 or fsize 1.000000 may be uncorrect!\n"],
    [function () { geo.Extrude("Line", [], 0, 0, 1, 1, 1, 1); }, E,
     "Error! Some Lines you want to extrude don't created, the number is 1!\n"],
    [function () { geo.Rotate("Point", [1]); },
     "Usage: geo.Rotate(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle, nsize, fsize [, iGroup]>);\n"],
    [function () { geo.Rotate("Point", [1], 0, 0, 0, 0, 0, 1, 90, 4, 1, 1); },
     "Usage: geo.Rotate(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle, nsize, fsize>);    if sType = Point\n"],
    [function () { geo.Rotate("Line", [1], 0, 0, 0, 0, 0, 1, 90, 4, 1); },
     "Usage: geo.Rotate(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle, nsize, fsize, iGroup>)   if sTyep = Line;\n"],
    [function () { geo.Rotate("LineLoop", [1], 0, 0, 0, 0, 0, 1, 90, 4, 1); },
     "Usage: geo.Rotate(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle, nsize, fsize, iGroup>)    if sType = LineLoop;\n"],
    [function () { geo.Rotate("Point", [1], 0, 0, 0, 0, 0, 1, "90", 4, 1); }, "invalid fAngle argument\r\n"],
    [function () { geo.Rotate("Point", [2], 0, 0, 0, 0, 0, 1, 180, 1, 1); }, R,
     "Error! The rotating angle should be less than 180, now the value is 180.000000 !\n"],
    [function () { geo.Rotate("Point", [2], 0, 0, 0, 0, 0, 1, -200, 1, 1); }, R,
     "Error! The rotating angle should be greater than -180, now the value is -200.000000 !\n"],
    [function () { geo.Rotate("Point", [2], 0, 0, 0, 0, 0, 1, 120, 4, 1); }, R,
     "Error! The total rotating angle (fAngle * nsize) can not be larger than 360, now the value is 480.000000 !\n"],
    [function () { geo.Copy("Point", [1], 1, 0, 0); }, "Usage: geo.Copy(<sType, aiID, DeltX, DeltY, DeltZ, nsize>);\n"],
    [function () { geo.Copy("Curve", [1], 1, 0, 0, 1); }, kinds],
    [function () { geo.Copy("Point", [1], 1, 0, 0, 0); }, "Failed to copy entities. ID is less than 1.\r\n",
     "Error! nsize 0  may be uncorrect!\n"],
    [function () { geo.Copy("Point", [1], 1, 0, 0, 1.5); }, "nsize argument must be integer.\r\n"],
    [function () { geo.Copy("Point", [1], Infinity, 0, 0, 1); }, "Failed to copy entities. ID is less than 1.\r\n",
     "Error! The offsets, angles and axis points of a transform should be finite numbers!\n"],
    [function () { geo.RotateCopy("Point", [1], 0, 0, 0, 0, 0, 1, -Infinity, 1); },
     "Failed to rotate copy entities. ID is less than 1.\r\n",
     "Error! The offsets, angles and axis points of a transform should be finite numbers!\n"],
    [function () { geo.Move("Point", [1], 1, 0, 0, 1); }, "Usage: geo.Move(<sType, aiID, DeltX, DeltY, DeltZ>);\n"],
    [function () { geo.Move("Point", [1], 1, 0, 0); }, "Failed to move entities. ID is less than 1.\r\n",
     "Error! Some points are attached to upper entities and can't be moved\n"],
    [function () { geo.RotateCopy("Point", [1], 0, 0, 0, 0, 0, 1, 90); },
     "Usage: geo.RotateCopy(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle, nsize>);\n"],
    [function () { geo.RotateCopy("Point", [2], 0, 0, 0, 0, 0, 1, 90, 4); },
     "Failed to rotate copy entities. ID is less than 1.\r\n",
     "Error! The total rotating angle (fAngle * nsize) should be less than 360, now the value is 360.000000 !\n"],
    [function () { geo.RotateMove("Point", [2], 0, 0, 0, 0, 0, 1); },
     "Usage: geo.RotateMove(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, fAngle>);\n"],
    [function () { geo.RotateMove("Line", [1], 0, 0, 0, 0, 0, 1, 180); },
     "Failed to rotate move entities. ID is less than 1.\r\n",
     "Error! The rotating angle should be less than 180, now the value is 180.000000 !\n"],
    [function () { geo.MirrorCopy("Point", [1], 0, 0, 0, 1, 0, 0, 0, 1); },
     "Usage: geo.MirrorCopy(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, Point3X, Point3Y, Point3Z>);\n"],
    [function () { geo.MirrorCopy("Point", [1], 0, 0, 0, 1, 0, 0, 0, 1, "0"); }, "invalid Point3Z argument\r\n"],
    [function () { geo.MirrorCopy("Point", [1], 0, 0, 0, 1, 1, 1, 2, 2, 2); },
     "Failed to mirror copy entities. ID is less than 1.\r\n", "Error! The three points of Mirror Plane are on one straight line!\n"],
    [function () { geo.MirrorMove("Point", [1], 0, 0, 0, 1, 0, 0, 0, 1); },
     "Usage: geo.MirrorMove(<sType, aiID, Point1X, Point1Y, Point1Z, Point2X, Point2Y, Point2Z, Point3X, Point3Y, Point3Z>);\n"],
    [function () { geo.MirrorMove("Point", [1], 0, 0, 0, 1, 0, 0, 0, 1, 0); },
     "Failed to mirror move entities. ID is less than 1.\r\n",
     "Error! Some points are attached to upper entities and can't be moved\n"],
    [function () { geo.Glue("Surface", 1); }, "Usage: geo.Glue(<sType [, iEntity1, iEntity2]>);\n"],
    [function () { geo.Glue("Line"); }, "Invalid sType argument, should be \"Surface\" or \"Volume\".\r\n"],
    [function () { geo.Glue("Volume"); }, "Usage: geo.Glue(<sType , iEntity1, iEntity2>>)   if sTyep = Volume;\n"],
    [function () { geo.Glue("Surface", 1.5, 2); }, "iEntity1 argument must be integer.\r\n"],
    [function () { geo.Glue("Surface", 1, "x"); }, "iEntity2 argument must be integer.\r\n"],
    [function () { geo.Glue("Surface", 3, 3); }, "Failed to glue entities. ID is less than 1.\r\n",
     "Error! Can't glue two surfaces with same ID  3!\n"],
    [function () { geo.Glue("Surface"); }, "Failed to glue entities. ID is less than 1.\r\n"],
];
for (var i = 0; i < table.length; ++i) {
    try {
        expectThrows(table[i][0], table[i][1] + (table[i][2] || ""));
    } catch (e) {
        throw new Error("row " + i + ": " + e.message);
    }
}
// The refusals changed nothing: a point that no line uses still moves.
check(counts() === "2,1,0,0", "refusals create nothing " + counts());
geo.GenPoint(5, 5, 5);
check(geo.Move("Point", [3], 0, 0, 1) === 1 && geo.GetID("point", 5, 5, 6) === 3, "a free point moved");
check(geo.MirrorMove("Point", [3], 0, 0, 0, 1, 0, 0, 0, 1, 0) === 1 && geo.GetID("point", 5, 5, -6) === 3,
      "a free point mirrored");
// Without merging, an axis shorter than Tol still turns a point; with merging it is refused.
geo.SetValue("IfMerge", 0);
check(geo.Rotate("Point", [3], 0, 0, 0, 0, 0, 5e-7, 90, 1, 0.1) === 1 && geo.GetID("point", -5, 5, -6) === 4,
      "a short axis without merging");
geo.SetValue("IfMerge", 1);
expectThrows(function () { geo.Rotate("Point", [3], 0, 0, 0, 0, 0, 5e-7, 90, 1, 0.1); },
             "Failed to rotate entities. ID is less than 1.\r\n" +
             "Error! The distance between two points of rotating axis is less than 0.000001!\n");
print("geo transforms ok");
