// The solve's check of the nodes' stiffness sums is skipped only while nothing it reads has
// changed since it last passed: after a first solve and a second of the same model, a change that
// makes a sum infinite (one element's moduli, in either displacement mode; the model of an element
// given them; a node moved into the plane of a face of its element) refuses the next solve with
// the check's text, and putting the moduli or the model back lets the solve run again.
run("lib/assert.js");

var refusal = "gives its nodes a stiffness that is no finite number";
function base() {
    dyna.Clear();
    dyna.Set("Output_Interval 1000000");
    dyna.Set("Gravity 0 0 0");  // at rest: nothing the check reads moves
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
}
function solve() {
    try {
        dyna.Solve(1);
    } catch (e) {
        return e.message;
    }
    return "";
}
var corner = function () { return kelmor.GetNodeID(1, 1, 1); };
var cases = [
    {
        what: "one element's moduli",
        change: function () { kelmor.SetElemValue(8, "Young", 1e308); },
        undo: function () { kelmor.SetElemValue(8, "Young", 1e8); },
    },
    {
        what: "the model of an element given them",
        before: function () {
            kelmor.SetElemValue(8, "Model", 0);
            kelmor.SetElemValue(8, "Young", 1e308);
        },
        change: function () { kelmor.SetElemValue(8, "Model", 1); },
        undo: function () { kelmor.SetElemValue(8, "Model", 0); },
    },
    {
        what: "a node moved into its element's face",
        change: function () { kelmor.SetNodeValue(corner(), "Coord", 0.5, 3); },
    },
    {
        what: "one element's moduli in large displacement",
        before: function () { dyna.Set("Large_Displace 1"); },
        change: function () { kelmor.SetElemValue(8, "Young", 1e308); },
        undo: function () { kelmor.SetElemValue(8, "Young", 1e8); },
    },
];
cases.forEach(function (c) {
    [1, 3].forEach(function (threads) {
        var what = c.what + " on " + threads + " threads";
        base();
        dyna.Set("Para_Threads_Num " + threads);
        if (c.before) c.before();
        check(solve() === "", what + ": the first solve runs");
        check(solve() === "", what + ": the same model solves again");
        c.change();
        var text = solve();
        check(text.indexOf(refusal) >= 0, what + ": refused, " + JSON.stringify(text));
        check(solve().indexOf(refusal) >= 0, what + ": refused again");
        if (!c.undo) return;
        c.undo();
        check(solve() === "", what + ": put back, the solve runs");
    });
});
print("pre check changes ok");
