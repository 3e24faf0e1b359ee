// dyna.Print of the rigid-face rotation and radial-velocity conditions, the fracture-seepage jet
// properties, the spring boundaries and the particle volume by group range; the expected lines
// are matched in the case's patterns.
run(GetSrcDir() + "/lib/assert.js");

dyna.Print("RFaceRotaInfo");  // empty: the banner and header lines only
dyna.Print("SpringBoundInfo");  // empty: nothing
rdface.Create(1, 2, 2, [1, 0, 0, 2, 0, 0]);
rdface.ApplyRotateCondition(1, [0, 0, 0], [0, 0, 1], 0.25, 0, [0, 0, 0], 2, 2);
dyna.CreateLocalCoordSys(1, [0, 0, 0], [0, 0, 1], [1, 0, 0]);
rdface.ApplyServoCondition(true, "AxialForce", 1e6, 1000, [-2e-3, 2e-3], 1, 1);
dyna.Print("RFaceRotaInfo");
rdface.ApplyRadialVelocity(1, 2, [1, 2, 3], [0, 0, 1], 0.5, 4, 6);
dyna.Print("RFaceRadVelInfo");
fracsp.SetJetProp(1.5, [[0, 1e-3], [5, 1e-2]], [[0, 7]]);
dyna.Print("FSJetPropInfo");

kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetSpringBoundByCoord(1, 0, 0, 1e9, 0, 1, 0, 1, 0, 0);
dyna.Print("SpringBoundInfo");

// A hydraulic-support entry made by growing the table holds the support's default values.
kelmor.SetIHydroSupportMat(2, 1e9, 1e9, 1e8, 1e8, 1e6, 2e6, 3e6, 1e5);
dyna.Print("HydroSupportMat");

// Particle volumes: two spheres of radius 0.5 in groups 1 and 3, a disc of radius 1 in group 5.
sabulo.SingleCreate(1, 2, 0.5, 0, 0, 5);
sabulo.SingleCreate(3, 2, 0.5, 2, 0, 5);
sabulo.SingleCreate(5, 1, 1.0, 4, 0, 5);
dyna.Print("ParVol");
dyna.Print("ParVol", 3);
dyna.Print("ParVol", 5, 2);
dyna.Print("ParVol", 7, 9);
// The particles' values reach the plot variable; a name the particle reader refuses raises nothing.
dyna.Plot("Particle", "Rad", 1);
expectRefused(function () { dyna.Plot("Particle", "NoSuchValue", 1); }, "Error! There is no particle value \"NoSuchValue\" to output. Please check.");
dyna.Plot("TranFace", "Force", 1);
print("print tables ok");
