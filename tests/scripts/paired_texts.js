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
print("paired texts ok");
