// A plane of normal 0 (every point lies on it) and a cylinder whose two axis points coincide
// (every point lies within its length) are refused by every region method of the block, heat,
// pore-seepage, particle and fracture-seepage modules and by the interface cuts and materials
// (before, a cut on either cut every face), with the model unchanged; the same methods
// with a sound region then act on the nodes the geometry gives: the plane x = 0 holds the 9 nodes
// of one face of a 2 x 2 x 2 brick, the cylinder of axis x from 0 to 1 and radius 0.1 the 3 nodes
// of its axis, out of 27.
run("lib/assert.js");

var zeroNormal = "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed.\r\n";
function axisAt(p) {
    return "Error! The two axis points of the cylinder should differ; now both are (" + p.join(", ") +
           "). Nothing was changed.\r\n";
}
function zero(name) {
    return "Error! " + name + " should not be the zero vector; now it is (0, 0, 0). Nothing was changed.\r\n";
}

function refuseAll(cases, state) {
    var before = state();
    cases.forEach(function (c) {
        expectThrows(c[1], c[2]);
        check(state() === before, c[0] + ": nothing changed");
    });
}

function build(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Config_Heat 1");
    dyna.Set("Config_PoreSeepage 1");
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
    heatcd.SetPropByCoord(2000, 10, 2, 1000, 1e-5, -1, 2, -1, 2, -1, 2);
    poresp.SetPropByCoord(1000, 2e9, 0.5, 0.4, [1e-9, 1e-9, 1e-9], 1, -1, 2, -1, 2, -1, 2);
}

function blockState() {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) {
        ["Temp", "IfFixTemp", "FluxBound"].forEach(function (v) { out.push(heatcd.GetNodeValue(n, v)); });
        ["PoreP", "IfFixPP", "FixedPP"].forEach(function (v) { out.push(poresp.GetNodeValue(n, v)); });
    }
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e)
        ["Group", "Model", "Density", "IfQuietBound"].forEach(function (v) { out.push(kelmor.GetElemValue(e, v)); });
    return out.join();
}

function count(get) {
    var k = 0;
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) k += get(n) ? 1 : 0;
    return k;
}

var g = [0, 0, 0], o = [0, 0, 0], p = [0.5, 0.5, 0.5];
var blockCases = [
    ["heat plane", function () { heatcd.ApplyConditionByPlane("temp", 5, g, [0, 0, 0], o, false); }, zeroNormal],
    ["heat initial plane", function () { heatcd.InitConditionByPlane("temp", 5, g, [0, 0, 0], o, false); }, zeroNormal],
    ["heat cylinder", function () { heatcd.ApplyConditionByCylinder("temp", 5, g, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1, false); }, axisAt(p)],
    ["heat initial cylinder", function () { heatcd.InitConditionByCylinder("temp", 5, g, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1, false); }, axisAt(p)],
    ["pore plane", function () { poresp.ApplyConditionByPlane("pp", 5, g, [0, 0, 0], o, false); }, zeroNormal],
    ["pore initial plane", function () { poresp.InitConditionByPlane("pp", 5, g, [0, 0, 0], o, false); }, zeroNormal],
    ["pore cylinder", function () { poresp.ApplyConditionByCylinder("pp", 5, g, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1, false); }, axisAt(p)],
    ["pore initial cylinder", function () { poresp.InitConditionByCylinder("pp", 5, g, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1, false); }, axisAt(p)],
    ["pore history cylinder", function () { poresp.ApplyDynaConditionByCylinder("pp", [[0, 1], [1, 1]], g, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1, false); }, axisAt(p)],
    ["group cylinder", function () { kelmor.SetGroupByCylinder(4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1); }, axisAt(p)],
    ["group plane", function () { kelmor.SetGroupByPlane(4, o, [0, 0, 0], true); }, zeroNormal],
    ["group plane and group", function () { kelmor.SetGroupByPlaneAndGroup(4, o, [0, 0, 0], 1, 1); }, zeroNormal],
    ["model cylinder", function () { kelmor.SetModelByCylinder("MC", 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1); }, axisAt(p)],
    ["model plane and group", function () { kelmor.SetModelByPlaneAndGroup("MC", o, [0, 0, 0], 1, 1); }, zeroNormal],
    ["material cylinder", function () { kelmor.SetMatByCylinder(3000, 1e8, 0.25, 0, 0, 30, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1); }, axisAt(p)],
    ["quiet bound cylinder", function () { kelmor.SetQuietBoundByCylinder(p, p, 0, 0.1); }, axisAt(p)],
    ["quiet bound plane", function () { kelmor.SetQuietBoundByPlane([0, 0, 0], o, 0.01); }, zero("n[3]")],
];

