// A run that writes the result stream (a frame every 50 cycles, four in all, each with its saved
// state), rebuilds it from the saved states and stays a moment, so that runs started together in
// one folder overlap.
dyna.Clear();
kelmor.GenBrick3D(1.0, 1.0, 2.0, 2, 2, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
dyna.Set("Gravity 0 0 -10");
dyna.Set("Output_Interval 50");
dyna.Set("Msr_Out 1");
dyna.Set("SaveFile_Out 1");
kelmor.ApplyGravity();
dyna.Solve(200);
dyna.BuildMsrFromSavedStates(50, 50, 4);
sleep(1500);
print("result streams run done");
