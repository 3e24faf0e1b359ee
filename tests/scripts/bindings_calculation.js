// The kernel bindings end to end: a model built, solved in steps, read back and cleared.
run("lib/assert.js");
kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
check(dyna.GetValue("Total_Block_Num") === 8, "eight bricks");
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixVAuto();
dyna.Set("Gravity 0 0 -9.81");
kelmor.ApplyGravity();
dyna.Solve(100);
check(dyna.GetValue("Iter_Now") === 100, "100 cycles, got " + dyna.GetValue("Iter_Now"));
var top = kelmor.GetNodeID(1, 1, 2);
check(kelmor.GetNodeValue(top, "Displace", 3) < 0, "the top settles");
expectThrows(function () { dyna.Solve(1.5); }, "nSteps argument must be integer.\r\n");
expectThrows(function () { kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1); }, "Fail to generate brick 3d.\r\n" +
             "Block elements have been created already. Please create a new project or clear the block information first.\n");
dyna.Clear();
check(dyna.GetValue("Total_Block_Num") === 0, "the model is empty after Clear");
kelmor.GenBrick2D(10, 5, 10, 5, 1);
check(dyna.GetValue("Total_Block_Num") === 50, "fifty quadrilaterals");
print("bindings calculation ok");
