// A 1 m column of ten hexahedra with coupled pore pressure (real water, Biot coefficient 1) on
// a fixed base, drained at its top, under a face load: 5,000 cycles.
dyna.Clear();
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Config_PoreSeepage 1");
dyna.Set("PoreSeepage_Cal 1");
dyna.Set("If_Biot_Cal 1");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(0.1, 0.1, 1, 1, 1, 10, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 7.43e6, 0.25, 0, 0, 30, 0);
poresp.SetPropByCoord(1000, 2.2e9, 1, 0.3, [1e-9, 1e-9, 1e-9], 1, -1, 2, -1, 2, -1, 2);
poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], -1, 2, -1, 2, 0.999, 1.001, false);
kelmor.FixV("x", 0, "x", -1, 2);
kelmor.FixV("y", 0, "x", -1, 2);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
kelmor.SetLocalDamp(0.8);
dyna.TimeStepCorrect();
kelmor.ApplyConditionByCoord("face_force", [0, 0, -1e5], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, -1, 2, 0.999, 1.001, false);
dyna.Solve(5000);
print("biot column: " + dyna.GetValue("Total_Block_Num") + " hexahedra");
