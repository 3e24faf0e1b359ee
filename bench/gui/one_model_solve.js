// One model of 1,024 hexahedra set up and solved for 1,000 cycles: the script's own line gives
// the time of both, the view's settle included.
var t0 = Date.now();
dyna.Clear();
kelmor.GenBrick3D(4, 2, 2, 16, 8, 8, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("Gravity 0 0 -9.81");
dyna.Solve(1000);
print("Model and solve done, time cost " + (Date.now() - t0) / 1000 + " sec");
