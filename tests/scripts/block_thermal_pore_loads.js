// A block element carries the thermal strain of its nodes and the pressure of its pore fluid in
// either stress integration (Solid_Cal_Mode 1 on sub-cells, 2 at one stress point). A unit cube,
// E 15 GPa and nu 0.25 (K = 10 GPa), with the volumetric expansion coefficient beta = 3e-5:
// heated by 10 and held on every face it carries sigma = -K beta dT = -3 MPa; on rollers on three
// faces it expands by beta dT / 3 = 1e-4. Under a pore pressure p = 1 MPa with Biot coefficient
// 0.8 the cube on rollers takes the effective stress alpha p = 0.8 MPa and the linear strain
// alpha p / (3 K) = 2.6667e-5. The answers are those of a uniform field, so one element is exact
// at one stress point; the sub-cells take 2 x 2 x 2 elements. One and three threads give the
// same bits.
run("lib/assert.js");

var K = 1e10, beta = 3e-5, dT = 10, p = 1e6, biot = 0.8;

function cube(load, mode, n, confined, threads) {
    dyna.Set("Config_Heat 0");
    dyna.Set("Heat_Cal 0");
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    if (load === "heat") {
        dyna.Set("Config_Heat 1");
        dyna.Set("Heat_Cal 1");
        dyna.Set("Time_Step 1e-4");
    } else {
        dyna.Set("Config_PoreSeepage 1");
    }
    kelmor.GenBrick3D(1, 1, 1, n, n, n, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1.5e10, 0.25, 0, 0, 30, 0);
    dyna.Set("Solid_Cal_Mode " + mode);
    var faces = confined ? "xyz" : null;
    ["x", "y", "z"].forEach(function (axis) {
        kelmor.FixV(faces || axis, 0, axis, -0.001, 0.001);
        if (confined) kelmor.FixV(faces, 0, axis, 0.999, 1.001);
    });
    if (load === "heat") {
        heatcd.SetPropByCoord(2000, 0, 2, 1000, beta, -1, 2, -1, 2, -1, 2);
        heatcd.InitConditionByCoord("temp", dT, [0, 0, 0], -1, 2, -1, 2, -1, 2, false);
    } else {
        poresp.SetPropByCoord(1000, 2e9, 1, 0.5, [1e-10, 1e-10, 1e-10], biot, -1, 2, -1, 2, -1, 2);
        poresp.InitConditionByCoord("pp", p, [0, 0, 0], -1, 2, -1, 2, -1, 2, false);
    }
    dyna.Solve(3000);
    var corner = kelmor.GetNodeID(1, 1, 1), out = [];
    for (var c = 1; c <= 3; ++c) out.push(kelmor.GetNodeValue(corner, "Displace", c));
    for (var c = 1; c <= 3; ++c) out.push(kelmor.GetElemValue(1, "Stress", c));
    return out;
}

// load, mode, elements a side, held on every face, displacement, stress, tolerances.
var cases = [
    ["heat", 1, 2, true, 0, -K * beta * dT, 1e-12, 1e-6 * K * beta * dT],
    ["heat", 2, 1, true, 0, -K * beta * dT, 1e-12, 1e-6 * K * beta * dT],
    ["heat", 1, 2, false, beta * dT / 3, 0, 1e-3 * beta * dT / 3, 1e-4 * K * beta * dT],
    ["heat", 2, 1, false, beta * dT / 3, 0, 1e-3 * beta * dT / 3, 1e-4 * K * beta * dT],
    ["pore", 1, 2, false, biot * p / (3 * K), biot * p, 1e-3 * biot * p / (3 * K), 1e-4 * biot * p],
    ["pore", 2, 1, false, biot * p / (3 * K), biot * p, 1e-3 * biot * p / (3 * K), 1e-4 * biot * p],
];
cases.forEach(function (c) {
    var what = c[0] + ", mode " + c[1] + ", " + (c[3] ? "held" : "on rollers");
    var one = cube(c[0], c[1], c[2], c[3], 1);
    for (var i = 0; i < 3; ++i) {
        near(one[i], c[4], c[6], what + ": displacement " + (i + 1));
        near(one[3 + i], c[5], c[7], what + ": stress " + (i + 1));
    }
    var three = cube(c[0], c[1], c[2], c[3], 3);
    for (var i = 0; i < 6; ++i) check(three[i] === one[i], what + ": three threads " + three[i] + " against " + one[i]);
});

// Biot, undrained: a confined column (E_oed 1e7 Pa) of fluid with M = Kf / n = 4e8 Pa under a
// load p0 = 1e5 Pa on its top carries u0 = M / (M + E_oed) p0 in its fluid and p0 - u0 in its
// skeleton, within 0.1 %, solved statically in either stress integration (at one stress point
// the fluid, which did not push on the skeleton, took some forty times u0).
function undrained(mode) {
    var H = 1, n = 10, h = H / n, p0 = 1e5, Eoed = 1e7, nu = 0.25, Kf = 2e8, porosity = 0.5;
    var M = Kf / porosity, u0 = M / (M + Eoed) * p0;
    dyna.Clear();
    dyna.Set("Para_Threads_Num 1");
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("If_Biot_Cal 1");
    dyna.Set("Gravity 0 0 0");
    kelmor.GenBrick3D(h, h, H, 1, 1, n, 1);
    kelmor.SetModel("linear");
    dyna.Set("Solid_Cal_Mode " + mode);
    kelmor.SetMat(2000, Eoed * (1 + nu) * (1 - 2 * nu) / (1 - nu), nu, 0, 0, 0, 0);
    poresp.SetPropByCoord(1000, Kf, 1, porosity, [1e-9, 1e-9, 1e-9], 1, -1, 2, -1, 2, -1, H + 1);
    kelmor.FixV("xy", 0, "z", -0.001, H + 0.001);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    for (var i = 1; i <= dyna.GetValue("Total_Node_Num"); ++i)
        if (kelmor.GetNodeValue(i, "Coord", 3) > H - 1e-9) kelmor.SetNodeValue(i, "AppliedForce", -p0 * h * h / 4, 3);
    dyna.Solve();
    near(poresp.GetNodeValue(kelmor.GetNodeID(0, 0, 0), "PoreP"), u0, 1e-3 * u0, "mode " + mode + ": undrained pressure");
    near(kelmor.GetElemValue(1, "Stress", 3), -(p0 - u0), 1e-3 * (p0 - u0), "mode " + mode + ": skeleton stress");
    dyna.Set("If_Biot_Cal 0");
}
undrained(1);
undrained(2);

dyna.Set("Config_Heat 0");
dyna.Set("Heat_Cal 0");
print("block thermal pore loads ok");
