// Fragment flight driven by script: a sphere falling with a constant drag coefficient, a
// fragment crossing a penetration target, the statistics exports, and every `pfly` method with
// its refusal texts in their order.
run("lib/assert.js");

dyna.Set("Gravity 0 -9.8 0");
dyna.Set("Particle_Cal_Type 3");
dyna.Set("Time_Step 1e-3");

// Fall from rest in air of density 1.1691 with Cd 0.47: v(t) = vt tanh(g t / vt).
var g = 9.8, r = 0.05, rho = 2700, m = 4 / 3 * Math.PI * r * r * r * rho, A = Math.PI * r * r;
sabulo.SingleCreate(1, 2, r, 0, 2000, 0);
// A horizontal shot through a target of radius 5 about the y axis.
sabulo.SingleCreate(2, 2, r, 0, 100, 0);
pfly.SetShapePara(1, r, m, A, 1, 1);
pfly.SetShapePara(1, r, 0.2, 1e-9, 2, 2);
pfly.SetFlyPara(1.1691, 0.5, 1, 0.47);
pfly.CrtPeneTarget(0, 0, 0, 5, 1000, 0);  // heights given the wrong way round
sabulo.SetParticleValue(2, "Velocity", 100, 1);
sabulo.SetParticleValue(2, "Velocity", 10, 2);
sabulo.SetParticleValue(2, "Gravity", 0, 2);
dyna.Solve(5000);
var vt = Math.sqrt(2 * m * g / (1.1691 * 0.47 * A));
var speed = vt * Math.tanh(g * 5 / vt), fall = vt * vt / g * Math.log(Math.cosh(g * 5 / vt));
near(vt, 80.13, 0.01, "terminal speed");
near(-sabulo.GetParticleValue(1, "Velocity", 2), speed, 0.005 * speed, "speed after 5 s");
near(-sabulo.GetParticleValue(1, "Displace", 2), fall, 0.005 * fall, "fall after 5 s");
near(speed, 43.69, 0.01, "analytic speed");

// Statistics: the target file lists the one hit with its incidence angle.
pfly.ExportPeneTargetInfo(30, 78, 1);
pfly.ExportGroundTargetInfo(1e-6, [-1000, 1000], [-1000, 1000], [20, 20], [0, 1], 1, 2);
pfly.ExportGroundStatiInfo(0, 0, 0, 1, 10, 100, 1, 2);
check(pfly.CalChargeRatio !== undefined, "CalChargeRatio registered");

// Shape correction and the ratio refusals.
pfly.FragShapeCorrect(1, 1, 1);
near(sabulo.GetParticleValue(1, "WindwardArea") / (r * r), 3.897777, 1e-6, "windward area");

