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
// Eight unit hexahedra (2 x 2 x 2): bolts along the line that four elements share (their edges),
// through the node all eight share, and across the face two share. Tied nodes keep the first element in
// the search order; at an element node the weight is 1 at that node, at an edge midpoint 1/2 at
// each end (the trilinear values), and the weights are the same whatever the order and threads.
var ties = {
    edge: {from: [0, 1, 1], to: [2, 1, 1], segments: 4, hosts: [1, 1, 1, 5, 5]},
    node: {from: [1, 1, 0], to: [1, 1, 2], segments: 4, hosts: [1, 1, 1, 2, 2]},
    face: {from: [0.3, 1, 0.6], to: [1.7, 1, 0.6], segments: 2, hosts: [1, 1, 5]}
};

function tied(order, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
    dyna.Set("Bar_Couple_Type 1");
    order.forEach(function (name) {
        var b = ties[name];
        check(bar.CreateByCoord("blot", b.from, b.to, b.segments) === 0, name + " created");
    });
    var found = {};
    order.forEach(function (name, i) {
        var ids = [], ratios = [];
        for (var k = 1; k <= ties[name].segments + 1; ++k) {
            ids.push(bar.GetNodeValue(i + 1, k, "RelaElemID"));
            var r = [];
            for (var m = 1; m <= 8; ++m) r.push(bar.GetNodeValue(i + 1, k, "ElemRatio", m));
            ratios.push(r);
        }
        found[name] = {ids: ids.join(" "), ratios: ratios};
    });
    return found;
}

// The weights of a node at an element node (1 there) or an edge midpoint (1/2 at both ends).
function expectNodal(r, what, ends) {
    var big = r.filter(function (v) { return v > 1e-6; });
    check(big.length === ends, what + " weights " + r.join(" "));
    big.forEach(function (v) { near(v, 1 / ends, 1e-9, what + " weight"); });
}

var first = null;
[[["edge", "node", "face"], 1], [["face", "node", "edge"], 1], [["edge", "node", "face"], 4],
 [["face", "node", "edge"], 4]].forEach(function (c) {
    var found = tied(c[0], c[1]);
    var tag = " (order " + c[0] + ", " + c[1] + " threads)";
    for (var name in ties) check(found[name].ids === ties[name].hosts.join(" "), name + " hosts " + found[name].ids + tag);
    ["edge", "node"].forEach(function (name) {
        found[name].ratios.forEach(function (r, k) { expectNodal(r, name + " node " + (k + 1) + tag, k % 2 ? 2 : 1); });
    });
    if (!first) first = found;
    for (var name in ties)
        check(JSON.stringify(found[name].ratios) === JSON.stringify(first[name].ratios), name + " weights" + tag);
});
print("bar hosts ok");
