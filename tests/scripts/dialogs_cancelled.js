// Calls that leave out their path (or frame rate) ask a dialog; the console has none, so each
// answers as a cancelled dialog: undefined, nothing raised, nothing changed.
run("lib/assert.js");

var answers = [
    ["kelmor.ImportGrid(4)", function () { return kelmor.ImportGrid(4); }],
    ["kelmor.ImportGrid('gmsh', '')", function () { return kelmor.ImportGrid("gmsh", ""); }],
    ["kelmor.ImportGrid(2, 'ignored', 1)", function () { return kelmor.ImportGrid(2, "ignored", 1); }],
    ["fracsp.ImportGrid('ansys')", function () { return fracsp.ImportGrid("ansys"); }],
    ["fracsp.ImportGrid(2, '')", function () { return fracsp.ImportGrid(2, ""); }],
    ["kelmor.SetMatByStratum()", function () { return kelmor.SetMatByStratum(); }],
    ["kelmor.SetMatByStratum('', 2)", function () { return kelmor.SetMatByStratum("", 2); }],
    ["result.dump()", function () { return result.dump(); }],
    ["sel.dump()", function () { return sel.dump(); }],
    ["sel.dump('')", function () { return sel.dump(""); }],
    ["sel.restore()", function () { return sel.restore(); }],
    ["view.BeginRec('cancelled_rate.avi')", function () { return view.BeginRec("cancelled_rate.avi"); }],
];
sel.new("a"); sel.new("b");
for (var i = 0; i < answers.length; ++i) {
    var answer = answers[i][1]();
    print(answers[i][0] + " -> " + answer);
    check(answer === undefined, answers[i][0] + " answers undefined");
}
// Nothing was imported (the generator refuses a model with elements), the channels stayed.
check(sel.size() === 3, "three channels after the cancelled restore: " + sel.size());
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);  // one element alone: nothing came before it
print("dialogs cancelled ok");
