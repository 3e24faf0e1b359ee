// The geometry store driven through `geo`: every method group with its counts, reuse and refusals.
run("lib/assert.js");

// Entity counts through probes: with merging off, the IDs of a fresh triangle and its surface tell
// how many points, lines, loops and surfaces there are; the probe is then deleted kind by kind.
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

// Settings.
check(geo.GetValue("Tol") === 1e-6 && geo.GetValue("IfMerge") === 1 && geo.GetValue("IfGeoShowAuto") === 1,
      "default settings");
expectThrows(function () { geo.GetValue("tol"); }, "Failed to get value.\r\n");
expectThrows(function () { geo.GetValue("Tol", 1.5); }, "iflag argument must be integer.\r\n");
expectThrows(function () { geo.GetValue("Tol", "1"); }, "iflag argument must be integer.\r\n");
expectThrows(function () { geo.SetValue("Tol", -1); }, "Failed to set value.\r\n");
expectThrows(function () { geo.SetValue("Tol", "1"); }, "invalid fValue argument\r\n");
expectThrows(function () { geo.SetValue("Tol", Infinity); }, "Failed to set value.\r\n");
check(geo.GetValue("Tol") === 1e-6, "an infinite Tol is refused and Tol keeps its value");
check(geo.SetValue("IfMerge", 0.5) === 0 && geo.GetValue("IfMerge") === 1, "a non-zero flag stores 1");
check(geo.SetValue("Tol", 1e-3) === 0 && geo.GetValue("Tol") === 1e-3, "Tol set");
// A tolerance of 0 is taken: no distance is below it, so even a point at the same place is a new one.
check(geo.SetValue("Tol", 0) === 0 && geo.GetValue("Tol") === 0, "Tol 0 set");
var zeroTol = geo.GenPoint(7, 7, 7, 1);
check(geo.GenPoint(7, 7, 7, 1) === zeroTol + 1, "Tol 0 merges no point");
geo.SetValue("Tol", 1e-6);
geo.Clear();
expectThrows(function () { geo.SetValue("Tol"); }, "Usage: geo.SetValue(sName, fValue <,iflag>);\n");

// Points and curves.
check(geo.GenPoint(0, 0, 0) === 1 && geo.GenPoint(0, 0, 1e-7) === 1, "a point closer than Tol merges");
check(geo.GenPoint(1, 0, 0, 0.5) === 2 && geo.GenPoint(1, 1, 0) === 3, "new points");
expectThrows(function () { geo.GenPoint("0", 0, 0); }, "invalid fx argument\r\n");
expectThrows(function () { geo.GenPoint(0, 0); }, "Usage: geo.GenPoint(fx,  fy,  fz <,fsize>);\n");
check(geo.GenLine(1, 2) === 1 && geo.GenLine(2, 1) === 1, "a line on the same points is reused");
expectThrows(function () { geo.GenLine(1.5, 2); }, "iID argument must be integer.\r\n");
expectThrows(function () { geo.GenLine(1, 2, 3); },
             "Usage: geo.GenLine(iID, jID); or geo.GenLine(fx1, fy1, fz1, fx2, fy2, fz2, fsize1, fsize2);\n");
expectThrows(function () { geo.GenLine(3, 3); }, "Failed to create line. ID is less than 1.\r\n");
expectThrows(function () { geo.GenLine(0, 0, 0, 0, 0, 0, 1, 1); }, "Failed to create line. ID is less than 1.\r\n");
check(geo.GenLine(1, 1, 0, 0, 0, 0, -1, -1) === 2, "a line by coordinates on existing points");
check(geo.GenCurvedLine([1, 2, 3], "spline") === 3 && geo.GenCurvedLine([3, 2, 1], "SPLINE") === 3,
      "a spline reversed is the same curve");
check(geo.GenCurvedLine([2, 1, 3], "SPLINE") === 4, "a spline through the points in another order is another curve");
check(geo.GenCurvedLine([1, 2, 3], "bspline") === 5, "a b-spline on the same points");
expectThrows(function () { geo.GenCurvedLine([5], "SPLINE"); },
             "Error! The number of points ID to create curved line is less than 2.");
