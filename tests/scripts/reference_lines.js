// The lines of docs/scripting.md that say what a call does, each shown by a run: the axis of
// kelmor.GenCylinder, the two kinds of dyna.RegionMonitor, the units and sources of the block,
// particle and fracture monitors, the out-of-range particle stop, the links of a hexahedron, the
// document's group numbers of sel.group, bar.Import on a file it cannot read, the grout of a bar
// node over its tributary length, the friction angle of a rigid face in degrees (a sphere sliding
// on it decelerates at g tan(phi)), the normal as component 3 of a contact's LocalForce, the
// servo's travel, the state file of each factor-of-safety trial and the file of a penetration
// target.
run("lib/assert.js");

var folder = "reference_lines";
sys("rm -rf " + folder + " && mkdir -p " + folder + "/Result");
SetCurDir(folder);
var here = GetCurDir();
// The named files read into the script's variables (lib/result_rows.py).
function readRows(kinds) {
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js " + kinds);
    run(here + "/rows.js");
}
// The monitor values written now (one per monitor, after the cycle and the time) from the point
// monitors' file, or from the region monitors' file.
function monitorValues(file) {
    sys("rm -f Result/" + file);
    dyna.OutputMonitorData();
    readRows("monitor=Result/" + file);
    return monitorRow.slice(2);
}
var deg = Math.PI / 180;

// ---- GenCylinder: the axis is y, from 0 to the height ----
// [inner radius, outer radius, height, radial, circular, height divisions, nodes]
var cylinders = [[0.5, 1, 3, 2, 8, 3, 3 * 8 * 4], [0, 2, 5, 2, 12, 4, (2 * 12 + 1) * 5]];
for (var c = 0; c < cylinders.length; ++c) {
    var cy = cylinders[c];
    dyna.Clear();
    kelmor.GenCylinder(cy[0], cy[1], cy[2], cy[3], cy[4], cy[5], 1);
    var nodes = dyna.GetValue("Total_Node_Num");
    check(nodes === cy[6], "nodes of cylinder " + c + ": " + nodes);
    var low = [1e9, 1e9, 1e9], high = [-1e9, -1e9, -1e9];
    for (var i = 1; i <= nodes; ++i) {
        var p = [1, 2, 3].map(function (k) { return kelmor.GetNodeValue(i, "Coord", k); });
        for (var k = 0; k < 3; ++k) {
            low[k] = Math.min(low[k], p[k]);
            high[k] = Math.max(high[k], p[k]);
        }
        var r = Math.hypot(p[0], p[2]);
        check(r < 1e-12 || (r > cy[0] - 1e-9 && r < cy[1] + 1e-9), "node " + i + " between the radii about y: " + r);
    }
    near(low[1], 0, 1e-12, "cylinder " + c + " starts at y = 0");
    near(high[1], cy[2], 1e-12, "cylinder " + c + " ends at y = height");
    for (var k = 0; k < 3; k += 2) {
        near(low[k], -cy[1], 1e-9, "cylinder " + c + " least coordinate " + k);
        near(high[k], cy[1], 1e-9, "cylinder " + c + " greatest coordinate " + k);
    }
}

// ---- RegionMonitor: the average (1) and the sum (2), nothing else ----
dyna.Clear();
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
var nodes = dyna.GetValue("Total_Node_Num");
for (var i = 1; i <= nodes; ++i) kelmor.SetNodeValue(i, "Velocity", 0.5, 2);
// [value type, region type, region, expected]: every node, the four nodes at x = 0 (a box, a
// sphere about them), the group.
var regions = [[1, 1, [-1, 3, -1, 2, -1, 2], 0.5], [2, 1, [-1, 3, -1, 2, -1, 2], 12 * 0.5],
               [2, 1, [-0.1, 0.1, -1, 2, -1, 2], 4 * 0.5], [1, 2, [0.8, 0, 0.5, 0.5], 0.5],
               [2, 2, [0.8, 0, 0.5, 0.5], 4 * 0.5], [2, 3, [1, 1], 12 * 0.5]];
