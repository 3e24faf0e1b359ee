// A time step coefficient, a wanted time step or a safety factor that is not finite is refused
// with its text and leaves the model as it was: its time step, densities, moduli, masses and
// spring stiffnesses.
run("lib/assert.js");

dyna.Clear();
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
kelmor.CrtIFaceByGroup(1, 2);
kelmor.UpdateIFaceMesh();
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 45, 0);
kelmor.SetIModel("brittleMC");
kelmor.SetIMat(1e10, 1e10, 30, 1e5, 1e5);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
dyna.Set("Gravity 0 0 -9.8");
kelmor.ApplyGravity();
dyna.Solve(100);

function state() {
    var out = [dyna.GetValue("Time_Step")];
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e)
        ["Density", "Young", "Bulk", "Shear"].forEach(function (n) { out.push(kelmor.GetElemValue(e, n)); });
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i) out.push(kelmor.GetNodeValue(i, "Mass"), kelmor.GetNodeValue(i, "Displace", 3));
    for (var s = 1; s <= dyna.GetValue("Total_Spring_Num"); ++s)
        ["Kn", "Kt", "FrictionAngle", "Cohesion", "Tension"].forEach(function (n) { out.push(kelmor.GetSpringValue(s, n)); });
    return out.map(String).join(" ");
}
var before = state();

var notFinite = "\"fTimeStep\" and \"fSafetyFactor\" should be finite numbers whose product times 1.5 is finite.\r\n";
function finite(name) { return "Error! " + name + " should be a finite number; now it is inf. Nothing was changed.\r\n"; }
expectThrows(function () { dyna.TimeStepCorrect(Infinity); }, finite("fCoeff"));
expectThrows(function () { dyna.ScaleTimeStep(Infinity); }, finite("fTimeStep"));
expectThrows(function () { dyna.ScaleTimeStep(1e-4, Infinity); }, finite("fSafetyFactor"));
expectThrows(function () { dyna.ScaleTimeStep(1e300, 1e300, 2); }, notFinite);
check(state() === before, "a refused time step command changed the model");

// The accepted forms still work: the step follows the coefficient.
dyna.TimeStepCorrect(0.5);
var half = dyna.GetValue("Time_Step");
dyna.TimeStepCorrect();
near(dyna.GetValue("Time_Step"), 2 * half, 1e-12 * half, "TimeStepCorrect() against TimeStepCorrect(0.5)");
print("time step refusals ok");
