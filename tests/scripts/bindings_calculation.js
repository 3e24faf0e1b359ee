// The kernel bindings end to end: a model built, solved in steps, read back and cleared.
function expectThrows(f, text) {
    try { f(); } catch (e) { if (e.message !== text) throw new Error("got " + JSON.stringify(e.message)); return; }
    throw new Error("no exception, expected " + JSON.stringify(text));
}
kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
if (dyna.GetValue("Total_Block_Num") !== 8) throw new Error("eight bricks expected");
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixVAuto();
dyna.Set("Gravity 0 0 -9.81");
kelmor.ApplyGravity();
dyna.Solve(100);
if (dyna.GetValue("Iter_Now") !== 100) throw new Error("100 cycles expected, got " + dyna.GetValue("Iter_Now"));
var top = kelmor.GetNodeID(1, 1, 2);
if (!(kelmor.GetNodeValue(top, "Displace", 3) < 0)) throw new Error("the top must settle");
expectThrows(function () { dyna.Solve(1.5); }, "nSteps argument must be integer.\r\n");
expectThrows(function () { kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1); }, "Fail to generate brick 3d.\r\n");
dyna.Clear();
if (dyna.GetValue("Total_Block_Num") !== 0) throw new Error("the model must be empty after Clear");
kelmor.GenBrick2D(10, 5, 10, 5, 1);
if (dyna.GetValue("Total_Block_Num") !== 50) throw new Error("fifty quadrilaterals expected");
print("bindings calculation ok");
