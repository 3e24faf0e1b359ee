// The model of script_bar_record_files: bars alone (lib/bars_alone_model.js), with bar monitors,
// result pairs and state dumps; the files it writes are compared with those of an earlier build
// (bar_record_files/).
run(GetSrcDir() + "../lib/bars_alone_model.js");
barsAloneModel();
dyna.Set("Output_Interval 100");
dyna.Set("Monitor_Iter 20");
dyna.Set("Msr_Out 1");
dyna.Set("SaveFile_Out 1");
var keys = ["a_xacc", "a_xvel", "a_xdis", "a_xforce", "a_zrot", "a_shear_force1", "a_normal_force", "a_normal_moment"];
for (var k = 0; k < keys.length; ++k) {
    dyna.Monitor("bar", keys[k], 2.5, 0, 0);
    dyna.Monitor("bar", keys[k], 0, 1, 3);
}
dyna.Solve(200);
dyna.Save("bars.sav");
dyna.Restore("bars.sav");
dyna.Save("bars_again.sav");
dyna.Solve(100);
dyna.OutputMonitorData();
print("plastic strain", bar.GetSegValue(1, 6, "PlasticStrain", 1), "hole", bar.GetSegValue(3, 2, "LocalForce", 1),
      "pile", bar.GetNodeValue(2, 7, "RotaDisp", 2));