expectThrows(function () { geo.GenCurvedLine([1, 2, 3], 4); }, "Invalid sType argument\r\n");
expectThrows(function () { geo.GenCurvedLine([1, 2], "NURBS"); },
             " The type of curved line should only be \"SPLINE\" or \"BSPLINE\".\r\n");
check(geo.GenArc(2, 1, 3) === 6 && geo.GenArc(3, 1, 2) === 6, "an arc reversed is reused");
check(geo.GenArc([0, 1], [0, 0, 0], [1, 0, 0, 9], 0.5) === 7, "an arc by coordinate triples");
expectThrows(function () { geo.GenArc(1, 2); },
             "Usage: geo.GenArc(iID, jID, kID); or geo.GenArc(afPoint1, afCenter, afPoint2, fsize);\n");
check(geo.GenElliArc(2, 1, 2, 3) === 8, "an ellipse arc");
expectThrows(function () { geo.GenElliArc(2, 1, 2, 2); }, "Failed to create ElliArc. ID is less than 1.\r\n");
check(counts() === "4,8,0,0", "points and curves: " + counts());

// Line loops; an open angle is accepted as a loop, as the store is told to.
geo.Clear();
check(counts() === "0,0,0,0", "cleared");
var sq = geo.GenPloygen([0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1]);
check(sq === 1 && counts() === "4,4,1,0", "a square polygon: " + counts());
check(geo.GenLineLoop([1, 3, 2, 4]) === 1, "the square's lines in another order give its loop");
expectThrows(function () { geo.GenLineLoop([1]); }, "Error! The number of line ID to create line loop is less than 2.");
// Each refusal of the store says why.
[[[1, 1], "Error! When creating line loop, two lines with same ID 1!"],
 [[1, 9], "Error! Line with ID 9 hasn't been created yet!"],
 [[1, 0], "Error! Line ID should be greater than 0, now the value is 0!"],
 [[1, 3], "Error2! The input lines could not form a loop!"]].forEach(function (c) {
    expectThrows(function () { geo.GenLineLoop(c[0]); }, "Failed to create line loop.\r\n" + c[1] + "\n");
});
check(geo.GenLineLoop([1, 2]) === 2, "an open angle is stored as a loop");
expectThrows(function () { geo.GenPloygen([0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0]); },
             "Error! The number of points to create ploygen is less than 3 or each point doesn't contain 4 component.");
check(geo.GenPloygen([1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1]) === 1, "the same polygon shifted is reused");

// Surfaces, shells and volumes.
check(geo.GenSurface([1], 1) === 1, "a plane surface");
expectThrows(function () { geo.GenSurface([1], 1, 2); }, "Invalid sType argument\r\n");
expectThrows(function () { geo.GenSurface([1], 1.5); }, "iGroup argument must be integer.\r\n");
expectThrows(function () { geo.GenSurface([1], 1, "curved"); },
             " The type of Surface could only be \"plane\" or \"ruled\".\r\n");
expectThrows(function () { geo.GenSurfaceLoop([1]); },
             "Error! The number of surface ID to create surface loop is less than 2.");
expectThrows(function () { geo.GenSurfaceLoop(1, 2); }, "Usage: geo.GenSurfaceLoop(<fx1, fx2, fy1, fy2, fz1, fz2>);\n");
geo.Clear();
check(geo.GenBrick(0, 0, 0, 1, 1, 1, 0.5, 2) === 1 && counts() === "8,12,6,6", "a brick: " + counts());
check(geo.GenSurfaceLoop(1, 0, 0, 1, 0, 1) === 1, "the brick's faces found by box give its loop");
check(geo.GenVolume([1], 2) === 1 && geo.GenBrickV(0, 0, 0, 1, 1, 1, 0.5, 2) === 1, "the brick's volume");
expectThrows(function () { geo.GenVolume([2], 1); }, "Failed to create volume. ID is less than 1.\r\n");
check(geo.Delete("volume", [1], 1) === 0 && counts() === "0,0,0,0", "the only volume's cascade empties the store");

