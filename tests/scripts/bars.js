// Bars built and solved through `bar`: an axial bolt stretches by PL/EA = 2.037e-4 m under
// 10 kN; a grouted bolt pulled at its head out of a fixed block slips at c pi d L = 157.1 kN.
// Each method family refuses its arguments with its texts in its order of checks.
run("lib/assert.js");

// Calls fn and throws unless it raised the kernel's refusal of bar.method (its reason after it).
function refused(fn, method, what) {
    var text = "Failed to run \"bar." + method + "(<>)\".";
    try {
        fn();
    } catch (e) {
        check(String(e.message).indexOf(text) === 0, what + ": " + JSON.stringify(e.message));
        return;
    }
    throw new Error("failed: " + what + ": no exception");
}

var d = 0.025, E = 200e9, A = Math.PI * d * d / 4;

check(Object.keys(bar).join() ===
      "ApplyForceByCoord,ApplyForceByID,ApplyGravity,ApplyMomentByID,ApplyPreTenForce,BindLandauSource," +
      "FixRotateVelByID,FixVelByCoord,FixVelByID,CreateByCoord,CreateByDir,GetBarInfo,SetBarInfo,GetNodeValue," +
      "GetSegValue,Import,SetLengthAndWidthByID,SetModelByID,SetModelByGroup,SetGroupByID,SetTypeByGroup," +
      "SetNodeValue,SetPropByCoord,SetPropByGroup,SetPropByID,SetSegValue,Solver", "bar methods in their order");

// The axial bolt, its points as two arrays.
dyna.Clear();
dyna.Set("If_Cal_Bar 1");
check(bar.CreateByCoord("blot", [0, 0, 0], [2, 0, 0], 10) === 0, "bolt created");
check(bar.SetPropByID([d, 7800, E, 0.3, 1e15, 1e15, 0, 0, 0, 0.8, 0], 1, 1, 1, 10) === 0, "properties");
check(bar.FixVelByID([true, true, true], [0, 0, 0], 1, 1, 1, 1) === 0, "head fixed");
check(bar.ApplyForceByID([5e3, 0, 0], 1, 1, 11, 11) === 0, "force");
check(bar.ApplyForceByCoord([5e3, 0, 0], 1.99, 2.01, -1, 1, -1, 1) === 0, "forces add up");
for (var i = 0; i < 3000; ++i) bar.Solver();
near(bar.GetNodeValue(1, 11, "Displace", 1), 1e4 * 2 / (E * A), 1e-6, "bolt stretch PL/EA");
near(bar.GetSegValue(1, 5, "LocalForce", 3), 1e4, 10, "axial force, tension positive");
check(bar.GetBarInfo(1, "TotalNode") === 11 && bar.GetBarInfo(1, "Type") === 1, "bar values");
check(bar.GetNodeValue(1, 1, "IfFixVel", 2) === 1 && bar.GetNodeValue(1, 2, "IfFixVel", 2) === 0, "flags");

// The same bar by six numbers, and along a direction; type words are exact here.
dyna.Clear();
check(bar.CreateByCoord("cable", 0, 0, 0, 0, 0, 10, 5) === 0, "cable by six numbers");
check(bar.GetBarInfo(1, "TotalNode") === 6 && bar.GetBarInfo(1, "Type") === 2, "cable of 5 segments");
refused(function () { bar.CreateByCoord("Cable", [0, 0, 0], [0, 0, 1], 2); }, "CreateByCoord",
        "type word in capitals refused");
refused(function () { bar.CreateByCoord("Blot", 0, 0, 0, 0, 0, 1, 2); }, "CreateByCoord", "Blot refused");
refused(function () { bar.CreateByCoord("blot", [0, 0, 0], [0, 0, 1], 0); }, "CreateByCoord", "no segments refused");
expectThrows(function () { bar.CreateByCoord("blot", 0, "y", 0, 0, 0, 1, 2); }, "invalid y0 argument\r\n");
check(bar.GetBarInfo(1, "TotalNode") === 6 && bar.GetBarInfo(1, "Type") === 2, "the refusals made no bar");
check(bar.CreateByDir("pile", [1, 1, 1], [0, 0, 2], 3, 3) === 0, "pile along a direction");
near(bar.GetBarInfo(2, "LastCoord", 3), 4, 1e-12, "end at origin + length x unit direction");
refused(function () { bar.GetBarInfo(9, "TotalSeg"); }, "GetBarInfo", "no such bar");
refused(function () { bar.GetBarInfo(1, "FirstCoord", 4); }, "GetBarInfo", "component out of range");

