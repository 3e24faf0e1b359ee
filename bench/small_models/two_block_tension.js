// Two blocks of four hexahedra each, joined by an interface of 32 springs, pulled apart at the
// top face until the interface breaks: 9,324 cycles.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 2, 2, 2, 2, 1);
kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
kelmor.CrtIFaceByGroup(1, 2);
kelmor.UpdateIFaceMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 45, 0);
kelmor.SetIModel("brittleMC");
kelmor.SetIMat(1e10, 1e10, 30, 1e5, 1e5);
dyna.Set("Gravity 0 0 0");
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.FixV("z", 1e-5, "z", 1.999, 2.001);
dyna.Solve(9324);
print("two-block tension: " + dyna.GetValue("Total_Spring_Num") + " springs");
