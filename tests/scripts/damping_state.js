// Damping and stress clearing on an elastic cube resting on its fixed base under gravity, with
// real masses: without damping the top keeps swinging about the static position with the static
// settlement as amplitude (no energy is lost); local damping, or Rayleigh damping while its switch
// is on, brings it to rest there. Cleared stresses read zero at once and return under
// gravity. Wrong arguments throw their texts.
var dt = 1e-4, density = 2000, young = 1e8;

run("lib/assert.js");

function cube() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(density, young, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("Gravity 0 0 -9.8");
}

function topZ() {
    return kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 1), "Displace", 3);
}

// Smallest and largest top settlement over `cycles` cycles after `first` cycles, every 5 cycles.
function swing(first, cycles) {
    kelmor.ApplyGravity();
    dyna.Solve(first);
    var low = Infinity, high = -Infinity;
    for (var i = 0; i < cycles; i += 5) {
        dyna.Solve(5);
        var z = topZ();
        low = Math.min(low, z);
        high = Math.max(high, z);
    }
    return {low: low, high: high, range: high - low, middle: (low + high) / 2};
}

// Local damping everywhere: rest at the static settlement.
cube();
kelmor.SetLocalDamp(0.8);
var damped = swing(3000, 1000);
var settlement = damped.middle;
// A uniaxial column under its own weight: rho g H^2 / (2 E); one element carries it within 15 %.
var uniaxial = -density * 9.8 / (2 * young);
check(Math.abs(settlement - uniaxial) < 0.15 * Math.abs(uniaxial), "settlement " + settlement + ", expected " + uniaxial);
check(damped.range < 1e-3 * Math.abs(settlement), "damped: the top still moves by " + damped.range);

// Without damping: a swing between the start and twice the static settlement, about the static one.
cube();
kelmor.SetLocalDamp(0);
var free = swing(2000, 1000);
check(free.range > 1.8 * Math.abs(settlement), "undamped: swing " + free.range + ", static settlement " + settlement);
check(Math.abs(free.middle - settlement) < 0.1 * Math.abs(settlement),
      "undamped: oscillation about " + free.middle + ", static settlement " + settlement);
check(free.high < 0.05 * Math.abs(settlement), "undamped: the top rises above its start to " + free.high);

// A damping ratio of 0.2 at about the fundamental frequency (about 56 Hz for this cube) stops the
// swing while the Rayleigh switch is on, and does nothing while it is off.
cube();
kelmor.SetLocalDamp(0);
dyna.Set("RDamp_Input_Option 2");
kelmor.SetRayleighDamp(0.2, 50);
var id = kelmor.GetElemID(0.5, 0.5, 0.5);
check(Math.abs(kelmor.GetElemValue(id, "RayleighDampK") - 0.2 / (2 * Math.PI * 50)) < 1e-15, "stiffness coefficient");
check(Math.abs(kelmor.GetElemValue(id, "RayleighDampM") - 0.2 * 2 * Math.PI * 50) < 1e-12, "mass coefficient");
var off = swing(2000, 1000);
check(off.range > 1.8 * Math.abs(settlement), "Rayleigh switch off: swing " + off.range);
cube();
kelmor.SetLocalDamp(0);
kelmor.SetRayleighDamp(0.2, 50);
dyna.Set("If_Cal_Rayleigh 1");
var rayleigh = swing(2000, 1000);
check(rayleigh.range < 0.01 * Math.abs(settlement), "Rayleigh: the top still moves by " + rayleigh.range);
check(Math.abs(rayleigh.middle - settlement) < 0.01 * Math.abs(settlement), "Rayleigh: rest at " + rayleigh.middle);
dyna.Set("If_Cal_Rayleigh 0");
dyna.Set("RDamp_Input_Option 1");

// Stresses: at rest under gravity, the centroid carries half the weight of the column.
cube();
kelmor.SetLocalDamp(0.8);
swing(3000, 5);
var weight = density * 9.8 * 0.5;
var szz = kelmor.GetElemValue(id, "Stress", 3);
check(Math.abs(szz + weight) < 0.01 * weight, "vertical stress " + szz + ", expected about " + -weight);
kelmor.ClearStressByGroup(2);
kelmor.ClearStressByCylinder([0.5, 0.5, 2], [0.5, 0.5, 3], 0, 1);
dyna.Solve(1);
check(Math.abs(kelmor.GetElemValue(id, "Stress", 3) - szz) < 1e-3 * weight, "other groups and regions are left alone");
kelmor.ClearStress();
kelmor.InitConditionByGroup("velocity", [0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], 1, 1);
dyna.Solve(1);
for (var k = 1; k <= 6; ++k)
    check(Math.abs(kelmor.GetElemValue(id, "Stress", k)) < 1e-6 * weight,
          "stress component " + k + " after ClearStress: " + kelmor.GetElemValue(id, "Stress", k));
// The body takes its weight again.
dyna.Solve(3000);
check(Math.abs(kelmor.GetElemValue(id, "Stress", 3) - szz) < 1e-3 * weight, "the stress returns under gravity");
var before = kelmor.GetElemValue(id, "Stress", 3);
kelmor.InitialBlockState();
check(kelmor.GetElemValue(id, "Stress", 3) === before, "InitialBlockState keeps stresses");
kelmor.CalElemStiffMatrix();

