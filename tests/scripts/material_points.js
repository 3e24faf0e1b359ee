// Material points driven by script: a 10 m column settling under its own weight through
// `sabulo` and `mpm` in calculation type 4, every `mpm` and `pcmm` method with its texts.
run("lib/assert.js");

// The column: 1 x 20 cells of 0.5 m, 2 x 2 discs per cell whose areas fill the cell, on a fixed
// row of support points (group 2) in the cell row below.
var h = 0.5, H = 10, rho = 2000, E = 1e8, g = 9.81;
var r = h / (2 * Math.sqrt(Math.PI));
for (var j = -2; j < 40; j++)
    for (var i = 0; i < 2; i++) sabulo.SingleCreate(j < 0 ? 2 : 1, 1, r, (i + 0.5) * h / 2, (j + 0.5) * h / 2, 0);
sabulo.SetMat(rho, E, 0, 0, 0, 0, 0.8, 0);
sabulo.ApplyGravity(0, -g, 0);
sabulo.FixVByCoord("xy", 0, -1, 1, -1, 0, -1, 1);
mpm.SetBackGrid(2, h, [-h, -2 * h, 5], [3, 24, 0]);
mpm.SetModelByGroup("linear", 1, 2);
mpm.SetKGVByGroup(E / 3, E / 2, 0, 1, 2);
dyna.Set("Particle_Cal_Type 4");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-3");
dyna.Set("UnBalance_Ratio 1e-5");
dyna.Solve();
var settlement = rho * g * H * H / (2 * E);
var top = 84;  // the last disc, y = 9.875
near(-sabulo.GetParticleValue(top, "Displace", 2), settlement, 0.02 * settlement, "top settlement");
near(sabulo.GetParticleValue(1, "Displace", 2), 0, 1e-12, "fixed support");

// One step from the script counts as a cycle: the clock moves by the time step.
var t = dyna.GetValue("Time_Now"), cycle = dyna.GetValue("Iter_Now");
mpm.Solver();
check(dyna.GetValue("Time_Now") === t + dyna.GetValue("Time_Step"), "mpm.Solver moves the clock by one step");
check(dyna.GetValue("Iter_Now") === cycle + 1, "mpm.Solver counts its cycle");

// Model names, codes and moduli.
mpm.SetModelByGroup("custom", 1, 1);
mpm.SetModelByGroup("Landau", 2, 2);
pcmm.SetModelByGroup("mc", 1, 1);
pcmm.SetModelByCoord("Young", -1, 1, -1, 0, -1, 1);
pcmm.SetKGVByGroup(1e9, 0, 1, 1, 2);  // not the PCMM calculation type: nothing changes
pcmm.ApplyQuietBoundByCoord(-1, 1, -1, 1, -1, 1);
mpm.SetKGVByGroup(1e9, 0, 2, 1, 1);
mpm.SetFailCond("none");
mpm.SetFailCond("PlaStrain", [0.1, 0.2], 5, 2);
mpm.SetFailCond("TotStrain", [0.1, 0.2], 4);
mpm.DrawBackGrid(255, 255, 255);
mpm.SetBackGrid(3, 0.5, [0, 0, 0], [10, 20, 4]);

expectThrows(function () { mpm.SetFailCond("PlaStrain", 0.1); }, "Fail to run mpm.SetFailCond().\nError. Failure condition type and the number of failure parameters dismatch.\n");
expectThrows(function () { mpm.SetFailCond("Plastic"); },
             "Invalid failure condition argument, should be one of \"none\", \"PlaStrain\" or \"TotStrain\" \r\n");
expectThrows(function () { mpm.SetFailCond(1); }, "Invalid sType argument\r\n");
expectThrows(function () { mpm.SetFailCond("none", [1], 1.5); }, "iGrp argument must be integer.\r\n");
expectThrows(function () { mpm.SetFailCond("none", [1], 1, "x"); }, "jGrp argument must be integer.\r\n");
expectThrows(function () { mpm.SetFailCond(); },
             "Usage: mpm.SetFailCond(<sType [, aPara[] [,iGrp [,jGrp]] ]>);\r\n");
expectThrows(function () { mpm.SetBackGrid(4, "x", [0, 0, 0], [1, 1, 1]); }, "Dim type of MPM could only be 2 or 3.\r\n");
expectThrows(function () { mpm.SetBackGrid(2.5, 1, [0, 0, 0], [1, 1, 1]); }, "iType argument must be integer.\r\n");
expectThrows(function () { mpm.SetBackGrid(3, "1", [0, 0, 0], [1, 1, 1]); }, "invalid fLength argument\r\n");
expectThrows(function () { mpm.SetBackGrid(3, 0, [0, 0, 0], [1, 1, 1]); },
             "\"fLength\" of back group grid in MPM should be larger than 0.0.\r\n");
