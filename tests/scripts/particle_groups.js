// Particle groups, transforms and the grading export through `sabulo`, in the order the
// object registers them: each selector on a bonded row of discs, the random split, the
// rotation, moves and zooms by group and by box on the initial centre; then each method's
// counts, kinds and texts in their order.
run("lib/assert.js");

function value(id, name, comp) {
    return comp === undefined ? sabulo.GetParticleValue(id, name) : sabulo.GetParticleValue(id, name, comp);
}
function groups() {
    var g = [];
    for (var i = 1; i <= dyna.GetValue("Total_Particle_Num"); ++i) g.push(value(i, "Group"));
    return g.join(",");
}

// Five bonded discs at x = 0..4.
dyna.Clear();
sabulo.LineCreate(1, 1, 5, 0, 0, 0, 4, 0, 0);
sabulo.SetGroupByCoord(2, 0.5, 1.5, -1, 1, -1, 1);
check(groups() === "1,2,1,1,1", "SetGroupByCoord: " + groups());
sabulo.SetGroupByCoord(9, 1.5, 0.5, -1, 1, -1, 1);
check(groups() === "1,2,1,1,1", "a reversed box takes nothing");
sabulo.SetGroupByLine(3, 3.5, -1, 0, 3.5, 1, 0);  // cuts the bond 4-5
check(groups() === "1,2,1,3,3", "SetGroupByLine, bonds cut: " + groups());
sabulo.SetGroupByLine(4, 0, 0.05, 0, 1, 0.05, 0, 0.1);  // centres within 0.1 of the segment
check(groups() === "4,4,1,3,3", "SetGroupByLine with tolerance: " + groups());
sabulo.SetGroupByPlane(5, 1, 0, 0, 2.5, 0, 0);  // cuts the bond 3-4
check(groups() === "4,4,5,5,3", "SetGroupByPlane, bonds cut: " + groups());
sabulo.SetGroupByPlane(6, 2, 0, 0, 4, 0, 0, 0.5);
check(groups() === "4,4,5,5,6", "SetGroupByPlane with tolerance: " + groups());
sabulo.SetGroupByCylinder(7, 2, -1, 0, 2, 1, 0, 0.5, 1.5);
check(groups() === "4,7,5,7,6", "SetGroupByCylinder shell: " + groups());
dyna.CreateTable(1, "square", 4, [[-0.5, -0.5, 0], [1.5, -0.5, 0], [1.5, 0.5, 0], [-0.5, 0.5, 0]]);
sabulo.SetGroupByTable(8, "square");
check(groups() === "8,8,5,7,6", "SetGroupByTable: " + groups());
expectRefused(function () { sabulo.SetGroupByTable(9, "no such table"); }, "Table name error. Couldn't find table with the name \"no such table\".");
check(groups() === "8,8,5,7,6", "an unknown table changes nothing");
sabulo.SetGroupByCircle(10, 0, 0, 1, 4, 0, 0, 1.2);
check(groups() === "8,8,5,10,10", "SetGroupByCircle: " + groups());
sabulo.SetGroupByID(11, 2, 3);
check(groups() === "8,11,11,10,10", "SetGroupByID: " + groups());
sabulo.RandomizeGroup(2, [0.5, 0.5], 10);
var g = groups().split(",");
check(g[3] >= 12 && g[3] <= 13 && g[4] >= 12 && g[4] <= 13, "RandomizeGroup into 12 and 13: " + g);
expectRefused(function () { sabulo.RandomizeGroup(3, [1], 11); }, "Error! The random group count 3 should be 1 to the number of fractions given (1).");
check(groups().split(",")[1] === "11", "a short fraction list changes nothing");
// Fractions adding up to 2: a warning, and every particle falls in the first new group.
var first = Math.max(+g[3], +g[4]) + 1;
sabulo.RandomizeGroup(2, [2, 0], 11);
check(groups() === "8," + first + "," + first + "," + g[3] + "," + g[4], "a split with fractions beyond 1 goes on: " + groups());
sabulo.SetGroupByID(11, 2, 3);

// Transforms: rotation about z through the origin, a move and a zoom by group and by box.
sabulo.RotaByGroup(90, [0, 0], [0, 0, 1], 11, 11);  // discs 2 and 3
near(value(2, "Centroid", 1), 0, 1e-12, "RotaByGroup x");
near(value(2, "Centroid", 2), 1, 1e-12, "RotaByGroup y");
near(value(3, "Centroid", 2), 2, 1e-12, "RotaByGroup, the second disc");
sabulo.RotaByCoord(-90, [0, 0, 0], [0, 0, 1], -0.1, 0.1, 0.9, 1.1, -1, 1);
near(value(2, "Centroid", 1), 1, 1e-12, "RotaByCoord back");
sabulo.MoveByGroup(0, 0, 2, 11, 11);
check(value(3, "Centroid", 3) === 2 && value(3, "Centroid0", 3) === 2, "MoveByGroup");
sabulo.MoveByCoord(0, 0, -2, -1, 5, -1, 1, 1.5, 2.5);
check(value(2, "Centroid", 3) === 0 && value(3, "Centroid", 3) === 2, "MoveByCoord by the initial centre");
var r = value(1, "Rad");
sabulo.ZoomByGroup(2, 8, 8);
check(value(1, "Rad") === 2 * r, "ZoomByGroup");
sabulo.ZoomByCoord(0.5, -0.1, 0.1, -1, 1, -1, 1);
check(value(1, "Rad") === r, "ZoomByCoord");

