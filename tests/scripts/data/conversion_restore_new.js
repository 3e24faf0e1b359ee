// The second process of conversion_restore_new_process: the model built anew restores the states
// saved at cycles 30 and 300 by the first and runs on to cycle 1300 with the bits of the first
// process's uninterrupted run (its state at cycle 1300, restored).
run(GetSrcDir() + "../lib/assert.js");
run(GetSrcDir() + "../lib/conversion_model.js");
conversionModel(3);
dyna.Restore("at1300.sav");
check(dyna.GetValue("Iter_Now") === 1300, "the uninterrupted run's state at cycle 1300");
var straight = conversionState();
[[300, 1000], [30, 1270]].forEach(function (at) {
    conversionModel(3);
    dyna.Restore("at" + at[0] + ".sav");
    dyna.Solve(at[1]);
    var parting = conversionParting(conversionState(), straight);
    check(parting === "", "restored at cycle " + at[0] + " in a new process, the run keeps the bits: " + parting);
});
print("conversion restore new process ok");
