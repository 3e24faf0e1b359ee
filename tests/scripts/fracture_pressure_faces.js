// Fracture pressure on the faces of a crack: two blocks on rollers, each 1 m high, their outer
// faces held, the crack between them (a brittle interface without strength, springs on total
// displacements) filled by the fracture network at p with the solid interaction on. Each block
// takes sigma_yy = -p and shortens by p h / M (M the confined modulus), so the crack opens by
// 2 p h / M, which the network's aperture follows. The grid laid on the joint faces after the
// cut, between the cut and the interface update, or on every face gives the same bits.
run("lib/assert.js");

var p = 1e5, E = 1e9, nu = 0.25, w0 = 1e-4, mu = 1e-3;
var M = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu));

function crack(order, type) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("Config_FracSeepage 1");
    dyna.Set("FracSeepage_Cal 1");
    dyna.Set("FS_Solid_Interaction 1");
    dyna.Set("Contact_Cal_Quantity 1");
    kelmor.GenBrick2D(1, 2, 2, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, 1, 3, -1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, E, nu, 1e12, 1e12, 30, 0);
    kelmor.CrtIFaceByGroup(1, 2);
    if (order === "between") fracsp.CreateGridFromBlock(type);
    kelmor.UpdateIFaceMesh();
    if (order === "after") fracsp.CreateGridFromBlock(type);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e12, 1e12, 0, 0, 0);
    fracsp.SetPropByCoord(1000, 1e8, w0 * w0 / (12 * mu), w0, -1, 2, 0.99, 1.01, -1, 1);
    fracsp.InitConditionByCoord("sat", 1, [0, 0, 0], -1, 2, 0.99, 1.01, -1, 1);
    fracsp.ApplyConditionByCoord("pp", p, [0, 0, 0], -1, 2, 0.99, 1.01, -1, 1);
    kelmor.FixV("xy", 0, "y", -0.01, 0.01);
    kelmor.FixV("xy", 0, "y", 1.99, 2.01);
    kelmor.FixV("x", 0, "x", -0.01, 0.01);
    kelmor.FixV("x", 0, "x", 0.99, 1.01);
    dyna.Solve(20000);  // a ratio target would stop at once: the pressure acts after the first mechanics
    var s = [];
    for (var e = 1; e <= 4; e++) {
        near(kelmor.GetElemValue(e, "Stress", 2), -p, 1e-6 * p, order + " " + type + ": sigma_yy of element " + e);
        s.push(kelmor.GetElemValue(e, "Stress", 2), kelmor.GetElemValue(e, "Stress", 1));
    }
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); n++) {
        var y0 = kelmor.GetNodeValue(n, "Coord", 2) - kelmor.GetNodeValue(n, "Displace", 2);
        if (Math.abs(y0 - 1) > 1e-6) continue;
        var expected = kelmor.GetNodeValue(n, "Coord", 2) > 1 ? p / M : -p / M;
        near(kelmor.GetNodeValue(n, "Displace", 2), expected, 1e-6 * p / M, order + " " + type + ": crack face of node " + n);
        s.push(kelmor.GetNodeValue(n, "Displace", 2));
    }
    var el = fracsp.GetElemID(0.25, 1, 0);
    // The aperture takes the face motion from the cycle after the springs broke: it misses the
    // first cycle's opening (0.1 %).
    near(fracsp.GetElemValue(el, "CWidth") - w0, 2 * p / M, 4e-3 * p / M, order + " " + type + ": aperture");
    return s.join(",");
}

var first = crack("after", 2);
[["between", 2], ["after", 1], ["between", 1]].forEach(function (c) {
    check(crack(c[0], c[1]) === first, "grid " + c[0] + " the update, type " + c[1] + ": the bits of the first");
});
print("fracture pressure faces ok");
