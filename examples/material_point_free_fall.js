// A body of material points falling freely under gravity on a background grid.
//
// A 2 m x 2 m elastic body (2 x 2 cells of 1 m, each holding 2 x 2 discs whose areas fill it)
// starts at rest in the middle of a 40 m x 60 m grid and falls under g = 9.81 m/s2 with nothing
// to hold it. Every point of it then moves as one: after the time t it has fallen g t^2 / 2 at the
// speed g t, and the body is left unstressed. The time integration (velocity first, then the
// position with the new velocity) falls g dt^2 n (n + 1) / 2 after n steps, ahead of g t^2 / 2 by
// the fraction 1 / n: 0.05 % for the 2000 steps run here.
// Tolerances: fall 0.2 %, speed 1e-6 (relative), stress 1e-6 of the body's weight per area.
var g = 9.81, rho = 1000, E = 1e6, nu = 0.25, dt = 5e-4, steps = 2000;
var h = 1.0, r = h / (2 * Math.sqrt(Math.PI));

print("Material-point free fall: g = " + g + " m/s2, " + steps + " steps of " + dt + " s");
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");  // real masses: a dynamic run
dyna.Set("Time_Step " + dt);
dyna.Set("Particle_Cal_Type 4"); // the particles are material points
dyna.Set("MPM_Cal_Mode 1");      // a clear keeps the mode of the model before
for (var j = 0; j < 4; j++)
    for (var i = 0; i < 4; i++) sabulo.SingleCreate(1, 1, r, 19 + (i + 0.5) * h / 2, 50 + (j + 0.5) * h / 2, 0);
sabulo.SetMat(rho, E, nu, 0, 0, 0, 0, 0);  // no local or viscous damping
sabulo.ApplyGravity(0, -g, 0);
mpm.SetBackGrid(2, h, [0, 0, 0], [40, 60, 0]);
mpm.SetModelByGroup("linear", 1, 1);
mpm.SetKGVByGroup(E / (3 * (1 - 2 * nu)), E / (2 * (1 + nu)), 0, 1, 1);

var count = dyna.GetValue("Total_Particle_Num");
dyna.Solve(steps);
var t = dyna.GetValue("Time_Now");
var fallExact = g * t * t / 2, speedExact = g * t, stressScale = rho * g * 2 * h;
var worstFall = 0, worstSpeed = 0, worstStress = 0;
for (var p = 1; p <= count; p++) {
    var fall = -sabulo.GetParticleValue(p, "Displace", 2), speed = -sabulo.GetParticleValue(p, "Velocity", 2);
    worstFall = Math.max(worstFall, Math.abs(fall - fallExact) / fallExact);
    worstSpeed = Math.max(worstSpeed, Math.abs(speed - speedExact) / speedExact);
    for (var c = 1; c <= 3; c++)
        worstStress = Math.max(worstStress, Math.abs(sabulo.GetParticleValue(p, "Stress", c)) / stressScale);
}
var top = count;
print("  t = " + t.toFixed(4) + " s: fall " + (-sabulo.GetParticleValue(top, "Displace", 2)).toFixed(6) +
      " m (analytic g t^2 / 2 = " + fallExact.toFixed(6) + " m), speed " +
      (-sabulo.GetParticleValue(top, "Velocity", 2)).toFixed(6) + " m/s (analytic g t = " + speedExact.toFixed(6) + " m/s)");
print("  largest relative error over the " + count + " points: fall " + worstFall.toExponential(2) + ", speed " +
      worstSpeed.toExponential(2) + ", stress " + worstStress.toExponential(2));
if (!(worstFall <= 2e-3)) throw new Error("the fall is off by " + worstFall);
if (!(worstSpeed <= 1e-6)) throw new Error("the speed is off by " + worstSpeed);
if (!(worstStress <= 1e-6)) throw new Error("the falling body is stressed: " + worstStress);
print("Material-point free fall: result matches the analytic answer.");
