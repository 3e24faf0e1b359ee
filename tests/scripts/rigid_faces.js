// Rigid faces from a script: a square made from a nested array, a quarter turn of a segment by
// a rotation condition stepped with rdface.Solver, and a servo platen that presses an elastic
// cube (E = 1e9 Pa, unit section) onto a floor face with 1 MN: the cube's strain comes to
// F / (E A) = 1e-3 (sigma = E epsilon). Wrong arguments raise their texts.
run("lib/assert.js");

rdface.Create(2, 1, 4, [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]]);
near(rdface.GetElemValue(1, "Centroid", 2), 0.5, 1e-15, "centroid y of the square");
near(rdface.GetElemValue(1, "TotalVertex"), 4, 0, "vertices of the square");

// A quarter turn: 0.25 rev per unit time for 100 steps of 0.01.
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 0.01");
rdface.Create(1, 2, 2, [1, 0, 0, 2, 0, 0]);
rdface.ApplyRotateCondition(1, [0, 0, 0], [0, 0, 1], 0.25, 0, [0, 0, 0], 2, 2);
for (var i = 0; i < 100; ++i) rdface.Solver();
near(rdface.GetElemValue(2, "Centroid", 1), 0, 1e-9, "turned centroid x");
near(rdface.GetElemValue(2, "Centroid", 2), 1.5, 1e-9, "turned centroid y");
near(rdface.GetElemValue(1, "Centroid", 1), 0.5, 0, "the square is not in the condition's range");

expectThrows(function () { rdface.ApplyRadialVelocity(0, 1, [0, 0, 0], [0, 0, 1], 1, 1, 1); },
             "\"IDNo\" should only be equal or larger than 1.\r\n");
expectThrows(function () { rdface.GetElemValue(0, "Kn"); }, "Failed to get parameter.\r\nError! The rigid face element number is larger than the number of elements or smaller than 1! Please check!\n");
expectThrows(function () { rdface.Solver(1); }, "Usage: rdface.Solver();\r\n");

// The servo platen.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
rdface.Create(2, 2, 4, [-1, -1, 0, 2, -1, 0, 2, 2, 0, -1, 2, 0]);  // floor
rdface.Create(2, 3, 4, [-1, -1, 1, 2, -1, 1, 2, 2, 1, -1, 2, 1]);  // platen
kelmor.CrtBoundIFaceByGroup(1);
kelmor.UpdateIFaceMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 45, 0);
kelmor.SetIModel("brittleMC");
kelmor.SetIMat(1e10, 1e10, 0, 0, 0);
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-4");
dyna.Set("Gravity 0 0 0");
kelmor.SetLocalDampByGroup(0.8, 1, 1);
dyna.CreateLocalCoordSys(1, [0.5, 0.5, 1], [0, 0, -1], [1, 0, 0]);
rdface.ApplyRotateCondition(1, [0.5, 0.5, 1], [0, 0, -1], 0, 0, [0, 0, 0], 3, 3);
rdface.ApplyServoCondition(true, "AxialForce", 1e6, 1000, [-2e-3, 2e-3], 1, 1);
dyna.Monitor("rdface", "rg_bzLocalForce", 3, 3, 1);
dyna.Solve(8000);
var bottom = kelmor.GetNodeID(0, 0, 0), top = kelmor.GetNodeID(1, 1, 1);
var strain = kelmor.GetNodeValue(bottom, "Displace", 3) - kelmor.GetNodeValue(top, "Displace", 3);
near(strain, 1e-3, 2e-5, "strain of the cube under the servo platen");