// The grading export: the bonded row is one fragment, so one group in the fragment file (written
// only where the working folder has a Result folder).
sabulo.ExportGradationCurveByGroup(1, 20);
if (sabulo.Import("sabulo", "Result/ParticleData_" + dyna.GetValue("Iter_Now") + ".dat")) {
    check(dyna.GetValue("Total_Particle_Num") === 5, "five discs in the fragment file");
    check(groups() === "1,1,1,1,1", "one fragment, one group: " + groups());
}

// Triangle fans: six triangles per disc that the block importer reads back; with no angular
// jitter each is a sixth of the regular hexagon, sqrt(3) / 4 r^2.
dyna.Clear();
sabulo.LineCreate(3, 1, 3, 0, 0, 0, 2, 0, 0);
sabulo.GenElemFromParticle(6, 6, 0, "fan.dat");
dyna.Clear();
kelmor.ImportGrid("ansys", "fan.dat");
check(dyna.GetValue("Total_Block_Num") === 18 && dyna.GetValue("Total_Node_Num") === 21, "six triangles per disc");
for (var i = 1; i <= 18; ++i) {
    near(kelmor.GetElemValue(i, "Volume"), Math.sqrt(3) / 4 * 0.25, 1e-9, "triangle " + i);
    check(kelmor.GetElemValue(i, "Group") === 3, "the disc's group");
}
dyna.Clear();
sabulo.LineCreate(1, 1, 4, 0, 0, 0, 3, 0, 0);
sabulo.GenElemFromParticle(3, 7, 0.8, "fan.dat");
dyna.Clear();
kelmor.ImportGrid("ansys", "fan.dat");
var blocks = dyna.GetValue("Total_Block_Num");
check(blocks >= 12 && blocks <= 28, "three to seven triangles per disc: " + blocks);
for (var i = 1; i <= blocks; ++i) check(kelmor.GetElemValue(i, "Volume") > 0, "positive area of triangle " + i);
// The bounds in either order draw between them; a count of 0 leaves each disc's centre node alone.
dyna.Clear();
sabulo.LineCreate(1, 1, 3, 0, 0, 0, 2, 0, 0);
sabulo.GenElemFromParticle(0, 0, 0, "fan0.dat");
sabulo.GenElemFromParticle(7, 5, 0, "fan.dat");
dyna.Clear();
kelmor.ImportGrid("ansys", "fan.dat");
blocks = dyna.GetValue("Total_Block_Num");
check(blocks >= 15 && blocks <= 21 && dyna.GetValue("Total_Node_Num") === blocks + 3, "five to seven triangles per disc: " + blocks);