// Group, type, model and section setters.
check(bar.SetGroupByID(3, 2, 1) === 0 && bar.GetBarInfo(1, "Group") === 3, "group by reversed bounds");
check(bar.SetTypeByGroup("PILE", 3, 3) === 0 && bar.GetBarInfo(2, "Type") === 3, "type word without case");
check(bar.SetModelByID(2.9, 1, 2) === 0 && bar.GetBarInfo(1, "Model") === 1, "model 2.9 is linear");
check(bar.SetModelByGroup("FAILURE", 3, 3) === 0 && bar.GetBarInfo(2, "Model") === 2, "model word");
check(bar.SetModelByID(1, 2, 1) === 0 && bar.GetBarInfo(1, "Model") === 2, "reversed id bounds select nothing");
check(bar.SetLengthAndWidthByID(0.2, 0.1, 2, 2, 1, 3) === 0, "rectangular section");
near(bar.GetSegValue(2, 1, "SectionArea"), 0.02, 1e-15, "area of the rectangle");
refused(function () { bar.SetLengthAndWidthByID(0.2, 0, 2, 2, 1, 3); }, "SetLengthAndWidthByID", "a zero width");
check(bar.SetPropByGroup([0.1, 2500, 3e10, 0.2, 1e6, 1e7, 0, 0, 0, 0.8, 0], 3, 3) === 0, "properties by group");
near(bar.GetSegValue(1, 1, "SectionArea"), Math.PI * 0.01 / 4, 1e-15, "area from the diameter");
refused(function () { bar.SetPropByCoord([0.1, 2500, 3e10, 0.2, 1e6, 1e7, 0, 0, -1, 0.8, 0], -1, 2, -1, 2, -1, 11); },
        "SetPropByCoord", "a negative property");
check(bar.SetSegValue(1, 1, "Young", 2.6e10) === 0 && bar.GetSegValue(1, 1, "Young") === 2.6e10, "segment value");
refused(function () { bar.SetSegValue(1, 1, "Length", 2); }, "SetSegValue", "length is read-only");
check(bar.SetBarInfo(1, "Group", 7) === 0 && bar.GetBarInfo(1, "Group") === 7, "bar value");
check(bar.SetNodeValue(1, 2, "PreTension", 5) === 0 && bar.GetNodeValue(1, 2, "PreTension") === 5, "node value");
refused(function () { bar.GetNodeValue(1, 7, "Coord", 1); }, "GetNodeValue", "no such node");
refused(function () { bar.GetNodeValue(1, 1, "Speed"); }, "GetNodeValue", "an unknown node value name");
refused(function () { bar.GetSegValue(1, 1, "Colour"); }, "GetSegValue", "an unknown segment value name");
refused(function () { bar.SetNodeValue(1, 1, "Speed", 1); }, "SetNodeValue", "an unknown name to set");
// An unknown name lists the names read (or written) in the order of the value tables.
var segNames = "Length, LocalDir, Stiffness, SectionArea, Density, Young, Poisson, Tension, Compression, " +
    "GrCohesion, GrFrictionAngle, GrStiffness, LocalDamp, StiffDamp, MomIneArea, MomIneRota, Width, Mass, VMass, " +
    "GlobalForce, LocalForce, GlobalMoment, LocalMoment, PlasticStrain, FailType";
var segSet = "Stiffness, SectionArea, Density, Young, Poisson, Tension, Compression, GrCohesion, " +
    "GrFrictionAngle, GrStiffness, LocalDamp, StiffDamp, Width, GlobalForce, LocalForce, GlobalMoment, " +
    "LocalMoment, PlasticStrain, FailType";
var nodeSet = "Acceleration, Velocity, DeltDisp, Displace, InternalForce, AppliedForce, FixedVel, RotaAcc, " +
    "RotaVel, DeltRotaDisp, RotaDisp, InternalMoment, FixedRotaVel, AppliedMoment, GrLocalForce, IfApplyForce, " +
    "IfFixVel, IfFixRotaVel, IfApplyMoment, PreTension, RelaElemID, ElemRatio, GroutFailType";
