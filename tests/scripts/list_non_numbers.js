// A list item that is no finite number (NaN, an infinity, a decimal beyond the largest double) is
// refused with the argument's name by every list command, and nothing is made or changed; so are
// the plain numbers that would place, size or load something at NaN or an infinity: bar ends and
// lengths, particle zoom ratios of 0 or below, particle gravity, contact values of particles,
// spring boundary stiffnesses, rigid-face velocities and tolerances of selections.
// The same calls with finite numbers then work.
run("lib/assert.js");

function finite(name) {
    return "Error! The argument " + name + " should be a finite number.\r\n";
}
var N = NaN, I = Infinity;

function model() {
    dyna.Clear();
    dyna.Set("If_Cal_Bar 1");
    kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
    rdface.Create(2, 1, 4, [[0, 0, 2], [1, 0, 2], [1, 1, 2], [0, 1, 2]]);
    check(bar.CreateByCoord("blot", [0, 0.5, 0.5], [2, 0.5, 0.5], 4) === 0, "bolt created");
    bar.SetPropByID([0.025, 7800, 2e11, 0.3, 1e15, 1e15, 0, 0, 0, 0.8, 0], 1, 1, 1, 4);
    sabulo.SingleCreate(1, 2, 0.1, 0, 0, 3);
    sabulo.SingleCreate(1, 2, 0.1, 0.2, 0, 3);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
}
function state() {
    var out = ["Total_RigidFace_Num", "Total_Bar_Num", "Total_Link_Num", "Total_Particle_Num"].map(function (n) {
        return dyna.GetValue(n);
    });
    for (var c = 1; c <= 3; ++c) {
        out.push(rdface.GetElemValue(1, "Velocity", c));
        out.push(sabulo.GetParticleValue(1, "Velocity", c));
        out.push(sabulo.GetParticleValue(1, "Gravity", c));
    }
    out.push(sabulo.GetParticleValue(1, "Rad"), sabulo.GetPPContactValue(1, 1, "Kn"));
    out.push(bar.GetSegValue(1, 1, "SectionArea"), bar.GetSegValue(1, 1, "Young"));
    return out.join();
}
[
    // Lists.
    [function () { rdface.Create(2, 1, 4, [[N, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]]); }, "fCoord[][3]"],
    [function () { rdface.Create(2, 1, 3, [0, 0, 1, 1, 0, 1, 1, -I, 1]); }, "fCoord[][3]"],
    [function () { rdface.ApplyVelocityByGroup([I, 0, 0], 1, 1); }, "FixV[3]"],
    [function () { sabulo.InitCondByGroup("velocity", [N, 7, 0], 1, 1); }, "fValue[3]"],
    [function () { bar.SetPropByID([N, 7800, 2e11, 0.3, 1e15, 1e15, 0, 0, 0, 0.8, 0], 1, 1, 1, 4); }, "fArrayValue[11]"],
    [function () { bar.SetPropByID([0.01, 7800, -I, 0.3, 1e15, 1e15, 0, 0, 0, 0.8, 0], 1, 1, 1, 4); }, "fArrayValue[11]"],
    [function () { link.CreateByCoord([N, 0, 0], [1, 0, 0], 1); }, "fArrayCoord1[3]"],
    // A text list: its decimal overflows the largest double.
    [function () { link.CreateByCoord("0, 0, 0", "1e400, 0, 0", 1); }, "fArrayCoord2[3]"],
    [function () { bar.CreateByCoord("blot", [0, 0, 0], [0, N, 1], 2); }, "fArrayCoord2[3]"],
    // Plain numbers.
    [function () { bar.CreateByCoord("blot", N, 0, 0, 1, 0, 0, 4); }, "x0"],
    [function () { bar.CreateByCoord("blot", 0, 0, 0, 1, I, 0, 4); }, "y1"],
    [function () { bar.CreateByCoord("blot", -1e308, 0, 0, 1e308, 0, 0, 4); }, "x1"],
    [function () { bar.CreateByDir("blot", [0, 0, 0], [1, 0, 0], I, 3); }, "fLength"],
    [function () { bar.CreateByDir("blot", [1e308, 0, 0], [1, 0, 0], 1e308, 3); }, "fLength"],
    [function () { sabulo.ApplyGravity(0, 0, -I); }, "gz"],
    [function () { sabulo.ApplyGravity(N, 0, -9.81); }, "gx"],
    [function () { sabulo.SetICMat(N, 1e8, 0, 0, 30); }, "kn"],
    [function () { sabulo.SetICMat(1e8, 1e8, I, 0, 30, 1); }, "tension"],
    [function () { kelmor.SetSpringBoundByCoord(1, N, 1e9, 1e9, -1, 3, -1, 2, -0.01, 0.01); }, "fk1"],
    [function () { kelmor.SetSpringBoundByCoord(2, 1e9, 1e9, I, -1, 3, -1, 2, -0.01, 0.01); }, "fk3"],
    [function () { rdface.ApplyBeltVelocity(N, 0, 0, 1, 1); }, "fXVel"],
    [function () { rdface.ApplyRadialVelocity(1, 1, [0, 0, 0], [0, 0, 1], I, 1, 1); }, "fVel"],
    [function () { rdface.ApplyRotateCondition(1, [0, 0, 0], [0, 0, 1], N, 0, [0, 0, 0], 1, 1); }, "RotaVel"],
    // A tolerance that is not a number would take nothing without a word.
    [function () { link.CreateFromElemByLine([0, 0, 0], [2, 0, 0], N); }, "fTolerance"],
    [function () { kelmor.CrtIFaceByLine([0, 0, 0], [2, 0, 0], N); }, "fTolerance"],
    [function () { kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], N); }, "tol"],
    [function () { mpm.SetKGVByGroup(N, 1e8, 0, 1, 1); }, "K"],
    [function () { pcmm.SetKGVByGroup(1e8, I, 0, 1, 1); }, "G"],
    [function () { trff.SetMat(N, 1e9, 30, 0, 0, 1, 1); }, "fKn"],
    [function () { trff.SetMat(1e9, 1e9, 30, 0, I, 1, 1); }, "fTension"],
].forEach(function (c, k) {
    model();
    var before = state();
    expectThrows(c[0], finite(c[1]));
    check(state() === before, "call " + k + " (" + c[1] + "): nothing changed");
});
// Radii of 0 or below.
[0, -1].forEach(function (z) {
    model();
    var before = state();
    expectThrows(function () { sabulo.ZoomByGroup(z, 1, 1); },
                 "Error! ZoomRatio should be larger than 0; now it is " + z + ". Nothing was changed.\r\n");
    expectThrows(function () { sabulo.ZoomByCoord(z, -1, 1, -1, 1, -1, 5); },
                 "Error! ZoomRatio should be larger than 0; now it is " + z + ". Nothing was changed.\r\n");
    check(state() === before, "zoom " + z + ": nothing changed");
});
// Kernel refusals: a message, the contact made with the particles as it was, and radii that a
// ratio near the largest double would give a mass of no finite number.
model();
var before = state();
expectRefused(function () { sabulo.ZoomByGroup(1e308, 1, 1); }, "Error! The zoom ratio 1e+308 gives a particle of radius 0.1 a mass that is no finite number.");
expectRefused(function () { sabulo.SetPPContactValue(1, 1, "GlobalForce", N); }, "Error! GlobalForce should be a finite number; now it is nan. Nothing was changed.");
expectRefused(function () { sabulo.SetPPContactValue(1, 1, "GlobalDisp", I, 2); }, "Error! GlobalDisp should be a finite number; now it is inf. Nothing was changed.");
check(state() === before && isFinite(sabulo.GetPPContactValue(1, 1, "GlobalForce", 1)) &&
      isFinite(sabulo.GetPPContactValue(1, 1, "GlobalDisp", 2)), "the contact keeps finite values");

