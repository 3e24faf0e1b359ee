// A rotation condition from a script: a block turned about the vertical axis through (1, 1) at
// one revolution per unit time; a node at distance 1 from the axis stays on its circle and turns
// by 2 pi dt per cycle. Wrong arguments raise their texts.
run("lib/assert.js");

var dt = 1e-3, cycles = 21;
dyna.Set("Gravity 0 0 0");  // the first cycle, before the condition acts, leaves the nodes at rest
kelmor.GenBrick3D(2, 2, 1, 2, 2, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step " + dt);
kelmor.ApplyRotateCondition(1, [1, 1, 0], [0, 0, 1], 1.0, 0.0, [0, 0, 0], 1, 1);
var node = kelmor.GetNodeID(2, 1, 0);
dyna.Solve(cycles);

var x = 2 + kelmor.GetNodeValue(node, "Displace", 1) - 1;
var y = 1 + kelmor.GetNodeValue(node, "Displace", 2) - 1;
check(Math.abs(Math.sqrt(x * x + y * y) - 1) < 1e-9, "the node must stay on its circle, radius " + Math.sqrt(x * x + y * y));
// The step after node motion sets the velocity of the next cycle: the first cycle only starts it.
var expected = (cycles - 1) * 2 * Math.PI * dt;
check(Math.abs(Math.atan2(y, x) - expected) < 1e-9, "turned by " + Math.atan2(y, x) + ", expected " + expected);
check(Math.abs(kelmor.GetNodeValue(node, "Displace", 3)) < 1e-12, "no axial motion");

var usage = "Usage: kelmor.ApplyRotateCondition(IDNo, fOrigin[3], fNormal[3], RotaVel, AxialVel, GlobVel[3], " +
    "GroupLow, GroupUp);\n";
expectThrows(function () { kelmor.ApplyRotateCondition(1, [0, 0, 0], [0, 0, 1], 1, 0, [0, 0, 0], 1); }, usage);
expectThrows(function () { kelmor.ApplyRotateCondition(1.5, [0, 0, 0], [0, 0, 1], 1, 0, [0, 0, 0], 1, 1); },
             "IDNo argument must be integer.\r\n");
expectThrows(function () { kelmor.ApplyRotateCondition(1, [0, 0, 0], [0, 0, 1], "1", 0, [0, 0, 0], 1, 1); },
             "invalid RotaVel argument\r\n");
expectThrows(function () { kelmor.ApplyRotateCondition(1, [0, 0, 0], [0, 0, 1], 1, 0, [0, 0, 0], 1, 0.5); },
             "GroupUp argument must be integer.\r\n");
kelmor.ApplyRotateCondition(2, [0, 0, 0], [0, 0, 1], 1, 0, [0, 0, 0], 1, 1, "ignored");

expectThrows(function () { kelmor.SetSimpleHyFracPram(1, 1, 1e6, 1, [0, 0, 0]); },
             "Usage: kelmor.SetSimpleHyFracPram(IDNo,BoundType,fBoundV1,fBoundV2,fCent[3],IfCal);\n");
expectThrows(function () { kelmor.SetSimpleHyFracPram(1, 1, 1e6, 1, [0, 0, 0], 1); }, "invalid IfCal argument.\r\n");
expectThrows(function () { kelmor.SetSimpleHyFracPram(1, 1.5, 1e6, 1, [0, 0, 0], true); },
             "BoundType argument must be integer.\r\n");
kelmor.SetSimpleHyFracPram(1, 1, 1e6, 1, [0, 0, 0], true);
dyna.Solve(2);
print("rotation and hydraulic fracturing ok");
