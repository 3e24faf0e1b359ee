// A circular tunnel of radius 2 m in a Mohr-Coulomb rock ring of radius 12 m, 8 x 24 x 10
// hexahedra (1,920), under a gravity load, its outer rim held: 1,000 cycles.
dyna.Clear();
kelmor.GenCylinder(2, 12, 4, 8, 24, 10, 1);
kelmor.SetModel("MC");
kelmor.SetMat(2500, 5e9, 0.25, 2e5, 1e5, 30, 0);
dyna.Set("Gravity 0 0 -9.8");
kelmor.FixVByCylinder("xyz", 0, 0, -1, 0, 0, 5, 0, 11.99, 12.01);
kelmor.FixV("y", 0, "y", -0.001, 0.001);
kelmor.FixV("y", 0, "y", 3.999, 4.001);
kelmor.SetLocalDamp(0.8);
dyna.Solve(1000);
print("tunnel: " + dyna.GetValue("Total_Block_Num") + " hexahedra");
