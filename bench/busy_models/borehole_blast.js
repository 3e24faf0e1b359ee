// A JWL charge fired in a borehole of radius 0.1 m along the axis of a jointed rock cylinder of
// radius 1 m, 20 x 24 x 5 hexahedra (2,400) with interfaces between all rock elements, its rim
// held: 300 cycles of 0.1 us.
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-7");
kelmor.GenCylinder(0, 1, 0.5, 20, 24, 5, 1);
kelmor.SetGroupByCylinder(2, 0, -1, 0, 0, 2, 0, 0, 0.1);
kelmor.CrtIFace(1);
kelmor.UpdateIFaceMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2700, 5e10, 0.25, 1e7, 2e7, 40, 0);
kelmor.SetIModel("brittleMC");
kelmor.SetIMat(5e12, 5e12, 35, 1e7, 5e6);
kelmor.SetLocalDamp(0);
kelmor.FixVByCylinder("xyz", 0, -1, 0, 0, 2, 0, 0, 0.99, 1.01);
kelmor.SetJWLSource(1, 1630, 7e9, 3.712e11, 3.231e9, 4.15, 0.95, 0.30, 1e12, 6930, [0, 0.25, 0], 0, 1);
kelmor.BindJWLSource(1, 2, 2);
kelmor.SetModel("JWL", 2);
dyna.Solve(300);
print("borehole blast: " + dyna.GetValue("Total_Block_Num") + " elements, " + dyna.GetValue("Total_Spring_Num") +
      " springs");
