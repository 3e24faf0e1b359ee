// The first process of bar_plastic_restart_new_process: the yielding bolt and burning hole saved
// at cycle 200 and at cycle 300 of their uninterrupted run.
run(GetSrcDir() + "../lib/plastic_bars_model.js");
plasticBarsModel(3);
dyna.Solve(200);
dyna.Save("at200.sav");
dyna.Solve(100);
dyna.Save("at300.sav");
print("plastic bar states saved");
