// Values no calculation can use are refused and change nothing: strata of infinite stiffness or
// a Poisson's ratio of 0.5 and more, element whole numbers given as fractions, infinities or NaN,
// settings with text hidden behind a NUL or with no value at all, a list of 2^32 - 1 entries
// (refused by its length, before any entry is read), and an element of the user-defined model
// without its library, which the solve refuses before its first cycle.
run("lib/assert.js");

var start = GetCurDir();
sys("rm -rf unusable_values && mkdir unusable_values");
cd(start + "/unusable_values");

dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
sys("printf 'QarnGrid 2 2 4 4\\n-1 -1 -5\\n3 -1 -5\\n-1 3 -5\\n3 3 -5\\n' > top.grd");

function stratum(values) {
    sys("printf '1\\ntop.grd " + values + "\\n' > layers.txt");
    return function () { kelmor.SetMatByStratum("layers.txt"); };
}
function elemValues() {
    var out = [];
    for (var i = 1; i <= 8; ++i)
        for (var name of ["Young", "Poisson", "Density", "Group", "Model", "State"])
            out.push(kelmor.GetElemValue(i, name));
    return out.join();
}
var before = elemValues();
var fail = "Fail to run \"kelmor.SetMatByStratum();\".\n";
var strata = ["3000 inf 0.25 0 0 30 0", "3000 1e9 0.5 0 0 30 0", "3000 1e9 0.75 0 0 30 0",
              "3000 1e9 0.25 0 0 90 0", "nan 1e9 0.25 0 0 30 0"];
for (var s = 0; s < strata.length; ++s) {
    var threw = false;
    try { stratum(strata[s])(); } catch (e) { threw = e.message.indexOf(fail) === 0; }
    check(threw, "stratum " + strata[s] + " taken");
    check(elemValues() === before, "stratum " + strata[s] + " changed the elements");
}
stratum("3000 1e308 0.25 0 0 30 0")();
// The mean over the sample points of one value is that value, to round-off.
near(kelmor.GetElemValue(1, "Young"), 1e308, 1e296, "the mean of moduli near the largest double");
// Such a modulus passes its range, but the stiffness its nodes sum is infinite: the solve, static
// or dynamic, refuses to start rather than run with infinite virtual masses or a step of 0.
function solveRefused(what, run) {
    var text = "";
    try { run(); } catch (e) { text = e.message; }
    check(text.indexOf("its Young's modulus 1e+308 gives its nodes a stiffness that is no finite number") >= 0,
          what + ": the solve is refused (" + text + ")");
    check(dyna.GetValue("Iter_Now") <= 1, what + ": no cycle ran");
}
solveRefused("stratum of 1e308", function () { dyna.Solve(5); });
kelmor.SetMat(2500, 1e308, 0.25, 0, 0, 30, 0);
solveRefused("SetMat 1e308", function () { dyna.Solve(5); });
dyna.Set("If_Virtural_Mass 0");
solveRefused("SetMat 1e308, dynamic", function () { dyna.DynaCycle(1e-3); });
dyna.Set("If_Virtural_Mass 1");
kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
before = elemValues();

var whole = [["Group", -Infinity], ["Group", NaN], ["Group", 2.5], ["Group", 4294967296],
             ["Model", 0.5], ["Model", NaN], ["State", 1.5], ["FailureIter", Infinity]];
// (Each shows its refusal; the setter raises nothing.)
for (var w = 0; w < whole.length; ++w) {
    expectRefused(function () { kelmor.SetElemValue(1, whole[w][0], whole[w][1]); }, "Nothing was changed.");
    check(elemValues() === before, whole[w][0] + " " + whole[w][1] + " changed the element");
}
kelmor.SetElemValue(1, "Group", -2147483648);
check(kelmor.GetElemValue(1, "Group") === -2147483648, "the lowest group");
kelmor.SetElemValue(1, "Group", 1);

dyna.Set("Time_Step 1e-4");
dyna.Set("Exit_Iter 7");
expectThrows(function () { dyna.Set("Time_Step 1e-5\0junk"); },
             "Error! The setting \"Time_Step 1e-5\" is followed by a NUL character and more text. Nothing was changed.\r\n");
expectThrows(function () { dyna.Set("Exit_Iter  "); },
             "Fail to run dyna.Set(<>);\r\nA global setting must hold the two parts \"keyword\" and \"value\", now it is: Exit_Iter  \n");
check(dyna.GetValue("Time_Step") === 1e-4 && dyna.GetValue("Exit_Iter") === 7, "the settings changed");

// The list's first entry is never read: its length refuses it.
var walked = false;
var sparse = [];
sparse.length = 4294967295;
Object.defineProperty(sparse, 0, { get: function () { walked = true; throw new Error("walked"); } });
expectThrows(function () { mpm.SetFailCond("none", sparse); }, "invalid aPara argument.\n");
check(!walked, "the sparse list was walked");
// Just under the longest text and far longer than any command reads: refused by its length too.
var longest = [];
longest.length = 1073741823;
Object.defineProperty(longest, 0, { get: function () { walked = true; throw new Error("walked"); } });
expectThrows(function () { mpm.SetFailCond("none", longest); }, "invalid aPara argument.\n");
check(!walked, "the list of 2^30 - 1 was walked");

// A NUL inside a file name or a keyword is refused, never cut there.
sys("rm -f nul_cut.sav");
expectThrows(function () { dyna.Save("nul_cut.sav\0/elsewhere"); },
             "Invalid strModelName argument.\r\nError! The text \"nul_cut.sav\" is followed by a NUL character and more text. Nothing was done.\r\n");
sys("test -e nul_cut.sav && echo 'the cut name was written'");
expectThrows(function () { heatcd.GetNodeValue(1, "Temp\0junk"); },
             "invalid strName argument.\nError! The text \"Temp\" is followed by a NUL character and more text. Nothing was done.\r\n");
expectThrows(function () { kelmor.GetElemValue(1, "Young\0junk"); },
             "Invalid msValueName argument\r\nError! The text \"Young\" is followed by a NUL character and more text. Nothing was done.\r\n");

kelmor.SetElemValue(3, "Model", 1024);
var solveText = null;
try { dyna.Solve(10); } catch (e) { solveText = e.message; }
check(solveText !== null && solveText.indexOf("Group 1, element 3 has the user-defined model (1024) on") > 0,
      "the solve ran: " + solveText);
check(dyna.GetValue("Iter_Now") === 0, "cycles ran: " + dyna.GetValue("Iter_Now"));
cd(start);
print("unusable values ok");
