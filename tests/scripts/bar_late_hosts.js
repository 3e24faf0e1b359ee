// A grouted bolt in a block: made before the block elements, or while Bar_Couple_Type was 2 and
// then set to 1, it is embedded in the elements it lies in when the run starts (dyna.Solve) or at
// its first bar.Solver(), and gives the bits of the bolt made after the elements, also when its
// state was saved before the run and restored, on one thread and three. The embedded bolt under
// a head load carries the shear-lag force N(x) / P = sinh(b (L - x)) / sinh(b L),
// b = sqrt(k pi d / EA), within 5 % (30 segments).
run("lib/assert.js");

var d = 0.025, E = 200e9, k = 1e9, L = 3.0, P = 1e5, n = 30, h = L / n;
var b = Math.sqrt(k * Math.PI * d / (E * Math.PI * d * d / 4));
function bolt() {
    bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [0.3 + L, 0.5, 0.5], n);
}
// order: "after" the usual one, "before" the elements, "late" coupling switched to 1 after.
function model(order, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Bar_Couple_Type " + (order === "late" ? 2 : 1));
    if (order !== "after") bolt();
    kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "x", -0.01, 4.01);
    if (order === "after") bolt();
    if (order === "late") dyna.Set("Bar_Couple_Type 1");
    bar.SetPropByID([d, 7800, E, 0.3, 1e15, 1e15, 1e6, 0, k, 0.8, 0], 1, 1, 1, n);
    bar.SetModelByID("linear", 1, 1);
    bar.ApplyForceByID([-P, 0, 0], 1, 1, 1, 1);
}
function forces() {
    var out = [];
    for (var s = 1; s <= n; ++s) out.push(bar.GetSegValue(1, s, "LocalForce", 3));
    return out;
}
function same(a, c, what) {
    for (var i = 0; i < a.length; ++i) check(a[i] === c[i], what + ": segment " + (i + 1) + " " + c[i] + " instead of " + a[i]);
}

[1, 3].forEach(function (threads) {
    model("after", threads);
    dyna.Solve(20000);
    var usual = forces();
    [0.5, 1.0, 2.0].forEach(function (x) {
        var s = x / h - 0.5, j = Math.floor(s), t = s - j;
        var N = (1 - t) * usual[j] + t * usual[j + 1], exact = Math.sinh(b * (L - x)) / Math.sinh(b * L);
        near(N / P, exact, 0.05 * exact, "N(" + x + ") / P on " + threads + " thread(s)");
    });
    ["before", "late"].forEach(function (order) {
        model(order, threads);
        dyna.Solve(20000);
        same(usual, forces(), "bolt made " + order + ", dyna.Solve, " + threads + " thread(s)");
    });
    // Saved before its first run, when it had no hosts yet, and restored into the model built
    // again: the run embeds it as it would have.
    model("before", threads);
    dyna.Save("bar_late_hosts.sav");
    model("before", threads);
    dyna.Restore("bar_late_hosts.sav");
    dyna.Solve(20000);
    same(usual, forces(), "bolt made before, saved unembedded and restored, " + threads + " thread(s)");
    // Stepped by bar.Solver() alone, as the bolt of the usual order.
    model("after", threads);
    for (var i = 0; i < 500; ++i) bar.Solver();
    var stepped = forces();
    check(Math.abs(stepped[0]) > 0.1 * P, "the stepped bolt carries its load");
    model("before", threads);
    for (var i = 0; i < 500; ++i) bar.Solver();
    same(stepped, forces(), "bolt made before, bar.Solver, " + threads + " thread(s)");
});
dyna.Set("Bar_Couple_Type 1");

print("bar late hosts ok");