// A sphere (r 0.05, density 2500) set on a floor face under g 9.81 and settled with local
// damping: its contact spring (Kn 1e6) carries the weight m g = 12.8413 N, so it rests at
// the overlap m g / Kn.
dyna.Clear();
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-5");
dyna.Set("Gravity 0 0 -9.81");
rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
sabulo.SingleCreate(1, 2, 0.05, 0, 0, 0.05);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.SetMat("Kn", 1e6);
check(sabulo.GetParticleValue(1, "PFContactSum") === 1, "the face contact found at creation");
dyna.Solve(4000);
var weight = 4 / 3 * Math.PI * Math.pow(0.05, 3) * 2500 * 9.81;
near(weight, 12.8413, 1e-4, "weight of the sphere");
var overlap = 0.05 - sabulo.GetParticleValue(1, "Centroid", 3);
near(overlap * 1e6 / weight, 1, 0.005, "contact force over the weight");
// The face contact by name: the settled force carries the weight along the face normal.
near(sabulo.GetPFaceContactValue(1, 1, "GlobalForce", 3), weight, 0.005 * weight, "global force on the sphere");
near(Math.abs(sabulo.GetPFaceContactValue(1, 1, "LocalForce", 3)), weight, 0.005 * weight, "normal force");
check(sabulo.GetPFaceContactValue(1, 1, "NeighbourID") === 1, "the first face");
check(sabulo.GetPFaceContactValue(1, 1, "ContactType") === 1, "a face contact");
check(sabulo.GetPFaceContactValue(1, 1, "IfIniContact") === 1, "found at creation");
var w = 0;
for (var k = 1; k <= 3; ++k) w += sabulo.GetPFaceContactValue(1, 1, "WeightValue", k);
near(w, 1, 1e-9, "the contact point's weights");
sabulo.SetPFaceContactValue(1, 1, "FailType", 2);
check(sabulo.GetPFaceContactValue(1, 1, "FailType") === 2, "failure state written");
sabulo.SetPFaceContactValue(1, 1, "GlobalDisp", 0.25, 2);
check(sabulo.GetPFaceContactValue(1, 1, "GlobalDisp", 2) === 0.25, "displacement written");
sabulo.DetectPFContact();
check(sabulo.GetParticleValue(1, "PFContactSum") === 1, "the renewal keeps the touching pair");
sabulo.CalPFContact();
[
    [function () { sabulo.GetPFaceContactValue(1, 2, "FailType"); }, "Failed to get parameter.\r\nError! The particle-face contact number is larger than the number of contacts or smaller than 1! Please check!\n"],
    [function () { sabulo.GetPFaceContactValue(1, 1, "NodeLocalID", 3); }, "Failed to get parameter.\r\nError! The ID of NodeLocalID can only be 1 to 2, now it is 3!\n"],
    [function () { sabulo.GetPFaceContactValue(1, 1, "Kn"); }, "Failed to get parameter.\r\nThere is no particle-face contact value named Kn to get! Please check!\nAccepted names: GlobalForce, GlobalDisp, LocalForce, LocalDisp, WeightValue, LocalCoordSystem, NodeLocalID, NeighbourID, ContactType, FailType, IfIniContact, InitialFailureType, InitialFailureIter\n"],
    [function () { sabulo.GetPFaceContactValue(0, 1, "FailType"); }, "Particle argument must be positive.\r\n"],
    [function () { sabulo.SetPFaceContactValue(0, 1, "FailType", 1); }, "Particle ID argument must be positive.\r\n"],
    [function () { sabulo.GetPFaceContactValue(1, 0, "FailType"); }, "ICon argument must be positive.\r\n"],
    [function () { sabulo.GetPFaceContactValue(1, 1); }, "Usage: sabulo.GetPFaceContactValue(<ID, ICon, msValueName[,iflag]>);\r\n"],
    [function () { sabulo.SetPFaceContactValue(1, 1, "FailType"); },
     "Usage: sabulo.SetPFaceContactValue(<ID, ICon, msValueName, fValue [,iflag]>);\r\n"],
    [function () { sabulo.DetectPFContact(1); }, "Usage: sabulo.DetectPFContact();\r\n"],
    [function () { sabulo.CalPFContact(1); }, "Usage: sabulo.CalPFContact();\r\n"],
].forEach(function (c) { expectThrows(c[0], c[1]); });
print("rigid faces ok");
