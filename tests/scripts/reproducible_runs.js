// A jointed Mohr-Coulomb block solved statically three times from a script on four threads: the
// same cycle count and the same displacement at every node each time.
run("lib/assert.js");

function solveOnFourThreads() {
    dyna.Clear();
    kelmor.GenBrick3D(8, 8, 6, 8, 8, 6, 1);
    kelmor.SetGroupByCoord(2, -1, 9, -1, 9, 3, 7);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("MC");
    kelmor.SetMat(2000, 5e7, 0.25, 1e4, 1e4, 20, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e9, 1e9, 25, 1e4, 1e4);
    kelmor.FixVAuto();
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    dyna.Set("UnBalance_Ratio 1e-4");
    dyna.Set("Para_Threads_Num 4");
    dyna.Solve();
    var nodes = dyna.GetValue("Total_Node_Num"), displace = [];
    for (var id = 1; id <= nodes; ++id)
        for (var c = 1; c <= 3; ++c) displace.push(kelmor.GetNodeValue(id, "Displace", c));
    return {cycles: dyna.GetValue("Iter_Now"), displace: displace};
}

var first = solveOnFourThreads();
check(first.cycles > 50, "a static solve of some length, got " + first.cycles + " cycles");
for (var run = 2; run <= 3; ++run) {
    var again = solveOnFourThreads();
    check(again.cycles === first.cycles, "run " + run + ": " + again.cycles + " cycles, first " + first.cycles);
    check(again.displace.length === first.displace.length, "run " + run + ": node count");
    for (var k = 0; k < first.displace.length; ++k)
        check(again.displace[k] === first.displace[k],
              "run " + run + ": node " + (Math.floor(k / 3) + 1) + " component " + (k % 3 + 1) + " " +
                  again.displace[k] + " instead of " + first.displace[k]);
}
print("reproducible runs ok: " + first.cycles + " cycles");