check(geo.GenBall(0, 0, 0, 1, 0.1, 1) === 1 && counts() === "7,12,8,8", "a ball: " + counts());
check(geo.GenBall(0, 0, 0, 1, 0.1, 1) === 1 && counts() === "7,12,8,8", "a second identical ball creates nothing");
check(geo.GenBallV(0, 0, 0, 1, 0.1, 1) === 1, "the ball's volume");
check(geo.GetID("point", 0, 0, 0.9) === 7 && geo.GenPoint(0, 0, 1) === 7, "the top of the ball lies at radius 1");
geo.Clear();
check(geo.GenCylinder(0, 0, 0, 0, 0, 1, 0, 1, 0.1, 0.1, 1) === 1 && counts() === "10,12,6,6",
      "a solid cylinder: " + counts());
geo.Clear();
check(geo.GenCylinderV(0, 0, 0, 0, 0, 1, 0.5, 1, 0.1, 0.1, 1) === 1 && counts() === "18,24,12,10",
      "a hollow cylinder: " + counts());
expectThrows(function () { geo.GenCylinder(0, 0, 0, 0, 0, 1, 1, 1, 0.1, 0.1, 1); },
             "Error! When generating cylinder, frad1 should be smaller than frad2, and frad2 should be larger than 0.0.\n");
expectThrows(function () { geo.GenCylinder(0, 0, 0, 0, 0, 0, "x", 1, 0.1, 0.1, 1); },
             "Error! When generating cylinder, the distance of two coords should be larger than tol.\n");
geo.Clear();
check(geo.GenEllipSoid(0, 0, 0, 1, 2, 3, 0.1, 1, 0, 0, 0) === 1 && counts() === "7,12,8,8", "an ellipsoid");
check(geo.GenEllipSoidV(0, 0, 0, 1, 2, 3, 0.1, 1, 0, 0, 0) === 1, "its volume");
check(geo.GenEllipSoidV(0, 0, 0, 1, 2, 3, 0.1, 1, 0, 0, 0) === 1, "the same ellipsoid volume is reused");
expectThrows(function () { geo.GenEllipSoid(0, 0, 0, 1, 2, 3, 0.1, 0, 0, 0, 0); },
             "Failed to create EllipSoidS. ID is less than 1.\r\n");

// Circles, ellipses, rectangles.
geo.Clear();
check(geo.GenCircle(0, 0, 0, 1, 0.1) === 1 && geo.GenCircle(0, 0, 0, 1, 0.1) === 1 && counts() === "5,4,1,0",
      "a circle once: " + counts());
check(geo.GenCircle(0, 0, 0, 1, 0.1, 0, 0, 5) === 1, "the circle by its normal is the same circle");
check(geo.GenCircle(0, 0, 0, 1, 0.1, 77, 0) === 1, "dip angle 0 gives the horizontal circle");
expectThrows(function () { geo.GenCircle(0, 0, 0, 1, 0.1, 45); },
             "Usage: geo.GenCircle(fcx,  fcy,  fcz,  frad,  fsize, fnx, fny, fnz);\n");
expectThrows(function () { geo.GenCircle(0, 0, 0, 1, 0.1, 0, 91); },
             "Failed to create circle line loop. ID is less than 1.\r\n");
check(geo.GenCircleS(0, 0, 0, 1, 0.1, 3) === 1 && geo.GenCircleS(5, 0, 0, 1, 0.1, 3, 0, 0, 1) === 2, "circle surfaces");
expectThrows(function () { geo.GenCircleS(0, 0, 0, 0, 0.1, 3); },
             "Failed to create circle surface. ID is less than 1.\r\n");
var c = geo.GenPoint(10, 0, 0);
check(geo.GenEllipse(c, 2, 1, 0, 0, 90, 0.1) > 0 && geo.GetID("point", 10, 2, 0) === geo.GenPoint(10, 2, 0),
      "an ellipse turned by 90 degrees about z has its major end on +y");
check(geo.GenEllipseS(c, 2, 1, 0, 0, 90, 0.1, 4) === 3, "the ellipse's surface");
expectThrows(function () { geo.GenEllipse(999, 2, 1, 0, 0, 0, 0.1); }, "Failed to create Ellipse. ID is less than 1.\r\n");
check(geo.GenRect(0, 0, 0, 2, 1, 0, 0.5) > 0 && geo.GenRectS(0, 0, 0, 2, 1, 0, 0.5, 6) === 4, "a rectangle surface");
expectThrows(function () { geo.GenRect(0, 0, 0, 0, 0, 0, 0.5); },
             "Failed to create rectange line loop. ID is less than 1.\r\n");