[
    [function () { bar.GetSegValue(1, 1, "Colour"); }, "GetSegValue", "segment value named Colour to get", segNames],
    [function () { bar.SetSegValue(1, 1, "Colour", 1); }, "SetSegValue", "segment value named Colour to set", segSet],
    [function () { bar.GetNodeValue(1, 1, "Speed"); }, "GetNodeValue", "node value named Speed to get",
     "Mass, VMass, Coord0, Coord, " + nodeSet],
    [function () { bar.SetNodeValue(1, 1, "Speed", 1); }, "SetNodeValue", "node value named Speed to set", nodeSet],
].forEach(function (c) {
    expectThrows(c[0], "Failed to run \"bar." + c[1] + "(<>)\".\r\nThere is no bar " + c[2] +
                 "! Please check!\nAccepted names: " + c[3] + "\n");
});
check(bar.ApplyPreTenForce(100, 1, 1, 1, 6) === 0 && bar.GetNodeValue(1, 6, "PreTension") === 100, "pre-tension");
check(bar.ApplyMomentByID([0, 1, 0], 2, 2, 4, 4) === 0 && bar.GetNodeValue(2, 4, "AppliedMoment", 2) === 1,
      "moment");
check(bar.FixRotateVelByID("true,false", [0, 0, 0], 2, 2, 1, 1) === 0, "rotation fixity");
check(bar.GetNodeValue(2, 1, "IfFixRotaVel", 1) === 1 && bar.GetNodeValue(2, 1, "IfFixRotaVel", 2) === 0 &&
      bar.GetNodeValue(2, 1, "IfFixRotaVel", 3) === 0, "x only, the missing part clear");
// A flag that is neither true nor false (a number, another case, an empty part) is refused and
// fixes nothing, as it would otherwise fix nothing without a word.
[[1, 1, 1], "true,TRUE,1", "true,,true", [0, 0, 0], ""].forEach(function (flags) {
    ["FixVelByID", "FixRotateVelByID"].forEach(function (method) {
        expectThrows(function () { bar[method](flags, [0, 0, 0], 2, 2, 2, 2); }, "invalid bArrayType[3] argument.\n");
    });
    expectThrows(function () { bar.FixVelByCoord(flags, [0, 0, 0], -9, 9, -9, 9, -9, 9); },
                 "invalid bArrayType[3] argument.\n");
});
check(bar.GetNodeValue(2, 2, "IfFixVel", 1) === 0 && bar.GetNodeValue(2, 2, "IfFixRotaVel", 1) === 0 &&
      bar.GetNodeValue(1, 1, "IfFixVel", 1) === 0, "the refused flags changed nothing");
check(bar.FixVelByCoord([true, false, true], [0, 0, 0], -1, 2, -1, 2, -1, 0.1) === 0, "fixity by box");
check(bar.GetNodeValue(1, 1, "IfFixVel", 3) === 1 && bar.GetNodeValue(1, 1, "IfFixVel", 2) === 0, "box fixity");
check(bar.ApplyGravity(0, 0, -9.8) === 0, "gravity");
near(bar.GetNodeValue(1, 3, "AppliedForce", 3), -9.8 * bar.GetNodeValue(1, 3, "Mass"), 1e-9, "node weight");
refused(function () { bar.BindLandauSource(1, 1, 2); }, "BindLandauSource", "no Landau source defined");

// The grouted bolt pulled out of a fixed block under "failure" with cohesion 1 MPa.
dyna.Clear();
kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
dyna.Set("Bar_Couple_Type 1");
check(bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [2.3, 0.5, 0.5], 20) === 0, "grouted bolt");
check(bar.GetNodeValue(1, 1, "RelaElemID") > 0 && bar.GetNodeValue(1, 21, "RelaElemID") > 0, "nodes in hosts");
bar.SetPropByID([d, 7800, E, 0.3, 1e15, 1e15, 1e6, 0, 1e9, 0.8, 0], 1, 1, 1, 20);
bar.SetModelByID("failure", 1, 1);
bar.FixVelByID([true, false, false], [-2e-6, 0, 0], 1, 1, 1, 1);
for (var i = 0; i < 6000; ++i) bar.Solver();
var bond = 0;
for (var n = 1; n <= 21; ++n) bond += bar.GetNodeValue(1, n, "GrLocalForce", 3);
near(Math.abs(bond), 1e6 * Math.PI * d * 2, 0.005 * 157.1e3, "pull-out at c pi d L");
for (var n = 1; n <= 21; ++n) check(bar.GetNodeValue(1, n, "GroutFailType") === 1, "slipped at node " + n);

