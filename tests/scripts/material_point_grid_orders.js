// Material points need their background grid: a run without one is refused, naming
// mpm.SetBackGrid, and moves nothing; following the advice, the body falls freely by g t^2 / 2
// (within 0.2 % after 2000 steps, as material_point_free_fall.js). The grid set before the points are created or
// after them gives the same bits, on one thread and three. A clear forgets the grid with the
// model (the next model without one is refused again) and keeps the setting MPM_Cal_Mode.
run("lib/assert.js");

var g = 9.81, E = 1e6, nu = 0.25, dt = 5e-4, h = 1.0, r = h / (2 * Math.sqrt(Math.PI));
function body(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("Particle_Cal_Type 4");
}
function points() {
    for (var j = 0; j < 4; j++)
        for (var i = 0; i < 4; i++) sabulo.SingleCreate(1, 1, r, 19 + (i + 0.5) * h / 2, 50 + (j + 0.5) * h / 2, 0);
    sabulo.SetMat(1000, E, nu, 0, 0, 0, 0, 0);
    sabulo.ApplyGravity(0, -g, 0);
}
function grid() {
    mpm.SetBackGrid(2, h, [0, 0, 0], [40, 60, 0]);
}
function laws() {
    mpm.SetModelByGroup("linear", 1, 1);
    mpm.SetKGVByGroup(E / (3 * (1 - 2 * nu)), E / (2 * (1 + nu)), 0, 1, 1);
}
function fall() {
    var out = [];
    for (var p = 1; p <= 16; ++p) out.push(sabulo.GetParticleValue(p, "Displace", 2), sabulo.GetParticleValue(p, "Velocity", 2));
    return out;
}
var refusal = "Error! The material points have no background grid to move on (Particle_Cal_Type 4); set it with " +
              "mpm.SetBackGrid(iType, fLength, afMinCoord[3], aiNoDiv[3]) first.";
function refused(what) {
    var message = "";
    try {
        dyna.Solve(100);
    } catch (e) {
        message = e.message;
    }
    check(message.indexOf(refusal) >= 0, what + ": refused naming the grid, not " + JSON.stringify(message));
    check(sabulo.GetParticleValue(1, "Displace", 2) === 0, what + ": nothing moved");
}

body(1);
points();
laws();
refused("no grid");
grid();
dyna.Solve(2000);
var t = dyna.GetValue("Time_Now");
near(t, 2000 * dt, 1e-12, "the refused run kept the clock");
fall().forEach(function (v, i) {
    if (i % 2 === 0) near(-v, g * t * t / 2, 2e-3 * g * t * t / 2, "fall of point " + (i / 2 + 1));
});

[1, 3].forEach(function (threads) {
    body(threads);
    points();
    grid();
    laws();
    dyna.Solve(400);
    var after = fall();
    body(threads);
    grid();
    points();
    laws();
    dyna.Solve(400);
    var before = fall();
    for (var i = 0; i < after.length; ++i)
        check(before[i] === after[i], "grid before the points, " + threads + " thread(s): value " + i);
});

dyna.Set("MPM_Cal_Mode 2");
body(1);
points();
laws();
refused("after a clear");
check(dyna.GetValue("MPM_Cal_Mode") === 2, "MPM_Cal_Mode kept by the clear");
dyna.Set("MPM_Cal_Mode 1");
dyna.Set("Particle_Cal_Type 1");
dyna.Clear();

print("material point grid orders ok");
