// A free block spinning under large displacements, undamped, on the step TimeStepCorrect(1) gives
// it, on one and three threads: the internal forces conserve energy and angular momentum, so the
// kinetic energy stays within 1 % of its start over 10,000 cycles (the centripetal stress holds
// only a share of order (omega R / c_p)^2 of it), and the stress stays of the order of that
// centripetal stress, rho omega^2 R^2. The blocks: a 3^3 hexahedral cube of 1 m at 50 rad/s (rim
// 35 m/s) by sub-cells, a 3^3 square of quadrilaterals by sub-cells, and one whole hexahedron
// (Solid_Cal_Mode 2; a mesh of whole hexahedra has hourglass modes without stiffness that the
// centripetal load drives). Twice the step diverges and raises.
run("lib/assert.js");

var rho = 2000, omega = 50;
function nodes() { return dyna.GetValue("Total_Node_Num"); }
function kineticEnergy() {
    var e = 0;
    for (var n = 1; n <= nodes(); ++n) {
        var v2 = 0;
        for (var c = 1; c <= 3; ++c) v2 += Math.pow(kelmor.GetNodeValue(n, "Velocity", c), 2);
        e += 0.5 * kelmor.GetNodeValue(n, "Mass") * v2;
    }
    return e;
}
function largestStress(elements) {
    var s = 0;
    for (var e = 1; e <= elements; ++e)
        for (var c = 1; c <= 6; ++c) s = Math.max(s, Math.abs(kelmor.GetElemValue(e, "Stress", c)));
    return s;
}

var blocks = {
    cube: { mesh: function () { kelmor.GenBrick3D(1, 1, 1, 3, 3, 3, 1); }, mode: 1, elements: 27 },
    square: { mesh: function () { kelmor.GenBrick2D(1, 1, 3, 3, 1); }, mode: 1, elements: 9 },
    whole: { mesh: function () { kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1); }, mode: 2, elements: 1 },
};

// The block spinning about the z axis through its centre (0.5, 0.5).
function spinning(block, threads, multiple) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Solid_Cal_Mode " + block.mode);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Output_Interval 1000000");
    dyna.Set("Large_Displace 1");
    block.mesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e9, 0.25, 0, 0, 0, 0);
    kelmor.SetLocalDamp(0);
    for (var n = 1; n <= nodes(); ++n) {
        var x = kelmor.GetNodeValue(n, "Coord", 1) - 0.5, y = kelmor.GetNodeValue(n, "Coord", 2) - 0.5;
        kelmor.SetNodeValue(n, "Velocity", -omega * y, 1);
        kelmor.SetNodeValue(n, "Velocity", omega * x, 2);
        kelmor.SetNodeValue(n, "Velocity", 0, 3);
    }
    dyna.TimeStepCorrect(multiple);
}

var centripetal = rho * omega * omega * 0.5;  // rho omega^2 R^2, R^2 = 0.5 m^2 at the corners
for (var name in blocks) {
    [1, 3].forEach(function (threads) {
        var what = name + " on " + threads + " threads";
        var block = blocks[name];
        spinning(block, threads, 1);
        var start = kineticEnergy(), worst = 0, stress = 0;
        for (var k = 0; k < 20; ++k) {
            dyna.Solve(500);
            worst = Math.max(worst, Math.abs(kineticEnergy() / start - 1));
            stress = Math.max(stress, largestStress(block.elements));
        }
        check(worst < 0.01, what + ": kinetic energy within 1 % (" + worst + ")");
        check(stress < 2 * centripetal, what + ": stress " + stress + " within twice " + centripetal);
        check(stress > 0.05 * centripetal, what + ": the centripetal stress " + stress + " is carried");
    });
}
print("spinning blocks keep their energy");

spinning(blocks.cube, 1, 2);
var raised = false;
try {
    dyna.Solve(10000);
} catch (e) {
    raised = true;
}
check(raised, "the cube on twice its step diverges and raises");
print("spinning block ok");