check(geo.GenPloygenS([20, 0, 0, 1, 21, 0, 0, 1, 20, 1, 0, 1], 7) === 5, "a triangle surface");
// A loop is reused only by a shape of its own kind of curves: no circle on a polygon's corners.
var pentagon = geo.GenPloygen([100, 100, 0, 1, 101, 100, 0, 1, 100, 101, 0, 1, 99, 100, 0, 1, 100, 99, 0, 1]);
var round = geo.GenCircle(100, 100, 0, 1, 1);
check(pentagon > 0 && round > pentagon && geo.GenCircle(100, 100, 0, 1, 1) === round,
      "a circle on the polygon's five points is a loop of its own: " + pentagon + ", " + round);

// Random circles: one bad pattern word or an impossible radius is refused before any circle.
check(geo.GenRandomCircleS(3, [30, 40], [0, 10], [0, 0], "uniform", [1, 2], "uniform", [0, 360], "uniform",
                           [0, 90], 0.5, 1) === 0, "three random circles");
expectThrows(function () {
    geo.GenRandomCircleS(5, [0, 10], [0, 10], [0, 0], "Uniform", [1, 2], "uniform", [0, 360], "uniform", [0, 90], 0.5, 1);
}, "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n");
expectThrows(function () {
    geo.GenRandomCircleS(2, [0, 10], [0, 10], [0, 0], "uniform", [-2, -1], "uniform", [0, 360], "uniform", [0, 90], 0.5, 1);
}, "Failed to create circle surface.\r\n");
expectThrows(function () {
    geo.GenRandomCircleS(2, [50, 60], [0, 10], [0, 0], "uniform", [1, 2], "uniform", [0, 360], "uniform", [100, 120], 0.5, 1);
}, "Failed to create circle surface.\r\n");
check(geo.GenRandomCircleS(0, [0, 1], [0, 1], [0, 0], "normal", [1, 0.1], "weibull", [2, 100], "uniform", [0, 90],
                           0.5, 1) === 0, "no circles");

// Queries and setters.
geo.Clear();
geo.GenRectS(0, 0, 0, 1, 1, 0, 0.5, 1);
geo.GenRectS(5, 0, 0, 6, 1, 0, 0.5, 1);
check(geo.GetID("surface", 5.4, 0.4, 0) === 2 && geo.GetID("line", 0.5, 0, 0) === 1, "nearest entities");
expectThrows(function () { geo.GetID("volume", 0, 0, 0); }, "Failed to get id near a coordinate.\r\n");
expectThrows(function () { geo.GetID("Point", 0, 0, 0); }, "Failed to get id near a coordinate.\r\n");
check(geo.SetSize("point", 0.2, 8, 3) === 0, "sizes by range");
expectThrows(function () { geo.SetSize("point", 0, 1, 10); }, "Error. The point size should be larger than zero;\n");
expectThrows(function () { geo.SetSize("Point", 1, 1, 10); }, "Failed to set size.\r\n");
check(geo.SetGroup("line", 3, 10, 1) === 0 && geo.SetGroupAuto("surface") === 0 && geo.SetGroupAuto("lineloop", 5) === 0,
      "groups");
expectThrows(function () { geo.SetGroupAuto("surface", 0); },
             "Whening setting geometrical  group automatically, the begining group ID should be larger than 0.\r\n");
expectThrows(function () { geo.SetGroup("curve", 1, 1, 1); }, "Failed to set group.\r\n");

// Embedded entities: they stay when a cascade would take them.
var hp = geo.GenPoint(0.5, 0.5, 0);
check(geo.SetHardPointToFace(hp, 1) === 0 && geo.SetHardPointToFace(hp, 1) === 0, "a point embedded twice");
expectThrows(function () { geo.SetHardPointToFace(5, 99); }, "Failed to set hard point.\r\n");
expectThrows(function () { geo.SetHardLineToFace(99, 1); }, "Failed to set hard line.\r\n");
expectThrows(function () { geo.SetHardPointToVol(1, 1); }, "Failed to set hard point.\r\n");
expectThrows(function () { geo.SetHardLineToVol(1, 1); }, "Failed to set hard line.\r\n");
expectThrows(function () { geo.SetHardSurfToVol(1, 1); }, "Failed to set hard surface.\r\n");
check(geo.Delete("surface", [2], 1) === 0 && counts() === "5,4,1,1", "the cascade keeps the embedded point: " + counts());

