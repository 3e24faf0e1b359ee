// A model of bench/record_files.sh: a grouted bolt in blocks, pulled, with bar monitors,
// result pairs and state dumps.
dyna.Clear();
dyna.Set("Bar_Couple_Type 1");
dyna.Set("Output_Interval 100");
dyna.Set("Monitor_Iter 20");
dyna.Set("Msr_Out 1");
dyna.Set("SaveFile_Out 1");
kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
kelmor.FixV("xyz", 0, "x", -0.01, 0.01);
bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [3.3, 0.5, 0.5], 10);
bar.SetPropByID([0.025, 7800, 2e11, 0.3, 1e15, 1e15, 1e6, 0, 1e9, 0.8, 0], 1, 1, 1, 10);
bar.SetModelByID("linear", 1, 1);
bar.ApplyForceByID([-1e5, 0, 0], 1, 1, 1, 1);
var keys = ["a_xacc", "a_xvel", "a_xdis", "a_xforce", "a_zrot", "a_shear_force1", "a_normal_force", "a_normal_moment"];
for (var k = 0; k < keys.length; ++k) dyna.Monitor("bar", keys[k], 1.5, 0.5, 0.5);
dyna.Solve(300);
dyna.Save("bars.sav");
dyna.Restore("bars.sav");
dyna.Save("bars_again.sav");
dyna.Solve(100);
dyna.OutputMonitorData();
