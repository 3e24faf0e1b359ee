// An elastic column settling under gravity with a displacement monitor on its top, and Tecplot
// results, GiD post files and result steps (the pair temprslt.uvr/.uvi) every 100 cycles, for the
// result tool to plot and convert; the values printed at the end are what the converted files
// must hold.
kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
kelmor.FixV("xy", 0, "z", -0.001, 4.001);
dyna.Set("Gravity 0 0 -10");
kelmor.ApplyGravity();
dyna.Monitor("block", "zdis", 0, 0, 4);
dyna.Set("Tecplot_Out 1");
dyna.Set("GiD_Out 1");
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Output_Interval 100");
dyna.Solve(1000);
print("top settlement", kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 4), "Displace", 3));
var top = kelmor.GetNodeID(0, 0, 4), mid = kelmor.GetNodeID(0, 0, 2);
print("top velocity", kelmor.GetNodeValue(top, "Velocity", 3));
print("middle stress", kelmor.GetNodeValue(mid, "Stress", 3));
print("cycle", dyna.GetValue("Iter_Now", 1), "time", dyna.GetValue("Time_Now", 1));
