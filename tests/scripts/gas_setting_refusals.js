// The gas settings refuse what no gas state can use: an adiabatic index of 1 or less (the
// energy p / (gama - 1) has no value), a background density of 0 or less and a negative
// background pressure. A refusal leaves every setting as it was; the edge values that are
// usable are taken, and a clear brings back the load values.
run("lib/assert.js");

dyna.Clear();
var names = ["SK_Gama", "SK_BkGrdDens", "SK_BkGrdPres"];
function values() { return names.map(function (n) { return dyna.GetValue(n); }).join(" "); }
function refusal(name, range, shown) {
    return "Fail to run dyna.Set(<>);\r\nError! " + name + " should be " + range + "; now it is " + shown +
        ". Nothing was changed.\r\n";
}
dyna.Set("SK_Gama 1.4");
dyna.Set("SK_BkGrdDens 1.2");
dyna.Set("SK_BkGrdPres 100000");
var before = values();
[["SK_Gama", "1", "larger than 1", "1"],
 ["SK_Gama", "0.5", "larger than 1", "0.5"],
 ["SK_Gama", "-1.4", "larger than 1", "-1.4"],
 ["SK_BkGrdDens", "0", "larger than 0", "0"],
 ["SK_BkGrdDens", "-1.2", "larger than 0", "-1.2"],
 ["SK_BkGrdPres", "-1", "at least 0", "-1"]].forEach(function (c) {
    expectThrows(function () { dyna.Set(c[0] + " " + c[1]); }, refusal(c[0], c[2], c[3]));
    check(values() === before, c[0] + " " + c[1] + " changed the settings: " + values());
});

// Usable edges: an index just above 1 and a vacuum background pressure.
dyna.Set("SK_Gama 1.0001");
dyna.Set("SK_BkGrdPres 0");
check(values() === "1.0001 1.2 0", "the usable edge values: " + values());

dyna.Clear();
check(values() === String(4 / 3) + " 1.03 101000", "the load values after a clear: " + values());
print("gas setting refusals ok");
