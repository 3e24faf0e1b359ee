// The two models of the state-dump compatibility check, and the values it compares: a
// Mohr-Coulomb box of hexahedra yielding under gravity and a top load (small displacement), and
// elastic tetrahedra under a top load in large-displacement mode.

function blockStateHex() {
    dyna.Clear();
    kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
    kelmor.SetModel("MC");
    kelmor.SetMat(2500, 1e8, 0.25, 2e4, 1e3, 30, 5);
    kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-4");
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
}

function blockStateTets(mesh) {
    dyna.Clear();
    kelmor.ImportGrid("GMSH", mesh);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.3, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
    dyna.Set("Large_Displace 1");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-4");
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
}

// Every value by name that the dump carries or the next cycles form from it, as exact strings.
function blockStateValues() {
    var out = [];
    var elems = dyna.GetValue("Total_Block_Num"), nodes = dyna.GetValue("Total_Node_Num");
    var elemFields = [["Stress", 6], ["Strain", 6], ["PlasticStrain", 6],
                      ["ModelStateMean", 6], ["Centroid", 3], ["State", 0], ["Volume", 0]];
    var nodeFields = [["Coord", 3], ["Displace", 3], ["Velocity", 3], ["Stress", 6], ["Strain", 6],
                      ["PlasticStrain", 6], ["ResultantForce", 3]];
    for (var i = 1; i <= elems; ++i)
        for (var f = 0; f < elemFields.length; ++f)
            for (var c = elemFields[f][1] ? 1 : 0; c <= elemFields[f][1]; ++c)
                out.push("e" + i + " " + elemFields[f][0] + c + " " + String(kelmor.GetElemValue(i, elemFields[f][0], c)));
    for (var j = 1; j <= nodes; ++j)
        for (var g = 0; g < nodeFields.length; ++g)
            for (var d = 1; d <= nodeFields[g][1]; ++d)
                out.push("n" + j + " " + nodeFields[g][0] + d + " " + String(kelmor.GetNodeValue(j, nodeFields[g][0], d)));
    return out;
}
