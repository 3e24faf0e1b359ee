// A state file whose bytes changed after the save (a flipped bit in the header, the nodes, the
// elements or the check itself, a NaN in a double, a byte cut off) is refused by dyna.Restore
// with the model left as it was; the intact file restores, and so does the same file without
// its check, as earlier builds wrote it, to the same values. A file cut by its check, or one whose
// sections carry the tags of a build that writes the check cut by its check and its mark, is refused.
run("lib/assert.js");
run("lib/block_state_models.js");

var edit = "/usr/bin/python3 " + GetSrcDir() + "lib/byte_edit.py ";
sys("rm -rf damaged_state_files && mkdir damaged_state_files");
var dir = GetCurDir() + "/damaged_state_files/";

function same(actual, expected, what) {
    check(actual.length === expected.length, what + ": " + actual.length + " values instead of " + expected.length);
    for (var i = 0; i < actual.length; ++i)
        check(actual[i] === expected[i], what + ": " + actual[i] + " instead of " + expected[i]);
}

blockStateHex();
dyna.Solve(60);
dyna.Save(dir + "good.sav");
var saved = blockStateValues();
dyna.Solve(20);
var moved = blockStateValues();
check(moved.join() !== saved.join(), "the model moved on since the save");

// The header takes 20 bytes, each of the 27 nodes 208; the check the last 24.
var damages = [
    ["step bit", "xor 8 0x01", "is damaged"],
    ["time sign", "xor 19 0x80", "is damaged"],
    ["node coordinate", "xor 30 0x10", "is damaged"],
    ["node velocity NaN", "nan 92", "is damaged"],
    ["element stress NaN", "nan " + (20 + 27 * 208), "is damaged"],
    ["last block byte", "xor -25 0x04", "is damaged"],
    ["checksum", "xor -24 0x01", "is damaged"],
    ["check tag", "xor -1 0x20", "is damaged"],
    ["one byte cut", "cut 1", "is cut"],
    ["check and mark cut", "cut 40", "is cut"],
];
for (var k = 0; k < damages.length; ++k) {
    var d = damages[k];
    sys(edit + dir + "good.sav " + dir + "bad.sav " + d[1]);
    var text = null;
    try {
        dyna.Restore(dir + "bad.sav");
    } catch (e) {
        text = e.message;
    }
    check(text !== null, d[0] + ": restored");
    check(text.indexOf("dyna.Restore: ") === 0 && text.indexOf(d[2]) > 0, d[0] + ": " + text);
    check(text.indexOf("Nothing was restored") > 0, d[0] + ": " + text);
    check(dyna.GetValue("Iter_Now") === 80, d[0] + ": the clock moved to " + dyna.GetValue("Iter_Now"));
    same(blockStateValues(), moved, d[0] + ": the model changed");
}

// The intact file, and the same bytes without their check.
dyna.Restore(dir + "good.sav");
check(dyna.GetValue("Iter_Now") === 60, "the intact file restores");
same(blockStateValues(), saved, "restored from the intact file");
dyna.Solve(20);
// As an earlier build wrote it: without the mark (16 bytes) before its check, and with the
// version of those builds (2019040300001 for 2019040300002).
sys(edit + dir + "good.sav " + dir + "uncut.sav cut 40");
sys(edit + dir + "uncut.sav " + dir + "unchecked.sav xor 0 0x03");
dyna.Restore(dir + "unchecked.sav");
same(blockStateValues(), saved, "restored from the file without its check");
// Cut by its check alone, the mark shows the file was cut.
sys(edit + dir + "good.sav " + dir + "cut_check.sav cut 24");
var cutCheck = null;
try { dyna.Restore(dir + "cut_check.sav"); } catch (e) { cutCheck = e.message; }
check(cutCheck !== null && cutCheck.indexOf("is cut: it lacks the check") > 0, "cut by its check: " + cutCheck);
// Saved again, the file carries its check once more: the same bytes as the first save.
dyna.Save(dir + "again.sav");
sys("cmp -s " + dir + "good.sav " + dir + "again.sav && echo 'saved again: the same bytes'");

// Pore seepage keeps working values between cycles: the file has their section before its check.
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("PoreSeepage_Cal 1");
kelmor.GenBrick3D(0.5, 0.5, 1, 1, 1, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 8e6, 0.25, 0, 0, 0, 0);
poresp.SetPropByCoord(1000, 2e8, 1, 0.5, [1e-9, 1e-9, 1e-9], 1, -1, 2, -1, 2, -1, 2);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("Time_Step 2e-5");
dyna.Solve(10);
dyna.Save(dir + "working.sav");
sys(edit + dir + "working.sav " + dir + "cut.sav cut 40");
var cutText = null;
try { dyna.Restore(dir + "cut.sav"); } catch (e) { cutText = e.message; }
check(cutText !== null && cutText.indexOf("is cut: it lacks the check") > 0, "the cut file: " + cutText);
check(dyna.GetValue("Iter_Now") === 10, "the cut file moved the clock");
// Cut where its working values begin, it ends as a file of a model without them would.
sys("/usr/bin/python3 -c \"import struct; d = open('" + dir + "working.sav', 'rb').read(); " +
    "i = d.rfind(b'TVXWORK2'); n = struct.unpack('<Q', d[i - 8:i])[0]; " +
    "open('" + dir + "no_working.sav', 'wb').write(d[:i - 8 - n])\"");
dyna.Solve(5);
var noWorking = null;
try { dyna.Restore(dir + "no_working.sav"); } catch (e) { noWorking = e.message; }
check(noWorking !== null && noWorking.indexOf("is cut: it lacks the check") > 0, "cut by its working values: " + noWorking);
check(dyna.GetValue("Iter_Now") === 15, "the file cut by its working values moved the clock");
dyna.Restore(dir + "working.sav");
check(dyna.GetValue("Iter_Now") === 10, "the whole file restores");
print("damaged state files ok");
