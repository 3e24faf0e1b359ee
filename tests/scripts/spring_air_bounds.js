// A 1 m elastic cube on a spring boundary of unit stiffness k normal to its base, pressed by a
// uniform pressure p on its top: at rest the base has settled by p / k and the top by p / E more
// (uniaxial stress, the sides are free). Switched off, the springs hold nothing and the cube,
// undamped and without gravity, gains the velocity p A t / m. An air blast over the top moves the
// cube only once its front has arrived. Wrong arguments throw their texts.
var density = 2000, young = 1e9, k = 1e8, p = 1e5, dt = 1e-4;

run("lib/assert.js");

function cube() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(density, young, 0.25, 0, 0, 30, 0);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
}

var corners = [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]];
function nodeValue(c, name) {
    return kelmor.GetNodeValue(kelmor.GetNodeID(c[0], c[1], c[2]), name, 3);
}
function meanVelocityZ() {
    var sum = 0;
    for (var i = 0; i < corners.length; ++i) sum += nodeValue(corners[i], "Velocity");
    return sum / corners.length;
}

// Settlement on the springs.
cube();
kelmor.SetSpringBoundByCoord(1, 0, 0, k, 0, 1, 0, 1, 0, 0);
kelmor.ApplyConditionByCoord("face_force", [0, 0, -p], [0, 0, 0, 0, 0, 0, 0, 0, 0], -0.1, 1.1, -0.1, 1.1, 0.9, 1.1,
                             false);
kelmor.SetLocalDamp(0.8);
dyna.Solve(4000);
for (var i = 0; i < corners.length; ++i) {
    var expected = corners[i][2] === 0 ? p / k : p / k + p / young;
    var settled = -nodeValue(corners[i], "Displace");
    check(Math.abs(settled - expected) < 0.005 * expected, "node " + corners[i] + " settled " + settled + ", expected " + expected);
}

// Switched off: free rigid-body acceleration p A / m.
kelmor.SetSpringBoundState(0, 1, 1);
kelmor.SetLocalDamp(0);
var v0 = meanVelocityZ();
dyna.Solve(200);
var gained = meanVelocityZ() - v0, wanted = -p * 1 / (density * 1) * 200 * dt;
check(Math.abs(gained - wanted) < 1e-6 * Math.abs(wanted), "velocity gained " + gained + ", expected " + wanted);
// Switched on again, the springs pull back.
kelmor.SetSpringBoundState(1, 1, 1);
kelmor.SetLocalDamp(0.8);
dyna.Solve(6000);
check(Math.abs(-nodeValue(corners[0], "Displace") - p / k) < 0.005 * p / k, "on again: back to the settlement");

// Air blast: 1 kg at 1 m above the top; the front arrives 1 ms after the detonation at 2 ms.
cube();
kelmor.SetLocalDamp(0);
dyna.Set("Time_Step 1e-5");
kelmor.ApplyShockWaveByCoord(1, [0.5, 0.5, 2], 2e-3, 340, 1, 1.1, -0.1, -0.1, 1.1, 1.1, 0.9);
dyna.Solve(290);  // to 2.9 ms
check(meanVelocityZ() === 0, "moved before the front arrived: " + meanVelocityZ());
dyna.Solve(200);  // past the end of the positive phase at 3.67 ms
check(meanVelocityZ() < 0, "the blast pushes the top face into the body: " + meanVelocityZ());

// Wrong arguments throw their texts.
expectThrows(function () { kelmor.SetSpringBoundByCoord(3, 1, 1, 1, 0, 1, 0, 1, 0, 1); },
             "Stiffness type should only be 1 (global mode) or 2 (local mode). \r\n");
expectThrows(function () { kelmor.SetSpringBoundByCoord(1.5, 1, 1, 1, 0, 1, 0, 1, 0, 1); },
             "itype argument must be integer.\r\n");
expectThrows(function () { kelmor.SetSpringBoundByCoord(1, 1, -1, 1, 0, 1, 0, 1, 0, 1); },
             "Unit stiffness for spring boundary should be ≥ 0.0. \r\n");
expectThrows(function () { kelmor.SetSpringBoundByCoord(1, 1, 1, 1, 0, 1, 0, 1, 0); },
             "Usage: kelmor.SetSpringBoundByCoord(<iType, fk1, fk2, fk3, fx1, fx2, fy1, fy2, fz1, fz2>);\n");
expectThrows(function () { kelmor.SetSpringBoundByPlane(1, 1, 1, 1, 0, 0, 0, 0, 0, 0, "t"); },
             "Error. All components of unit normal vector are qual zero. \r\n");
expectThrows(function () { kelmor.SetSpringBoundByPlane(1, 1, 1, 1, 0, 0, 0, 0, 0, 1, "t"); },
             "invalid ftol argument\r\n");
expectThrows(function () { kelmor.SetSpringBoundBySel(1, 1, 1); },
             "Usage: kelmor.SetSpringBoundBySel(<iType, fk1, fk2, fk3>);\n");
expectThrows(function () { kelmor.SetSpringBoundState(2, 1, 1); }, "\"iState\" should only be 0 or 1. \r\n");
expectThrows(function () { kelmor.SetSpringBoundState(1, "1", 1); }, "iIDLow argument must be integer.\r\n");
expectThrows(function () { kelmor.ApplyShockWaveByCoord(0, [0, 0, 0], 0, 340, 1, 0, 1, 0, 1, 0, 1); },
             "\"fTNTMass\" should be larger than 0.0. \r\n");
expectThrows(function () { kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 0, "e", 0, 1, 0, 1, 0, 1); },
             "\"fSoundVel\" should be larger than 0.0. \r\n");
expectThrows(function () { kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1, 0, 1, 0, 1, 0, "z"); },
             "invalid fz1 argument\r\n");
expectThrows(function () { kelmor.ApplyShockWaveByCoord(1, [0, 0, 0], 0, 340, 1); },
             "Usage: kelmor.ApplyShockWaveByCoord(<fTNTMass, afPos[3], fDetoTime, fSoundVel, fExpIndex, fx1, fx2, fy1, fy2, fz1, fz2>);\r\n");
print("spring and air-blast boundaries ok");