[1, 3].forEach(function (threads) {
    build(threads);
    refuseAll(blockCases, blockState);
    // The sound regions: the face x = 0 and the axis y = z = 0.5.
    heatcd.ApplyConditionByPlane("temp", 5, g, [1, 0, 0], o, false);
    check(count(function (n) { return heatcd.GetNodeValue(n, "IfFixTemp") === 1; }) === 9,
          threads + " threads: the plane x = 0 fixes the 9 nodes of its face");
    poresp.ApplyConditionByCylinder("pp", 7, g, 0, 0.5, 0.5, 1, 0.5, 0.5, 0, 0.1, false);
    check(count(function (n) { return poresp.GetNodeValue(n, "IfFixPP") === 1; }) === 3,
          threads + " threads: the cylinder on the axis y = z = 0.5 fixes its 3 nodes");
});
dyna.Set("Config_Heat 0");
dyna.Set("Config_PoreSeepage 0");

// Interface cuts and interface materials: a refused cut marks no face, so the update makes no
// spring; the sound plane x = 0.5 cuts the 4 faces between the two layers, 8 springs on each.
function springState() {
    var out = [dyna.GetValue("Total_Spring_Num")];
    for (var s = 1; s <= dyna.GetValue("Total_Spring_Num"); ++s)
        ["Kn", "Kt", "Cohesion"].forEach(function (n) { out.push(kelmor.GetSpringValue(s, n)); });
    return out.join();
}
build(1);
var cuts = [
    ["cut by plane", function () { kelmor.CrtIFaceByPlaneAndGroup(1, p, [0, 0, 0], 0.01); }, zeroNormal],
    ["boundary cut by plane", function () { kelmor.CrtBoundIFaceByPlaneAndGroup(1, p, [0, 0, 0], 0.01); }, zeroNormal],
    ["cut by cylinder", function () { kelmor.CrtIFaceByCylinder(0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1); }, axisAt(p)],
    ["pre-existing interface by plane", function () { kelmor.SetPreIFaceByPlane(1, 0.5, 0.5, 0.5, 0, 0, 0, 0.01); }, zero("(fNx, fNy, fNz)")],
    ["pre-existing interface by cylinder", function () { kelmor.SetPreIFaceByCylinder(1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1); }, axisAt(p)],
];
cuts.forEach(function (c) { expectThrows(c[1], c[2]); });
kelmor.UpdateIFaceMesh();
check(dyna.GetValue("Total_Spring_Num") === 0, "the refused cuts made no spring");
build(1);
kelmor.CrtIFaceByPlaneAndGroup(1, p, [1, 0, 0], 0.01);
kelmor.UpdateIFaceMesh();
check(dyna.GetValue("Total_Spring_Num") === 32, "the plane x = 0.5 cuts 4 faces of 8 springs");
kelmor.SetIMat(1e9, 1e9, 30, 1e4, 1e4);
refuseAll([
    ["interface material by plane", function () { kelmor.SetIMatByPlane(2e9, 2e9, 30, 0, 0, p, [0, 0, 0], 0.01); }, zeroNormal],
    ["interface material by box and plane", function () { kelmor.SetIMatByCoordAndPlane(2e9, 2e9, 30, 0, 0, -1, 2, -1, 2, -1, 2, p, [0, 0, 0], 0.01); }, zeroNormal],
    ["interface material by group and plane", function () { kelmor.SetIMatByGroupAndPlane(2e9, 2e9, 30, 0, 0, p, [0, 0, 0], 0.01, 1); }, zeroNormal],
    ["interface material by cylinder", function () { kelmor.SetIMatByCylinder(2e9, 2e9, 30, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0.1); }, axisAt(p)],
], springState);

