// Writes the PCMM state-dump fixture of state_dump_compat.js: run once, by hand, with the program
// whose dump layout and restore the fixture keeps (one that wrote no PCMM elements). The values
// are those that program reads back after restoring the dump into a freshly built model, and 100
// cycles on.
run(GetSrcDir() + "../lib/pcmm_state_model.js");
var data = GetSrcDir();
var lines = [];
pcmmStateModel();
dyna.Solve(200);
dyna.Save(data + "pcmm_state.sav");
pcmmStateModel();
dyna.Restore(data + "pcmm_state.sav");
lines.push("var pcmmStateSaved = " + JSON.stringify(pcmmStateValues()) + ";");
dyna.Solve(100);
lines.push("var pcmmStateLater = " + JSON.stringify(pcmmStateValues()) + ";");
print(lines.join("\n"));
