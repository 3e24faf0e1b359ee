// A yielding bolt, a broken one and a burning blast hole in a block (lib/plastic_bars_model.js)
// saved halfway go on to the bits of the run that was never saved: restored into the model as the
// run left it, and into the model built again. The bolts' plastic elongation and models and the
// hole's widening are state of the next cycle. On one thread and three.
run("lib/assert.js");
run("lib/plastic_bars_model.js");

[1, 3].forEach(function (threads) {
    var what = " on " + threads + " thread(s)";
    plasticBarsModel(threads);
    dyna.Solve(200);
    check(bar.GetSegValue(1, 6, "PlasticStrain", 1) > 0, "the bolt yields before the save" + what);
    check(bar.GetBarInfo(2, "Model") === 0, "the second bolt breaks before the save" + what);
    check(bar.GetSegValue(3, 2, "LocalForce", 1) < 0, "the hole burns before the save" + what);
    dyna.Save("bar_plastic_restart.sav");
    dyna.Solve(100);
    var straight = plasticBarsState();

    dyna.Restore("bar_plastic_restart.sav");
    dyna.Solve(100);
    var parting = plasticBarsParting(straight, plasticBarsState());
    check(parting === "", "restored into the model as the run left it" + what + ": " + parting);

    plasticBarsModel(threads);
    dyna.Restore("bar_plastic_restart.sav");
    // Switched off as saved, before any cycle (the time step, the history regions read it).
    check(bar.GetBarInfo(2, "Model") === 0, "the broken bolt restored broken into the model built again" + what);
    dyna.Solve(100);
    parting = plasticBarsParting(straight, plasticBarsState());
    check(parting === "", "restored into the model built again" + what + ": " + parting);
});
// The state an earlier build saved at cycle 200 of the bars of lib/bars_alone_model.js (without
// the bar extras) restores: the bars where that run left them, the cable's plastic elongation at
// zero.
run("lib/bars_alone_model.js");
barsAloneModel();
dyna.Solve(200);
check(bar.GetSegValue(1, 6, "PlasticStrain", 1) > 0, "the cable yields");
var cable = [];
for (var m = 1; m <= 7; ++m) cable.push(bar.GetNodeValue(1, m, "Displace", 1), bar.GetNodeValue(1, m, "Velocity", 1));
barsAloneModel();
dyna.Restore(GetSrcDir() + "data/bar_record_files/bars.sav");
check(dyna.GetValue("Iter_Now") === 200, "the earlier build's state restored at cycle 200");
for (var m = 1; m <= 7; ++m)
    check(bar.GetNodeValue(1, m, "Displace", 1) === cable[2 * (m - 1)] &&
          bar.GetNodeValue(1, m, "Velocity", 1) === cable[2 * m - 1], "cable node " + m + " as the earlier build saved it");
for (var k = 1; k <= 6; ++k)
    check(bar.GetSegValue(1, k, "PlasticStrain", 1) === 0, "no plastic elongation in the earlier build's file");
print("bar plastic restart ok");
