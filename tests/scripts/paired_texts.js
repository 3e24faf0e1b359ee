// Refusals of the view and of the kernel in the language of the console: the script prints what
// it catches, and its English and Chinese runs are matched by their test cases. Nothing refused
// changes the model.
run("lib/assert.js");

kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
try {
    view.RecFrame();
    check(false, "view.RecFrame without a recording raises");
} catch (e) {
    print("caught: " + e.message);
}

// A dominant frequency of 0 is refused in the ratio mode: the elements keep their damping.
var dampK = kelmor.GetElemValue(1, "RayleighDampK"), dampM = kelmor.GetElemValue(1, "RayleighDampM");
dyna.Set("RDamp_Input_Option 2");
expectRefused(function () { kelmor.SetRayleighDamp(0.05, 0); });
check(kelmor.GetElemValue(1, "RayleighDampK") === dampK && kelmor.GetElemValue(1, "RayleighDampM") === dampM,
      "a refused Rayleigh damping changes no element");
dyna.Set("RDamp_Input_Option 1");
// A result stream written for another model: its import is refused with the library's string,
// shown and written to the output window, and the store keeps its steps.
dyna.Clear();
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e10, 0.25, 0, 0, 0, 0);
dyna.Set("Msr_Out 1");
dyna.Solve(2);
sys("cp Result/StonevaResult.msr two_elements.msr");
dyna.Clear();
kelmor.GenBrick3D(3, 1, 1, 3, 1, 1, 1);
var steps = result.GetStepNum();
print("import of a stream of another model:");
expectRefused(function () { result.import("two_elements.msr"); });
check(result.GetStepNum() === steps, "the refused stream leaves the steps as they were");
dyna.Set("Msr_Out 0");
print("paired texts ok");
