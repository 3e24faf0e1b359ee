// The first process of conversion_restore_new_process: the conversion model saved at cycles 30
// and 300, and at cycle 1300 of its uninterrupted run.
run(GetSrcDir() + "../lib/conversion_model.js");
conversionModel(3);
dyna.Solve(30);
dyna.Save("at30.sav");
dyna.Solve(270);
dyna.Save("at300.sav");
dyna.Solve(1000);
dyna.Save("at1300.sav");
print("conversion states saved");