// A "BlastHole1" of 10 segments along x, ignited at x = 0 (rho 1000, D 4000, gamma1 3: the
// Landau level rho D^2 / 8 = 2 GPa in an unwidened hole): after 99 us the segment whose mid-point
// lies at x is reached at t_a = x / v and has risen over its crossing time l / D (always the
// source's D), p = min(1, (t - t_a) D / l) p0, capped at P_CJ; v is the independent detonation
// velocity when that is switched on. Past its burning time the hole is switched off with no load.
function holePressures(indi, pcj) {
    dyna.Clear();
    dyna.Set("If_Cal_Bar 1");
    dyna.Set("Time_Step 1e-6");
    dyna.Set(indi ? "If_Use_Indi_Deto_Vel 1 " + indi : "If_Use_Indi_Deto_Vel 0 5000");
    kelmor.SetLandauSource(1, 1000, 4000, 4e6, 3, 1.4, pcj, [[0, 0, 0]], 0, 1e-4);
    bar.CreateByCoord("BlastHole1", [0, 0, 0], [1, 0, 0], 10);
    bar.SetPropByID([0.1, 1000, 1e9, 0.3, 0, 0, 0, 0, 1, 0, 0], 1, 1, 1, 10);
    bar.BindLandauSource(1, 1, 1);
    for (var i = 0; i < 100; ++i) bar.Solver();
    for (var k = 1; k <= 10; ++k) {
        var t = 99e-6, ta = (0.1 * k - 0.05) / (indi || 4000);
        var p = t > ta ? Math.min(Math.min(1, (t - ta) * 4000 / 0.1) * 2e9, pcj) : 0;
        near(-bar.GetSegValue(1, k, "LocalForce", 1), p, 1e-6 * 2e9,
             "hole pressure of segment " + k + " (velocity " + (indi || "D") + ", P_CJ " + pcj + ")");
    }
    for (var i = 0; i < 2; ++i) bar.Solver();
    check(bar.GetBarInfo(1, "Model") === 0 && bar.GetSegValue(1, 1, "LocalForce", 1) === 0, "hole burnt out");
}
[[0, 1e12], [2000, 1e12], [0, 1e9]].forEach(function (c) { holePressures(c[0], c[1]); });
dyna.Set("If_Use_Indi_Deto_Vel 0 5000");

// Three one-segment bars of an ANSYS list meeting at mesh node 1: each coincident node carries the
// half masses of all three segments (rho A L / 2 each), the far ends their own half; setting the
// properties again, or adding a bar there later (a created bar is never joined), leaves them so.
dyna.Clear();
check(bar.Import("ansys", "blot", GetSrcDir() + "data/bars_star_ansys.dat") === 0, "star imported");
var star = [0.1, 1000, 1e9, 0.3, 0, 0, 0, 0, 0, 0, 0], half = Math.PI * 0.01 / 4 * 1000 / 2;
function starMasses(what) {
    for (var b = 1; b <= 3; ++b) {
        near(bar.GetNodeValue(b, 1, "Mass"), 3 * half, 1e-12, what + ": bar " + b + " at the junction");
        near(bar.GetNodeValue(b, 2, "Mass"), half, 1e-12, what + ": bar " + b + " at its far end");
    }
}
bar.SetPropByID(star, 1, 3, 1, 1);
starMasses("first setting");
bar.SetPropByID(star, 1, 3, 1, 1);
starMasses("second setting");
check(bar.CreateByCoord("blot", [0, 0, 0], [-1, 0, 0], 1) === 0 && bar.SetPropByID(star, 4, 4, 1, 1) === 0,
      "a bar created at the junction");
starMasses("after a fourth bar");
near(bar.GetNodeValue(4, 1, "Mass"), half, 1e-12, "the created bar is not joined");

// An ANSYS list of 3 nodes and 2 elements: two one-segment bars joined at node 2.
var path = GetSrcDir() + "data/bars_ansys.dat";
dyna.Clear();
check(bar.Import("ANSYS", "Cable", path) === 0, "import in capitals");
check(bar.GetBarInfo(2, "Group") === 5 && bar.GetBarInfo(1, "TotalSeg") === 1, "imported bars");

