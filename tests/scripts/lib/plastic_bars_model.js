// A block of four bricks fixed at one end with three embedded bars: a "failure" bolt pulled at its
// free end past its yield force, so that its segments gather plastic elongation; a second one
// pulled harder, which breaks (Bar_Kill_Option) in the first cycles and stays switched off; and a
// "BlastHole1" hole whose Landau source begins after the first cycles and burns on, so that the
// hole keeps its widening at the start and reads its widening of the cycle before.
function plasticBarsModel(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Bar_Couple_Type 1");
    dyna.Set("Time_Step 2e-6");
    dyna.Set("Bar_Kill_Option 1 0.004 0.004");
    kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "x", -0.01, 0.01);
    bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [3.3, 0.5, 0.5], 6);
    bar.SetPropByID([0.025, 7800, 2e11, 0.3, 2e8, 2e8, 1e6, 0, 1e9, 0.8, 0], 1, 1, 1, 6);
    bar.SetModelByID("failure", 1, 1);
    bar.ApplyForceByID([1.1e5, 0, 0], 1, 1, 7, 7);
    bar.CreateByCoord("blot", [0.3, 0.7, 0.7], [3.3, 0.7, 0.7], 6);
    bar.SetPropByID([0.025, 7800, 2e11, 0.3, 2e8, 2e8, 1e6, 0, 1e9, 0.8, 0], 2, 2, 1, 6);
    bar.SetModelByID("failure", 2, 2);
    bar.ApplyForceByID([2e5, 0, 0], 2, 2, 7, 7);
    kelmor.SetLandauSource(1, 1000, 4000, 4e6, 3, 1.4, 1e12, [[0.5, 0.3, 0.3]], 2e-5, 1e-3);
    bar.CreateByCoord("BlastHole1", [0.5, 0.3, 0.3], [3.5, 0.3, 0.3], 6);
    bar.SetPropByID([0.05, 1000, 1e9, 0.3, 0, 0, 0, 0, 1, 0, 0], 3, 3, 1, 6);
    bar.BindLandauSource(1, 3, 3);
}

// The values a restart must give back: the bolts' nodes and segments and their models, the hole's
// pressures and the block nodes.
function plasticBarsState() {
    var out = [];
    for (var b = 1; b <= 2; ++b) {
        for (var m = 1; m <= 7; ++m)
            for (var c = 1; c <= 3; ++c)
                out.push(bar.GetNodeValue(b, m, "Displace", c), bar.GetNodeValue(b, m, "Velocity", c));
        for (var k = 1; k <= 6; ++k) {
            for (var c = 1; c <= 3; ++c)
                out.push(bar.GetSegValue(b, k, "PlasticStrain", c), bar.GetSegValue(b, k, "LocalForce", c));
            out.push(bar.GetSegValue(b, k, "FailType"));
        }
        out.push(bar.GetBarInfo(b, "Model"));
    }
    for (var k = 1; k <= 6; ++k) out.push(bar.GetSegValue(3, k, "LocalForce", 1));
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        for (var c = 1; c <= 3; ++c) out.push(kelmor.GetNodeValue(i, "Displace", c), kelmor.GetNodeValue(i, "Velocity", c));
    return out;
}

// The first value where two states part, or "" when they are the same to the bit.
function plasticBarsParting(a, b) {
    if (a.length !== b.length) return a.length + " values against " + b.length;
    for (var i = 0; i < a.length; ++i)
        if (!(a[i] === b[i])) return "value " + i + " is " + b[i] + " instead of " + a[i];
    return "";
}
