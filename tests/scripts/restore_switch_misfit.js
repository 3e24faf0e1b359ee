// A state saved with heat conduction or pore seepage switched the other way than in the model it
// is restored into is refused, and the reason names the setting and its value at the save; with
// the setting switched as the reason says, the same file restores and the run goes on as the saved
// one did. Every pair of the four switch settings, on one thread and three. A file of another
// grid keeps the reason of a grid that does not fit.
run("lib/assert.js");

var combos = [[0, 0], [1, 0], [0, 1], [1, 1]];  // [Config_Heat, Config_PoreSeepage]
var names = ["heat conduction", "pore seepage"], keys = ["Config_Heat", "Config_PoreSeepage"];

function column(threads, heat, pore, cells) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Config_Heat " + heat);
    dyna.Set("Config_PoreSeepage " + pore);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.GenBrick3D(0.1, 0.1, 1, 1, 1, cells, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
}
function displacements() {
    var out = [];
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i) out.push(kelmor.GetNodeValue(i, "Displace", 3));
    return out;
}
function refusal(file) {
    try {
        dyna.Restore(file);
    } catch (e) {
        return e.message;
    }
    throw new Error("failed: " + file + " was restored");
}

[1, 3].forEach(function (threads) {
    // The saved runs: 20 cycles saved, then 20 more as the reference of the continuation.
    var after = [];
    combos.forEach(function (c, i) {
        column(threads, c[0], c[1], 10);
        dyna.Solve(20);
        dyna.Save("switch_misfit_" + i + ".sav");
        dyna.Solve(20);
        after.push(displacements());
    });
    combos.forEach(function (saved, i) {
        combos.forEach(function (model, j) {
            if (i === j) return;
            var what = "threads " + threads + ", saved " + saved + " into " + model;
            column(threads, model[0], model[1], 10);
            var before = displacements();
            var text = refusal("switch_misfit_" + i + ".sav");
            check(text.indexOf("does not fit the current model: the file may ") > 0, what + ": " + text);
            check(text.indexOf("unknown model code") < 0 && text.indexOf("ends early") < 0, what + ": " + text);
            check(text.indexOf("with the same modules switched on), then restore. Nothing was restored.") > 0,
                  what + ": the advice names the modules: " + text);
            for (var k = 0; k < 2; ++k) {
                var setting = keys[k] + " " + saved[k];
                var named = text.indexOf('dyna.Set("' + setting + '")') > 0;
                check(named === (saved[k] !== model[k]), what + ": " + setting + " named: " + text);
                if (saved[k] === model[k]) continue;
                var clause = saved[k] ? "the file may hold " + names[k] + ", which is switched off in this model"
                                      : "the file may have been saved with " + names[k] +
                                            " switched off, which is on in this model";
                check(text.indexOf(clause) > 0, what + ": " + clause + ": " + text);
            }
            check(dyna.GetValue("Iter_Now") === 0, what + ": the clock is kept");
            check(JSON.stringify(displacements()) === JSON.stringify(before), what + ": the nodes are kept");
            // The advice works: switched as at the save, the file restores and goes on alike.
            for (var k = 0; k < 2; ++k)
                if (saved[k] !== model[k]) dyna.Set(keys[k] + " " + saved[k]);
            dyna.Restore("switch_misfit_" + i + ".sav");
            check(dyna.GetValue("Iter_Now") === 20, what + ": restored at cycle 20");
            dyna.Solve(20);
            check(JSON.stringify(displacements()) === JSON.stringify(after[i]), what + ": the run goes on alike");
        });
        // Another grid: the reason is the grid's, with or without the switches turned.
        [saved, combos[(i + 1) % 4]].forEach(function (model) {
            column(threads, model[0], model[1], 12);
            var text = refusal("switch_misfit_" + i + ".sav");
            check(text.indexOf("does not fit the current model") > 0 && text.indexOf("the file may ") < 0 &&
                      text.indexOf("Config_") < 0,
                  "threads " + threads + ", saved " + saved + " into another grid " + model + ": " + text);
        });
    });
});
print("restore switch misfit ok");
