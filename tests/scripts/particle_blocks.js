// Particles with blocks and time histories, through `sabulo`: a sphere set on a fixed cube rests
// on its top face with the contact carrying its weight m g, read through the particle-block
// contact values; a sine velocity history drives its particles at h(t) coeff inside its window
// and gives them back their fixity after it; then the new methods' counts, kinds and texts.
run("lib/assert.js");

var pi = Math.PI;

dyna.Clear();
dyna.Set("Gravity 0 0 -9.81");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-5");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
kelmor.FixV("xyz", 0, "z", -0.1, 1.1);
sabulo.SingleCreate(1, 2, 0.05, 0.3, 0.6, 1.05);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.SetModel("linear");
check(sabulo.GetParticleValue(1, "PBContactSum") === 1, "a face contact found at creation");
check(sabulo.GetParticleValue(1, "PBNContactSum") === 0, "no node contact");
check(sabulo.GetPBlockContactValue(1, 1, "IfIniContact") === 1, "bonded at creation");
check(sabulo.GetPBlockContactValue(1, 1, "NeighbourID") === 1, "on element 1");
var face = sabulo.GetPBlockContactValue(1, 1, "NeighbourFaceID");
check(face >= 1 && face <= 6, "a face of the hexahedron: " + face);
near(sabulo.GetPBlockContactValue(1, 1, "LocalCoordSystem", 9), 1, 1e-12, "the top face's outward normal");
var wsum = 0;
for (var k = 1; k <= 4; ++k) wsum += sabulo.GetPBlockContactValue(1, 1, "WeightValue", k);
near(wsum, 1, 1e-12, "weights of the contact point");
dyna.Solve(3000);
var W = 4 / 3 * pi * Math.pow(0.05, 3) * 2500 * 9.81;
near(sabulo.GetPBlockContactValue(1, 1, "GlobalForce", 3) / W, 1, 0.005, "the face carries the weight");
near(sabulo.GetPBlockContactValue(1, 1, "LocalForce", 3) / W, 1, 0.005, "normal force in the face's axes");
sabulo.SetPBlockContactValue(1, 1, "FailType", 2);
check(sabulo.GetPBlockContactValue(1, 1, "FailType") === 2, "failure state written");
sabulo.DetectPBContact();
sabulo.CalPBContact();
check(sabulo.GetParticleValue(1, "PBContactSum") === 1, "still on the face");

// A sphere overlapping the cube's corner node by 1 mm, beside no face: a node contact, which
// pushes the node. Switched off (model "none") the particle keeps the contact while in reach and
// pushes nothing; given its model back it pushes again.
dyna.Clear();
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
var d = (0.05 - 0.001) / Math.sqrt(3);
sabulo.SingleCreate(1, 2, 0.05, 1 + d, 1 + d, 1 + d);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
sabulo.SetModel("linear");
check(sabulo.GetParticleValue(1, "PBContactSum") === 0 && sabulo.GetParticleValue(1, "PBNContactSum") === 1,
      "one node contact at the corner");
var corner = kelmor.GetNodeID(1, 1, 1);
function cornerLoad() {
    sabulo.CalPBContact();
    return kelmor.GetNodeValue(corner, "InternalForce", 1);
}
check(cornerLoad() > 0, "the particle pushes the corner node");
sabulo.SetModel("none");
sabulo.DetectPBContact();
check(sabulo.GetParticleValue(1, "PBNContactSum") === 1, "a switched-off particle keeps its node contact");
var held = kelmor.GetNodeValue(corner, "InternalForce", 1);
check(cornerLoad() === held, "and pushes nothing through it");
sabulo.SetModel("linear");
check(cornerLoad() > held, "with its model back it pushes again");

