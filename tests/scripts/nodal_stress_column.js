// A column of ten hexahedra, fixed at its base and rolled on its four sides, settles under gravity
// with local damping. After the run a node's stress read by name is the mean of the stresses of its
// elements, and at the inner levels the weight of the column above the node, rho g depth, within
// 1%. An element stress set after the run leaves the node stress as the run ended; a node stress
// set by name stays until the next cycle forms the averages again.
run("lib/assert.js");

var rho = 2000, g = 9.8, height = 10;
kelmor.GenBrick3D(1, 1, height, 1, 1, 10, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, 1e8, 0.25, 0, 0, 30, 0);
kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
kelmor.FixV("x", 0, "x", -0.01, 0.01);
kelmor.FixV("x", 0, "x", 0.99, 1.01);
kelmor.FixV("y", 0, "y", -0.01, 0.01);
kelmor.FixV("y", 0, "y", 0.99, 1.01);
dyna.Set("Gravity 0 0 " + (-g));
kelmor.ApplyGravity();
kelmor.SetLocalDamp(0.8);
dyna.Solve(20000);

// Mean of component k of the stresses of the node's elements.
function elementMean(node, k) {
    var count = kelmor.GetNodeValue(node, "NeiElemSum"), sum = 0;
    for (var i = 1; i <= count; ++i) sum += kelmor.GetElemValue(kelmor.GetNodeValue(node, "NeiElemID", i), "Stress", k);
    return sum / count;
}

for (var z = 0; z <= height; ++z) {
    var node = kelmor.GetNodeID(1, 0, z);
    for (var k = 1; k <= 6; ++k) {
        var mean = elementMean(node, k);
        near(kelmor.GetNodeValue(node, "Stress", k), mean, 1e-12 * rho * g * height, "node stress " + k + " at z " + z);
    }
    if (z > 0 && z < height) {
        var depth = height - z;
        near(kelmor.GetNodeValue(node, "Stress", 3), -rho * g * depth, 0.01 * rho * g * depth, "node stress at depth " + depth);
    }
}

// A node stress set by name stays until the next cycle.
var middle = kelmor.GetNodeID(1, 0, 5), other = kelmor.GetNodeID(0, 1, 5);
kelmor.SetNodeValue(middle, "Stress", 123.5, 3);
check(kelmor.GetNodeValue(middle, "Stress", 3) === 123.5, "the stored node stress reads back");
check(kelmor.GetNodeValue(middle, "Stress", 3) === 123.5, "and again");
dyna.Solve(1);

// Read first after an element stress was set: the node stress of the end of the cycle.
var before = elementMean(middle, 3);
var below = kelmor.GetElemID(0.5, 0.5, 4.5);
kelmor.SetElemValue(below, "Stress", 10 * before, 3);
var tolerance = 1e-12 * rho * g * height;
near(kelmor.GetNodeValue(middle, "Stress", 3), before, tolerance, "the stored value went, the set element stress is not in");
near(kelmor.GetNodeValue(other, "Stress", 3), before, tolerance, "the other nodes of the level the same");
check(Math.abs(elementMean(middle, 3) - before) > 1, "the element stress was set");
dyna.Solve(1);
near(kelmor.GetNodeValue(middle, "Stress", 3), elementMean(middle, 3), tolerance, "the next cycle takes it in");
print("nodal stress column ok");
