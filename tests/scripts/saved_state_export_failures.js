// The exports over saved states that cannot read a state (one beyond the saved series, or a
// state that does not fit an empty model) raise and keep the file an earlier call wrote; the
// model stays as it was, as it does after a series read in full.
run("lib/assert.js");

var folder = "saved_state_export_failures";
sys("rm -rf " + folder + " && mkdir -p " + folder);
SetCurDir(folder);
var here = GetCurDir();
var digest;
function digests() {
    sys("(for f in ElementsAndSpringsAboveDisplacement.dat PostMonitor.dat; do md5sum $f 2>/dev/null || " +
        "echo missing $f; done; wc -l < ElementsAndSpringsAboveDisplacement.dat; wc -l < PostMonitor.dat) | " +
        "tr '\\n' ' ' | sed \"s/^/digest = '/; s/$/';/\" > " + here + "/digest.js");
    run(here + "/digest.js");
    return digest;
}

dyna.Clear();
kelmor.GenBrick3D(1, 1, 2, 1, 1, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
dyna.Set("Gravity 0 0 -10");
kelmor.ApplyGravity();
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("SaveFile_Out 1");
dyna.Set("Output_Interval 10");
dyna.Monitor("block", "zdis", 0, 0, 2);
dyna.Solve(30);

var exports = [
    ["kelmor.ExportVolumeInfoExceedMagDisp", function (n) { return kelmor.ExportVolumeInfoExceedMagDisp(10, 10, n, 0); }],
    ["dyna.ExportMoitorFilePost", function (n) { return dyna.ExportMoitorFilePost(10, 10, n); }],
];
// A series read in full puts the model back as well: the last state read does not stay in it.
var topNode = kelmor.GetNodeID(0, 0, 2);
var atEnd = [dyna.GetValue("Iter_Now"), dyna.GetValue("Time_Now"), kelmor.GetNodeValue(topNode, "Displace", 3)].join();
exports.forEach(function (e) {
    check(e[1](3) === undefined, e[0] + " of three states");
    var now = [dyna.GetValue("Iter_Now"), dyna.GetValue("Time_Now"), kelmor.GetNodeValue(topNode, "Displace", 3)].join();
    check(now === atEnd, e[0] + " puts the model back: " + now + " instead of " + atEnd);
});
var written = digests();
// A header and a row per state.
check(/ 4 4 $/.test(written) && written.indexOf("missing") < 0, "both files written: " + written);

function refused(e, what) {
    var raised = "";
    try { e[1](5); } catch (err) { raised = String(err); }
    var head = "Error: Failed to run " + e[0] + "(<>).";
    check(raised.indexOf(head) === 0, e[0] + " raises " + what + ": " + raised);
    check(raised.indexOf("Loading the save file ./Result/") > 0, e[0] + " says which state: " + raised);
    check(digests() === written, e[0] + " " + what + " keeps the file: " + digests());
}

// States 40 and 50 were never saved.
var top = kelmor.GetNodeID(0, 0, 2);
var before = [dyna.GetValue("Iter_Now"), kelmor.GetNodeValue(top, "Displace", 3)].join();
exports.forEach(function (e) { refused(e, "beyond the saved states"); });
check([dyna.GetValue("Iter_Now"), kelmor.GetNodeValue(top, "Displace", 3)].join() === before, "the model kept");

// The saved states do not fit an empty model.
dyna.Clear();
exports.forEach(function (e) { refused(e, "in an empty model"); });
check(dyna.GetValue("Total_Node_Num") === 0, "the model stays empty");

print("saved state export failures ok");
