// Blocks, two spheres resting on them and a grouted bolt pulled at one end, solved with results
// published every 100 cycles. Prints the host element count and, for the last step, the values
// of the kernel's getters at their host rows: the solid run (one row per element, a slot per
// node), the bar-segment run (a row per segment, a slot per end node), then the particle run
// (eight particles a row).
dyna.Clear();
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Gravity 0 0 -9.81");
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
kelmor.FixV("xyz", 0, "z", -0.1, 0.1);
kelmor.ApplyGravity();
sabulo.SingleCreate(1, 2, 0.05, 0.5, 0.5, 1.05);
sabulo.SingleCreate(1, 2, 0.07, 1.5, 0.5, 1.07);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.SetModel("linear");
dyna.Set("Bar_Couple_Type 1");
bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [1.7, 0.5, 0.5], 4);
bar.SetPropByID([0.02, 7800, 2e11, 0.3, 1e15, 1e15, 1e6, 0, 1e9, 0.8, 0], 1, 1, 1, 4);
bar.FixVelByID([true, false, false], [-1e-3, 0, 0], 1, 1, 1, 1);
dyna.Set("Output_Interval 100");
dyna.Solve(300);

var E = dyna.GetValue("Total_Block_Num");
var S = bar.GetBarInfo(1, "TotalSeg");
var P = dyna.GetValue("Total_Particle_Num");
if (E !== 2 || S !== 4 || P !== 2) throw new Error("model counts " + E + " " + S + " " + P);
print("elements", E + S + Math.ceil(P / 8));
["Displace", "Failure", "Bar", "ParInfo", "Availability", "RDispShow"].forEach(function (v) { print("var", v); });
function expect(name, row, comp, slot, value) {
    if (value === 0) throw new Error(name + " " + row + " " + comp + " " + slot + ": a zero proves nothing");
    print("expect", name, row, comp, slot, value);
}
// Block nodes: velocity and displacement of the free (upper) nodes of element 2.
var free = 0;
for (var k = 1; k <= 8; ++k) {
    var node = kelmor.GetElemValue(2, "NodeID", k);
    if (kelmor.GetNodeValue(node, "Coord0", 3) < 0.5) continue;
    expect("Velocity", 1, 2, k - 1, kelmor.GetNodeValue(node, "Velocity", 3));
    expect("Displace", 1, 2, k - 1, kelmor.GetNodeValue(node, "Displace", 3));
    ++free;
}
if (free !== 4) throw new Error("four upper nodes expected");
// Bar segments: the axial force in both slots, the end nodes' displacement along the pull.
for (var s = 1; s <= S; ++s) {
    var force = bar.GetSegValue(1, s, "LocalForce", 3);
    expect("Bar", E + s - 1, 2, 0, force);
    expect("Bar", E + s - 1, 2, 1, force);
    expect("Displace", E + s - 1, 0, 0, bar.GetNodeValue(1, s, "Displace", 1));
    expect("Displace", E + s - 1, 0, 1, bar.GetNodeValue(1, s + 1, "Displace", 1));
}
// Particles: velocity, displacement and radius.
for (var i = 1; i <= P; ++i) {
    var row = E + S + Math.floor((i - 1) / 8), slot = (i - 1) % 8;
    for (var c = 1; c <= 3; ++c) {
        var v = sabulo.GetParticleValue(i, "Velocity", c);
        if (v !== 0) expect("Velocity", row, c - 1, slot, v);
    }
    expect("Displace", row, 2, slot, sabulo.GetParticleValue(i, "Displace", 3));
    expect("ParInfo", row, 0, slot, sabulo.GetParticleValue(i, "Rad"));
}
print("module result pair written");
