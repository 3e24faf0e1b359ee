// link.CreateByCoord joins the block nodes nearest to its two points: without block nodes it is
// refused (a script error with the kernel's message) and creates nothing; when both points find
// the same node it says so in the output, creates nothing and raises; with the mesh made
// afterwards the same call links the nodes. A value read or written that the kernel refuses
// raises too, never reads 0.
run("lib/assert.js");

// Calls fn and throws unless it raised an Error whose message begins with text.
function raises(fn, text, what) {
    try {
        fn();
    } catch (e) {
        check(String(e.message).indexOf(text) === 0, what + ": " + JSON.stringify(e.message));
        return;
    }
    throw new Error("failed: " + what + ": no exception");
}

dyna.Clear();
var a = [1, 0, 1], b = [1, 1, 1];
[["no block nodes yet", a, b], ["one point twice, no nodes", a, a]].forEach(function (c) {
    raises(function () { link.CreateByCoord(c[1], c[2], 1); }, "Failed to run \"link.CreateByCoord(<>)\".", c[0] + ": refused");
    check(dyna.GetValue("Total_Link_Num") === 0, c[0] + ": no link");
});
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
[["both points at one node", a, [1.01, 0, 1.01]], ["both points nearest one node", [0.1, 0, 0], [0, 0.1, 0]]].forEach(
    function (c) {
        raises(function () { link.CreateByCoord(c[1], c[2], 1); }, "Failed to run \"link.CreateByCoord(<>)\".",
               c[0] + ": said in the output");
        check(dyna.GetValue("Total_Link_Num") === 0, c[0] + ": no link");
    });
check(link.CreateByCoord(a, b, 1) === 0, "two nodes linked");
check(dyna.GetValue("Total_Link_Num") === 1, "one link");
var ends = [link.GetElemValue(1, "NodeID1"), link.GetElemValue(1, "NodeID2")];
check(ends[0] === kelmor.GetNodeID(1, 0, 1) && ends[1] === kelmor.GetNodeID(1, 1, 1), "the nodes at the two points");
near(link.GetElemValue(1, "Length"), 1, 1e-12, "its length");
[["GetElemValue", [2, "Length"]], ["GetElemValue", [1, "Lenght"]], ["GetElemValue", [1, "LinkForce", 4]],
 ["SetElemValue", [2, "Group", 3]], ["SetElemValue", [1, "Colour", 3]]].forEach(function (c) {
    raises(function () { link[c[0]].apply(link, c[1]); }, "Failed to run \"link." + c[0] + "(<>)\".",
           "link." + c[0] + "(" + c[1] + ")");
});
check(link.GetElemValue(1, "Group") === 1, "the refused set changed nothing");
dyna.Clear();

print("link refusals ok");
