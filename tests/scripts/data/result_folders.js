// A run that writes its Result files (unbalance history, monitor history, Tecplot results) and
// stays a moment, so that two started together overlap.
dyna.Clear();
kelmor.GenBrick3D(1.0, 1.0, 2.0, 2, 2, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
dyna.Set("Gravity 0 0 -10");
dyna.Set("Output_Interval 50");
dyna.Set("Tecplot_Out 1");
dyna.Monitor("block", "zdis", 0.5, 0.5, 2.0);
kelmor.ApplyGravity();
dyna.Solve(200);
sleep(1500);
print("result folders run done");
