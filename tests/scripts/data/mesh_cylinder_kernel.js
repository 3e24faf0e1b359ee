// The hollow cylinder of the mesh store reaches the kernel through the runtime model and is
// written as a Tecplot result file (Result/tec_1.dat in the working folder).
mesh.GenCylinder("g", 1, 2, 0, 0, 0, 0, 0, 1, 1, 64, 1);
dyna.GetMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 40, 10);
dyna.Set("Tecplot_Out 1");
dyna.Set("Output_Interval 1");
dyna.Solve(1);
print("blocks " + dyna.GetValue("Total_Block_Num"));