// Argument texts.
var props = [d, 7800, E, 0.3, 0, 0, 0, 0, 0, 0, 0];
function call(method, args) {
    return function () { bar[method].apply(bar, args); };
}
var cases = [
    ["ApplyForceByCoord", [[1], 0, 1, 0, 1, 0, "z"], "invalid z1 argument\r\n"],
    ["ApplyForceByID", [[1], 1, 1.5, 1, 1], "invalid iIDU argument.\r\n"],
    ["ApplyGravity", [0, "g", 0], "invalid fgy argument\r\n"],
    ["ApplyMomentByID", [Symbol(), 1, 1, 1, 1], "invalid fArrayValue[3] argument.\n"],
    ["ApplyPreTenForce", [1, "a", 1, 1, "b"], "invalid iNodeU argument.\r\n"],
    ["ApplyPreTenForce", ["f", 1, 1, 1, 1], "invalid fValue argument.\r\n"],
    ["BindLandauSource", [1.5, 1, 1], "invalid iIDNo argument.\r\n"],
    ["FixRotateVelByID", [Symbol(), [0], 1, 1, 1, 1], "invalid bArrayType[3] argument.\n"],
    ["FixVelByCoord", [[true], [0], 0, 1, 0, 1, "z", 1], "invalid z0 argument\r\n"],
    ["FixVelByID", [[true], [0], 1, 1, 1], "Usage: bar.FixVelByID(<bArrayType[3], fArrayValue[3], iIDL, iIDU, iNodeL, iNodeU>);\n"],
    ["CreateByCoord", ["blot", [0], [1], 2.5], "invalid iSeg argument.\r\n"],
    ["CreateByCoord", ["blot", [0], [1]], "Usage: bar.CreateByCoord(<strBarType, fArrayCoord1[3], fArrayCoord2[3], iSeg>);  or  bar.CreateByCoord(<strBarType, x0, y0, z0, x1, y1, z1, iSeg>);\n"],
    ["CreateByDir", ["blot", [0], [1], "l", 2], "invalid fLength argument\r\n"],
    ["GetBarInfo", [1.5, Symbol()], "invalid strValueName argument.\n"],
    ["GetBarInfo", [1.5, "Model"], "invalid iBar argument.\r\n"],
    ["SetBarInfo", [1, "Model", 1, 0.5], "invalid iFlag argument.\r\n"],
    ["GetNodeValue", [1, 1.5, "Coord"], "invalid iNode argument.\r\n"],
    ["GetSegValue", [1, 1.5, "Length"], "invalid iSeg argument.\r\n"],
    ["SetSegValue", [1, 1, "Young", "x"], "invalid fValue argument\r\n"],
    ["SetNodeValue", [1, 1, Symbol(), 1], "invalid strName argument.\n"],
    ["Import", ["abaqus", "blot", "x"], "When importing bar elements, only patran, ansys, gid or midas format are allowed.\n"],
    ["Import", ["gid", "bolt", "x"], "Bar type, only blot, cable, pile, BlastHole1 or BlastHole2 are allowed.\n"],
    ["Import", ["gid"], "Usage: bar.Import(<strFileType, strBarType, [strFilename]>);\n"],
    ["SetLengthAndWidthByID", [1, "w", 1, 1, 1, 1], "invalid fWidth argument\r\n"],
    ["SetModelByID", [4, 1, 1], "Invalid ModelType argument, should be 1 ~ 3, or one of \"none\", \"linear\", \"failure\"\r\n"],
    ["SetModelByID", [0.5, 1, 1], "Invalid ModelType argument, should be 1 ~ 3, or one of \"none\", \"linear\", \"failure\"\r\n"],
    ["SetModelByID", [true, 1, 1], "Invalid ModelType argument\r\n"],
    ["SetModelByGroup", ["elastic", 1, 1], "Invalid ModelType argument, should be 1 ~ 3, or one of \"none\", \"linear\", \"failure\"\r\n"],
    ["SetModelByGroup", [1, 1, "g"], "invalid groupU argument.\r\n"],
    ["SetGroupByID", [1, 1], "Usage: bar.SetGroupByID(<iGrp, iIDL, iIDU>);\r\n"],
    ["SetTypeByGroup", [1, 1, 1], "Invalid sType argument\r\n"],
    ["SetTypeByGroup", ["rod", 1, 1], "Invalid bar type argument, should be \"blot\", \"cable\", \"pile\", \"BlastHole1\", \"BlastHole2\". \r\n"],
    ["SetPropByCoord", [Symbol(), 0, 1, 0, 1, 0, 1], "invalid fArrayValue[11] argument.\n"],
    ["SetPropByGroup", [props, 1], "Usage: bar.SetPropByGroup(<fArrayValue[11], groupL, groupU>);\n"],
    ["SetPropByID", [props, 1, 1, 1, 0.5], "invalid iSegU argument.\r\n"],
    ["Solver", [1], "Usage: bar.Solver();\n"],
];
for (var k = 0; k < cases.length; ++k) expectThrows(call(cases[k][0], cases[k][1]), cases[k][2]);
check(bar.GetBarInfo(1, "TotalSeg") === 1, "refusals changed nothing");
refused(function () { bar.GetBarInfo(3, "Model"); }, "GetBarInfo", "no third bar");

print("bars ok");
