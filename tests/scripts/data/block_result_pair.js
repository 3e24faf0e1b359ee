// A small block model solved for 50 cycles, its results published every 10 cycles.
kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixVAuto();
dyna.Set("Gravity 0 0 -9.81");
kelmor.ApplyGravity();
dyna.Set("Output_Interval 10");
dyna.Solve(50);
if (dyna.GetValue("Iter_Now") !== 50) throw new Error("50 cycles expected");
print("top settlement", kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 2), "Displace", 3));
