// Bars alone (no block elements, whose loops round by the processor): a "failure" cable pulled
// at a steady speed past its yield force, a pile pushed sideways at its top, and a blast hole
// burning.
function barsAloneModel() {
    dyna.Clear();
    dyna.Set("If_Cal_Bar 1");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 2e-6");
    bar.CreateByCoord("cable", [0, 0, 0], [3, 0, 0], 6);
    bar.SetPropByID([0.02, 7800, 2e11, 0.3, 4e8, 4e8, 0, 0, 1, 0.8, 0], 1, 1, 1, 6);
    bar.SetModelByID("failure", 1, 1);
    bar.FixVelByID([true, true, true], [0, 0, 0], 1, 1, 1, 1);
    bar.FixVelByID([true, true, true], [5, 0, 0], 1, 1, 7, 7);
    bar.CreateByCoord("pile", [0, 1, 0], [0, 1, 3], 6);
    bar.SetPropByID([0.3, 2500, 3e10, 0.25, 1e15, 1e15, 0, 0, 1, 0.8, 0], 2, 2, 1, 6);
    bar.SetModelByID("linear", 2, 2);
    bar.FixVelByID([true, true, true], [0, 0, 0], 2, 2, 1, 1);
    bar.ApplyForceByID([2e6, 0, 0], 2, 2, 7, 7);
    kelmor.SetLandauSource(1, 1000, 4000, 4e6, 3, 1.4, 1e12, [[0, 2, 0]], 2e-5, 1e-3);
    bar.CreateByCoord("BlastHole1", [0, 2, 0], [1, 2, 0], 6);
    bar.SetPropByID([0.05, 1000, 1e9, 0.3, 0, 0, 0, 0, 1, 0, 0], 3, 3, 1, 6);
    bar.BindLandauSource(1, 3, 3);
}