// Wrong arguments throw their texts and change nothing.
expectThrows(function () { kelmor.SetLocalDamp("0.5"); }, "invalid local damp value argument\r\n");
expectThrows(function () { kelmor.SetLocalDamp(); }, "Usage: kelmor.SetLocalDamp(value);\r\n");
expectThrows(function () { kelmor.SetLocalDampByCoord(0, 0, 1, 0, 1, 0, "1"); }, "invalid z1 argument\r\n");
expectThrows(function () { kelmor.SetLocalDampByGroup(0, 1.5, 2); }, "invalid iGroupLow argument.\r\n");
expectThrows(function () { kelmor.SetRayleighDamp(1, "2"); }, "invalid local damp m value argument\r\n");
expectThrows(function () { kelmor.SetRayleighDampByCoord(1, 2, 0, 1, 0, 1, 0); },
             "Usage: kelmor.SetRayleighDampByCoord(damp_k, damp_m, x0, x1, y0, y1, z0, z1);\r\n");
expectThrows(function () { kelmor.SetRayleighDampByGroup(1, 2, 1, "2"); }, "invalid iGroupUp argument.\r\n");
expectThrows(function () { kelmor.ClearStress(1); }, "Usage: kelmor.ClearStress();\n");
expectThrows(function () { kelmor.ClearStressByGroup(0.5); }, "igroup argument must be integer.\r\n");
expectThrows(function () { kelmor.ClearStressByCylinder([0, 0, 0], [0, 0, 1], "r", 1); }, "invalid fRad1 argument.\r\n");
expectThrows(function () { kelmor.UpdateIFaceMesh(0); }, "Usage: kelmor.UpdateIFaceMesh();\n");
expectThrows(function () { kelmor.InitialBlockState(1); }, "Usage: kelmor.InitialBlockState();\n");
expectThrows(function () { kelmor.CalElemStiffMatrix(1); }, "Usage: kelmor.CalElemStiffMatrix();\n");
// A coefficient outside 0..1 (or no number) is refused by every form, naming the value.
[-0.1, 1.5, NaN, Infinity].forEach(function (v) {
    var text = "Error! value should be between 0 and 1; now it is " + (isNaN(v) ? "nan" : v === Infinity ? "inf" : v) +
               ". Nothing was changed.\r\n";
    expectThrows(function () { kelmor.SetLocalDamp(v); }, text);
    expectThrows(function () { kelmor.SetLocalDampByCoord(v, -1, 2, -1, 2, -1, 2); }, text);
    expectThrows(function () { kelmor.SetLocalDampByGroup(v, 0, 100); }, text);
});
check(kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 1), "LocalDamp") === 0.8, "refused calls change no damping");
check(Math.abs(kelmor.GetElemValue(id, "Stress", 3) - szz) < 1e-3 * weight, "refused calls change no stress");

// Each clearing form zeroes the stress an element reports at once, before any cycle, in both
// stress modes (in mode 2 the element's one stress point is the stress the next cycle goes on
// from), and the stress of its nodes with it.
[1, 2].forEach(function (mode) {
    [["ClearStress", function () { kelmor.ClearStress(); }],
     ["ClearStressByGroup", function () { kelmor.ClearStressByGroup(1); }],
     ["ClearStressByCylinder", function () { kelmor.ClearStressByCylinder([0.5, 0.5, 0], [0.5, 0.5, 1], 0, 1); }]].forEach(function (form) {
        cube();
        dyna.Set("Solid_Cal_Mode " + mode);
        kelmor.SetLocalDamp(0.8);
        swing(3000, 5);
        var what = form[0] + " in mode " + mode;
        check(kelmor.GetElemValue(id, "Stress", 3) < -0.5 * weight, what + ": a stress to clear");
        form[1]();
        for (var k = 1; k <= 6; ++k) {
            check(kelmor.GetElemValue(id, "Stress", k) === 0, what + ": element stress " + k + " " + kelmor.GetElemValue(id, "Stress", k));
            check(kelmor.GetNodeValue(1, "Stress", k) === 0, what + ": node stress " + k + " " + kelmor.GetNodeValue(1, "Stress", k));
        }
        // Without gravity and at rest, the cleared body stays nearly free of stress.
        dyna.Set("Gravity 0 0 0");
        kelmor.InitConditionByGroup("velocity", [0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0], 1, 1);
        dyna.Solve(1);
        check(Math.abs(kelmor.GetElemValue(id, "Stress", 3)) < 1e-3 * weight, what + ": after a cycle " + kelmor.GetElemValue(id, "Stress", 3));
    });
});
dyna.Set("Solid_Cal_Mode 1");

// Local damping opposes motion only: a free cube starting at rest falls its first cycle as an
// undamped body, v = -g dt, and is slowed afterwards, v = -g dt (1 + (1 - alpha)).
dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
dyna.Set("Gravity 0 0 -9.8");
kelmor.SetMat(density, young, 0.25, 0, 0, 30, 0);
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step " + dt);
kelmor.SetLocalDamp(0.8);
dyna.Solve(1);
near(kelmor.GetNodeValue(1, "Velocity", 3), -9.8 * dt, 1e-12 * 9.8 * dt, "first cycle from rest, undamped");
dyna.Solve(1);
near(kelmor.GetNodeValue(1, "Velocity", 3), -9.8 * dt * 1.2, 1e-12 * 9.8 * dt, "second cycle, damped by 0.8");
print("damping and state ok");
