// A jointed model built and solved from a script: the example of a block on a frictional joint
// (no cohesion, no tension) under gravity tilted by theta, at more angles than the example's
// own two. The block stays put for theta below the friction angle phi and slides with
// a = g (sin theta - cos theta tan phi) above it.
run("lib/assert.js");
run("../../examples/block_on_joint.js");  // checks theta 30 on phi 40 and 20; defines tilt()

function incline(thetaDeg, phiDeg) {
    theta = thetaDeg;  // the example's tilt of gravity
    var label = "theta " + thetaDeg + ", phi " + phiDeg + ": ";
    var r = tilt(phiDeg);
    if (thetaDeg > phiDeg) {
        var t = thetaDeg * Math.PI / 180, p = phiDeg * Math.PI / 180;
        var expected = g * (Math.sin(t) - Math.cos(t) * Math.tan(p));
        check(Math.abs(r.acceleration - expected) <= 0.03 * expected,
              label + "acceleration " + r.acceleration + ", expected " + expected);
        print(label + "a = " + r.acceleration + " (" + expected + ")");
    } else {
        // Elastic shear of the block and the joint only (about 1e-5 m); sliding at even 0.1 m/s2
        // for the 0.15 s measured would pass 1e-3 m.
        check(Math.abs(r.moved) < 2e-5, label + "the block moved " + r.moved);
        check(Math.abs(r.acceleration) < 0.05, label + "the block accelerated at " + r.acceleration);
        print(label + "displacement " + r.moved);
    }
}

check(dyna.GetValue("Total_Block_Num") === 2, "two blocks expected");
incline(10, 30);
incline(25, 30);
incline(40, 30);
incline(50, 20);
print("jointed incline ok");
