// Examples run one after another in one console give what each gives alone. A clear keeps the
// particle kind, the material-point mode, the pore-skeleton coupling and the thread count, so an
// example sets those it relies on, and one that runs on one thread gives the count back. Each
// example checks its own analytic answer. The material-point fall, run again after the bar, and
// the draining column, run again after the consolidation, repeat their first runs bit for bit; the
// picture of the column taken twice in a row is the same picture (the example turns the view
// back: the view belongs to the document, which a clear keeps). A plain particle model built
// after material points without setting the kind back is refused with advice that works: two
// discs flying apart move v t.
run("lib/assert.js");

function fallState() {
    var out = [], n = dyna.GetValue("Total_Particle_Num");
    for (var p = 1; p <= n; ++p)
        for (var c = 1; c <= 3; ++c)
            out.push(sabulo.GetParticleValue(p, "Displace", c), sabulo.GetParticleValue(p, "Velocity", c),
                     sabulo.GetParticleValue(p, "Stress", c));
    return out;
}

var threadsAtStart = dyna.GetValue("Para_Threads_Num");
var here = GetCurDir();
function shell(command) {
    sys(command + "; echo \"var shellStatus = $?;\" > " + here + "/one_session_status.js");
    run(here + "/one_session_status.js");
    return shellStatus;
}
// The picture of the column, taken twice in a row, is the same picture.
run("../../examples/column_displacement_picture.js");
check(shell("cp " + here + "/Result/column_ux.jpg " + here + "/one_session_column_ux.jpg") === 0, "the first picture");
run("../../examples/column_displacement_picture.js");
check(shell("cmp " + here + "/Result/column_ux.jpg " + here + "/one_session_column_ux.jpg") === 0,
      "the picture taken again is the first one");
run("../../examples/material_point_free_fall.js");
var firstFall = fallState();
check(firstFall.length === 16 * 9, "the fall has its 16 points");

// Material points, then plain particles, then material points in another mode, then the fall again.
run("../../examples/material_point_bar.js");
run("../../examples/disc_collision.js");
run("../../examples/material_point_bar.js");
run("../../examples/particle_column.js");
run("../../examples/material_point_free_fall.js");
var againFall = fallState();
check(againFall.length === firstFall.length, "the fall again has its 16 points");
for (var i = 0; i < firstFall.length; ++i)
    check(againFall[i] === firstFall[i], "fall after the other examples, value " + i + ": " + againFall[i] +
                                             " against " + firstFall[i]);

// Examples that run on one thread leave the count as they found it.
run("../../examples/grouted_bolt_pullout.js");
check(dyna.GetValue("Para_Threads_Num") === threadsAtStart, "the bolt gave the thread count back");

// The draining column on its rigid skeleton, before and after the consolidation with its coupled
// skeleton: the same pore pressures and saturations at the end of each of its solves.
var solveOnce = dyna.Solve, drained = [];
function pores() {
    var out = [], n = dyna.GetValue("Total_Node_Num");
    for (var i = 1; i <= n; ++i) out.push(poresp.GetNodeValue(i, "PoreP"), poresp.GetNodeValue(i, "Sat"));
    return out;
}
function draining() {
    var taken = [];
    dyna.Solve = function () {
        var result = solveOnce.apply(dyna, arguments);
        taken.push(pores());
        return result;
    };
    try {
        run("../../examples/draining_column.js");
    } finally {
        dyna.Solve = solveOnce;
    }
    return taken;
}
var drainedFirst = draining();
run("../../examples/terzaghi_consolidation.js");
check(dyna.GetValue("Para_Threads_Num") === threadsAtStart, "the consolidation gave the thread count back");
var drainedAgain = draining();
check(drainedFirst.length === 2 && drainedAgain.length === 2, "the draining column solves twice");
for (var k = 0; k < 2; ++k)
    for (var i = 0; i < drainedFirst[k].length; ++i)
        check(drainedAgain[k][i] === drainedFirst[k][i], "draining after the consolidation, solve " + (k + 1) +
                                                             ", value " + i + ": " + drainedAgain[k][i] + " against " +
                                                             drainedFirst[k][i]);

// After material points a clear keeps Particle_Cal_Type 4: plain discs are refused, saying so.
function discs() {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-3");
    sabulo.SingleCreate(1, 1, 0.1, -1, 0, 0);
    sabulo.SingleCreate(2, 1, 0.1, 1, 0, 0);
    sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 0, 0, 0);
    sabulo.InitCondByGroup("velocity", [-0.5, 0, 0], 1, 1);
    sabulo.InitCondByGroup("velocity", [0.5, 0.25, 0], 2, 2);
}
run("../../examples/material_point_bar.js");
discs();
var refusal = "";
try {
    dyna.Solve(100);
} catch (e) {
    refusal = e.message;
}
check(refusal.indexOf("Particle_Cal_Type 4") >= 0 && refusal.indexOf('dyna.Set("Particle_Cal_Type 1")') >= 0 &&
          refusal.indexOf("dyna.Clear() keeps") >= 0,
      "refused naming the kept kind and its remedy, not " + JSON.stringify(refusal));
check(dyna.GetValue("Iter_Now") === 0 && sabulo.GetParticleValue(2, "Displace", 1) === 0, "the refused run moved nothing");
dyna.Set("Particle_Cal_Type 1");
discs();
dyna.Solve(100);
var flight = dyna.GetValue("Time_Now");
near(flight, 0.1, 1e-12, "the flight time");
near(sabulo.GetParticleValue(1, "Displace", 1), -0.5 * flight, 1e-12, "disc 1 moves v t");
near(sabulo.GetParticleValue(2, "Displace", 1), 0.5 * flight, 1e-12, "disc 2 moves v t along x");
near(sabulo.GetParticleValue(2, "Displace", 2), 0.25 * flight, 1e-12, "disc 2 moves v t along y");
print("examples in one session ok");