expectThrows(function () { mpm.SetBackGrid(3, 0.5, [0, 0, 0], [10, 20, 0]); },
             " Back ground grid division number in MPM should be larger than 0.\r\n");
expectThrows(function () { mpm.SetBackGrid(3, 0.5, [0, 0, 0], [10, 20]); },
             " Back ground grid division number in MPM should be larger than 0.\r\n");
expectThrows(function () { mpm.SetBackGrid(3, 0.5, [0, 0, 0]); },
             "Usage: mpm.SetBackGrid(< iType, fLength, afMinCoord[3], aiNoDiv[3] >);\r\n");
expectThrows(function () { mpm.DrawBackGrid(0, 0, 256); }, "The value of RGB could only be from 0 to 255;\r\n");
expectThrows(function () { mpm.DrawBackGrid(-1, 0, 0); }, "The value of RGB could only be from 0 to 255;\r\n");
expectThrows(function () { mpm.DrawBackGrid(0, "g", 0); }, "iGreen argument must be integer.\r\n");
expectThrows(function () { mpm.DrawBackGrid(0, 0); }, "Usage: mpm.DrawBackGrid(<iRed, iGreen, iBlue>);\r\n");
expectThrows(function () { mpm.SetModelByGroup("Plastic", 1, 1); },
             "Invalid strModelName argument. You can choose \"linear\",\"DP\",\"MC\",\"SoftenMC\",\"ViscMC\",\"Fluid\"," +
             "\"JC\",\"JWL\",\"Air\",\"Landau\",\"HJC\",\"JH2\",\"TCK\",\"KUS\",\"Young\",\"Custom\";\r\n");
expectThrows(function () { mpm.SetModelByGroup("DP", 1, 2.5); }, "GroupUp argument must be integer.\r\n");
expectThrows(function () { mpm.SetKGVByGroup(1, "2", 3, 1, 1); }, "invalid G argument\r\n");
expectThrows(function () { mpm.SetKGVByGroup(1, 2, 3, 1, 1.5); }, "groupUp argument must be integer.\r\n");
expectThrows(function () { mpm.Solver(1); }, "Usage: mpm.Solver();\r\n");
expectThrows(function () { pcmm.SetModelByGroup("Landau", 1, 3); },
             "Invalid strModelName argument. You can choose \"linear\",\"DP\",\"MC\",\"SoftenMC\",\"ViscMC\",\"Fluid\"," +
             "\"JC\",\"JWL\",\"Air\",\"Young\";\r\n");
expectThrows(function () { pcmm.SetModelByGroup(3, 1, 2); }, "Invalid strModelName argument.\r\n");
expectThrows(function () { pcmm.SetModelByGroup("DP", 1.5, 2); }, "grouplow argument must be integer.\r\n");
expectThrows(function () { pcmm.SetModelByCoord("DP", 0, 1, 0, 1, "z", 1); }, "invalid z0 argument\r\n");
expectThrows(function () { pcmm.SetKGVByGroup("K", 1, 1, 1, 1); }, "invalid K argument\r\n");
expectThrows(function () { pcmm.ApplyQuietBoundByCoord(0, 1, 0, 1, 0); },
             "Usage: pcmm.ApplyQuietBoundByCoord(x0, x1, y0, y1, z0, z1);\r\n");
expectThrows(function () { pcmm.ApplyQuietBoundByCoord(0, 1, "y", 1, 0, 1); }, "invalid y0 argument\r\n");
expectThrows(function () { mpm.SetModelByGroup("DP", 1); }, "Usage: mpm.SetModelByGroup(strModelName,groupLow,groupUp);\r\n");
expectThrows(function () { mpm.SetKGVByGroup(1, 2, 3, 1); }, "Usage: mpm.SetKGVByGroup( K, G, V, groupLow, groupUp);\r\n");
expectThrows(function () { pcmm.SetModelByGroup("DP"); }, "Usage: pcmm.SetModelByGroup(strModelName,groupLow,groupUp);\r\n");
expectThrows(function () { pcmm.SetModelByCoord("DP", 0, 1, 0, 1, 0); },
             "Usage: pcmm.SetModelByCoord(strModelName, x0, x1, y0, y1, z0, z1);\r\n");
expectThrows(function () { pcmm.SetKGVByGroup(1, 2, 3, 4, 5, 6); }, "Usage: pcmm.SetKGVByGroup( K, G, V, groupLow, groupUp);\r\n");
expectThrows(function () { pcmm.SetKGVByGroup(1, 2, 3, "a", 1); }, "groupLow argument must be integer.\r\n");
expectThrows(function () { mpm.SetBackGrid("3", 0.5, [0, 0, 0], [1, 1, 1]); }, "iType argument must be integer.\r\n");
print("material points ok");
