// A jointed model built and solved from a script: a block resting on a fixed block across a
// frictional joint without cohesion or tension, under gravity tilted by theta (the joint plane is
// the incline). The block stays put for theta below the friction angle phi and slides with
// a = g (sin theta - cos theta tan phi) above it.
var g = 9.8, dt = 1e-4;

run("lib/assert.js");

// The ids of an element's eight nodes.
function elementNodes(elem) {
    var ids = [];
    for (var k = 1; k <= 8; ++k) ids.push(kelmor.GetElemValue(elem, "NodeID", k));
    return ids;
}

function mean(ids, name, component) {
    var sum = 0;
    for (var i = 0; i < ids.length; ++i) sum += kelmor.GetNodeValue(ids[i], name, component);
    return sum / ids.length;
}

// Two unit cubes stacked along z, group 1 below and group 2 above, jointed between them.
function build(phi) {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 45, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e10, 1e10, phi, 0, 0);
    // Real masses and a fixed step: the motion is the dynamics of the block.
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    check(dyna.GetValue("Total_Block_Num") === 2, "two blocks expected");
    // The lower block is held in place.
    var lower = elementNodes(kelmor.GetElemID(0.5, 0.5, 0.5));
    for (var i = 0; i < lower.length; ++i)
        for (var c = 1; c <= 3; ++c) {
            kelmor.SetNodeValue(lower[i], "IfFixVel", 1, c);
            kelmor.SetNodeValue(lower[i], "FixedVel", 0, c);
        }
    return elementNodes(kelmor.GetElemID(0.5, 0.5, 1.5));
}

// Mean x displacement of the upper block after settling with local damping under the gravity
// gz, then 2000 undamped cycles under the tilted gravity; the mean acceleration over the last
// 1500 of them.
function tilt(top, theta, settleUnderTilt) {
    var gx = g * Math.sin(theta), gz = -g * Math.cos(theta);
    dyna.Set("Gravity " + (settleUnderTilt ? gx : 0) + " 0 " + gz);
    kelmor.ApplyGravity();
    dyna.Solve(3000);
    kelmor.SetLocalDampByGroup(0, 2, 2);
    kelmor.InitConditionByGroup("velocity", [0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], 2, 2);
    dyna.Set("Gravity " + gx + " 0 " + gz);
    kelmor.ApplyGravity();
    dyna.Solve(500);
    var v1 = mean(top, "Velocity", 1);
    dyna.Solve(1500);
    var v2 = mean(top, "Velocity", 1);
    return {displacement: mean(top, "Displace", 1), acceleration: (v2 - v1) / (1500 * dt)};
}

function incline(thetaDeg, phiDeg) {
    var theta = thetaDeg * Math.PI / 180, phi = phiDeg * Math.PI / 180;
    var top = build(phiDeg);
    for (var i = 0; i < top.length; ++i)
        check(kelmor.GetNodeValue(top[i], "Coord", 3) >= 1, "the upper block's nodes are its own");
    var label = "theta " + thetaDeg + ", phi " + phiDeg + ": ";
    if (thetaDeg > phiDeg) {
        // Settled under the normal component only, then the tangential one is added.
        var r = tilt(top, theta, false);
        var expected = g * (Math.sin(theta) - Math.cos(theta) * Math.tan(phi));
        check(Math.abs(r.acceleration - expected) <= 0.03 * expected,
              label + "acceleration " + r.acceleration + ", expected " + expected);
        print(label + "a = " + r.acceleration + " (" + expected + ")");
    } else {
        // Settled under the whole tilted gravity (a sudden tangential load would overshoot the
        // friction for theta near phi). Elastic shear of the block and the joint only (about
        // 1e-5 m); sliding at even 0.1 m/s2 for the 0.2 s undamped would pass 2e-3 m.
        var r = tilt(top, theta, true);
        check(Math.abs(r.displacement) < 2e-5, label + "the block moved " + r.displacement);
        check(Math.abs(r.acceleration) < 0.05, label + "the block accelerated at " + r.acceleration);
        print(label + "displacement " + r.displacement);
    }
}

incline(10, 30);
incline(25, 30);
incline(40, 30);
incline(50, 20);
print("jointed incline ok");
