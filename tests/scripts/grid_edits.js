// Grid export and coordinate edits of kelmor, and the random joint and line generators of dyna.
run("lib/assert.js");

function coord(id) {
    return [kelmor.GetNodeValue(id, "Coord", 1), kelmor.GetNodeValue(id, "Coord", 2),
            kelmor.GetNodeValue(id, "Coord", 3)];
}
function nearVec(a, b, what) {
    for (var k = 0; k < 3; ++k) near(a[k], b[k], 1e-12, what + " [" + k + "]");
}

dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
var corner = kelmor.GetNodeID(1, 0, 0);

// A quarter turn about z maps (1,0,0) to (0,1,0) and resets the kinematics.
kelmor.RotateGrid(90, [0, 0, 0], [0, 0, 1], 1, 1);
nearVec(coord(corner), [0, 1, 0], "rotated corner");
check(kelmor.GetNodeValue(corner, "Coord0", 2) === kelmor.GetNodeValue(corner, "Coord", 2), "rotation sets the initial position");
// A zero axis moves nothing; a number stands for the list (n, 0, 0).
kelmor.RotateGrid(90, [0, 0, 0], [0, 0, 0], 1, 1);
nearVec(coord(corner), [0, 1, 0], "zero axis");
kelmor.RotateGrid(90, 0, 1, 1, 1);
nearVec(coord(corner), [0, 0, 1], "about x");
// A range without the group moves nothing.
kelmor.MoveGrid([5, 0, 0], 2, 3);
nearVec(coord(corner), [0, 0, 1], "other groups");
kelmor.MoveGrid([1, 2, 3], 1, 1);
nearVec(coord(corner), [1, 2, 4], "moved");
kelmor.ZoomGrid(2, [1, 2, 3], 1, 1);
nearVec(coord(corner), [1, 2, 5], "zoomed about (1,2,3)");
// Shrinking by 1 draws every node onto its element's centroid.
kelmor.ShrinkGrid(0.5, 1, 1);
var a = coord(corner);
kelmor.ShrinkGrid(1, 1, 1);
var b = coord(corner);
check(Math.abs(b[2] - a[2]) > 0.1, "shrink moves the node toward the centroid");

// Random moves: a node of one element stays within the amplitude (a node shared by k elements
// is moved k times); a name with another letter moves nothing.
dyna.Clear();
kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
var mid = kelmor.GetNodeID(0, 0, 0);
kelmor.RandomizeGridByGroup("xyz", 0.1, 1);
var m = coord(mid);
for (var k = 0; k < 3; ++k) check(Math.abs(m[k]) <= 0.1, "perturbed within 0.1 on axis " + k);
check(m[0] !== 0 || m[1] !== 0 || m[2] !== 0, "the corner moved");
expectRefused(function () { kelmor.RandomizeGridByCoord("q", 0.5, -1, 3, -1, 3, -1, 3); }, "Error! The direction name of the random grid should be made of the letters x, y and z, each at most");
nearVec(coord(mid), m, "a refused axis name");
expectRefused(function () { kelmor.RandomizeGridByCoord(3, 0.5, -1, 3, -1, 3, -1, 3); }, "Error! The direction name of the random grid should be made of the letters x, y and z, each at most");
nearVec(coord(mid), m, "the text 3 names no axis");

// Exports: a chosen path, every type by name, and the list form read back.
kelmor.ExportGrid("AnsysKelmor", "grid_edits_list.dat");
kelmor.ExportGrid(1, "grid_edits.out");
kelmor.ExportGrid("GID", "grid_edits.post.msh");
dyna.Clear();
kelmor.ImportGrid("ansys", "grid_edits_list.dat");
check(dyna.GetValue("Total_Block_Num") === 8, "eight blocks read back");
nearVec(coord(kelmor.GetNodeID(m[0], m[1], m[2])), m, "the perturbed node read back");
dyna.Clear();
kelmor.ImportGrid("patran", "grid_edits.out");
check(dyna.GetValue("Total_Block_Num") === 8, "eight blocks from the neutral file");

var exportRange = "Invalid FileType argument, should be 1 to 5, or one of \"patran\", \"flac3d\", \"ansys\", \"ansyskelmor\" or \"gid\"\r\n";
expectThrows(function () { kelmor.ExportGrid(6); }, exportRange);
expectThrows(function () { kelmor.ExportGrid(0.5); }, exportRange);
expectThrows(function () { kelmor.ExportGrid("abaqus"); }, exportRange);
expectThrows(function () { kelmor.ExportGrid(true); }, "Invalid FileType argument\r\n");
expectThrows(function () { kelmor.ExportGrid(1, 2); }, "invalid filename argument\r\n");
expectThrows(function () { kelmor.ExportGrid(1, "a", "b"); }, "Usage: kelmor.ExportGrid(FileType[, FileName]);\r\n");
expectThrows(function () { kelmor.RotateGrid(90, [0, 0, 0], [0, 0, 1], 1); },
             "Usage: kelmor.RotateGrid(<fRotateAngle, fArrayOrigin[3], fArrayNormal[3], iGroupLow, iGroupUp>);\n");