// The same calls with finite numbers.
model();
rdface.Create(2, 1, 4, [[0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]]);
check(dyna.GetValue("Total_RigidFace_Num") === 2, "a second face");
rdface.ApplyVelocityByGroup([0.5, 0, 0], 1, 1);
near(rdface.GetElemValue(1, "Velocity", 1), 0.5, 1e-15, "face velocity");
sabulo.InitCondByGroup("velocity", [1, 7, 0], 1, 1);
near(sabulo.GetParticleValue(1, "Velocity", 2), 7, 1e-15, "particle velocity");
check(link.CreateByCoord([0, 0, 0], [1, 0, 0], 1) === 0 && dyna.GetValue("Total_Link_Num") > 0, "a link");
check(bar.CreateByCoord("blot", 0, 0, 0, 1, 1, 0, 4) === 0 && dyna.GetValue("Total_Bar_Num") === 2, "a bar");
check(bar.CreateByDir("blot", [0, 0, 0], [1, 0, 0], 1, 3) === 0 && dyna.GetValue("Total_Bar_Num") === 3, "a bar by direction");
sabulo.ApplyGravity(0, 0, -9.81);
near(sabulo.GetParticleValue(1, "Gravity", 3), -9.81 * sabulo.GetParticleValue(1, "Mass"), 1e-12, "particle gravity");
sabulo.ZoomByGroup(0.5, 1, 1);
near(sabulo.GetParticleValue(1, "Rad"), 0.05, 1e-15, "zoomed");
print("list non numbers ok");
