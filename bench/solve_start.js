// The work of a dyna.Solve call before its first cycle, on a brick of startSide x startSide x
// (startSide + 1) hexahedra (46: 99,452), fixed at its base, under gravity (startRest: none, a
// model at rest; startLarge: in large displacement, whose coordinates move). startRun picks what
// is run after the set-up and its first two dyna.Solve(1):
// "ones" startCalls x dyna.Solve(1), "many" one dyna.Solve(startCalls), "more" one
// dyna.Solve(2 startCalls). Prints the milliseconds of each part.
var side = typeof startSide === "undefined" ? 46 : startSide;
var calls = typeof startCalls === "undefined" ? 4 : startCalls;
var what = typeof startRun === "undefined" ? "all" : startRun;
dyna.Clear();
dyna.Set("Output_Interval 1000000");
dyna.Set("Auto_Put_Data_To_Host 0");
kelmor.GenBrick3D(side, side, side + 1, side, side, side + 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 35, 0);
dyna.Set(typeof startRest !== "undefined" && startRest ? "Gravity 0 0 0" : "Gravity 0 0 -9.8");
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.SetLocalDamp(0.8);
if (typeof startLarge !== "undefined" && startLarge) dyna.Set("Large_Displace 1");
function ms(f) {
    var a = Date.now();
    f();
    return Date.now() - a;
}
// The first two calls form what the pre-check keeps.
var line = "hexahedra " + dyna.GetValue("Total_Block_Num") + ": first 2 x dyna.Solve(1) " +
           ms(function () { dyna.Solve(1); dyna.Solve(1); }) + " ms";
if (what === "all" || what === "ones")
    line += ", " + calls + " x dyna.Solve(1) " + ms(function () { for (var i = 0; i < calls; ++i) dyna.Solve(1); }) + " ms";
if (what === "all" || what === "many") line += ", dyna.Solve(" + calls + ") " + ms(function () { dyna.Solve(calls); }) + " ms";
if (what === "all" || what === "more")
    line += ", dyna.Solve(" + 2 * calls + ") " + ms(function () { dyna.Solve(2 * calls); }) + " ms";
print(line);
