// Node motion through the ways nodes are made, freed and put back: a jointed block excavated in
// stages gives the same bits whether it is built fresh, built after a larger model was cleared,
// or restored from a saved state, on one thread and on four (9,702 nodes: the node, element and
// spring passes run on teams). The sanitizer build runs on four threads alone, fewer cycles, and
// a larger model one layer larger.
run("lib/assert.js");
var cycles = sized(60, 5);

function build(threads, n) {
    dyna.Clear();
    kelmor.GenBrick3D(4, 4, 3, n, n, n, 1);
    kelmor.SetGroupByCoord(2, -1, 5, -1, 5, 1.5, 4);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("MC");
    kelmor.SetMat(2000, 5e7, 0.25, 1e4, 1e4, 20, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e9, 1e9, 25, 1e4, 1e4);
    kelmor.FixVAuto();
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    dyna.Set("Large_Displace 1");
    dyna.Set("Para_Threads_Num " + threads);
}

// Node values of every node: displacement, velocity and coordinates.
function nodeValues() {
    var nodes = dyna.GetValue("Total_Node_Num"), v = [];
    for (var id = 1; id <= nodes; ++id)
        for (var c = 1; c <= 3; ++c)
            v.push(kelmor.GetNodeValue(id, "Displace", c), kelmor.GetNodeValue(id, "Velocity", c),
                   kelmor.GetNodeValue(id, "Coord", c));
    return v;
}

function same(a, b, what) {
    check(a.length === b.length, what + ": " + a.length + " values instead of " + b.length);
    for (var k = 0; k < a.length; ++k)
        check(a[k] === b[k], what + ": value " + k + " is " + a[k] + " instead of " + b[k]);
}

// Stage one, the excavation of a middle column, a save, stage two.
function stages(threads, sav, before) {
    build(threads, 20);
    if (before) before();
    dyna.Solve(cycles);
    var first = nodeValues();
    kelmor.SetModelByCoord("none", 1.5, 2.5, 1.5, 2.5, 1.5, 3.5);
    dyna.Save(sav);
    dyna.Solve(cycles);
    return {first: first, second: nodeValues()};
}

sized([1, 4], [4]).forEach(function (threads) {
    var sav = "node_records_" + threads + ".sav";
    var fresh = stages(threads, sav);
    check(fresh.first.some(function (x) { return x !== 0; }), threads + " threads: the block moved");

    // Built again after a larger model: the records freed come back zeroed and in another order.
    var again = stages(threads, sav + ".2", function () {
        build(threads, sized(22, 21));
        dyna.Solve(sized(10, 2));
        build(threads, 20);
    });
    same(again.first, fresh.first, threads + " threads, rebuilt, stage one");
    same(again.second, fresh.second, threads + " threads, rebuilt, stage two");

    // Restored from the state saved after the excavation, after stage two ran.
    dyna.Restore(sav);
    dyna.Solve(cycles);
    same(nodeValues(), fresh.second, threads + " threads, restored, stage two");
});
print("node records orders ok");
