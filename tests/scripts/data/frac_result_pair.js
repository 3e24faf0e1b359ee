// The fracture-seepage strip of tests/scripts/fracture_seepage.js (ten blocks, 1e5 Pa held at
// one end) solved with results published every 500 cycles. Prints the last step's pressure and
// saturation of each flow element's nodes and its aperture at their host rows: the flow run
// follows the solid run, a slot per node of the element.
dyna.Clear();
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Config_FracSeepage 1");
dyna.Set("FracSeepage_Cal 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(1);
var w = 1e-4, mu = 1e-3;
fracsp.SetPropByGroup(1000, 1e8, w * w / (12 * mu), w, 1, 1);
fracsp.InitConditionByGroup("sat", 1, [0, 0, 0], 1, 1);
fracsp.ApplyConditionByCoord("pp", 1e5, [0, 0, 0], -0.01, 0.01, -1, 1, -1, 1);
dyna.Set("Time_Step 2e-5");
dyna.Set("Output_Interval 500");
dyna.Solve(1000);
var E = dyna.GetValue("Total_Block_Num"), Q = dyna.GetValue("Total_FS_ElemNum");
print("elements", E + Q);
["FracSeepage", "Availability", "RDispShow"].forEach(function (v) { print("var", v); });
var loaded = 0;
for (var e = 1; e <= Q; ++e) {
    for (var k = 1; k <= 2; ++k) {
        var node = fracsp.GetElemValue(e, "NodeID", k);
        var p = fracsp.GetNodeValue(node, "FracP");
        if (p > 0) ++loaded;
        print("expect", "FracSeepage", E + e - 1, 0, k - 1, p);
        print("expect", "FracSeepage", E + e - 1, 1, k - 1, Math.min(1, Math.max(0, fracsp.GetNodeValue(node, "Sat"))));
    }
    print("expect", "FracSeepage", E + e - 1, 3, 1, fracsp.GetElemValue(e, "CWidth"));
}
if (loaded < 4) throw new Error("the pressure has not spread");
print("frac result pair written");
