// Particles added after a published step change the number of host rows (eight particles a
// row): the next steps are still stored, with the new rows. 400 discs (50 rows), then one more
// (51 rows); and 36 discs (5 rows), then one more (still 5 rows), on one thread and on four.
run("lib/assert.js");

function column(side, threads) {
    var r = 0.005;
    dyna.Clear();
    result.clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 -9.81 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-6");
    sabulo.RegularCreateByCoord(1, 1, r, 0, 2 * r * (side - 1), 0, 2 * r * (side - 1), 0, 0);
    sabulo.SetMat(2500, 1e8, 0.25, 1e5, 1e5, 30, 0.7, 0);
    sabulo.SetModel("brittleMC");
}

[[20, 1], [20, 4], [6, 1], [6, 4]].forEach(function (c) {
    var what = c[0] * c[0] + " discs on " + c[1] + " threads";
    column(c[0], c[1]);
    dyna.Solve(10);
    var before = result.GetStepNum();
    check(before >= 1, what + ": a step stored before the particle is added (" + before + ")");
    sabulo.SingleCreate(2, 1, 0.005, 1, 1, 0);
    sabulo.SetMatByCoord(2500, 1e8, 0.25, 1e5, 1e5, 30, 0.7, 0, [0.9, 1.1], [0.9, 1.1], [-1, 1]);
    dyna.Solve(10);
    check(result.GetStepNum() === before + 1, what + ": the step after the particle is added is stored (" +
          result.GetStepNum() + " steps, " + before + " before)");
    dyna.Solve(10);
    check(result.GetStepNum() === before + 2, what + ": and the next one (" + result.GetStepNum() + " steps)");
    check(dyna.GetValue("Total_Particle_Num") === c[0] * c[0] + 1, what + ": the particle count");
});
print("particles added results ok");