expectThrows(function () { kelmor.RotateGrid("a", 0, 0, 1, 1); }, "invalid fRotateAngle argument\r\n");
expectThrows(function () { kelmor.RotateGrid(9, 0, 0, 1.5, 1); }, "invalid iGroupLow argument.\r\n");
expectThrows(function () { kelmor.MoveGrid(0, 1); }, "Usage: kelmor.MoveGrid(<fArrayCoord[3], iGroupLow, iGroupUp>);\n");
expectThrows(function () { kelmor.ZoomGrid(1, 1, 1); }, "Usage: kelmor.ZoomGrid(<fZoomValue, fArrayCoord[3],  iGroupLow, iGroupUp>);\n");
expectThrows(function () { kelmor.ZoomGrid("x", 5, 1, 1); }, "invalid fZoomValue argument\r\n");
expectThrows(function () { kelmor.ShrinkGrid(1, 1, "x"); }, "invalid iGroupUp argument.\r\n");
expectThrows(function () { kelmor.RandomizeGridByGroup(3, 0.1, 1); }, "invalid strName argument.\n");
expectThrows(function () { kelmor.RandomizeGridByCoord("x", 0.1, 0, 1, 0, 1, 0); },
             "Usage: kelmor.RandomizeGridByCoord(<strDirectName, fCoeff, x0, x1, y0, y1, z0, z1>);\n");

// Random joints: spacing 1 and angle 0 in a 10 x 10 box give horizontal traces at y = 1 .. 10,
// counted by the case from the printed file; a spacing of 0 is refused and writes no success line.
dyna.GenRandomJoints2D([0, 10], [0, 10], "uniform", [1, 1], "uniform", [0, 0], "uniform", [0, 0], "uniform",
                       [1, 1], [0, 0]);
sys("printf 'joint rows %s\\n' $(awk '$1 == \"coord1\" && $3 == $7 { print $3 }' RandomJoints2D.dat | sort -g -u | tr '\\n' ,)");
expectRefused(function () { dyna.GenRandomJoints2D([0, 10], [0, 10], "uniform", [1, 1], "uniform", [0, 0], "uniform", [0, 0], "uniform",
                       [0, 0], [0, 0]); }, "Error! The spacing of the joints should be larger than 0.");
dyna.GenRandomLines(3, [0, 1], [0, 1], [0.5, 0.5], "uniform", 0.2, 0.2, "uniform", 0, 90);
sys("printf 'line planes %s\\n' $(awk '$1 == \"No\" { print $6 \":\" $10 }' RandomLines.dat | sort -u)");
expectThrows(function () { dyna.GenRandomLines(3, 0, 0, 0, "Uniform", 1, 1, "uniform", 0, 0); },
             "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n");
expectThrows(function () { dyna.GenRandomLines(1.5, 0, 0, 0, "uniform", 1, 1, "uniform", 0, 0); },
             "TotalNo argument must be integer.\r\n");
expectThrows(function () { dyna.GenRandomLines(3, 0, 0, 0, "uniform", 1, 1, 7, 0, 0); }, "Invalid RandomTypeA argument\r\n");
expectThrows(function () { dyna.GenRandomLines(3, 0, 0, 0, "uniform", "a", 1, "uniform", 0, 0); }, "invalid fPraL1 argument\r\n");
expectThrows(function () { dyna.GenRandomJoints2D(0, 0, "uniform", 0, "normal", 0, "weibull", 0, "x", 0, 0); },
             "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n");
expectThrows(function () { dyna.GenRandomJoints2D(0, 0, 5, 0, "normal", 0, "weibull", 0, "x", 0, 0); },
             "Invalid RandomTypeTrace argument\r\n");
expectThrows(function () { dyna.GenRandomJoints2D(0, 0); },
             "Usage: dyna.GenRandomJoints2D(<x[2], y[2], RandomTypeTrace, TraceV[2], RandomTypeGap, GapV[2], RandomTypeAngle, AngleV[2], RandomTypeSpace, SpaceV[2], OriginCoord[2]>);\r\n");

// Seed balls: elements of the main group around a node inside seed k take group 2 + k, the
// seeds are removed again; a group without elements changes nothing.
dyna.Clear();
kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1);
kelmor.RandomizeGroupByBall(0.8, 1.2, 0, 5, 9);
var moved = 0;
for (var id = 1; id <= 64; ++id) moved += kelmor.GetElemValue(id, "Group") !== 1 ? 1 : 0;
check(moved === 0, "a group without elements keeps every group");
kelmor.RandomizeGroupByBall(0.8, 1.2, 0, 5, 1);
var low = 99, high = 0;
moved = 0;
for (var id = 1; id <= 64; ++id) {
    var g = kelmor.GetElemValue(id, "Group");
    if (g === 1) continue;
    ++moved;
    low = Math.min(low, g);
    high = Math.max(high, g);
}
check(moved > 0 && low >= 2 && high <= 6, "seed groups 2 to 6 (" + moved + " elements, " + low + ".." + high + ")");
check(dyna.GetValue("Total_Particle_Num") === 0, "the seeds are removed");
expectThrows(function () { kelmor.RandomizeGroupByBall(0.8, 1.2, 0, 5); },
             "Usage: kelmor.RandomizeGroupByBall(<fRadMin, fRadMax, fEmbed, iTotalNo, iMainGroup>);\n");
expectThrows(function () { kelmor.RandomizeGroupByBall(0.8, 1.2, 0, 2.5, 1); }, "invalid iTotalNo argument.\r\n");

// Fractions that do not sum to 1 are warned of, not refused: the grouping goes on with the
// groups above the largest one, and the elements beyond the last sum keep the main group.
dyna.Clear();
kelmor.GenBrick3D(4, 4, 4, 4, 4, 4, 1);
kelmor.SetGroupByCoord(3, 0, 4, 0, 4, 2, 4);
kelmor.RandomizeGroupByElem(2, [0.3, 0.3], 1);
var counts = {};
for (var id = 1; id <= 64; ++id) {
    var g = kelmor.GetElemValue(id, "Group");
    counts[g] = (counts[g] || 0) + 1;
}
check(counts[3] === 32 && (counts[1] || 0) + (counts[4] || 0) + (counts[5] || 0) === 32 &&
      counts[4] > 0 && counts[5] > 0 && counts[1] > 0, "fractions summing to 0.6: " + JSON.stringify(counts));

print("grid edits ok");
