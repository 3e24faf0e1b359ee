// Six pieces made by the sweeps and transforms of the selected mesh, each selected by a box,
// downloaded by the kernel and written as a Tecplot result file (Result/tec_1.dat):
// a ring about the z axis, a projection onto z = 5, a zoomed block, a zoomed column, a mirrored
// block and a path sweep (see tests/io/mesh_sweeps_vtk.py for their volumes).
mesh.GenQuad("ring", [1, 0, 0, 2, 0, 0, 2, 0, 1, 1, 0, 1], 1, 1);
sel.box(elem, 0.9, 2.1, -0.1, 0.1, -0.1, 1.1);
mesh.RotaExtrude(0, 0, 0, 0, 0, 1, 360, 36);
mesh.GenQuad("proj", [3, 0, 0, 4, 0, 1, 4, 1, 2, 3, 1, 1], 1, 1);
sel.box(elem, 2.9, 4.1, -0.1, 1.1, -0.1, 2.1);
mesh.ProjExtrude(0, 0, 5, 0, 0, 1, 4);
mesh.GenBrick3D("zoom", 1, 1, 1, 1, 1, 1, -5, -1, 0);
sel.box(elem, -5.1, -3.9, -1.1, 0.1, -0.1, 1.1);
mesh.Zoom(-5, -1, 0, 2);
mesh.GenBrick3D("column", 1, 1, 1, 1, 1, 4, -0.5, -5, 0);
sel.box(elem, -0.6, 0.6, -5.1, -3.9, -0.1, 1.1);
mesh.ZoomAndTorsion(0, -4.5, 0, 0, -4.5, 1, 1, 2);
mesh.GenBrick3D("mirror", 1, 1, 2, 1, 1, 1, 3, 3, 0);
sel.box(elem, 2.9, 4.1, 2.9, 4.1, -0.1, 2.1);
mesh.Mirror(3, 0, 0, 3, 1, 0, 3, 0, 1);
mesh.GenQuad("path", [-0.5, 4, 0, 0.5, 4, 0, 0.5, 5, 0, -0.5, 5, 0], 1, 1);
sel.box(elem, -0.6, 0.6, 3.9, 5.1, -0.1, 0.1);
mesh.AdvExtrude([0, 4.5, 0, 0, 4.5, 5], 1.6);
dyna.GetMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 3e6, 1e6, 40, 10);
dyna.Set("Tecplot_Out 1");
dyna.Set("Output_Interval 1");
dyna.Solve(1);
print("blocks " + dyna.GetValue("Total_Block_Num"));
