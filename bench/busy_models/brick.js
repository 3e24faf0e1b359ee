// A brick of 13 x 13 x 12 hexahedra (2,028) settling under gravity on a fixed base: 1,500 cycles.
dyna.Clear();
kelmor.GenBrick3D(13, 13, 12, 13, 13, 12, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 35, 0);
dyna.Set("Gravity 0 0 -9.8");
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.SetLocalDamp(0.8);
dyna.Solve(1500);
print("brick: " + dyna.GetValue("Total_Block_Num") + " hexahedra");
