// A solve of a model that holds nothing (after dyna.Clear(), before a new grid) runs no cycle
// and leaves nothing for the model built next: its cycle count, clock and result files are
// those of the same model built without the empty solve. Each solve command in turn, on one
// thread and on three; the column itself settles towards the weight above an element's centre,
// szz = -rho g d.
run("lib/assert.js");

var folder = "empty_model_solves";
sys("rm -rf " + folder + " && mkdir -p " + folder);
SetCurDir(folder);

var rho = 2000, g = 10;
// The column, solved; its top displacement, the lowest element's stress, the cycle and the clock.
function column(threads) {
    kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1);
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    kelmor.FixV("xy", 0, "z", -0.001, 4.001);
    dyna.Set("Gravity 0 0 " + (-g));
    kelmor.ApplyGravity();
    dyna.Set("Output_Interval 50");
    dyna.Solve(3000);
    return [kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 4), "Displace", 3),
            kelmor.GetElemValue(kelmor.GetElemID(0.5, 0.5, 0.5), "Stress", 3), dyna.GetValue("Iter_Now"),
            dyna.GetValue("Time_Now")];
}

var empties = {
    "dyna.Solve(n)": function () { dyna.Solve(10); },
    "dyna.Solve()": function () { dyna.Solve(); },
    "dyna.DynaCycle": function () { dyna.DynaCycle(0.5); },
    "dyna.SuperCal": function () {
        dyna.Monitor("gvalue", "gv_solid_unbal");
        dyna.SuperCal(1, 10, 1e-5, 1, 1, 0);
    },
};
[1, 3].forEach(function (threads) {
    dyna.Clear();
    var alone = column(threads);
    near(alone[1], -rho * g * 3.5, 1e-3 * rho * g * 4, "szz of the lowest element at depth 3.5");
    check(alone[2] === 3000, "3000 cycles: " + alone[2]);
    for (var name in empties) {
        dyna.Clear();
        empties[name]();
        check(dyna.GetValue("Iter_Now") === 0 && dyna.GetValue("Time_Now") === 0,
              name + " of an empty model runs no cycle");
        dyna.Clear();
        var after = column(threads);
        for (var i = 0; i < alone.length; ++i)
            check(after[i] === alone[i], name + " first, value " + i + ": " + after[i] + " instead of " + alone[i]);
    }
});
print("empty model solves ok");
