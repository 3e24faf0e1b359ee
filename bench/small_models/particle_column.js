// A column of 1,000 spheres on a rigid floor under gravity, its sideways motion held: 2,000
// cycles.
var N = 1000, r = 0.05;
dyna.Clear();
dyna.Set("Gravity 0 0 -9.81");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 2e-5");
rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
sabulo.LineCreate(1, 2, N, 0, 0, r, 0, 0, (2 * N - 1) * r);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.FixV("xy", 0, "z", -1, 2 * N * r + 1);
dyna.Solve(2000);
print("particle column: " + N + " particles");