// Deletion by kind and by bound.
geo.Clear();
for (var k = 0; k < 4; ++k) geo.GenLine(k, 0, 0, k, 1, 0, -1, -1);
check(geo.Delete("LINE", [5, 5, 0, 99]) === 0 && counts() === "8,4,0,0", "skipped IDs delete nothing");
check(geo.Delete("line", []) === 0 && geo.Delete("compvolume", [1]) === 0 && counts() === "8,4,0,0", "nothing deleted");
check(geo.Delete("line", [2]) === 0 && counts() === "8,3,0,0", "one line without its points");
expectThrows(function () { geo.Delete(2, [1]); }, "Invalid sType argument\r\n");
expectThrows(function () { geo.Delete("curve", [1]); },
             "Invalid sType argument, should be one of \"point\", \"line\", \"lineloop\", \"surface\", \"surfaceloop\", \"volume\", or \"compvolume\" \r\n");
check(geo.DeleteByBound("line", [-0.5, -1, 0, 0.5, -1, 0, 0.5, 2, 0, -0.5, 2, 0], 1, 0) === 0 && counts() === "4,2,0,0",
      "the line inside the bound goes, with every point no line uses: " + counts());
expectThrows(function () { geo.DeleteByBound("line", [0, 0, 0, 1, 0, 0]); },
             "Error! The bound should be consisted of at least three points, and each point owns three components.");
expectThrows(function () { geo.DeleteByBound("line", [0, 0, 0, 1, 0, 0, 0, 1, 0], 0); },
             "Error! Zoom ratio should be larger than 0.0.");
check(geo.DeleteByBound("surface", [0, 0, 0, 1, 0, 0, 0, 1, 0]) === 0 && counts() === "4,2,0,0", "surfaces: nothing");
check(geo.DeleteByBound("line", [2.5, 0, 0, 3.5, 0, 0, 3.5, 1, 0, 2.5, 1, 0]) === 0 && counts() === "2,1,0,0",
      "the default keeps the lines inside: " + counts());

// Line intersection and automatic surfaces of a '#'.
geo.Clear();
for (var k = 1; k <= 3; ++k) {
    geo.GenLine(0, k, 0, 4, k, 0, -1, -1);
    geo.GenLine(k, 0, 0, k, 4, 0, -1, -1);
}
expectThrows(function () { geo.LineInt(0); }, "fTol should be larger than 0.\n");
expectThrows(function () { geo.LineInt("a"); }, "invalid iTol argument\r\n");
check(geo.LineInt() === 0 && counts() === "21,24,0,0", "the '#' cut at its nine crossings: " + counts());
check(geo.GenSurfAuto() === 0 && counts() === "21,24,4,4", "four faces in the middle: " + counts());
check(geo.GetID("surface", 2, 2, 0) > 0, "a face near the centre");
geo.GenArc([10, 1], [10, 0, 0], [11, 0, 0], 0.5);
expectThrows(function () { geo.LineInt(); }, "Line intersection stoped with an error.\n");
check(geo.GenSurfAuto(1) === 0, "a top segment count below 2 runs with 10");

// Printing, drawing, picking.
check(geo.PrintInfo() === 0 && geo.PrintInfo(2) === 0, "print levels");
expectThrows(function () { geo.PrintInfo(3); }, "Only level 1 or 2 are valid when printing geo information.\r\n");
check(geo.Draw() === 0 && geo.Pick("line", 5, 2) === 0 && geo.Pick("point", 1, 1) === 0 && geo.DrawClear() === 0,
      "drawing");
expectThrows(function () { geo.Pick("Line", 1, 2); }, "Failed to pick.\r\n");
expectThrows(function () { geo.Draw(1); }, "Usage: geo.Draw();\n");
expectThrows(function () { geo.Clear(1); }, "Usage: geo.Clear();\n");
check(geo.Clear() === 0 && counts() === "0,0,0,0", "cleared at the end");
print("geometry ok");
