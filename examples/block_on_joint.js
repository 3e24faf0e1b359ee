// A block resting on a frictional joint, with the joint tilted by theta against gravity.
//
// A rigid-plastic block on a plane of friction angle phi (no cohesion, no tension) stays put while
// theta < phi and slides down it with the acceleration a = g (sin theta - cos theta tan phi) when
// theta > phi. Here a unit cube rests on a fixed unit cube; the blocks are deformable, joined by
// an interface of contact springs with the Mohr-Coulomb joint law, and the joint plane stays
// horizontal while gravity is turned by theta in the x-z plane (the same thing, seen from the
// joint). The slide here is short beside the block and the block does not turn; a block that
// turns or slides far needs dyna.Set("Large_Displace 1") (0 by default: the elements keep the
// geometry they were built with), or it turns too little and picks up a false rotation.
var g = 9.8;            // gravity, m/s2
var theta = 30.0;       // tilt of gravity against the joint normal, degrees
var dt = 1e-4;          // time step, s (real masses: the motion is the block's dynamics)
var tolerance = 0.03;   // relative tolerance of the sliding acceleration

function meanOfNodes(ids, name, component) {
    var sum = 0;
    for (var i = 0; i < ids.length; ++i) sum += kelmor.GetNodeValue(ids[i], name, component);
    return sum / ids.length;
}

// Two unit cubes stacked along z (group 1 below, group 2 above) with a joint between them; the
// lower block is fixed. Returns the node ids of the upper block.
function build(phi) {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);       // split the shared face into two faces with springs
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 45, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e10, 1e10, phi, 0, 0);   // normal and shear stiffness, friction, cohesion, tension
    dyna.Set("If_Virtural_Mass 0");     // real masses (virtual mass speeds up static solves only)
    dyna.Set("Time_Step " + dt);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);  // the lower block is held at its base
    var elem = kelmor.GetElemID(0.5, 0.5, 1.5), ids = [];
    for (var k = 1; k <= 8; ++k) ids.push(kelmor.GetElemValue(elem, "NodeID", k));
    return ids;
}

// Settles the block with local damping under gravity, then runs undamped under the tilted
// gravity; returns the block's mean displacement and acceleration along x.
function tilt(phi) {
    var top = build(phi), t = theta * Math.PI / 180;
    var gx = g * Math.sin(t), gz = -g * Math.cos(t);
    // A block that slides is settled under the normal component only; one that stays is settled
    // under the whole tilted gravity (a sudden tangential load would kick it past the friction).
    var sliding = theta > phi;
    dyna.Set("Gravity " + (sliding ? 0 : gx) + " 0 " + gz);
    kelmor.ApplyGravity();
    dyna.Solve(3000);
    kelmor.SetLocalDampByGroup(0, 2, 2);
    kelmor.InitConditionByGroup("velocity", [0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], 2, 2);
    dyna.Set("Gravity " + gx + " 0 " + gz);
    kelmor.ApplyGravity();
    dyna.Solve(500);
    var x0 = meanOfNodes(top, "Displace", 1), v1 = meanOfNodes(top, "Velocity", 1);
    dyna.Solve(1500);
    var v2 = meanOfNodes(top, "Velocity", 1);
    return {moved: meanOfNodes(top, "Displace", 1) - x0, acceleration: (v2 - v1) / (1500 * dt)};
}

print("Block on a joint: gravity tilted by " + theta + " degrees against the joint normal");
var failures = [];

// Friction above the tilt: the block stays (only the elastic shear of block and joint, some
// 1e-5 m; sliding at even 0.1 m/s2 would move it 1e-3 m over the 0.15 s measured).
var phiStays = 40.0;
var stays = tilt(phiStays);
print("  phi = " + phiStays + ": the block moved " + stays.moved.toExponential(3) + " m in 0.15 s, acceleration " +
      stays.acceleration.toExponential(3) + " m/s2 (analytic: it stays, 0)");
if (!(Math.abs(stays.moved) < 1e-4)) failures.push("the block on phi = " + phiStays + " moved " + stays.moved);

// Friction below the tilt: it slides with a = g (sin theta - cos theta tan phi).
var phiSlides = 20.0;
var slides = tilt(phiSlides);
var t = theta * Math.PI / 180, p = phiSlides * Math.PI / 180;
var expected = g * (Math.sin(t) - Math.cos(t) * Math.tan(p));
var error = Math.abs(slides.acceleration - expected) / expected;
print("  phi = " + phiSlides + ": acceleration " + slides.acceleration.toFixed(4) + " m/s2 (analytic " + expected.toFixed(4) +
      " m/s2, error " + (100 * error).toFixed(2) + " %, tolerance " + 100 * tolerance + " %)");
if (!(error <= tolerance)) failures.push("the sliding acceleration is off by " + (100 * error).toFixed(2) + " %");

if (failures.length) throw new Error(failures.join("; "));
print("Block on a joint: result matches the analytic answer.");