for (var k = 0; k < regions.length; ++k)
    dyna.RegionMonitor("block", "yvel", 1, regions[k][0], regions[k][1], regions[k][2]);
for (var t = 3; t <= 4; ++t)
    expectThrows(function () { dyna.RegionMonitor("block", "yvel", 1, t, 1, [-1, 3, -1, 2, -1, 2]); },
                 "Failed to run \"dyna.RegionMonitor(<>)\".\r\n" +
                     "\"nValueType\" should only be 1 (average value) or 2 (sum value)!\n");
var values = monitorValues("MonitorRegionInfo.dat");
check(values.length === regions.length, "one column a region, none for the refused kinds: " + values.length);
for (var k = 0; k < regions.length; ++k) near(values[k], regions[k][3], 1e-12, "region " + k);

// ---- soxx ... sozx record strain, sxx ... the stress ----
// A bar stretched along x at 1/s for one cycle of 1e-6 s (no force has acted yet), whose strain
// the second cycle's element pass forms: 1e-6 in xx only, with the stress (lambda + 2G) e in xx
// and lambda e in yy; E 3e10, nu 0.25: lambda = G = 1.2e10.
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-6");
dyna.Set("Monitor_Iter 1");
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
kelmor.SetLocalDamp(0);
nodes = dyna.GetValue("Total_Node_Num");
for (var i = 1; i <= nodes; ++i) kelmor.SetNodeValue(i, "Velocity", kelmor.GetNodeValue(i, "Coord", 1), 1);
dyna.Solve(2);
var blockKeys = ["soxx", "soyy", "sozz", "soxy", "soyz", "sozx", "sxx", "syy"];
for (var k = 0; k < blockKeys.length; ++k) dyna.Monitor("block", blockKeys[k], 1, 0.5, 0.5);
values = monitorValues("MonitorInfo.dat");
var e = 1e-6, lambda = 1.2e10, G = 1.2e10;
var blockExpected = [e, 0, 0, 0, 0, 0, (lambda + 2 * G) * e, lambda * e];
for (var k = 0; k < blockKeys.length; ++k)
    near(values[k], blockExpected[k], 1e-6 * Math.abs(blockExpected[k]) + 1e-15, blockKeys[k]);

// ---- pa_*rodis in degrees, pa_so* the strain ----
dyna.Clear();
dyna.Set("Gravity 0 0 0");
sabulo.SingleCreate(1, 2, 0.1, 0, 0, 0);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
var turns = [Math.PI / 2, Math.PI / 4, -Math.PI];
for (var c = 0; c < 3; ++c) sabulo.SetParticleValue(1, "RotaDisp", turns[c], c + 1);
for (var c = 0; c < 6; ++c) {
    sabulo.SetParticleValue(1, "Stress", 1e5 * (c + 1), c + 1);
    sabulo.SetParticleValue(1, "Strain", 1e-4 * (c + 1), c + 1);
}
// [key, expected]
var particleKeys = [["pa_xrodis", 90], ["pa_yrodis", 45], ["pa_zrodis", -180], ["pa_soxx", 1e-4], ["pa_soyy", 2e-4],
                    ["pa_sozz", 3e-4], ["pa_soxy", 4e-4], ["pa_soyz", 5e-4], ["pa_sozx", 6e-4], ["pa_sxx", 1e5]];
for (var k = 0; k < particleKeys.length; ++k) dyna.Monitor("particle", particleKeys[k][0], 0, 0, 0);
values = monitorValues("MonitorInfo.dat");
for (var k = 0; k < particleKeys.length; ++k)
    near(values[k], particleKeys[k][1], 1e-9 * Math.abs(particleKeys[k][1]), particleKeys[k][0]);

