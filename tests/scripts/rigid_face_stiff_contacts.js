// A 1 m cube of 2 x 2 x 2 hexahedra (rho 2500, E 1e9) stands on a floor of four rigid faces through
// boundary springs of kn = ks = 1e12 Pa/m, undamped, on real masses, under gravity and with node
// speeds of 1e-3 m/s, under each Block_Rdface_Contact_Scheme. On the step the kernel gives
// (TimeStepCorrect(1)) it stays bounded for 3,000 cycles (every node below 0.1 m/s), with the floor
// made before or after the interface cut and on one and three threads. The step is the contacts':
// three times it diverges, so it lies within a factor of 3 of the largest stable step, and it falls
// with kn from 1e10 to 1e12, by at most 1 / sqrt(kn). The central-difference bound of the
// worst node, 2 sqrt(m / k) with k its springs' stiffness on the floor, is never exceeded. Without a
// rigid face the boundary springs touch nothing and leave the step as it is. A cube without
// boundary springs passes through the floor with a warning, given once.
run("lib/assert.js");

run("lib/node_speeds.js");
function floor() {
    for (var i = 0; i < 2; ++i)
        for (var j = 0; j < 2; ++j) {
            var x = 0.5 * i, y = 0.5 * j;
            rdface.Create(2, 1, 4, [[x, y, 0], [x + 0.5, y, 0], [x + 0.5, y + 0.5, 0], [x, y + 0.5, 0]]);
        }
}

// The cube on its floor (or without one), ready to run: returns the step of TimeStepCorrect(mult).
function cube(o) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + (o.threads || 1));
    dyna.Set("Block_Rdface_Contact_Scheme " + (o.scheme || 1));
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Output_Interval 1000000");
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    if (o.floor && o.floorFirst) floor();
    kelmor.CrtBoundIFaceByGroup(1);
    kelmor.UpdateIFaceMesh();
    if (o.floor && !o.floorFirst) floor();
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 45, 0);
    kelmor.SetBoundIMat(o.kn, o.kn, 30, 1);
    kelmor.SetLocalDamp(0);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    for (var n = 1; n <= nodeCount(); ++n) kelmor.SetNodeValue(n, "Velocity", 1e-3, 3);
    dyna.TimeStepCorrect(o.mult || 1);
    return dyna.GetValue("Time_Step");
}

function diverges(cycles) {
    try {
        dyna.Solve(cycles);
    } catch (e) {
        return true;
    }
    return !(maxSpeed() < 1e3);
}

// The node on the floor whose springs' normal stiffness per unit mass is the largest.
function worstFloorRatio() {
    var k = {}, worst = 0;
    for (var s = 1; s <= dyna.GetValue("Total_Spring_Num"); ++s) {
        var node = kelmor.GetSpringValue(s, "SpringNodeID");
        if (Math.abs(kelmor.GetNodeValue(node, "Coord", 3)) > 1e-9) continue;
        // Only the springs of bottom faces touch the floor: their element's centre lies above them.
        var e = kelmor.GetSpringValue(s, "SpringElemID"), f = kelmor.GetSpringValue(s, "SpringFaceID");
        if (kelmor.GetElemFaceValue(e, f, "FaceCenter", 3) > 1e-9) continue;
        // "Kn" is given per unit area: the spring itself carries Kn times its area.
        k[node] = (k[node] || 0) + kelmor.GetSpringValue(s, "Kn") * kelmor.GetSpringValue(s, "SpringArea");
    }
    for (var id in k) worst = Math.max(worst, k[id] / kelmor.GetNodeValue(Number(id), "Mass"));
    return worst;
}

[1, 2, 3].forEach(function (scheme) {
    [[true, 1], [false, 3]].forEach(function (order) {
        var what = "scheme " + scheme + (order[0] ? ", floor before the cut" : ", floor after the cut") + ", " +
                   order[1] + " threads";
        var o = { scheme: scheme, floor: true, floorFirst: order[0], threads: order[1], kn: 1e12 };
        var dt = cube(o);
        // A one-node oscillator of the floor springs alone bounds the step from above.
        check(dt < 2 / Math.sqrt(worstFloorRatio()), what + ": step " + dt + " above the springs' bound");
        check(!diverges(3000), what + ": diverged");
        var v = maxSpeed();
        check(v < 0.1, what + ": speed " + v + " m/s after 3,000 cycles");
        var sunk = kelmor.GetNodeValue(kelmor.GetNodeID(0.5, 0.5, 0), "Displace", 3);
        check(Math.abs(sunk) < 1e-5, what + ": the floor node moved by " + sunk);  // weight / springs: about 3e-8 m
        o.mult = 3;
        cube(o);
        check(diverges(3000), what + ": three times the step is still stable");
        // sqrt((R + 100 k) / (R + k)) for a hundred times stiffer springs, R the cube's own share at
        // the node: at most 10, and well above 1 while the springs rule.
        o.mult = 1;
        o.kn = 1e10;
        var soft = cube(o);
        check(soft / dt > 5 && soft / dt < 10 * (1 + 1e-9), what + ": step ratio " + soft / dt + " for kn 1e10 / 1e12");
    });
});

// No rigid face: the boundary springs touch nothing and do not change the step, whatever their
// stiffness.
var free12 = cube({ floor: false, kn: 1e12 }), free10 = cube({ floor: false, kn: 1e10 });
check(free12 === free10, "without a face the step depends on the boundary springs: " + free12 + " / " + free10);

// A cube without boundary springs: the floor cannot hold it; the renewal that finds it there warns,
// and only that one.
function springless() {
    dyna.Clear();
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Output_Interval 1000000");
    dyna.Set("Renew_Interval 10");
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    floor();
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 45, 0);
    kelmor.SetLocalDamp(0);  // falling freely
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    dyna.TimeStepCorrect(1);
}
springless();
var centre = kelmor.GetNodeID(0.5, 0.5, 0);
dyna.Solve(400);
print("after the springless cube");
dyna.Solve(400);
check(kelmor.GetNodeValue(centre, "Displace", 3) < -0.1, "the springless cube stayed on the floor");
print("after more cycles");
print("rigid face stiff contacts ok");