// Particles: five on the x axis at 0..4.
dyna.Clear();
sabulo.LineCreate(1, 1, 5, 0, 0, 0, 4, 0, 0);
sabulo.SetMat(2500, 1e8, 0.25, 1e9, 1e9, 0, 0, 0);
function particleState() {
    var out = [];
    for (var i = 1; i <= dyna.GetValue("Total_Particle_Num"); ++i) {
        out.push(sabulo.GetParticleValue(i, "Group"));
        for (var c = 1; c <= 3; ++c) out.push(sabulo.GetParticleValue(i, "IfFixVel", c), sabulo.GetParticleValue(i, "FixedVel", c));
    }
    return out.join();
}
var q = [2, 0, 0];
refuseAll([
    ["particle fixity plane", function () { sabulo.FixVByPlane("x", 1, [0, 0, 0], q, 0.5); }, zero("fNormal[3]")],
    ["particle gradient fixity plane", function () { sabulo.AdvFixVByPlane("x", 1, g, [0, 0, 0], q, 0.5); }, zero("fNormal[3]")],
    ["particle release plane", function () { sabulo.FreeVByPlane("x", [0, 0, 0], q, 0.5); }, zero("fNormal[3]")],
    ["particle fixity cylinder", function () { sabulo.FixVByCylinder("x", 1, 2, 0, 0, 2, 0, 0, 0, 0.5); }, axisAt(q)],
    ["particle gradient fixity cylinder", function () { sabulo.AdvFixVByCylinder("x", 1, g, 2, 0, 0, 2, 0, 0, 0, 0.5); }, axisAt(q)],
    ["particle release cylinder", function () { sabulo.FreeVByCylinder("x", 2, 0, 0, 2, 0, 0, 0, 0.5); }, axisAt(q)],
    ["particle group plane", function () { sabulo.SetGroupByPlane(3, 0, 0, 0, 2, 0, 0, 0.5); }, zero("(nx, ny, nz)")],
    ["particle group cylinder", function () { sabulo.SetGroupByCylinder(3, 2, 0, 0, 2, 0, 0, 0, 0.5); }, axisAt(q)],
    ["particle contact plane", function () { sabulo.SetICMatByPlane(1e9, 1e9, 0, 0, 30, [0, 0, 0], q); }, zeroNormal],
], particleState);
sabulo.FixVByPlane("x", 1, [1, 0, 0], q, 0.5);  // |x - 2| < 0.5: the middle particle only
var fixedParticles = 0;
for (var i = 1; i <= 5; ++i) fixedParticles += sabulo.GetParticleValue(i, "IfFixVel", 1);
check(fixedParticles === 1 && sabulo.GetParticleValue(3, "IfFixVel", 1) === 1, "the plane x = 2 fixes the middle particle");

// Fracture seepage on a strip of ten blocks.
dyna.Clear();
dyna.Set("Config_FracSeepage 1");
kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(1);
fracsp.SetPropByGroup(1000, 1e8, 1e-9, 1e-4, 1, 1);
function fracState() {
    var out = [];
    for (var n = 1; n <= dyna.GetValue("Total_FS_NodeNum"); ++n)
        ["FracP", "Sat"].forEach(function (v) { out.push(fracsp.GetNodeValue(n, v)); });
    for (var e = 1; e <= dyna.GetValue("Total_FS_ElemNum"); ++e)
        ["CWidth", "DynaVisc"].forEach(function (v) { out.push(fracsp.GetElemValue(e, v)); });
    return out.join();
}
var f = [0.5, 0, 0];
refuseAll([
    ["fracture property plane", function () { fracsp.SetPropByPlane(900, 1e8, 1e-9, 1e-4, [0, 0, 0], o, 0.01); }, zeroNormal],
    ["fracture property cylinder", function () { fracsp.SetPropByCylinder(900, 1e8, 1e-9, 1e-4, 0.5, 0, 0, 0.5, 0, 0, 0, 0.1); }, axisAt(f)],
    ["fracture plane", function () { fracsp.ApplyConditionByPlane("pp", 1e5, g, [0, 0, 0], o, 0.01); }, zeroNormal],
    ["fracture initial plane", function () { fracsp.InitConditionByPlane("pp", 1e5, g, [0, 0, 0], o, 0.01); }, zeroNormal],
    ["fracture cylinder", function () { fracsp.ApplyConditionByCylinder("pp", 1e5, g, 0.5, 0, 0, 0.5, 0, 0, 0, 0.1); }, axisAt(f)],
    ["fracture initial cylinder", function () { fracsp.InitConditionByCylinder("pp", 1e5, g, 0.5, 0, 0, 0.5, 0, 0, 0, 0.1); }, axisAt(f)],
    ["fracture history cylinder", function () { fracsp.ApplyDynaConditionByCylinder("pp", [[0, 1], [1, 1]], g, 0.5, 0, 0, 0.5, 0, 0, 0, 0.1); }, axisAt(f)],
], fracState);
dyna.Set("Config_FracSeepage 0");
dyna.Clear();

print("degenerate regions ok");
