// Material points falling out of the bottom of their background grid stay where they left it and
// each solve that finds points outside warns once with their count and the command that enlarges
// the grid (the texts are matched in the output). Four rows of four points at y0 = 50.25, 50.75,
// 51.25, 51.75 fall freely, y = y0 - g t^2 / 2, through a grid whose bottom is at y = 49: after
// 1100 steps of 5e-4 s (fall 1.484 m) the lowest row has left (warning: 4 points) and the others
// follow the free fall within 0.2 %; the next 1000 steps begin with those 4 outside (warning: 4)
// and end with all outside; a third solve warns of all 16. A frozen row keeps its place, bit for
// bit. In two orders (grid before or after the points) on 1 and 3 threads.
run("lib/assert.js");

var g = 9.81, E = 1e6, nu = 0.25, dt = 5e-4, h = 1.0, r = h / (2 * Math.sqrt(Math.PI));
function points() {
    for (var j = 0; j < 4; j++)
        for (var i = 0; i < 4; i++) sabulo.SingleCreate(1, 1, r, 19 + (i + 0.5) * h / 2, 50 + (j + 0.5) * h / 2, 0);
    sabulo.SetMat(1000, E, nu, 0, 0, 0, 0, 0);
    sabulo.ApplyGravity(0, -g, 0);
    mpm.SetModelByGroup("linear", 1, 1);
    mpm.SetKGVByGroup(E / (3 * (1 - 2 * nu)), E / (2 * (1 + nu)), 0, 1, 1);
}
function grid() {
    mpm.SetBackGrid(2, h, [0, 49, 0], [40, 11, 0]);
}
function rows() {
    var ys = [];
    for (var p = 1; p <= 16; p += 4) ys.push(sabulo.GetParticleValue(p, "Centroid", 2));
    return ys;
}

[0, 1].forEach(function (order) {
    [1, 3].forEach(function (threads) {
        var what = "order " + order + ", " + threads + " threads: ";
        dyna.Clear();
        dyna.Set("Para_Threads_Num " + threads);
        dyna.Set("Gravity 0 0 0");
        dyna.Set("If_Virtural_Mass 0");
        dyna.Set("Time_Step " + dt);
        dyna.Set("Particle_Cal_Type 4");
        if (order === 0) grid();
        points();
        if (order === 1) grid();
        print(what + "solve 1");
        dyna.Solve(1100);
        var t = 1100 * dt, first = rows();
        check(first[0] < 49 && first[0] > 49 - g * t * dt, what + "the lowest row stopped where it left: " + first[0]);
        for (var k = 1; k < 4; ++k) {
            var fall = g * t * t / 2;
            near(50.25 + 0.5 * k - first[k], fall, 0.002 * fall, what + "free fall of row " + k);
        }
        print(what + "solve 2");
        dyna.Solve(1000);
        var second = rows();
        check(second[0] === first[0], what + "the lowest row kept its place: " + second[0] + " after " + first[0]);
        for (var k = 1; k < 4; ++k) check(second[k] < 49, what + "row " + k + " has left: " + second[k]);
        print(what + "solve 3");
        dyna.Solve(100);
        var third = rows();
        for (var k = 0; k < 4; ++k) check(third[k] === second[k], what + "row " + k + " kept its place");
        print(what + "solves done");
    });
});
print("material points leave grid ok");
