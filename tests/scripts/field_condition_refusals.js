// Heat and pore-seepage conditions and initial values whose value or gradient is no finite
// number are refused, by every region form, with the model unchanged (before, an infinite or
// not-a-number temperature reached every node of the region and every later step). A finite one
// is taken.
run("lib/assert.js");

dyna.Clear();
dyna.Set("Config_Heat 1");
dyna.Set("Config_PoreSeepage 1");
kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
heatcd.SetPropByCoord(2000, 10, 2, 1000, 1e-5, -1, 2, -1, 2, -1, 2);
poresp.SetPropByCoord(1000, 2e9, 0.5, 0.4, [1e-9, 1e-9, 1e-9], 1, -1, 2, -1, 2, -1, 2);

function state() {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) {
        ["Temp", "Temp0", "IfFixTemp", "FluxBound", "SourceBound"].forEach(function (v) {
            out.push(heatcd.GetNodeValue(n, v));
        });
        ["PoreP", "Sat", "IfFixPP", "FixedPP", "FluxBound", "SourceBound"].forEach(function (v) {
            out.push(poresp.GetNodeValue(n, v));
        });
    }
    return out.join();
}
var before = state(), g = [0, 0, 0];
[["heat temp Infinity by box", function () { heatcd.ApplyConditionByCoord("temp", Infinity, g, -1, 2, -1, 2, -1, 2, false); }],
 ["heat flux NaN by cylinder", function () { heatcd.ApplyConditionByCylinder("flux", NaN, g, 0, 0, 0, 0, 1, 0, 0, 2, true); }],
 ["heat temp0 -Infinity by plane", function () { heatcd.ApplyConditionByPlane("temp0", -Infinity, g, [1, 0, 0], [0, 0, 0], false); }],
 ["heat initial NaN by box", function () { heatcd.InitConditionByCoord("temp", NaN, g, -1, 2, -1, 2, -1, 2, false); }],
 ["heat initial Infinity by cylinder", function () { heatcd.InitConditionByCylinder("temp", Infinity, g, 0, 0, 0, 0, 1, 0, 0, 2, false); }],
 ["heat initial NaN by plane", function () { heatcd.InitConditionByPlane("temp", NaN, g, [1, 0, 0], [0, 0, 0], false); }],
 ["pore pp NaN by box", function () { poresp.ApplyConditionByCoord("pp", NaN, g, -1, 2, -1, 2, -1, 2, false); }],
 ["pore flux Infinity by sphere", function () { poresp.ApplyConditionBySphere("flux", Infinity, g, 0, 0, 0, 0, 2, true); }],
 ["pore source NaN by box and group", function () { poresp.ApplyConditionByCoordAndGroup("source", NaN, g, -1, 2, -1, 2, -1, 2, 1, 1, false); }],
 ["pore pp Infinity on the boundary", function () { poresp.ApplyBoundCondition("pp", Infinity, g, [1, 0, 0], 0.01); }],
 ["pore sat NaN initial by box", function () { poresp.InitConditionByCoord("sat", NaN, g, -1, 2, -1, 2, -1, 2, false); }],
 ["pore pp Infinity initial by plane", function () { poresp.InitConditionByPlane("pp", Infinity, g, [1, 0, 0], [0, 0, 0], false); }],
 ["pore pp gradient NaN by selection", function () { poresp.ApplyConditionBySel("pp", 1e5, NaN, 0, 0); }],
 ["pore sat Infinity initial by selection", function () { poresp.InitConditionBySel("sat", Infinity, 0, 0, 0); }]].forEach(function (c) {
    var refusal = "";
    try {
        c[1]();
    } catch (e) {
        refusal = e.message;
    }
    check(/should be a finite number; now it is (nan|inf|-inf)\. Nothing was changed\./.test(refusal),
          c[0] + ": refused (" + refusal + ")");
    check(state() === before, c[0] + ": nothing changed");
});
heatcd.ApplyConditionByCoord("temp", 25, g, -1, 2, -1, 2, -1, 2, false);
poresp.InitConditionByCoord("pp", 1e4, g, -1, 2, -1, 2, -1, 2, false);
check(heatcd.GetNodeValue(1, "Temp") === 25 && heatcd.GetNodeValue(1, "IfFixTemp") === 1, "a temperature of 25 is fixed");
check(poresp.GetNodeValue(1, "PoreP") === 1e4, "a pore pressure of 1e4 is set");
dyna.Set("Config_Heat 0");
dyna.Clear();

print("field condition refusals ok");
