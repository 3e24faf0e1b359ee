// Twenty models built, set up and solved for one cycle each, as a script that rebuilds its model.
var t0 = Date.now();
for (var i = 0; i < 20; ++i) {
    dyna.Clear();
    kelmor.GenBrick3D(4, 2, 2, 16, 8, 8, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    dyna.Solve(1);
}
print("Rebuild loop done, time cost " + (Date.now() - t0) / 1000 + " sec");