// ---- Particle_Out_Stop_Cal: a group range and a mass threshold, each particle's mass once ----
// Two spheres of group 1 and one of group 2, all in the box of Particle_Out_Kill (mode 1: inside).
// [kill mode, threshold in sphere masses, cycles run of 50]: the group-1 mass 2 m passes 1.5 m
// at the first cycle; 2.5 m is never passed, as it would be at the second cycle if each cycle
// added the mass again, or at the first if group 2 counted.
var stops = [[2, 1.5, 1], [2, 2.5, 50], [1, 1.5, 1], [1, 2.5, 50]];
for (var k = 0; k < stops.length; ++k) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-4");
    sabulo.SingleCreate(1, 2, 0.1, 0, 0, 0);
    sabulo.SingleCreate(1, 2, 0.1, 1, 0, 0);
    sabulo.SingleCreate(2, 2, 0.1, 2, 0, 0);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
    var m = sabulo.GetParticleValue(1, "Mass");
    dyna.Set("Particle_Out_Kill " + stops[k][0] + " -0.5 10 -1 1 -1 1 1");
    dyna.Set("Particle_Out_Stop_Cal 1 1 1 " + stops[k][1] * m);
    dyna.Solve(50);
    check(dyna.GetValue("Iter_Now") === stops[k][2], "stop case " + k + ": " + dyna.GetValue("Iter_Now") + " cycles");
}
// Both settings outlast dyna.Clear(): off again for the models below.
dyna.Set("Particle_Out_Stop_Cal 0 0 0 0");
dyna.Set("Particle_Out_Kill 0 -100 100 -100 100 -100 100 0");

