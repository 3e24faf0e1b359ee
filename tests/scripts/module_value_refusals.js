// Heat properties and link properties that no calculation can use are refused, by region and by
// name, with the model unchanged: a density or specific heat not above 0, a conductivity below 0,
// a temperature that is no number; a link section area or Young's modulus not above 0, a shear
// modulus or strength below 0. The usable ones are taken.
run("lib/assert.js");

dyna.Clear();
dyna.Set("Config_Heat 1");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
heatcd.SetPropByCoord(2000, 10, 2, 1000, 1e-5, -1, 2, -1, 2, -1, 2);
link.CreateByCoord([0, 0, 0], [1, 1, 1], 1);
link.SetPropByGroup(1e-4, 2e11, 8e10, 1e9, 1, 1);

function state() {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n)
        ["Density", "Temp", "Temp0", "HeatTransC", "SpeciHeat", "BulkExpC"].forEach(function (v) {
            out.push(heatcd.GetNodeValue(n, v));
        });
    ["SectionArea", "Young", "Shear", "Tension"].forEach(function (v) { out.push(link.GetElemValue(1, v)); });
    return out.join();
}
var before = state();
[["heat density -2000 by box", function () { heatcd.SetPropByCoord(-2000, 10, 2, 1000, 1e-5, -1, 2, -1, 2, -1, 2); }],
 ["heat conductivity -2 by group", function () { heatcd.SetPropByGroup(2000, 10, -2, 1000, 1e-5, 1); }],
 ["heat specific heat 0", function () { heatcd.SetPropByGroup(2000, 10, 2, 0, 1e-5, 1); }],
 ["heat temperature NaN", function () { heatcd.SetPropByCoord(2000, NaN, 2, 1000, 1e-5, -1, 2, -1, 2, -1, 2); }],
 ["heat node Density 0", function () { return heatcd.SetNodeValue(1, "Density", 0); }],
 ["heat node Temp NaN", function () { return heatcd.SetNodeValue(1, "Temp", NaN); }],
 ["heat node HeatTransC -1", function () { return heatcd.SetNodeValue(1, "HeatTransC", -1); }],
 ["link area -1e-4", function () { return link.SetPropByGroup(-1e-4, 2e11, 8e10, 1e9, 1, 1); }],
 ["link Young NaN", function () { return link.SetPropByGroup(1e-4, NaN, 8e10, 1e9, 1, 1); }],
 ["link tension -1", function () { return link.SetPropByGroup(1e-4, 2e11, 8e10, -1, 1, 1); }]].forEach(function (c) {
    var result;
    try {
        result = c[1]();
    } catch (e) {
        result = "throws: " + e.message;
    }
    check(state() === before, c[0] + ": nothing changed (" + result + ")");
});
check(link.SetPropByGroup(1e-4, 2e11, 8e10, -1 + 1, 1, 1) === 0, "a link strength of 0 is taken");
heatcd.SetNodeValue(1, "Temp", 25);
check(heatcd.GetNodeValue(1, "Temp") === 25, "a temperature of 25 is taken");
dyna.Set("Config_Heat 0");
dyna.Clear();

print("module value refusals ok");
