// A column of PCMM discs (9 rows of a hexagonal lattice of radius 0.01 m, K 1e9, G 6e8 Pa, so
// E 1.5e9 Pa and nu 0.25) on a fixed base settles under its own weight in a static solve with
// the default virtual masses: the solve converges to its ratio and the top settles by the
// plane-strain column's rho g H^2 / (2 E / (1 - nu^2)) within 5 % (the fixed base holds the
// lowest row from spreading: 3.3 % less). On one thread and three, with the same bits.
run("lib/assert.js");

var r = 0.01, rho = 2500, cols = 7, rows = 9, K = 1e9, G = 6e8, g = 9.8;
var H = 2 * r * (rows - 1) * Math.sqrt(3) / 2;
var E = 9 * K * G / (3 * K + G), nu = (3 * K - 2 * G) / (2 * (3 * K + G));
var settlement = rho * g * H * H / (2 * E / (1 - nu * nu));
function column(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Particle_Cal_Type 2");
    dyna.Set("Gravity 0 " + -g + " 0");
    dyna.Set("UnBalance_Ratio 1e-7");
    for (var j = 0; j < rows; j++)
        for (var i = 0; i < cols; i++) sabulo.SingleCreate(1, 1, r, 2 * r * (i + 0.5 * (j % 2)), 2 * r * j * Math.sqrt(3) / 2, 0);
    sabulo.SetMat(rho, 1.44e9, 0.2, 0, 0, 0, 0.8, 0);
    pcmm.SetModelByGroup("linear", 1, 1);
    pcmm.SetKGVByGroup(K, G, 0, 1, 1);
    sabulo.FixV("xyz", 0, "y", -0.001, 0.001);
    dyna.Solve();
    check(dyna.GetValue("Iter_Now") < dyna.GetValue("Exit_Iter"), "converged before Exit_Iter on " + threads + " thread(s)");
    var top = 0;
    for (var i = 0; i < cols; i++) top -= sabulo.GetParticleValue((rows - 1) * cols + i + 1, "Displace", 2) / cols;
    return top;
}
var one = column(1);
near(one, settlement, 0.05 * settlement, "settlement of the top");
check(column(3) === one, "three threads give the bits of one");
dyna.Set("Particle_Cal_Type 1");
dyna.Set("UnBalance_Ratio 1e-5");

print("pcmm static column ok");