// ---- sc_*: the node's flow velocity and the mean aperture of the node's elements ----
// The fracture network of a 1 m x 0.1 m strip of ten blocks, aperture 1e-4 left of x = 0.5 and
// 2e-4 right of it, 1e5 Pa held at x = 0, 0 at x = 1. The node at (0.5, 0, 0) joins three
// elements: its own values differ from those of the element nearest to it.
dyna.Clear();
dyna.Set("Config_FracSeepage 1");
dyna.Set("FracSeepage_Cal 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(1);
var w = 1e-4, mu = 1e-3;
fracsp.SetPropByGroup(1000, 1e8, w * w / (12 * mu), w, 1, 1);
fracsp.SetPropByCoord(1000, 1e8, 4 * w * w / (12 * mu), 2 * w, 0.5, 1.01, -1, 1, -1, 1);
fracsp.InitConditionByGroup("sat", 1, [0, 0, 0], 1, 1);
fracsp.ApplyConditionByCoord("pp", 1e5, [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
fracsp.ApplyConditionByCoord("pp", 0, [0, 0, 0], 0.99, 1.01, -1, 1, -1, 1);
dyna.Set("Time_Step 2e-5");
dyna.Solve(3000);
var node = fracsp.GetNodeID(0.5, 0, 0), nearest = fracsp.GetElemID(0.5, 0, 0);
var apertures = [];
for (var k = 1; k <= dyna.GetValue("Total_FS_ElemNum"); ++k) {
    var d = Math.hypot(fracsp.GetElemValue(k, "Centroid", 1) - 0.5, fracsp.GetElemValue(k, "Centroid", 2));
    if (Math.abs(d - 0.05) < 1e-9) apertures.push(fracsp.GetElemValue(k, "CWidth"));  // its elements' centres
}
check(apertures.length === 3, "three elements at the node");
var meanAperture = (apertures[0] + apertures[1] + apertures[2]) / 3;
near(meanAperture, 5 * w / 3, 1e-12, "one element of 1e-4, two of 2e-4");
var nodeVel = fracsp.GetNodeValue(node, "FVelocity", 1);
check(nodeVel > 0, "flow towards x = 1");
check(Math.abs(fracsp.GetElemValue(nearest, "FVelocity", 1) - nodeVel) > 0.1 * nodeVel &&
      Math.abs(fracsp.GetElemValue(nearest, "CWidth") - meanAperture) > 0.1 * meanAperture,
      "the nearest element's values differ from the node's");
dyna.Monitor("fracsp", "sc_xvel", 0.5, 0, 0);
dyna.Monitor("fracsp", "sc_width", 0.5, 0, 0);
dyna.Monitor("fracsp", "sc_discharge", 0.5, 0, 0);
values = monitorValues("MonitorInfo.dat");
near(values[0], nodeVel, 1e-12 * nodeVel, "sc_xvel: the node's velocity");
near(values[1], meanAperture, 1e-15, "sc_width: the mean aperture of the node's elements");
near(values[2], fracsp.GetNodeValue(node, "Discharge"), 1e-20, "sc_discharge: the node's discharge");
dyna.Set("Config_FracSeepage 0");
dyna.Set("Mechanic_Cal 1");

// ---- Links from the boundary faces: six per quadrilateral, 36 for a lone hexahedron ----
// Each boundary face gives 0-1, 1-2, 2-0, 2-3, 3-0, 0-2: its four sides and its diagonal twice,
// once each way; an edge of two boundary faces is linked by each. [bricks along x, links after
// one call, after two]: a 2 x 1 x 1 brick has 10 outer faces (the face between the two is inside).
var linkCases = [[1, 36, 72], [2, 60, 120]];
function linkNodes(l) { return [link.GetElemValue(l, "NodeID1"), link.GetElemValue(l, "NodeID2")]; }
for (var k = 0; k < linkCases.length; ++k) {
    dyna.Clear();
    kelmor.GenBrick3D(linkCases[k][0], 1, 1, linkCases[k][0], 1, 1, 1);
    link.CreateFromElemByGroup(1, 1);
    check(dyna.GetValue("Total_Link_Num") === linkCases[k][1], "links of brick " + k + ": " + dyna.GetValue("Total_Link_Num"));
    for (var f = 0; f < linkCases[k][1] / 6; ++f) {
        var s = [];
        for (var j = 1; j <= 6; ++j) s.push(linkNodes(6 * f + j));
        var a = s[0][0], b = s[0][1], c = s[1][1], d = s[3][1];
        var want = [[a, b], [b, c], [c, a], [c, d], [d, a], [a, c]];
        check(JSON.stringify(s) === JSON.stringify(want), "face " + f + " of brick " + k + ": " + JSON.stringify(s));
        check(new Set([a, b, c, d]).size === 4, "four corners of face " + f);
        var len = link.GetElemValue(6 * f + 3, "Length");
        var dx = [1, 2, 3].map(function (i) { return kelmor.GetNodeValue(c, "Coord", i) - kelmor.GetNodeValue(a, "Coord", i); });
        near(len, Math.sqrt(2), 1e-12, "the diagonal of a unit face");
        near(len, Math.hypot(dx[0], dx[1], dx[2]), 1e-12, "the diagonal's nodes");
    }
    link.CreateFromElemByCoord(-1, 3, -1, 2, -1, 2);
    check(dyna.GetValue("Total_Link_Num") === linkCases[k][2], "a second call links again: " + dyna.GetValue("Total_Link_Num"));
}

// ---- sel.group counts the document's groups from 0 ----
// The kernel's group 1 (GenBrick3D(..., 1)), one element here, is the document's group 0, its
// group 2 (two elements) the document's 1; each selection prints its count: 1, 2, 0, then all 3
// (matched by the case).
dyna.Clear();
kelmor.GenBrick3D(3, 1, 1, 3, 1, 1, 1);
kelmor.SetGroupByCoord(2, 1, 3, -1, 2, -1, 2);
print("sel.group(0), sel.group(1), sel.group(2), sel.group():");
for (var g = 0; g <= 3; ++g) {
    if (g < 3) sel.group(g); else sel.group();
    sel.box("elem", -1, 4, -1, 2, -1, 2);
}

// ---- bar.Import: -1 on a file it cannot read ----
dyna.Set("If_Cal_Bar 1");
try {
    bar.Import("ansys", "blot", here + "/missing_bars.txt");
    check(false, "an unreadable file raises");
} catch (e) {
    check(String(e.message).indexOf("Failed to run \"bar.Import(<>)\".") === 0, "an unreadable file raises: " + e.message);
}
check(dyna.GetValue("Total_Bar_Num") === 0, "no bar made");

// ---- A bar node's grout acts over its tributary length ----
// A bolt of 20 segments of 0.1 m (diameter 25 mm, bond strength 1 MPa) pulled out of a fixed
// block until its grout slips everywhere: each inner node carries c pi d x 0.1 m, the two end
// nodes half of it (half a segment each). Virtual masses, as a static pull.
dyna.Clear();
dyna.Set("If_Virtural_Mass 1");
dyna.Set("If_Cal_Bar 1");
kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [2.3, 0.5, 0.5], 20);
var boltD = 0.025, bond = 1e6;
bar.SetPropByID([boltD, 7800, 200e9, 0.3, 1e15, 1e15, bond, 0, 1e9, 0.8, 0], 1, 1, 1, 20);
bar.SetModelByID("failure", 1, 1);
bar.FixVelByID([true, false, false], [-2e-6, 0, 0], 1, 1, 1, 1);
for (var i = 0; i < 6000; ++i) bar.Solver();
for (var n = 1; n <= 21; ++n) {
    var tributary = n === 1 || n === 21 ? 0.05 : 0.1;
    check(bar.GetNodeValue(1, n, "GroutFailType") === 1, "slipped at node " + n);
    near(Math.abs(bar.GetNodeValue(1, n, "GrLocalForce", 3)), bond * Math.PI * boltD * tributary,
         0.005 * bond * Math.PI * boltD * tributary, "grout force of node " + n);
}

// ---- The friction of a rigid face in degrees; the normal as component 3 of LocalForce ----
// A sphere (r 0.05, density 2500) settled on a floor face of friction angle 30 degrees, the
// face's properties used (If_Contact_Use_FaceMat 1), then given 1 m/s along x: it slides with
// the shear force N tan(30 degrees) and decelerates at g tan(30 degrees) (no rolling computed).
dyna.Clear();
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-5");
dyna.Set("Gravity 0 0 -10");
rdface.Create(2, 1, 4, [-5, -5, 0, 5, -5, 0, 5, 5, 0, -5, 5, 0]);
sabulo.SingleCreate(1, 2, 0.05, 0, 0, 0.05);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 10, 0.8, 0);
sabulo.SetMat("Kn", 1e6);
sabulo.SetModel("brittleMC");
rdface.SetPropByGroup(1e6, 1e6, 0, 0, 30, 1, 1);
dyna.Set("If_Contact_Use_FaceMat 1");
dyna.Solve(4000);
var weight = 4 / 3 * Math.PI * Math.pow(0.05, 3) * 2500 * 10;
near(sabulo.GetPFaceContactValue(1, 1, "LocalForce", 3), weight, 0.005 * weight, "the normal force is component 3");
sabulo.SetParticleValue(1, "LocalDamp", 0);
sabulo.SetParticleValue(1, "Velocity", 1, 1);
dyna.Solve(2000);
var slowing = (1 - sabulo.GetParticleValue(1, "Velocity", 1)) / 0.02;
near(slowing / (10 * Math.tan(30 * deg)), 1, 0.005, "deceleration g tan(30 degrees)");
var shear = Math.hypot(sabulo.GetPFaceContactValue(1, 1, "LocalForce", 1), sabulo.GetPFaceContactValue(1, 1, "LocalForce", 2));
near(shear / sabulo.GetPFaceContactValue(1, 1, "LocalForce", 3), Math.tan(30 * deg), 0.002, "sliding shear over normal");
dyna.Set("If_Contact_Use_FaceMat 0");

// Two spheres, the lower fixed: their contact carries the upper one's weight as component 3.
dyna.Clear();
dyna.Set("If_Virtural_Mass 1");
dyna.Set("Gravity 0 -10 0");
sabulo.LineCreate(1, 2, 2, 0, 0, 0, 0, 0.1, 0);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.SetParticleValue(1, "Group", 2);
sabulo.FixVByGroup("xyz", 0, 2, 2);
dyna.Solve();
weight = 4 / 3 * Math.PI * Math.pow(0.05, 3) * 2500 * 10;
near(Math.abs(sabulo.GetPPContactValue(1, 1, "LocalForce", 3)), weight, 0.005 * weight, "pair contact normal, component 3");
near(Math.hypot(sabulo.GetPPContactValue(1, 1, "LocalForce", 1), sabulo.GetPPContactValue(1, 1, "LocalForce", 2)), 0,
     1e-6 * weight, "no shear in a vertical column");

// ---- The servo moves the faces of its rotation condition at the condition's axial velocity ----
// A platen touching nothing (axial force 0) held to 1 kN with an equivalent mass of 1000 kg: each
// step of 1e-3 s adds 1e3 / 1e3 x 1e-3 = 1e-3 m/s to the axial velocity, up to the bound 1e-2 m/s
// at the tenth; in 20 steps the platen moves (1 + ... + 10) x 1e-6 + 10 x 1e-5 = 1.55e-4 m along
// the axis (0, 0, -1).
dyna.Clear();
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-3");
rdface.Create(2, 3, 4, [-1, -1, 1, 2, -1, 1, 2, 2, 1, -1, 2, 1]);
dyna.CreateLocalCoordSys(1, [0.5, 0.5, 1], [0, 0, -1], [1, 0, 0]);
rdface.ApplyRotateCondition(1, [0.5, 0.5, 1], [0, 0, -1], 0, 0, [0, 0, 0], 3, 3);
rdface.ApplyServoCondition(true, "AxialForce", 1e3, 1e3, [-1e-2, 1e-2], 1, 1);
for (var i = 0; i < 20; ++i) rdface.Solver();
near(1 - rdface.GetElemValue(1, "Centroid", 3), 1.55e-4, 1e-12, "servo travel along the axis");
near(rdface.GetElemValue(1, "Centroid", 1), 0.5, 1e-12, "no travel across it");

// ---- Each judged trial of a factor-of-safety search writes Result/Stage-k.sav ----
// A block on a fixed base, searched by SolveFos (eight trials): one state file per trial line of
// the log, each as large as the saved state.
dyna.Clear();
dyna.Set("Gravity 0 0 -9.8");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("MC");
kelmor.SetMat(2500, 1e8, 0.25, 1e4, 1e4, 30, 0);
kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
kelmor.ApplyGravity();
sys("rm -f Result/Stage-*.sav Result/SafetyFactorInfo_*.dat");
dyna.Save("fos_start.sav");
dyna.SolveFos(50, 3, 1e-3, [0.5, 0.5, 1], "fos_start.sav");
sys("t=$(grep -c 'factor of safety trial [0-9]*:' Result/SafetyFactorInfo_1.dat); n=$(ls Result/Stage-*.sav | wc -l); " +
    "s=$(stat -c %s fos_start.sav); for k in $(seq 1 $t); do [ $(stat -c %s Result/Stage-$k.sav) = $s ] || n=0; done; " +
    "[ $t -gt 1 ] && [ $n = $t ] && echo stage files: one per trial, each the size of the state");

// ---- A penetration target's file is named by the target's number ----
// Two targets about the y axis, radii 20 and 7; a fragment shot along x at 100 m/s for 0.15 s
// crosses the second only: its file is TargetPlateInfo_2.txt, and the first has none.
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("Particle_Cal_Type 3");
dyna.Set("Time_Step 1e-3");
sabulo.SingleCreate(1, 2, 0.05, 0, 100, 0);
pfly.SetShapePara(1, 0.05, 0.2, 1e-9, 1, 1);
pfly.SetFlyPara(1.1691, 0.5, 1, 0.47);
pfly.CrtPeneTarget(0, 0, 0, 20, 0, 1000);
pfly.CrtPeneTarget(0, 0, 0, 7, 0, 1000);
sabulo.SetParticleValue(1, "Velocity", 100, 1);
dyna.Solve(150);
pfly.ExportPeneTargetInfo(30, 78, 1);
sys("for k in 1 2; do test -f TargetPlateInfo_$k.txt && echo target $k file; done; echo targets listed");
dyna.Set("Particle_Cal_Type 1");
print("reference lines ok");
