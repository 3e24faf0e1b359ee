// A solve that only a break request ends. Interrupts that arrive while the model is built
// break a set-up call; the set-up is then repeated.
function retried(build) {
    for (;;) {
        try { build(); return; } catch (e) { if (String(e.message).indexOf("Script broken") < 0) throw e; }
    }
}
retried(function () {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 4, 1, 1, 4, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    dyna.Set("UnBalance_Ratio 1e-30");
    dyna.Set("Exit_Iter 2000000000");
});
dyna.Solve();
print("not reached");
