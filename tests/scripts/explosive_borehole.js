// A JWL charge (TNT) fired at the centre of a 2-D borehole in a rock disc of radius 1 m, fixed at
// its rim. The charge expands and its pressure falls; at every output step each fully burnt
// charge element carries the JWL pressure of its current volume, within 1 %, with
// Large_Displace 0 (the volume V0 (1 + ev) of the small-strain displacement field) and with
// Large_Displace 1 (the area of the moved element): a charge of the 16 triangles within 0.05 m
// in sub-cell mode, and of those and the 16 quadrilaterals within 0.1 m at one stress point per
// element.
run("lib/assert.js");

var D = 6930, E0 = 7e9, A = 3.712e11, B = 3.231e9, R1 = 4.15, R2 = 0.95, w = 0.30;
function jwl(v) {
    return A * (1 - w / (R1 * v)) * Math.exp(-R1 * v) + B * (1 - w / (R2 * v)) * Math.exp(-R2 * v) + w * E0 / v;
}

function node(e, k, name, c) {
    return kelmor.GetNodeValue(kelmor.GetElemValue(e, "NodeID", k), name, c);
}
// Area of element e: exact over the moved nodes (large), or the initial area plus the flux of
// the displacements through its edges, V0 (1 + ev) (small); at the displacements of the last
// force pass, before the last cycle's motion.
function area(e, large) {
    var n = kelmor.GetElemValue(e, "TotalVertex"), exact = 0, flux = 0, initial = 0;
    for (var k = 1; k <= n; ++k) {
        var m = k % n + 1;
        var x0 = node(e, k, "Coord0", 1), y0 = node(e, k, "Coord0", 2);
        var x1 = node(e, m, "Coord0", 1), y1 = node(e, m, "Coord0", 2);
        var ux0 = node(e, k, "Displace", 1) - node(e, k, "DeltDisp", 1);
        var uy0 = node(e, k, "Displace", 2) - node(e, k, "DeltDisp", 2);
        var ux1 = node(e, m, "Displace", 1) - node(e, m, "DeltDisp", 1);
        var uy1 = node(e, m, "Displace", 2) - node(e, m, "DeltDisp", 2);
        initial += (x0 * y1 - x1 * y0) / 2;
        exact += ((x0 + ux0) * (y1 + uy1) - (x1 + ux1) * (y0 + uy0)) / 2;
        // outward normal times length of a counter-clockwise edge: (dy, -dx)
        flux += ((ux0 + ux1) / 2 * (y1 - y0) - (uy0 + uy1) / 2 * (x1 - x0));
    }
    var sign = initial > 0 ? 1 : -1;
    return large ? sign * exact : sign * (initial + flux);
}

// Late: the model set first, the charge's law before its source, the modes last. Returns the
// charge pressures of every output step.
function borehole(large, cellMode, a, elements, threads, late) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    if (!late) {
        dyna.Set("Large_Displace " + large);
        dyna.Set("Solid_Cal_Mode " + cellMode);
    }
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-7");
    kelmor.GenCircle(0, 1, 20, 16, 1);
    kelmor.SetGroupByCylinder(2, 0, 0, -1, 0, 0, 1, 0, a);
    kelmor.SetModel("linear");
    kelmor.SetMat(2700, 5e10, 0.25, 1e7, 2e7, 40, 0);
    kelmor.SetLocalDamp(0);
    kelmor.FixVByCylinder("xyz", 0, 0, 0, -1, 0, 0, 1, 0.99, 1.01);
    if (late) kelmor.SetModel("JWL", 2);
    kelmor.SetJWLSource(1, 1630, E0, A, B, R1, R2, w, 1e12, D, [0, 0, 0], 0, 1);
    kelmor.BindJWLSource(1, 2, 2);
    if (!late) {
        kelmor.SetModel("JWL", 2);
    } else {
        dyna.Set("Large_Displace " + large);
        dyna.Set("Solid_Cal_Mode " + cellMode);
    }
    var charge = [];
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e)
        if (kelmor.GetElemValue(e, "Group") === 2) charge.push(e);
    check(charge.length === elements, elements + " charge elements, got " + charge.length);
    var most = 1, worst = 0, checked = 0, pressures = [];
    for (var step = 1; step <= 15; ++step) {
        dyna.Solve(100);  // 10 us
        var t = dyna.GetValue("Time_Now");
        for (var i = 0; i < charge.length; ++i) {
            var e = charge[i], V = area(e, large), V0 = kelmor.GetElemValue(e, "Volume0");
            var ta = Math.sqrt(Math.pow(kelmor.GetElemValue(e, "Centroid", 1), 2) + Math.pow(kelmor.GetElemValue(e, "Centroid", 2), 2)) / D;
            // Until the burn of the whole element is complete (2 D (t - ta) >= 3 sqrt(V)) its
            // sub-cells burn by their own sizes.
            if (2 * D * (t - ta) < 3 * Math.sqrt(V)) continue;
            ++checked;
            var expected = jwl(V / V0), p = -kelmor.GetElemValue(e, "Stress", 1);
            pressures.push(p);
            most = Math.max(most, V / V0);
            worst = Math.max(worst, Math.abs(p - expected) / expected);
            check(Math.abs(p - expected) <= 0.01 * expected,
                  "Large_Displace " + large + ", Solid_Cal_Mode " + cellMode + ", t = " + t + ", element " + e + ": " + p + " instead of " + expected);
        }
    }
    check(checked >= 13 * charge.length, "each charge element checked at most steps: " + checked);
    print("Large_Displace " + large + ", Solid_Cal_Mode " + cellMode + ": largest V/V0 " + most.toFixed(3) + ", pressure " +
          (-kelmor.GetElemValue(charge[0], "Stress", 1) / 1e9).toFixed(3) + " GPa, largest departure " + worst.toExponential(2));
    return pressures;
}

var small = borehole(0, 1, 0.05, 16, 1);
borehole(1, 1, 0.05, 16, 4);
borehole(0, 2, 0.1, 32, 4);
var large = borehole(1, 2, 0.1, 32, 1);
// The other order of commands gives the same bits.
check(borehole(0, 1, 0.05, 16, 1, true).join() === small.join(), "small displacement, set in the other order");
check(borehole(1, 2, 0.1, 32, 1, true).join() === large.join(), "large displacement, set in the other order");
print("explosive borehole ok");
