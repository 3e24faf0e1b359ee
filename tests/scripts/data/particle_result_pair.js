// Twenty discs alone, dropped under gravity onto a rigid floor and published every 50 cycles:
// a particle model's results reach the result pair. Prints the host rows of the last step's
// particle velocities, each particle its own horizontal speed (rows of 8, 8 and 4 particles
// after the floor's row).
dyna.Clear();
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Gravity 0 -9.81 0");
dyna.Set("Time_Step 1e-4");
rdface.Create(1, 1, 2, [[-1, 0, 0], [6, 0, 0]]);
for (var i = 0; i < 20; ++i) sabulo.SingleCreate(1, 1, 0.1, 0.25 * i, 0.2 + 0.05 * (i % 3), 0);
sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 30, 0.1, 0);
sabulo.SetModel("linear");
dyna.Set("If_Virtural_Mass 0");
for (var i = 1; i <= 20; ++i) sabulo.SetParticleValue(i, "Velocity", 0.01 * i, 1);
dyna.Set("Output_Interval 50");
dyna.Solve(200);
var P = dyna.GetValue("Total_Particle_Num");
if (P !== 20) throw new Error("20 particles expected");
print("elements", 1 + 3);
["Velocity", "MagValue", "ParInfo", "Availability", "RDispShow"].forEach(function (v) { print("var", v); });
for (var i = 1; i <= P; ++i) {
    var row = 1 + Math.floor((i - 1) / 8), slot = (i - 1) % 8;
    var vy = sabulo.GetParticleValue(i, "Velocity", 2);
    if (vy === 0) throw new Error("particle " + i + " does not move");
    print("expect", "Velocity", row, 1, slot, vy);
    print("expect", "Velocity", row, 0, slot, sabulo.GetParticleValue(i, "Velocity", 1));
    print("expect", "ParInfo", row, 0, slot, sabulo.GetParticleValue(i, "Rad"));
}
print("particle result pair written");
