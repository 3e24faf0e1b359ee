// Builds, solves and clears a small block model 200 times; the result pair's size after the
// first pass and after the last goes to pair_sizes.txt for the checker.
function pass() {
    dyna.Clear();
    kelmor.GenBrick3D(1.0, 1.0, 2.0, 2, 2, 4, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 -10");
    dyna.Set("Output_Interval 10");
    kelmor.ApplyGravity();
    dyna.Solve(30);
}
pass();
var steps = result.GetStepNum();
sys("stat -c %s temprslt.uvr > pair_sizes.txt");
for (var i = 1; i < 200; i++) pass();
if (result.GetStepNum() != steps) throw new Error("steps " + result.GetStepNum() + " after 200 passes, " + steps + " after one");
sys("stat -c %s temprslt.uvr >> pair_sizes.txt");
// A clear of the results alone also starts the pair anew.
result.clear();
if (result.GetStepNum() != 0) throw new Error("result.clear left " + result.GetStepNum() + " steps");
pass();
sys("stat -c %s temprslt.uvr >> pair_sizes.txt");
print("result pair bound ok: " + steps + " steps a model");
