// Fracture seepage built and solved through fracsp: the edges of a 1 m x 0.1 m strip of ten
// blocks become a network of line elements; with aperture 1e-4, viscosity 1e-3 and 1e5 Pa held
// at one end, 0 at the other, each 1 m row carries the cubic-law flow w^3 dp / (12 mu L) =
// 8.333e-6 m^2/s with a linear pressure. Each method family refuses its arguments with its texts.
run("lib/assert.js");

dyna.Clear();
dyna.Set("Config_FracSeepage 1");
dyna.Set("FracSeepage_Cal 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(1);
check(fracsp.GetElemValue(1, "RelaElemID1") >= 1, "the grid is bound to the blocks");
var w = 1e-4, mu = 1e-3;
fracsp.SetPropByGroup(1000, 1e8, w * w / (12 * mu), w, 1, 1);
near(fracsp.GetElemValue(1, "DynaVisc"), mu, 1e-12, "viscosity from the cubic law");
fracsp.InitConditionByGroup("sat", 1, [0, 0, 0], 1, 1);
fracsp.ApplyConditionByCoord("pp", 1e5, [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
fracsp.ApplyConditionByCoord("pp", 0, [0, 0, 0], 0.99, 1.01, -1, 1, -1, 1);
dyna.Set("Time_Step 2e-5");
dyna.Solve(3000);
var q = w * w * w * 1e5 / (12 * mu);
for (var x = 0; x <= 10; ++x) {
    var node = fracsp.GetNodeID(x / 10, 0, 0);
    near(fracsp.GetNodeValue(node, "FracP"), 1e5 * (1 - x / 10), 500, "pressure at " + x / 10);
}
near(fracsp.GetNodeValue(fracsp.GetNodeID(0, 0, 0), "Discharge"), q, 0.005 * q, "inflow of a row");
near(fracsp.GetNodeValue(fracsp.GetNodeID(1, 0, 0), "Discharge"), -q, 0.005 * q, "outflow of a row");
near(fracsp.GetNodeValue(1, "Coord", 2), 0, 0.1, "a component by iflag");
fracsp.Solver();
fracsp.CalDynaBound();
fracsp.CalNodePressure();
fracsp.CalElemDischarge();
fracsp.CalIntSolid();
fracsp.CalIntPoreSp();
check(fracsp.ApplyDynaConditionByCoord("PP", [[0, 1e5], [10, 2e5]], [0, 0, 0], 0, 1, 0, 1, 0, 1) === 1,
      "the first time-table condition is number 1");
check(fracsp.ApplyDynaConditionByGroup("flux", [0, 1, 10, 2], 0, 2, 1) === 2, "the second is number 2");
check(fracsp.ApplyDynaConditionBySphere("source", [0, 1, 10, 2], 0, 0, 0, 0, 2, 0) === 3, "sphere");
check(fracsp.ApplyDynaConditionByCylinder("pp", [0, 1, 10, 2], 0, 0, 0, 0, 1, 0, 0, 0, 1) === 4, "cylinder");
check(fracsp.ApplyDynaConditionByLine("pp", [0, 1, 10, 2], 0, 0.5, -1, 0, 0.5, 1, 0) === 5, "line");

// Pipes, Lugeon sections, apertures along a hole and jets.
fracsp.ElemConnection();
fracsp.CalPipeDischarge();
fracsp.SetLvRongProp(0.05, -1, 1, 1.0, 3, 1);
fracsp.AdjustWidth(1e-4, 0.55, -1, 0, 0.55, 1, 0);
near(fracsp.GetElemValue(fracsp.GetElemID(0.55, 0, 0), "CWidth") > 0 ? 1 : 0, 1, 0, "an adjusted aperture");
check(fracsp.SetJetProp(0, [[0, 1e-3], [5, 1e-2]]) === 1, "the first jet set is number 1");
check(fracsp.SetJetProp(1, [0, 1e-3], [0, 5], [0, 1100]) === 2, "with its three tables");
check(fracsp.BindJetProp(1, -0.01, 0.01, -1, 1, -1, 1) === 0, "a jet source");
near(fracsp.GetNodeValue(fracsp.GetNodeID(0, 0, 0), "JetPropID"), 1, 0, "the source node");
check(fracsp.SetJetBoreHoleProp(1, 1, 1, 1, 0.1, 1e9, 0, 1e-6) === 0, "a bore hole");
check(fracsp.BindJetBoreHolePropByCylinder(1, 0.5, 0, -1, 0.5, 0, 1, 0, 0.01) === 0, "its nodes");
fracsp.CalJetConvection();
fracsp.Solver();
expectThrows(function () { fracsp.BindJetProp(0, 0, 1, 0, 1, 0, 1); }, "Error. Jet property ID should be larger than 0.\n");
expectThrows(function () { fracsp.BindJetProp(5, 0, 1, 0, 1, 0, 1); },
             "Fail to bind jet property to fracture seepage elements.\r\nJetProp ID 5 is invalid, smaller than 1 or larger than the maximum ID number.\n");
expectThrows(function () { fracsp.SetJetProp(0, [1, 2, 3]); },
             "Error! The number of viscosity point is less than 1 or each viscosity point doesn't contain 2 components.");
expectThrows(function () { fracsp.SetJetBoreHoleProp(0, 1, 1, 1, 1, 1, 0, 1); },
             "Error. Jet property ID should be larger than 0.\n");
expectThrows(function () { fracsp.SetJetBoreHoleProp(1, 2, 1, 1, 1, 1, 0, 1); },
             "Error. nComputeOption should only be 0 or 1.\n");
expectThrows(function () { fracsp.SetJetBoreHoleProp(1, 1, 1, 1, 1, 1, -1, 1); },
             "Error. \"fPara2\" should be euqal or larger than 0.0.\n");
expectThrows(function () { fracsp.BindJetBoreHolePropByCylinder(9, 0, 0, 0, 0, 0, 1, 0, 1); },
             "Error. The input id of jet bore hole exceed.\r\n");
expectThrows(function () { fracsp.CalJetConvection(1); }, "Usage: fracsp.CalJetConvection();\n");

// Export with an empty path and no GUI writes nothing; a written grid reads back the same.
fracsp.ExportGrid("ansys", "");
var path = "fracture_seepage_grid.dat";
fracsp.ExportGrid(1, path);
fracsp.ImportGrid("ANSYS", path);
near(fracsp.GetElemValue(1, "TotalVertex"), 2, 0, "line elements read back");
fracsp.ImportGrid("gid");

// Argument texts, in each family's order of checks.
expectThrows(function () { fracsp.Solver(1); }, "Usage: fracsp.Solver();\n");
expectThrows(function () { fracsp.ImportGrid(4, path); },
             "Invalid FileType argument, should be 1, 2 or 3, or one of \"ansys\", \"gid\", \"gmsh\"\r\n");
expectThrows(function () { fracsp.ImportGrid(true, path); }, "Invalid FileType argument\r\n");
expectThrows(function () { fracsp.ExportGrid(2, path); },
             "Invalid FileType argument, should be 1, or one of \"ansys\"\r\n");
expectThrows(function () { fracsp.ExportGrid("gid", path); },
             "Invalid FileType argument, should be 1, or one of \"ansys\" \r\n");
expectThrows(function () { fracsp.ExportGrid(1, 5); }, "invalid filename argument\r\n");
expectThrows(function () { fracsp.CreateGridFromBlock(1.5); }, "iType argument must be integer.\r\n");
expectThrows(function () { fracsp.SetPropByGroup("a", 1, 1, 1, 1, 1); }, "invalid fDensity  argument\r\n");
expectThrows(function () { fracsp.SetPropByCoord(1, 1, 1, 1, 0, 1, 0, 1, 0); },
             "Usage: fracsp.SetPropByCoord(fDensity, fBulk, fScK, fInitCrackWid, x0, x1, y0, y1, z0, z1);\n");
expectThrows(function () { fracsp.SetSinglePropByGroup("Bogus", 1, 1, 1); },
             "Error! Prop name for fracture seepage isn't valid. \n");
expectThrows(function () { fracsp.SetSinglePropByGroup(3, 1, 1, 1); }, "Invalid strVName argument\r\n");
expectThrows(function () { fracsp.RandomizeWidthByGroup("Normal", 1, 1, 1); },
             "Invalid strDistribution argument. choose \"uniform\",\"normal\",\"weibull\";\r\n");
expectThrows(function () { fracsp.RandomizeWidthByGroup("normal", -1, 1, 1); },
             "When randomizing width for fracture seepage, the value of \"fParam1\" and  \"fParam2\" shouldn't less than 0.\r\n");
expectThrows(function () { fracsp.RandomizeWidthByGroup("uniform", 1e-4, 2e-4, 1, 3); },
             "When randomizing width for fracture seepage, the value of \"IndiFlag\" should only be 1 or 2.\r\n");
fracsp.RandomizeWidthByGroup("uniform", 1e-4, 2e-4, 1);
var drawn = fracsp.GetElemValue(1, "CWidth");
check(drawn >= 1e-4 && drawn <= 2e-4, "a drawn aperture within its bounds");
expectThrows(function () { fracsp.GetNodeID(0, 0); }, "Usage: fracsp.GetNodeID(<fx, fy, fz>);\n");
expectThrows(function () { fracsp.GetNodeValue(1.5, "FracP"); }, "invalid iNode argument.\r\n");
expectThrows(function () { fracsp.SetElemValue(1, "Group", "x"); }, "invalid fValue argument\r\n");
expectThrows(function () { fracsp.ApplyDynaConditionByCoord("head", [0, 1, 2, 3], 0, 0, 1, 0, 1, 0, 1); },
             "When appling dynamic boundary for fracture seepage model, only \"pp\", \"flux\", \"source\" is allowed.\n");
expectThrows(function () { fracsp.ApplyDynaConditionByCoord("pp", [0, 1e5, 10], 0, 0, 1, 0, 1, 0, 1); },
             "Error! Dynamic bound values is less than 2, or each value doesn't contain two components (time, value).");
expectThrows(function () { fracsp.ApplyDynaConditionByGroup("pp", [0, 1, 2, 3], 0, 1.5, 2); },
             "invalid GroupL argument.\r\n");
expectThrows(function () { fracsp.InitConditionByPlane("pp", 1, 0, [0, 0], [0, 0, 0]); },
             "Usage: fracsp.InitConditionByPlane(strVar, fValue, fArrayGrad[3], fArrayNormal[3], fArrayOrigin[3], fTolerance);\n");
expectRefused(function () { fracsp.ApplyConditionByCoord("head", 1, [0, 0, 0], 0, 1, 0, 1, 0, 1); }, "Only pressure \"pp\", boundary flux \"flux\", point source \"source\" can be fixed, now the name is \"head\"");
fracsp.ApplyConditionByPlane("pp", 1, [0, 0, 0], [1, 0, 0], [0, 0, 0], 0.01);
fracsp.ApplyConditionByCylinder("source", 1, [0, 0, 0], 0, 0, -1, 0, 0, 1, 0, 0.5);
fracsp.ApplyConditionByGroup("flux", 1, [0, 0, 0], 1, 1);
fracsp.InitConditionByCoord("pp", 1, [0, 0, 0], 0, 1, 0, 1, 0, 1);
fracsp.InitConditionByCylinder("sat", 1, [0, 0, 0], 0, 0, -1, 0, 0, 1, 0, 0.5);
fracsp.SetPropByCoord(1000, 1e8, 1e-9, 1e-4, -1, 2, -1, 2, -1, 2);
fracsp.SetPropByCylinder(1000, 1e8, 1e-9, 1e-4, 0, 0, -1, 0, 0, 1, 0, 0.5);
fracsp.SetPropByPlane(1000, 1e8, 1e-9, 1e-4, [1, 0, 0], [0, 0, 0], 0.01);
fracsp.SetPropByInterFri(1000, 1e8, 1e-9, 1e-4, 0, 90);
fracsp.SetPropByInterCoh(1000, 1e8, 1e-9, 1e-4, 0, 1e9);
fracsp.SetDynViscByCoord(1e-3, -1, 2, -1, 2, -1, 2);
fracsp.SetSinglePropByCoord("Strength", 5, -1, 2, -1, 2, -1, 2);
near(fracsp.GetElemValue(1, "Strength"), 5, 0, "a single property by box");
fracsp.SetSinglePropBySat("FBulk", 2e8, 0, 2);
fracsp.SetSinglePropByInterFri("FBulk", 2e8, 0, 90);
fracsp.SetNodeValue(1, "UserDefNodeValue", 7, 3);
near(fracsp.GetNodeValue(1, "UserDefNodeValue", 3), 7, 0, "a user value by iflag");
check(fracsp.GetElemID(0.05, 0, 0) >= 1, "nearest element");
dyna.Set("Config_FracSeepage 0");
expectThrows(function () { fracsp.GetNodeID(0, 0, 0); }, "No available fractrue seepage node ID\r\n");
dyna.Clear();

// A grid asked for of a kind no face has (type 2, joint faces, on blocks with no interface cut)
// makes nothing: the grid there, its block node positions and the face links stay, and the run
// goes on bit for bit as without the call. Once with the flow of the whole strip (the linear
// pressure above), once with the last block removed after the call: the flow elements on its
// faces go out with it, the outlet is cut off and the strip fills to the inlet pressure.
function strip(empty, removed, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Config_FracSeepage 1");
    dyna.Set("FracSeepage_Cal 1");
    dyna.Set("Mechanic_Cal 0");
    dyna.Set("Gravity 0 0 0");
    kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
    kelmor.SetGroupByCoord(2, 0.9, 1.1, -1, 1, -1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
    fracsp.CreateGridFromBlock(1);
    if (empty) {
        fracsp.CreateGridFromBlock(2);
        print("after the fracture grid of no joint face");
    }
    if (removed) kelmor.SetModel("none", 2);
    fracsp.SetPropByGroup(1000, 1e8, w * w / (12 * mu), w, 1, 2);
    fracsp.InitConditionByGroup("sat", 1, [0, 0, 0], 1, 2);
    fracsp.ApplyConditionByCoord("pp", 1e5, [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
    fracsp.ApplyConditionByCoord("pp", 0, [0, 0, 0], 0.99, 1.01, -1, 1, -1, 1);
    dyna.Set("Time_Step 2e-5");
    dyna.Solve(3000);
    var mid = fracsp.GetNodeID(0.5, 0, 0);
    return [fracsp.GetElemValue(fracsp.GetElemID(0.55, 0, 0), "TotalVertex"), fracsp.GetNodeValue(mid, "FracP"),
            fracsp.GetNodeValue(fracsp.GetNodeID(0, 0, 0), "Discharge")];
}
[1, 3].forEach(function (threads) {
    var usual = strip(false, false, threads), empty = strip(true, false, threads);
    near(usual[1], 0.5e5, 500, "the linear pressure at the middle on " + threads + " threads");
    check(empty.join() === usual.join(), "the grid of no face left the flow as it was: " + empty + " " + usual);
    usual = strip(false, true, threads);
    empty = strip(true, true, threads);
    near(usual[1], 1e5, 500, "the strip cut off from its outlet fills up on " + threads + " threads");
    check(empty.join() === usual.join(), "and left the face links as they were: " + empty + " " + usual);
});
// AdjustWidth scales every aperture by the ratio of the wanted mean aperture along a hole to the
// one met (one element of 1e-4 across 2 m: 5e-5, ratio 4). The conductivity follows w^2 / 12 mu;
// an element without a viscosity (-1 until set) keeps its own, as a set aperture does, where the
// law would turn it negative and drive the flow towards the higher pressure.
[[0, 1e-12], [1e-3, 16e-8 / 12e-3]].forEach(function (c) {
    dyna.Clear();
    dyna.Set("Config_FracSeepage 1");
    dyna.Set("Mechanic_Cal 0");
    kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
    fracsp.CreateGridFromBlock(1);
    var count = dyna.GetValue("Total_FS_ElemNum");
    for (var e = 1; e <= count; ++e) {
        if (c[0] > 0) fracsp.SetElemValue(e, "DynaVisc", c[0]);
        fracsp.SetElemValue(e, "CWidthIni", 1e-4);
    }
    fracsp.AdjustWidth(2e-4, 0.55, -1, 0, 0.55, 1, 0);
    for (e = 1; e <= count; ++e) {
        near(fracsp.GetElemValue(e, "CWidth"), 4e-4, 1e-15, "the scaled aperture of element " + e);
        near(fracsp.GetElemValue(e, "KCoeff"), c[1], c[1] * 1e-9, "its conductivity with viscosity " + c[0]);
    }
});
// The exchange with pore seepage keeps the fluid: two 0.5 x 1 blocks at pore pressure 1e5
// (k 1e-9, porosity 0.25) beside empty fractures on all their faces take in per face
// dp k / h x length x sqrt(porosity), h the face's distance from its block's centre: 1e-3 m^2/s
// over the seven fractures (the middle one from both sides); the pore nodes give exactly that.
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("Config_FracSeepage 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick2D(1, 1, 2, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(1);
poresp.SetPropByCoord(1000, 2e9, 1, 0.25, [1e-9, 1e-9, 1e-9], 0.5, -1, 2, -1, 2, -1, 1);
poresp.InitConditionByCoord("pp", 1e5, [0, 0, 0], -1, 2, -1, 2, -1, 1, false);
fracsp.SetPropByGroup(1000, 1e8, 1e-8 / 12e-3, 1e-4, 1, 1);
fracsp.InitConditionByGroup("sat", 1, [0, 0, 0], 1, 1);
fracsp.CalIntPoreSp();
var gained = 0, given = 0;
for (var i = 1; i <= dyna.GetValue("Total_FS_NodeNum"); ++i) gained -= fracsp.GetNodeValue(i, "Discharge");
for (i = 1; i <= 6; ++i) given += poresp.GetNodeValue(i, "Discharge") / poresp.GetNodeValue(i, "FDensity");
near(gained, 1e-3, 1e-12, "the fractures take in dp k / h l sqrt(n)");
near(given, gained, 1e-15, "and the pore nodes give what the fractures take");
// Pipes join crossing line elements of different cracks: an X in one plane gets one pipe per
// element, also when the connection is asked for twice; parallel lines 1 mm apart and a cross
// whose second line lies 0.5 m above the first get none.
[["an X", "0 -1 0", "0 1 0", 1], ["parallel lines 1 mm apart", "-1 0.001 0", "1 0.001 0", 0],
 ["a cross 0.5 m above", "0 -1 0.5", "0 1 0.5", 0]].forEach(function (c) {
    sys("printf '4 2\\n1 -1 0 0\\n2 1 0 0\\n3 " + c[1] + "\\n4 " + c[2] +
        "\\n1 1 2 0 0 0 0 0 0 1\\n2 3 4 0 0 0 0 0 0 1\\n' > fracture_pipes.dat");
    dyna.Clear();
    dyna.Set("Config_FracSeepage 1");
    fracsp.ImportGrid(1, "fracture_pipes.dat");
    fracsp.ElemConnection();
    fracsp.ElemConnection();
    near(fracsp.GetElemValue(1, "PipeSum") + fracsp.GetElemValue(2, "PipeSum"), 2 * c[3], 0, "pipes of " + c[0]);
});
// The time-table pass on the 1 m strip of ten line elements: a pressure table below 0 fixes its
// node at 0; a table that starts later does nothing yet; a flux gives each node of a listed
// element v V / 2, twice to a node of two listed elements. The servo (interval 1) steers a
// source by its step towards the target pressure: the nodes' inflow grows by 10 each pass.
function tableStrip() {
    dyna.Clear();
    dyna.Set("Config_FracSeepage 1");
    dyna.Set("FracSeepage_Cal 1");
    dyna.Set("Mechanic_Cal 0");
    kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
    fracsp.CreateGridFromBlock(1);
    fracsp.SetPropByGroup(1000, 1e8, 1e-8 / 12e-3, 1e-4, 1, 1);
    fracsp.InitConditionByGroup("sat", 1, [0, 0, 0], 1, 1);
    return fracsp.GetNodeID(0, 0, 0);
}
var end = tableStrip();
fracsp.SetNodeValue(end, "FracP", 7);
fracsp.ApplyDynaConditionByCoord("pp", [[0, -5], [10, -5]], [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
fracsp.CalDynaBound();
check(fracsp.GetNodeValue(end, "FracP") === 0 && fracsp.GetNodeValue(end, "IfFixPP") === 1 &&
      fracsp.GetNodeValue(end, "FixedPP") === 0, "a pressure below 0 fixes the node at 0");
end = tableStrip();
fracsp.ApplyDynaConditionByCoord("pp", [[1, 5], [10, 5]], [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
fracsp.CalDynaBound();
check(fracsp.GetNodeValue(end, "IfFixPP") === 0, "a table that starts later does nothing yet");
tableStrip();
fracsp.ApplyDynaConditionByCoord("flux", [[0, 2], [10, 2]], [0, 0, 0], 0.35, 0.65, -1, 1, -1, 1);
fracsp.CalDynaBound();
var share = 2 * fracsp.GetElemValue(fracsp.GetElemID(0.45, 0, 0), "Volume") / 2;
near(fracsp.GetNodeValue(fracsp.GetNodeID(0.3, 0, 0), "Discharge"), -share, 1e-12, "one listed element's share");
near(fracsp.GetNodeValue(fracsp.GetNodeID(0.5, 0, 0), "Discharge"), -3 * share, 1e-12,
     "a node of three listed elements (two along, one across)");
end = tableStrip();
dyna.Set("FS_Servo_PQ 1 100 10 50 1e9 1");
fracsp.ApplyDynaConditionByCoord("source", [[0, 2], [10, 2]], [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
fracsp.CalDynaBound();
near(fracsp.GetNodeValue(end, "Discharge"), -10, 0, "the servo's first step");
fracsp.CalDynaBound();
near(fracsp.GetNodeValue(end, "Discharge"), -30, 0, "its second step adds 20");
dyna.Set("FS_Servo_PQ 0");
dyna.Clear();
print("fracture seepage ok");
