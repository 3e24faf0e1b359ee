// Host elements of embedded bar nodes in two unit hexahedra side by side (x from 0 to 2): a node
// inside an element, on the face the two share (the first element in the search order keeps
// it: element 1), on an outer face (within the face tolerance: that element), and outside every
// element (none, -1). The hosts do not depend on the order the bars are made in, nor on the
// thread count; a hosted node's weights over its element's nodes add up to 1.
run("lib/assert.js");

var bolts = {
    along: {from: [0.5, 0.4, 0.3], to: [2.5, 0.4, 0.3], segments: 4, hosts: [1, 1, 2, 2, -1]},
    down: {from: [1.5, 0.6, 0.5], to: [1.5, 0.6, -0.5], segments: 2, hosts: [2, 2, -1]}
};

// The host ids of every node of the bolts, made in the given order on the given threads.
function hosts(order, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
    dyna.Set("Bar_Couple_Type 1");
    var found = {};
    order.forEach(function (name) {
        var b = bolts[name];
        check(bar.CreateByCoord("blot", b.from, b.to, b.segments) === 0, name + " created");
    });
    order.forEach(function (name, i) {
        var ids = [];
        for (var k = 1; k <= bolts[name].segments + 1; ++k) {
            var id = bar.GetNodeValue(i + 1, k, "RelaElemID");
            ids.push(id);
            var sum = 0;
            for (var m = 1; m <= 8; ++m) sum += bar.GetNodeValue(i + 1, k, "ElemRatio", m);
            near(sum, id > 0 ? 1 : 0, 1e-12, name + " node " + k + " weights");
        }
        found[name] = ids.join(" ");
    });
    return found;
}

[[["along", "down"], 1], [["down", "along"], 1], [["along", "down"], 4], [["down", "along"], 4]].forEach(
    function (c) {
        var found = hosts(c[0], c[1]);
        for (var name in bolts)
            check(found[name] === bolts[name].hosts.join(" "),
                  name + " hosts " + found[name] + " (order " + c[0] + ", " + c[1] + " threads)");
    });
print("bar hosts ok");
