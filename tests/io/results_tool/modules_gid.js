// Two elastic bricks settling under gravity with a grouted bolt through them and a rigid face
// below, GiD post files and result steps every 50 cycles: the GiD mesh then holds the blocks,
// the face and the bar, for the result tool to read as the kernel writes them.
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("Gravity 0 0 -10");
kelmor.ApplyGravity();
dyna.Set("Bar_Couple_Type 1");
bar.CreateByCoord("blot", [0.5, 0.5, 0.2], [0.5, 0.5, 1.8], 4);
bar.SetPropByID([0.025, 7800, 2e11, 0.3, 1e15, 1e15, 1e6, 0, 1e9, 0.8, 0], 1, 1, 1, 4);
bar.SetModelByID("linear", 1, 1);
rdface.Create(2, 3, 4, [[-1, -1, -0.1], [2, -1, -0.1], [2, 2, -0.1], [-1, 2, -0.1]]);
dyna.Set("GiD_Out 1");
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Output_Interval 50");
dyna.Solve(100);
print("top settlement", kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 2), "Displace", 3));
print("bolt head settlement", bar.GetNodeValue(1, 5, "Displace", 3));