// A sine velocity history on a free disc and on a fixed one: v = 2 sin(2 pi t / 0.01) x over
// [0, 0.005), read at the time of the step that set it.
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-4");
sabulo.SingleCreate(1, 1, 0.01, 0, 0, 0);
sabulo.SingleCreate(2, 1, 0.01, 1, 0, 0);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0, 0);
sabulo.FixVByGroup("y", 0.5, 2, 2);
sabulo.ApplyDynaCondSinByCoord("velocity", [2, 0, 0], 0, 1, 0.01, 0, 0, 0.005, [-2, 2], [-1, 1], [-1, 1]);
for (var k = 0; k < 40; ++k) {
    var t = dyna.GetValue("Time_Now");
    dyna.Solve(1);
    var expected = 2 * Math.sin(2 * pi * t / 0.01);
    near(sabulo.GetParticleValue(1, "Velocity", 1), expected, 1e-9, "driven velocity at " + t);
    near(sabulo.GetParticleValue(2, "Velocity", 1), expected, 1e-9, "driven fixed particle at " + t);
}
dyna.Solve(30);
check(sabulo.GetParticleValue(1, "IfFixVel", 1) === 0, "the free disc is free after the window");
check(sabulo.GetParticleValue(2, "IfFixVel", 2) === 1, "the fixed disc keeps its fixity");
near(sabulo.GetParticleValue(2, "Velocity", 2), 0.5, 1e-12, "at its fixed velocity");

// Kinds, counts and texts, one row a case: [call, expected text or null for no error].
// The kernel refuses: its text is raised as the call's error.
var Refused = {};
var cases = [
    [function () { sabulo.GetPBlockContactValue(1, 1); },
     "Usage: sabulo.GetPBlockContactValue(<ID, ICon, msValueName[,iflag]>);\r\n"],
    [function () { sabulo.GetPBlockContactValue(0, 1, "FailType"); }, "Particle argument must be positive.\r\n"],
    [function () { sabulo.GetPBlockContactValue(1.5, 1, "FailType"); }, "ID argument must be integer.\r\n"],
    [function () { sabulo.GetPBlockContactValue(1, 0, "FailType"); }, "ICon argument must be positive.\r\n"],
    [function () { sabulo.GetPBlockContactValue(1, 1, 3); }, "Invalid msValueName argument.\r\n"],
    [function () { sabulo.GetPBlockContactValue(1, 1, "FailType"); }, "Failed to get parameter.\r\nError! The particle-block contact number is larger than the number of contacts or smaller than 1! Please check!\n"],
    [function () { sabulo.SetPBlockContactValue(1, 1, "FailType"); },
     "Usage: sabulo.SetPBlockContactValue(<ID, ICon, msValueName, fValue [,iflag]>);\r\n"],
    [function () { sabulo.SetPBlockContactValue(0, 1, "FailType", 1); }, "Particle ID argument must be positive.\r\n"],
    [function () { sabulo.SetPBlockContactValue(1, 1, "FailType", "x"); }, "invalid fValue argument\r\n"],
    [function () { sabulo.SetPBlockContactValue(1, 1, "FailType", 1); }, Refused],
    [function () { sabulo.DetectPBContact(1); }, "Usage: sabulo.DetectPBContact();\r\n"],
    [function () { sabulo.CalPBContact(1); }, "Usage: sabulo.CalPBContact();\r\n"],
    [function () { sabulo.DetectPBContact(); }, null],
    [function () { sabulo.ApplyDynaCondSinByCoord("velocity", [1, 0, 0], 0, 1, 1, 0, 0, 1, [0, 1], [0, 1]); },
     "Usage: sabulo.ApplyDynaCondSinByCoord(name, coeff[3], fKesai, fAmp, fCycle, fIniPhase, fBegTime, fFinTime, x[2], y[2], z[2]);\r\n"],
];
cases.forEach(function (c, i) {
    if (c[1] === Refused) {
        expectRefused(c[0], "Error! The particle-block contact number is larger than the number of contacts");
        return;
    }
    if (c[1] === null) {
        c[0]();
        return;
    }
    try {
        expectThrows(c[0], c[1]);
    } catch (e) {
        throw new Error("case " + i + ": " + e.message);
    }
});
print("particle blocks ok");
