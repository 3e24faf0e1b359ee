// 2,888 spheres of radius 0.05 m on a touching lattice (19 x 19 x 8) settling in a square silo of
// rigid walls and floor: 500 cycles.
dyna.Clear();
dyna.Set("Gravity 0 0 -9.81");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 2e-5");
rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
rdface.Create(2, 2, 4, [-1, -1, 0, 1, -1, 0, 1, -1, 4, -1, -1, 4]);
rdface.Create(2, 3, 4, [-1, 1, 0, 1, 1, 0, 1, 1, 4, -1, 1, 4]);
rdface.Create(2, 4, 4, [-1, -1, 0, -1, 1, 0, -1, 1, 4, -1, -1, 4]);
rdface.Create(2, 5, 4, [1, -1, 0, 1, 1, 0, 1, 1, 4, 1, -1, 4]);
sabulo.RegularCreateByCoord(1, 2, 0.05, -0.95, 0.95, -0.95, 0.95, 0.05, 0.75);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
dyna.Solve(500);
print("silo: " + dyna.GetValue("Total_Particle_Num") + " spheres");
