// Pore seepage and heat conduction built and solved through poresp and heatcd: a 10 m column
// between 1e5 and 0 Pa (K 1e-8, no gravity) carries the Darcy velocity K dp / L = 1e-4 m/s with
// a linear pressure; a 1 m bar between 100 and 0 (k 2) carries the flux k dT / L = 200. Each
// method family refuses its arguments with its texts in its order of checks.
run("lib/assert.js");

// The Darcy column.
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("PoreSeepage_Cal 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(10, 1, 1, 10, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 1e-8, 1e-8], 1, -1, 11, -1, 2, -1, 2);
poresp.ApplyConditionByCoord("pp", 1e5, [0, 0, 0], -0.01, 0.01, -1, 2, -1, 2, false);
poresp.ApplyConditionByCoord("pp", 0, [0, 0, 0], 9.99, 10.01, -1, 2, -1, 2, false);
dyna.Set("Time_Step 1e-3");
dyna.Solve(4000);
for (var x = 0; x <= 10; ++x) {
    var node = kelmor.GetNodeID(x, 0, 0);
    near(poresp.GetNodeValue(node, "PoreP"), 1e5 * (1 - x / 10), 500, "pressure at " + x);
    near(poresp.GetNodeValue(node, "FXVel"), 1e-4, 5e-7, "Darcy velocity at " + x);
}
check(poresp.Solver() >= 0, "one more step gives its ratio");

// The heated bar.
dyna.Clear();
dyna.Set("Config_Heat 1");
dyna.Set("Heat_Cal 1");
dyna.Set("Mechanic_Cal 0");
kelmor.GenBrick3D(1, 0.1, 0.1, 10, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
heatcd.SetPropByCoord(1, 0, 2, 1, 0, -1, 2, -1, 1, -1, 1);
heatcd.ApplyConditionByCoord("temp", 100, [0, 0, 0], -0.001, 0.001, -1, 1, -1, 1, false);
heatcd.ApplyConditionByCoord("temp", 0, [0, 0, 0], 0.999, 1.001, -1, 1, -1, 1, false);
dyna.Set("Time_Step 5e-4");
dyna.Solve(6000);
for (var i = 0; i <= 10; ++i) {
    var n = kelmor.GetNodeID(i / 10, 0, 0);
    near(heatcd.GetNodeValue(n, "Temp"), 100 * (1 - i / 10), 0.5, "temperature at " + i / 10);
    near(heatcd.GetNodeValue(n, "HXVel"), 200, 1, "heat flux at " + i / 10);
}
dyna.Set("Config_Heat 0");
dyna.Set("Heat_Cal 0");

// Argument texts, in each family's order of checks.
var box = [0, 1, 0, 1, 0, 1];
function call(object, method, args) {
    return function () { object[method].apply(object, args); };
}
var cases = [
    [poresp, "SetPropByCoord", [1000, 2e9, 1, 0.5, [1], 1].concat([0, 1, 0, 1, 0, "z"]), "invalid z1 argument\r\n"],
    [poresp, "SetPropByGroup", [1000, 2e9, 1, 0.5, [1], 1, 1.5], "iGroup argument must be integer.\r\n"],
    [poresp, "SetSinglePropByCoordAndGroup", ["Sat", 1].concat(box, [1]),
     "Usage: poresp.SetSinglePropByCoordAndGroup(strVName, fValue, x0, x1, y0, y1, z0, z1, iGroupLow, iGroupUp);\n"],
    [poresp, "ApplyConditionByCoord", ["pp", "v", Symbol()].concat(box, [true]), "invalid fArrayGrad[3] argument.\n"],
    [poresp, "ApplyConditionBySphere", ["pp", 1, [0], 0, 0, 0, 1, 2, 0], "invalid bBoundary argument.\r\n"],
    [poresp, "ApplyDynaConditionByCylinder", ["pp", [0, 1], [0], 0, 0, 0, 1, 1, 1, 1, 2, true],
     "Error! Dynamic bound values is less than 2, or each value doesn't contain two components (time, value)."],
    [poresp, "ApplyDynaConditionBySphere", ["hp", [0, 1, 2, 3], [0], 0, 0, 0, 1, 2, true],
     "When appling dynamic boundary for pore seepage model, only \"pp\", \"flux\", \"source\" is allowed.\n"],
    [poresp, "SetNodeValue", [2.5, "Sat", 1], "invalid iNode argument.\r\n"],
    [poresp, "CalElemFlowDarcy", [1], "Usage: poresp.CalElemFlowDarcy();\n"],
    [heatcd, "ApplyConditionByPlane", ["temp", 1, [0], Symbol(), [0], true], "invalid fArrayNormal[3] argument.\n"],
    [heatcd, "InitConditionByCylinder", ["temp", 1, [0], 0, 0, 0, 1, 1, 1, 1, 2, 1], "invalid boundary argument.\r\n"],
    [heatcd, "SetPropByCoord", ["1", 0, 2, 1, 0].concat(box), "invalid fDensity  argument\r\n"],
    [heatcd, "GetNodeValue", [1], "Usage: heatcd.GetNodeValue(iNode, strValueName);\n"],
    [heatcd, "CalNodeTemperature", [0], "Usage: heatcd.CalNodeTemperature();\n"],
];
for (var k = 0; k < cases.length; ++k) expectThrows(call(cases[k][0], cases[k][1], cases[k][2]), cases[k][3]);

// Refusals of the kernel raise the kernel's text: a read never answers a 0 that would pass for
// a value, and a condition of an unknown kind is no condition the script goes on with.
var nodeText = "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!";
dyna.Set("Config_Heat 1");
dyna.Set("Config_PoreSeepage 1");
var refusals = [
    [poresp, "GetNodeValue", [99999, "PoreP"], nodeText],
    [poresp, "GetNodeValue", [1, "Pressure"], "There is no pore seepage node value named Pressure to get!"],
    [poresp, "SetNodeValue", [1, "Pressure", 1], "There is no pore seepage node value named Pressure to set!"],
    [poresp, "SetNodeValue", [99999, "PoreP", 1], nodeText],
    [heatcd, "GetNodeValue", [99999, "Temp"], nodeText],
    [heatcd, "GetNodeValue", [1, "Temperature"], "Temperature"],
    [heatcd, "SetNodeValue", [1, "Temperature", 1], "Temperature"],
    [heatcd, "ApplyConditionByCoord", ["temperature", 1, [0, 0, 0]].concat([-1, 11, -1, 2, -1, 2], [false]),
     "Only \"temp\", \"temp0\", \"flux\" and \"source\" could be fixed. Now the type is\"temperature\""],
    [fracsp, "GetNodeValue", [1, "PP"], undefined],
    [fracsp, "GetElemValue", [1, "Width"], undefined],
    [sabulo, "SetGroupByTable", [1, "no_such_table"], "Table name error. Couldn't find table with the name \"no_such_table\"."],
];
refusals.forEach(function (c) { expectRefused(call(c[0], c[1], c[2]), c[3]); });
dyna.Set("Config_Heat 0");
dyna.Set("Config_PoreSeepage 0");
expectRefused(function () { poresp.GetNodeValue(1, "PoreP"); }, "Config_PoreSeepage");
expectRefused(function () { heatcd.GetNodeValue(1, "Temp"); }, "Config_Heat");
// With heat off the step returns 0.
check(heatcd.Solver() === 0, "heat step with heat off");

// Node values as written: a saturation above 1 or below 0 reads back as set while the fluid mass
// takes it clamped; Porosity also resets Porosity0; IfFixPP 0.5 reads 1; KCoeff1 is the stored
// value in mode 1 and, in mode 2, times 1 + LGKlinFactor / p.
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("Seepage_Mode 1");
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-8, 1e-8, 1e-8], 1, -1, 3, -1, 2, -1, 2);
var V = 0.125;  // a corner node's volume
poresp.SetNodeValue(1, "Sat", 1.3);
check(poresp.GetNodeValue(1, "Sat") === 1.3, "Sat above 1 as written");
near(poresp.GetNodeValue(1, "Mass"), 0.5 * 1000 * V, 1e-9, "the mass of a full node");
poresp.SetNodeValue(1, "Sat", -0.2);
check(poresp.GetNodeValue(1, "Sat") === -0.2 && poresp.GetNodeValue(1, "Mass") === 0, "Sat below 0, no mass");
poresp.SetNodeValue(1, "Porosity", 0.3);
check(poresp.GetNodeValue(1, "Porosity0") === 0.3, "Porosity resets Porosity0");
poresp.SetNodeValue(1, "IfFixPP", 0.5);
check(poresp.GetNodeValue(1, "IfFixPP") === 1, "IfFixPP 0.5 reads 1");
poresp.SetNodeValue(1, "LGKlinFactor", 2);
poresp.SetNodeValue(1, "PoreP", 4);
check(poresp.GetNodeValue(1, "KCoeff1") === 1e-8, "KCoeff1 as stored in mode 1");
dyna.Set("Seepage_Mode 2");
near(poresp.GetNodeValue(1, "KCoeff1"), 1e-8 * (1 + 2 / 4), 1e-20, "KCoeff1 of mode 2");
dyna.Set("Seepage_Mode 1");
dyna.Set("Config_PoreSeepage 0");

print("seepage and heat ok");
