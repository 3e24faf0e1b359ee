// Node speeds for the step tests: a repeatable start of random node velocities, and the largest
// speed the model's nodes reach.
var speedSeed = 12345;
function random() {
    speedSeed = (speedSeed * 1103515245 + 12345) % 2147483648;
    return speedSeed / 2147483648 - 0.5;
}
function nodeCount() { return dyna.GetValue("Total_Node_Num"); }
function speed(n) {
    var s = 0;
    for (var c = 1; c <= 3; ++c) s += Math.pow(kelmor.GetNodeValue(n, "Velocity", c), 2);
    return Math.sqrt(s);
}
function maxSpeed() {
    var largest = 0;
    for (var n = 1; n <= nodeCount(); ++n) largest = Math.max(largest, speed(n));
    return largest;
}
// Every node a velocity of up to amplitude / 2 in each of its first `dimensions` directions (3
// when left out), the same sequence at every call.
function kickNodes(amplitude, dimensions) {
    speedSeed = 12345;
    for (var n = 1; n <= nodeCount(); ++n)
        for (var c = 1; c <= (dimensions || 3); ++c) kelmor.SetNodeValue(n, "Velocity", amplitude * random(), c);
}
