// The second process of bar_plastic_restart_new_process: the model built anew restores the state
// saved at cycle 200 by the first and runs on to cycle 300 with the bits of the first process's
// uninterrupted run (its state at cycle 300, restored).
run(GetSrcDir() + "../lib/assert.js");
run(GetSrcDir() + "../lib/plastic_bars_model.js");
plasticBarsModel(3);
dyna.Restore("at300.sav");
check(dyna.GetValue("Iter_Now") === 300, "the uninterrupted run's state at cycle 300");
var straight = plasticBarsState();
check(straight[6 * 6 + 0] !== 0, "the bolt yielded");
plasticBarsModel(3);
dyna.Restore("at200.sav");
dyna.Solve(100);
var parting = plasticBarsParting(straight, plasticBarsState());
check(parting === "", "restored at cycle 200 in a new process, the run keeps the bits: " + parting);
print("plastic bar restore new process ok");
