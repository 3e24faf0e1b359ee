// The commonest naming mistakes: each is refused with a message that names what was given and
// what is accepted (the console case checks the texts, in English and with --lang zh in
// Chinese), and leaves the model as it was, compared through values by name.
run("lib/assert.js");

kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
dyna.Set("If_Cal_Bar 1");
check(bar.CreateByCoord("blot", [0, 0, 0], [0, 0, 1], 2) === 0, "one bolt");
dyna.Monitor("block", "xdis", 0, 0, 0);

// The model as values by name.
function state() {
    return [dyna.GetValue("Time_Step"), dyna.GetValue("Particle_Cal_Type"), dyna.GetValue("Total_Block_Num"),
            dyna.GetValue("Total_Bar_Num"), dyna.GetValue("Total_Particle_Num"), kelmor.GetNodeValue(1, "Mass"),
            kelmor.GetElemValue(1, "Model"), kelmor.GetElemValue(1, "Tension"), kelmor.GetElemValue(1, "Young"),
            bar.GetBarInfo(1, "Type"), bar.GetBarInfo(1, "TotalSeg")].join();
}

// What a refused call gives back: "throws", or its return value; a thrown text must match the
// pattern given (every refusal is a script error; a few calls report one by their result).
function outcome(fn, pattern) {
    try {
        return String(fn());
    } catch (e) {
        check(!pattern || pattern.test(e.message), "error text " + JSON.stringify(e.message));
        return "throws";
    }
}

var before = state();
var mistakes = [
    ["unknown setting keyword", function () { return dyna.Set("Tme_Step 1e-3"); }, "throws"],
    ["unknown global value", function () { return dyna.GetValue("Time_Stepp"); }, "throws"],
    ["particle type out of its choices", function () { return dyna.Set("Particle_Cal_Type 7"); }, "throws"],
    ["unknown node value name", function () { return kelmor.GetNodeValue(1, "Mas"); }, "throws"],
    ["unknown element value name", function () { return kelmor.SetElemValue(1, "Tensoin", 5); }, "throws"],
    ["node id out of range", function () { return kelmor.GetNodeValue(99, "Mass"); }, "throws"],
    ["element id out of range", function () { return kelmor.GetElemValue(99, "Model"); }, "throws"],
    ["bar id out of range", function () { return bar.GetBarInfo(9, "TotalSeg"); }, "throws"],
    ["bad bar type", function () { return bar.CreateByCoord("Cable", [0, 0, 0], [0, 0, 1], 2); }, "throws"],
    ["bad block monitor quantity", function () { return dyna.Monitor("block", "xdiss", 0, 0, 0); }, "throws"],
    ["bad global monitor quantity", function () { return dyna.Monitor("gvalue", "gv_solid_unbalance"); }, "throws"],
    ["unknown information to print", function () { return dyna.Print("Monitors"); }, "throws"],
    ["unknown block law", function () { return kelmor.SetModel("Mohr"); }, "throws",
     /You can choose "none","linear","DP","MC",.*"Custom";\r\nNow it is "Mohr"\.\r\n$/],
    ["unknown interface law", function () { return kelmor.SetIModel("Mohr"); }, "throws",
     /You can choose "linear","brittleMC",.*"Custom";\r\nNow it is "Mohr"\.\r\n$/],
    ["unknown particle law", function () { return sabulo.SetModel("Mohr"); }, "throws",
     /You can choose "none","linear","brittleMC",.*"Custom";\r\nNow it is "Mohr"\.\r\n$/],
];
for (var i = 0; i < mistakes.length; ++i) {
    var m = mistakes[i];
    var got = outcome(m[1], m[3]);
    check(got === m[2], m[0] + ": " + got + " instead of " + m[2]);
    check(state() === before, m[0] + " changed the model: " + state() + " instead of " + before);
}
// A fixity or release along an axis that is no axis is refused and fixes or frees no node.
function fixities() {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n)
        for (var c = 1; c <= 3; ++c) out.push(kelmor.GetNodeValue(n, "IfFixVel", c));
    return out.join("");
}
kelmor.FixV("y", 0, "z", 0.4, 0.6);
var fixed = fixities();
expectRefused(function () { kelmor.FixV("z", 0, "w", -0.1, 0.1); });
check(fixities() === fixed, "FixV along the axis w fixes nothing");
expectRefused(function () { kelmor.FreeV("y", "w", -0.1, 2); });
check(fixities() === fixed, "FreeV along the axis w frees nothing");
// The refused monitors were not added: one monitor is listed.
dyna.Print("MonitorInfo");
print("naming mistakes ok");
