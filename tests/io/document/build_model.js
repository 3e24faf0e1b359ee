// A 2 x 2 x 2 brick of two groups, solved for 20 cycles with results every 10 cycles.
kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
kelmor.SetGroupByCoord(2, -1, 3, -1, 3, 1, 3);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixVAuto();
dyna.Set("Gravity 0 0 -9.81");
kelmor.ApplyGravity();
dyna.Set("Output_Interval 10");
dyna.Solve(20);
print("model built");
