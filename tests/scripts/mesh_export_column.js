// A column of ten hexahedra made by the meshing plug-in, written as the element file by
// mesh.Export and read by the kernel's grid import, fixed at its base and rolled on its four
// sides, settles under gravity: the vertical stress of each element equals rho g depth within 1%.
// Then the import and export commands: the store read back from its own file, their refusals.
run("lib/assert.js");

var rho = 2000, g = 9.8, height = 10;
mesh.Clear();
dyna.Clear();
check(mesh.GenBrick3D("7", 1, 1, height, 1, 1, 10) === 0, "column made");
check(mesh.Export(1, "mesh_export_column.dat") === undefined, "column written");
check(kelmor.ImportGrid(2, "mesh_export_column.dat") === false, "column read by the kernel (false: the kernel status 0)");
check(dyna.GetValue("Total_Block_Num") === 10, "ten blocks, got " + dyna.GetValue("Total_Block_Num"));
check(kelmor.GetElemValue(kelmor.GetElemID(0.5, 0.5, 0.5), "Group") === 7, "the numeric group is kept");
kelmor.SetModel("linear");
kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 30, 0);
kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
kelmor.FixV("x", 0, "x", -0.01, 0.01);
kelmor.FixV("x", 0, "x", 0.99, 1.01);
kelmor.FixV("y", 0, "y", -0.01, 0.01);
kelmor.FixV("y", 0, "y", 0.99, 1.01);
dyna.Set("Gravity 0 0 " + (-g));
kelmor.ApplyGravity();
kelmor.SetLocalDamp(0.8);
dyna.Solve(20000);
for (var k = 0; k < 10; ++k) {
    var id = kelmor.GetElemID(0.5, 0.5, k + 0.5);
    var depth = height - (k + 0.5);
    near(kelmor.GetElemValue(id, "Stress", 3), -rho * g * depth, 0.01 * rho * g * depth, "vertical stress at depth " + depth);
}

// The store written and read back into an empty store: same counts; keywords in any case.
mesh.SetValue("IfMeshShowAuto", 0);
check(mesh.Import("ANSYS", "mesh_export_column.dat") === 0, "the element file read by the store");
check(mesh.Export("ANSYSKELMOR", "mesh_export_twice.dat") === undefined, "written again");
mesh.Clear();
mesh.SetValue("IfMeshShowAuto", 0);
check(mesh.Import(2.9, "mesh_export_twice.dat") === 0, "2.9 reads as the ANSYS list");
mesh.SetValue("IfMeshShowAuto", 1);
check(mesh.Export("sabulo", "mesh_export_none.par") === undefined, "no particle: nothing written");
check(mesh.Import(0.5 + 1, "mesh_export_missing.dat") === -1, "a missing file gives -1");
check(mesh.Export(1, "no/such/folder/x.dat") === -1, "an uncreatable file gives -1");
var typeText = "Invalid FileType argument, should be 1-10, or one of \"patran\", \"ansys\", \"flac3d\", \"gid\", " +
    "\"ABAQUS\", \"Midas\", \"Gmsh\" , \"STL\"\uff0c \"Sabulo\"or \"LSDyna\"\r\n";
var refusals = [
    [function () { mesh.Import(); }, "Usage: mesh.Import(FileType[, FilePath]);\r\n"],
    [function () { mesh.Import(0.5, "a"); }, typeText],
    [function () { mesh.Import(11, "a"); }, typeText],
    [function () { mesh.Import({}, "a"); }, "Invalid FileType argument\r\n"],
    [function () { mesh.Import("dxf", "a"); }, "Invalid FileType argument, should be 1-10, or one of \"patran\", " +
        "\"ansys\", \"flac3d\", \"gid\", \"ABAQUS\", \"Midas\", \"Gmsh\" , \"STL\" , \"LSDyna\" or \"Sabulo\"\r\n"],
    [function () { mesh.Import(2, 7); }, "invalid filename argument\r\n"],
    [function () { mesh.Export(1); }, "Usage: mesh.Export(FileType, FileName);\r\n"],
    [function () { mesh.Export(3, "a"); }, "Invalid FileType argument, should be 1 to 2, or one of \"ansyskelmor\" or \"sabulo\"\r\n"],
    [function () { mesh.Export("stl", "a"); }, "Invalid FileType argument, should be 1 to 2, or one of \"ansyskelmor\" or \"sabulo\"\r\n"],
    [function () { mesh.Export(1, 2); }, "invalid filename argument\r\n"],
];
for (var i = 0; i < refusals.length; ++i) expectThrows(refusals[i][0], refusals[i][1]);
// Without a path the dialog is asked; the console answers cancel and nothing is read.
check(mesh.Import(6) === undefined, "a cancelled dialog reads nothing");
check(mesh.Import("gmsh", "mesh_export_column.dat", 1) === undefined, "three arguments ask the dialog too");
print("mesh export column ok");
