// Writes the state-dump fixtures of state_dump_compat.js: run once, by hand, with the program
// whose dump layout and restore the fixtures keep. The values are those that program reads back
// after restoring each dump into a freshly built model, and 50 cycles on.
run(GetSrcDir() + "../lib/block_state_models.js");
var data = GetSrcDir();
var lines = [];
blockStateHex();
dyna.Solve(150);
dyna.Save(data + "block_state_hex.sav");
blockStateHex();
dyna.Restore(data + "block_state_hex.sav");
lines.push("var blockStateHexSaved = " + JSON.stringify(blockStateValues()) + ";");
dyna.Solve(50);
lines.push("var blockStateHexLater = " + JSON.stringify(blockStateValues()) + ";");
blockStateTets(data + "block_state_tets.msh");
dyna.Solve(150);
dyna.Save(data + "block_state_tets.sav");
blockStateTets(data + "block_state_tets.msh");
dyna.Restore(data + "block_state_tets.sav");
lines.push("var blockStateTetsSaved = " + JSON.stringify(blockStateValues()) + ";");
dyna.Solve(50);
lines.push("var blockStateTetsLater = " + JSON.stringify(blockStateValues()) + ";");
print(lines.join("\n"));
