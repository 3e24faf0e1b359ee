// A 1 m cube of 2000 kg under g = 10 on spring boundaries at its base, k per unit area in all three
// directions, settles under the default static solve (virtual masses, local damping) to the
// spring's compression W / (k A): its base nodes at uz = -2e-3 m for k = 1e7 and -2e-4 m for
// k = 1e8, within 1 %. The springs' stiffness belongs in the nodes' virtual masses as the
// elements' does; without it the solve diverged. Each in two orders (springs before or after the
// material and gravity) and on one and on three threads.
run("lib/assert.js");

var rho = 2000, g = 10, A = 1;
function settle(k, springsFirst, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    var springs = function () { kelmor.SetSpringBoundByCoord(1, k, k, k, -1, 2, -1, 2, -0.001, 0.001); };
    var body = function () {
        dyna.Set("Gravity 0 0 " + (-g));
        kelmor.SetModel("linear");
        kelmor.SetMat(rho, 1e9, 0.25, 0, 0, 0, 0);
    };
    if (springsFirst) {
        springs();
        body();
    } else {
        body();
        springs();
    }
    dyna.Set("UnBalance_Ratio 1e-6");
    dyna.Set("Exit_Iter 200000");
    dyna.Solve();
    var expected = -rho * 1 * g / (k * A), mean = 0;
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n)
        if (kelmor.GetNodeValue(n, "Coord", 3) < 0.5) mean += kelmor.GetNodeValue(n, "Displace", 3) / 4;
    var what = "k " + k + (springsFirst ? " springs first" : " springs last") + " on " + threads + " threads";
    check(dyna.GetValue("Iter_Now") < 200000, what + ": converged at " + dyna.GetValue("Iter_Now"));
    near(mean, expected, 0.01 * Math.abs(expected), what + ": base uz");
    return mean;
}

[1e7, 1e8].forEach(function (k) {
    [true, false].forEach(function (springsFirst) {
        [1, 3].forEach(function (threads) { settle(k, springsFirst, threads); });
    });
    print("k " + k + ": base uz " + settle(k, true, 1) + " m against " + (-rho * g / k) + " m");
});
print("spring bound settling ok");
