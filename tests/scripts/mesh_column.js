// A column of ten hexahedra made by the meshing plug-in, downloaded by the kernel, fixed at its
// base and rolled on its four sides, settles under gravity with local damping: the vertical stress
// of each element equals the weight of the column above its centre, rho g depth, within 1%.
run("lib/assert.js");

var rho = 2000, g = 9.8, height = 10;
check(mesh.GenBrick3D("column", 1, 1, height, 1, 1, 10) === 0, "column made");
dyna.GetMesh();
check(dyna.GetValue("Total_Block_Num") === 10, "ten blocks downloaded");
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
    var szz = kelmor.GetElemValue(id, "Stress", 3);
    near(szz, -rho * g * depth, 0.01 * rho * g * depth, "vertical stress at depth " + depth);
}
print("mesh column ok");