var kinds = [
    [function () { pfly.SetShapePara(1, 1, 1, 1, 1); }, "Usage: pfly.SetShapePara( <iShape, fEquiR, fMass, fEquiArea, iGrpL, iGrpU> );\r\n"],
    [function () { pfly.SetShapePara("1", 1, 1, 1, 1, 1); }, "iShape argument must be integer.\r\n"],
    [function () { pfly.SetShapePara(5, 1, 1, 1, 1, 1); }, "\"iShape\" should only be 1(Ball), 2(Cube), 3(Cylinder), or 4(Prism).\r\n"],
    [function () { pfly.SetShapePara(1, "a", 1, 1, 1, 1); }, "invalid fEquiR argument\r\n"],
    [function () { pfly.SetShapePara(1, 0, 1, "a", 1, 1); }, "invalid fEquiArea argument\r\n"],
    [function () { pfly.SetShapePara(1, 1, 0, 1, 1, 1); }, "\"fMass\" should be larger than 0.0.\r\n"],
    [function () { pfly.SetShapePara(1, 1, 1, 1, 1, 1.5); }, "iGrpU argument must be integer.\r\n"],
    [function () { pfly.SetFlyPara(0, 0, 9, 1); }, "\"fDensity\" should be larger than 0.0.\r\n"],
    [function () { pfly.SetFlyPara(1.29, "h", 1, 1); }, "invalid fHeight argument\r\n"],
    [function () { pfly.SetFlyPara(1.29, 0, 5, 1); },
     "\"iDragCoeffType\" should only be 1(Constant coefficient), 2(Mach coefficient), 3(Reynold coefficient), or 4(User defined coefficient).\r\n"],
    [function () { pfly.SetFlyPara(1.29, 0, 2, "p"); }, "invalid fGenPara argument\r\n"],
    [function () { pfly.SetFlyPara(1.29, 0, 3, 0); }, "\"fGenPara\" should be larger than 0.0.\r\n"],
    [function () { pfly.SetFlyPara(1.29, 0, 4, 0.5); }, "invalid filename argument\r\n"],
    [function () { pfly.SetFlyPara(1.29, 0, 4, "no/such/drag_table.txt"); }, "Failed to run \"pfly.SetFlyPara(<>)\".\r\nFailed to open Udf resist coefficient file.\n"],
    [function () { pfly.CrtPeneTarget(0, 0, 0, 0, 1, 2); }, "\"frad\" should be larger than 0.0.\r\n"],
    [function () { pfly.CrtGlueTarget(0, 0, 0, 1, 1, "u"); }, "invalid fHUp argument\r\n"],
    [function () { pfly.CrtGlueTarget(0, 0, 0, 1, 1); }, "Usage: pfly.CrtGlueTarget( <fx, fy, fz, frad, fHLow, fHUp> );\r\n"],
    [function () { pfly.GenFragments(7800, 0, 1, 1, 1, 1, 1); }, "\"iAverNo\" should be larger than 0.\r\n"],
    [function () { pfly.GenFragments(7800, 10, 1, 0, 1, 1, 1); }, "\"fBegMass\" should be larger than 0.0.\r\n"],
    [function () { pfly.GenFragments(7800, 10, 1, 1, 1, 1, 1, [0, 0, 0], [0, 0, 0]); }, "Error. Two points with same coordinate.\r\n"],
    [function () { pfly.GenFragments(7800, 10, 1, 1, 1, 1, 1, [0, 0, 0]); },
     "Usage: pfly.GenFragments( <fDensity, iAverNo, fMu, fBegMass, fMassStep, iGrpLow, iGrpUp [, afEnd1[3], afEnd2[3]]  > );\r\n"],
    [function () { pfly.FragShapeCorrect(1, 0, 1, 2); }, "\"fL1Ratio\", \"fL2Ratio\" and \"fL3Ratio\" should be larger than zero.\r\n"],
    [function () { pfly.FragShapeCorrect(1, 1, 1, 0); }, "\"iShape\" should only be 1(Ball), 2(Cube), 3(Cylinder), or 4(Prism).\r\n"],
    [function () { pfly.CalChargeRatio(0.2, 5); }, "\"pfly.CalChargeRatio();\" run error.\r\n"],
    [function () { pfly.CalChargeRatio(0, 5); }, "\"fDensRatio\" should be larger than 0.0.\r\n"],
    [function () { pfly.CalShellMass(7800, 1, 1); }, "\"pfly.CalShellMass();\" run error.\r\n"],
    [function () { pfly.CalShellMass(7800, 1, 1, [0, 0, 0], [0, 0, 0]); }, "Error. Two points with same coordinate.\r\n"],
    [function () { pfly.CalShellMass(7800, 1, 1, [0, 0, 0]); },
     "Usage: pfly.CalShellMass( <fShellDens, iShellGrpL, iShellGrpU [, afEnd1[3], afEnd2[3]]  > );\r\n"],
    [function () { pfly.ExportPeneTargetInfo(30, 0, 1); }, "\"fCriEnergy\" should be larger than 0.0.\r\n"],
    [function () { pfly.ExportPeneTargetInfo(30, 78, 1, "x"); }, "iExportTargetFlag argument must be integer.\r\n"],
    [function () { pfly.ExportGroundTargetInfo(78, [10, -10], [-10, 10], [20, 20], [0.5, 0.5], 1, 2); },
     "Error. Two components of \"fTargetB[2]\" are the same.\r\n"],
    [function () { pfly.ExportGroundTargetInfo(78, [1, 1], [-10, 10], [20, 20], [0, 1], 1, 2); },
     "Error. Two components of \"fx[2]\" are the same.\r\n"],
    [function () { pfly.ExportGroundTargetInfo(78, [0, 1], [-10, 10], [20], [0, 1], 1, 2); },
     "Error. The component of \"divno\" should be larger than 0.\r\n"],
    [function () { pfly.ExportGroundTargetInfo(78, [0, 1], [-10, 10], [20, 2], [0, 1], 1); },
     "Usage: pfly.ExportGroundTargetInfo( <fCriE, fx[2], fz[2], divno[2], fTargetB[2], iGrpL, iGrpU [, iExportFlag] > );\r\n"],
    [function () { pfly.ExportGroundStatiInfo(0, 0, 0, 1, 1, 0, 1, 2); }, "\"iRadNo\" should be larger than 0.\r\n"],
    [function () { pfly.ExportGroundStatiInfo(0, 0, 0, 0, 1, 1, 1, 2); }, "\"fRadBegin\" should be larger than 0.0.\r\n"],
    [function () { pfly.ExportGroundStatiInfo(0, 0, "z", 1, 1, 1, 1, 2); }, "invalid fcz argument\r\n"],
];
for (var k = 0; k < kinds.length; k++) expectThrows(kinds[k][0], kinds[k][1]);
// A refused argument changed nothing: the drag law is still the constant one.
near(sabulo.GetParticleValue(1, "WindwardArea") / (r * r), 3.897777, 1e-6, "unchanged area");
// A user drag table (SetFlyPara kind 4): a fragment shot horizontally at 100 m/s without gravity
// slows as v0 / (1 + k v0 t), k = rho Cd A / (2 m), under a table of Cd 0.47 from 0 to 1000 m/s.
// A table with a coefficient below 0 (a drag that would speed the fragment up), or one that
// cannot be read, is refused and changes nothing: the next fragment slows by the same law.
[["2\\n0 0.47\\n1000 0.47", ""],
 ["2\\n0 0.2\\n1000 -0.5", "the coefficient -0.5, below 0, at the speed 1000; the table is unchanged."],
 ["2\\n0 0.2", "holds 1 readable pairs of the 2 it announces; the table is unchanged."]].forEach(function (c) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("Particle_Cal_Type 3");
    dyna.Set("Time_Step 1e-3");
    sys("printf '" + c[0] + "\\n' > drag_table.txt");
    if (c[1] === "")
        pfly.SetFlyPara(1.1691, -1e6, 4, "drag_table.txt");
    else
        expectRefused(function () { pfly.SetFlyPara(1.29, 0, 4, "drag_table.txt"); }, c[1]);
    sabulo.SingleCreate(1, 2, r, 0, 100, 0);
    pfly.SetShapePara(1, r, m, A, 1, 1);
    sabulo.SetParticleValue(1, "Velocity", 100, 1);
    dyna.Solve(1000);
    var k = 1.1691 * 0.47 * A / (2 * m), v = 100 / (1 + k * 100 * 1);
    near(sabulo.GetParticleValue(1, "Velocity", 1), v, 0.002 * v, "drag table " + c[0] + ": speed after 1 s");
});
print("fragment flight ok");