var cases = [
    [function () { sabulo.GenElemFromParticle(6, 6, 0); }, "Usage: sabulo.GenElemFromParticle(<edgelow, edgeup, randomCoeff, filename>);\r\n"],
    [function () { sabulo.GenElemFromParticle(6.5, 6, 0, "f.dat"); }, "edgelow argument must be integer.\r\n"],
    [function () { sabulo.GenElemFromParticle(6, 6, 'c', "f.dat"); }, "invalid randomCoeff  argument\r\n"],
    [function () { sabulo.GenElemFromParticle(6, 6, 0, 5); }, "Invalid strModelName argument.\r\n"],
    [function () { sabulo.SetGroupByCoord(2.5, 0, 1, 0, 1, 0, 1); }, "GroupNo argument must be integer.\r\n"],
    [function () { sabulo.SetGroupByCoord('a', 0, 1, 0, 1, 0, 1); }, "GroupNo argument must be integer.\r\n"],
    [function () { sabulo.SetGroupByCoord(1, "1.0", 1, 0, 1, 0, 1); }, "invalid x0 argument\r\n"],
    [function () { sabulo.SetGroupByCoord(1, 0, 1, 0, 1, 0); }, "Usage: sabulo.SetGroupByCoord(<GroupNo, x0, x1, y0, y1, z0, z1>);\r\n"],
    [function () { sabulo.SetGroupByLine(1, 0, 0, 0, 1, 0); }, "Usage: sabulo.SetGroupByLine(<GroupNo, x0, y0, z0, x1, y1, z1[, ftol]>);\r\n"],
    [function () { sabulo.SetGroupByLine(1, 0, 0, 0, 1, 0, 0, 't'); }, "invalid ftol argument\r\n"],
    [function () { sabulo.SetGroupByLine(1, 0, 'y', 0, 1, 0, 0); }, "invalid y0 argument\r\n"],
    [function () { sabulo.SetGroupByPlane(1, 0, 0, 1, 0, 0, 0, 0, 0); },
     "Usage: sabulo.SetGroupByPlane(<GroupNo, nx, ny, nz, cx, cy, cz[, ftol]>);\r\n"],
    [function () { sabulo.SetGroupByPlane(1, 0, 0, 'n', 0, 0, 0); }, "invalid nz argument\r\n"],
    [function () { sabulo.SetGroupByPlane(2.5, 0, 0, 1, 0, 0, 0); }, "GroupNo argument must be integer.\r\n"],
    [function () { sabulo.SetGroupByCylinder(1, 0, 0, 0, 1, 0, 0, 'r', 1); }, "invalid fRad1 argument.\r\n"],
    [function () { sabulo.SetGroupByCylinder(1, 0, 0, 0, 1, 0, 0, 0); },
     "Usage: sabulo.SetGroupByCylinder(<GroupNo, x0, y0, z0, x1, y1, z1, fRad1, fRad2>);\r\n"],
    [function () { sabulo.SetGroupByTable(2.5, "square"); }, "igroup argument must be integer.\r\n"],
    [function () { sabulo.SetGroupByTable(1); }, "Usage: sabulo.SetGroupByTable(<GroupNo, strTableName >);\r\n"],
    [function () { sabulo.SetGroupByCircle(1, 0, 0, 1, 0, 0, 0, 'r'); }, "invalid frad argument\r\n"],
    [function () { sabulo.SetGroupByCircle(1, 0, 0, 1, 0, 0, 0); },
     "Usage: sabulo.SetGroupByCircle(<GroupNo, nx, ny, nz, cx, cy, cz, frad>);\r\n"],
    [function () { sabulo.SetGroupByID('g', 1, 2); }, "GroupNo argument must be integer.\r\n"],
    [function () { sabulo.SetGroupByID(1, 1, 2.5); }, "id2 argument must be integer.\r\n"],
    [function () { sabulo.RandomizeGroup(2, [0.5, 0.5]); }, "Usage: sabulo.RandomizeGroup(<iTotal, fArrayValue[], iMainGroup >);\r\n"],
    [function () { sabulo.RandomizeGroup(2, {}, 'm'); }, "iMainGroup argument must be integer.\r\n"],
    [function () { sabulo.RandomizeGroup(2.5, [1], 'm'); }, "iTotal argument must be integer.\r\n"],
    [function () { sabulo.RotaByGroup('a', [0, 0, 0], [0, 0, 1], 1, 1); }, "invalid RotaAngle argument\r\n"],
    [function () { sabulo.RotaByGroup(1, [0, 0, 0], [0, 0, 1], 1, 1.5); }, "GroupU argument must be integer.\r\n"],
    [function () { sabulo.RotaByGroup(1, [0, 0, 0], [0, 0, 1], 1); },
     "Usage: sabulo.RotaByGroup(<RotaAngle, origin[3], Normal[3], groupL, groupU >);\r\n"],
    [function () { sabulo.RotaByCoord(1, [0, 0, 0], [0, 0, 1], 0, 1, 0, 1, 0, 'z'); }, "invalid z1 argument\r\n"],
    [function () { sabulo.MoveByCoord(0, 'y', 0, 0, 1, 0, 1, 0, 1); }, "invalid ICy argument\r\n"],
    [function () { sabulo.MoveByCoord(0, 0, 0, 0, 1, 0, 1, 0); },
     "Usage: sabulo.MoveByCoord(<ICx, ICy, ICz, x0, x1, y0, y1, z0, z1>);\r\n"],
    [function () { sabulo.MoveByGroup(0, 0, 0, 'l', 1); }, "groupL argument must be integer.\r\n"],
    [function () { sabulo.ZoomByCoord('z', 0, 1, 0, 1, 0, 1); }, "invalid ZoomRatio argument\r\n"],
    [function () { sabulo.ZoomByGroup(2, 1); }, "Usage: sabulo.ZoomByGroup( <ZoomRatio, groupL, groupU >);\r\n"],
    [function () { sabulo.ExportGradationCurveByGroup(1); }, "Usage: sabulo.ExportGradationCurveByGroup(grouplow,GroupUp);\n"],
    [function () { sabulo.ExportGradationCurveByGroup(1, 'u'); }, "GroupUp argument must be integer.\r\n"],
    [function () { sabulo.Export(1, 2.5, "f.dat"); }, "groupU argument must be integer.\r\n"],
];
cases.forEach(function (c, i) {
    try {
        expectThrows(c[0], c[1]);
    } catch (e) {
        throw new Error("case " + i + ": " + e.message);
    }
});
print("particle groups ok");
