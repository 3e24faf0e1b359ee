// A particle model built again after a clear gives the bits of its first build, whatever the
// model between them held: a heap of small spheres settling on a rigid floor, after a model of
// one large sphere (whose diameter sized the search cells of the next model until the clear
// forgot it). On one thread and three; the heap settles on the floor under its weight.
run("lib/assert.js");

var r = 0.02;
function heap(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 -9.81");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-5");
    rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
    sabulo.CrossCreateByCoord(1, 2, r, -0.1, 0.1, -0.1, 0.1, r, 0.2);
    sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 30, 0.1, 0);
    dyna.Solve(3000);
    var out = [];
    for (var p = 1; p <= dyna.GetValue("Total_Particle_Num"); ++p)
        for (var c = 1; c <= 3; ++c) out.push(sabulo.GetParticleValue(p, "Centroid", c), sabulo.GetParticleValue(p, "Velocity", c));
    return out;
}
function same(a, b, what) {
    check(a.length === b.length, what + ": " + a.length + " values against " + b.length);
    for (var i = 0; i < a.length; ++i) check(a[i] === b[i], what + ": value " + i + " is " + b[i] + " instead of " + a[i]);
}

[1, 3].forEach(function (threads) {
    var first = heap(threads);
    var lowest = Infinity;
    for (var i = 4; i < first.length; i += 6) lowest = Math.min(lowest, first[i]);
    check(lowest > 0.98 * r && lowest < 1.001 * r, "the lowest sphere rests on the floor: centre at " + lowest);
    dyna.Clear();
    sabulo.SingleCreate(1, 2, 0.8, 5, 5, 5);
    sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 30, 0.1, 0);
    dyna.Solve(10);
    same(first, heap(threads), "built again after a model of a large sphere, " + threads + " thread(s)");
});

print("particle clear reuse ok");
