// An elastic column settling under gravity with a displacement monitor on its top and Tecplot
// results every 100 cycles, for the result tool to plot and convert.
kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
kelmor.FixV("xy", 0, "z", -0.001, 4.001);
dyna.Set("Gravity 0 0 -10");
kelmor.ApplyGravity();
dyna.Monitor("block", "zdis", 0, 0, 4);
dyna.Set("Tecplot_Out 1");
dyna.Set("Output_Interval 100");
dyna.Solve(1000);
print("top settlement", kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 4), "Displace", 3));
