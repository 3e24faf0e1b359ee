// The commands that read a series of saved states refuse an interval or a number below 1 (an
// interval of 0 reads one state again and again, no state writes a file of its header only),
// keeping the files an earlier call wrote and the model as it was. The monitor file rebuilt from
// the saved states holds the values of the run's own monitor file (to the 6 digits it prints).
// The rebuilt result stream lies in the run's Result folder; its command returns 0, and raises
// with the kernel's reason when it writes nothing (a refused series, a missing state).
run("lib/assert.js");

var folder = "saved_series_refusals";
sys("rm -rf " + folder + " && mkdir -p " + folder);
SetCurDir(folder);
var here = GetCurDir();
function readRows(kinds) {
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js " + kinds);
    run(here + "/rows.js");
}
// The checksums of the files the commands write, "missing" for one not there.
var digest;
function digests() {
    sys("(for f in SystemEnergy.dat ElementsAndSpringsAboveDisplacement.dat SortResult.txt PostMonitor.dat " +
        "Result/ZoziToQarn.msr; do md5sum $f 2>/dev/null || echo missing $f; done) | tr '\\n' ' ' | " +
        "sed \"s/^/digest = '/; s/$/';/\" > " + here + "/digest.js");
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
dyna.Set("Monitor_Iter 10");
dyna.Monitor("block", "zdis", 0, 0, 2);
dyna.Solve(30);

var all = [-1, 3];
var commands = [
    function (i, n) { dyna.ExportSystemEnergy(10, i, n); },
    function (i, n) { kelmor.ExportVolumeInfoExceedMagDisp(10, i, n, 0); },
    function (i, n) { dyna.ExportSortedDataByCoord("element", true, 10, i, n, all, all, all); },
    function (i, n) { dyna.ExportSortedDataByGroup("element", false, 10, i, n, 1, 1); },
    function (i, n) { dyna.ExportMoitorFilePost(10, i, n); },
    function (i, n) {
        var raised = "";
        try {
            check(dyna.BuildMsrFromSavedStates(10, i, n) === 0, "the rebuild returns 0");
        } catch (e) {
            raised = String(e);
        }
        check((raised !== "") === (i < 1 || n < 1), "the rebuild raises only when refused: " + raised);
        if (raised !== "")
            check(raised.indexOf("should both be at least 1") >= 0, "the reason is raised: " + raised);
    },
];
commands.forEach(function (c) { c(10, 3); });
var written = digests();
check(written.indexOf("missing") < 0, "every file written: " + written);
// The node rows of the sorted export end with a tab before the line break, its header does not.
var endings;
sys("awk 'NR == 1 { h = /\\t$/ } NR > 1 { n++; if (/\\t$/) t++ } END { printf \"endings = [%d, %d, %d];\", h, n, t }' " +
    "SortResult.txt > " + here + "/endings.js");
run(here + "/endings.js");
check(endings[0] === 0 && endings[1] > 0 && endings[2] === endings[1], "line endings of SortResult.txt: " + endings);

// The rebuilt monitor rows against the run's.
readRows("monitorrows=Result/MonitorInfo.dat");
var runRows = monitorRows;
readRows("monitorrows=PostMonitor.dat");
check(monitorRows.length === 3, "three rebuilt rows");
for (var k = 0; k < 3; ++k) {
    check(monitorRows[k][0] === runRows[k][0], "cycle of row " + k);
    near(monitorRows[k][2], runRows[k][2], 1e-6 * Math.abs(runRows[k][2]), "zdis of row " + k);
}

var top = kelmor.GetNodeID(0, 0, 2);
var before = [dyna.GetValue("Iter_Now"), kelmor.GetNodeValue(top, "Displace", 3)].join();
[[0, 3], [10, 0], [-10, 3], [10, -2]].forEach(function (series) {
    commands.forEach(function (c, i) {
        if (i < commands.length - 1)
            expectRefused(function () { c(series[0], series[1]); }, "at least 1");
        else
            c(series[0], series[1]);
        check(digests() === written, "command " + i + " with interval " + series[0] + " and number " + series[1] +
                                         " keeps the files");
    });
});
check([dyna.GetValue("Iter_Now"), kelmor.GetNodeValue(top, "Displace", 3)].join() === before, "the model kept");

// A state missing from the series: the rebuild raises why, the stream written before stays.
var missing = "";
try {
    dyna.BuildMsrFromSavedStates(10, 10, 5);
} catch (e) {
    missing = String(e);
}
check(missing.indexOf("Fail to run dyna.BuildMsrFromSavedStates") >= 0 && missing.indexOf("40.sav failed") >= 0,
      "a missing state raises: " + missing);
check(digests() === written, "the missing state keeps the files");
check([dyna.GetValue("Iter_Now"), kelmor.GetNodeValue(top, "Displace", 3)].join() === before, "the model kept");

print("saved series refusals ok");
