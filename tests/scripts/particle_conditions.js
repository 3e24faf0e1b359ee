// Random packing in a cylinder and by a radius law, the slab, plane, cylinder and gradient forms
// of velocity fixity, face loads and the quiet boundary, driven through `sabulo` in the order
// the object registers them; then each method's counts, kinds and texts in their order.
run("lib/assert.js");

function value(id, name, comp) {
    return comp === undefined ? sabulo.GetParticleValue(id, name) : sabulo.GetParticleValue(id, name, comp);
}

// CreateByCylinder: centres in the shell 0.2..0.5 about the z axis.
dyna.Clear();
sabulo.CreateByCylinder(200, 3, 2, 0.03, 0.04, 0, [0, 0, 0], [0, 0, 1], 0.2, 0.5);
var n = dyna.GetValue("Total_Particle_Num");
check(n > 30, "particles in the cylinder: " + n);
for (var i = 1; i <= n; ++i) {
    var d = Math.sqrt(Math.pow(value(i, "Centroid", 1), 2) + Math.pow(value(i, "Centroid", 2), 2));
    check(d >= 0.2 && d <= 0.5, "centre " + i + " at " + d + " from the axis");
    check(value(i, "Group") === 3, "group of particle " + i);
}

// AdvCreateByCoord: discs of normal radii at z = 0 in the whole box.
dyna.Clear();
sabulo.AdvCreateByCoord(150, 2, 1, "normal", 0.02, 0.002, 0, [0, 1], [0, 1], [3, 4]);
n = dyna.GetValue("Total_Particle_Num");
check(n === 150, "150 discs by the normal law: " + n);
for (var i = 1; i <= n; ++i) check(value(i, "Centroid", 3) === 0 && value(i, "Rad") > 0, "disc " + i);
expectRefused(function () { sabulo.AdvCreateByCoord(10, 2, 1, "gauss", 0.02, 0.002, 0, [0, 1], [0, 1], [0, 0]); }, "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern. Now the type is \"gauss\"");
check(dyna.GetValue("Total_Particle_Num") === 150, "an unknown law places nothing");

// Five discs at x = 0..4 for the fixity forms.
dyna.Clear();
sabulo.LineCreate(1, 1, 5, 0, 0, 0, 4, 0, 0);
for (var i = 1; i <= 5; ++i) sabulo.SetParticleValue(i, "Group", i);
function fixed(id, c) { return value(id, "IfFixVel", c); }

sabulo.FixV("y", 2, "X", 3, 1);  // bounds put in order: x in 1..3
check(fixed(1, 2) === 0 && fixed(2, 2) === 1 && fixed(4, 2) === 1 && fixed(5, 2) === 0, "FixV slab");
check(value(3, "FixedVel", 2) === 2, "FixV value");
sabulo.FixVByPlane("x", 4, [2, 0, 0], [4, 0, 0], 1.5);  // |2 (x - 4)| < 1.5: x = 4 only
check(fixed(5, 1) === 1 && fixed(4, 1) === 0, "FixVByPlane");
sabulo.FixVByCylinder("z", -1, 2, -1, 0, 2, 1, 0, 0.5, 1.5);  // x = 1 and 3
check(fixed(2, 3) === 1 && fixed(4, 3) === 1 && fixed(3, 3) === 0, "FixVByCylinder shell");
sabulo.FixRotaV("z", 180, "x", -0.5, 0.5);
near(value(1, "FixedRotaVel", 3), Math.PI, 1e-12, "FixRotaV in radians");
sabulo.AdvFixV("x", 1, [2], "x", 2.5, 10);  // 1 + 2 x
check(value(4, "FixedVel", 1) === 7 && value(5, "FixedVel", 1) === 9 && fixed(3, 1) === 0, "AdvFixV");
sabulo.AdvFixVByCoord("y", 0, [0, 0, 0, 5], -1, 0.5, -1, 1, -1, 1);
check(fixed(1, 2) === 1 && value(1, "FixedVel", 2) === 0, "AdvFixVByCoord");
sabulo.AdvFixVByPlane("xyz", 0.5, [1, 0, 0], [1, 0, 0], [1, 0, 0], 0.5);
check(value(2, "FixedVel", 3) === 1.5 && fixed(2, 1) === 1, "AdvFixVByPlane");
sabulo.AdvFixVByCylinder("x", 0, [1, 0, 0], 0, 0, -1, 0, 0, 1, 0, 0.1);
check(value(1, "FixedVel", 1) === 0 && value(5, "FixedVel", 1) === 9, "AdvFixVByCylinder");
sabulo.FreeV("y", "x", 3, 1);  // unordered bounds: an empty slab
check(fixed(2, 2) === 1, "FreeV keeps its bounds as given");
sabulo.FreeV("y", "x", 1, 3);
check(fixed(2, 2) === 0 && fixed(4, 2) === 0 && fixed(1, 2) === 1, "FreeV slab");
sabulo.FreeVByPlane("x", [1, 0, 0], [4, 0, 0], 0.5, "ignored");
check(fixed(5, 1) === 0, "FreeVByPlane");
sabulo.FreeVByCylinder("z", 2, -1, 0, 2, 1, 0, 0, 1.5);
check(fixed(2, 3) === 0 && fixed(4, 3) === 0, "FreeVByCylinder");
sabulo.FreeRotaV("z", "y", -1, 1);
check(value(1, "IfFixRotaVel", 3) === 0, "FreeRotaV");
sabulo.SetParticleValue(2, "IfFixVel", 3, 1);
check(value(2, "FixedVel", 3) === 1.5, "a freed value comes back with its flag");

// Face load: pressure times the diameter of a disc.
sabulo.ApplyFaceForce([0, -2, 0], 3.5, 4.5, -1, 1, -1, 1);
near(value(5, "AppliedForce", 2), -2 * 2 * value(5, "Rad"), 1e-15, "face force of a disc");

// A quiet boundary in the script's own cycle: a disc moving off an inside disc is slowed by
// sqrt(m k) v, here with k the bond's Kt.
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
sabulo.LineCreate(1, 1, 2, 0, 0, 0, 0.02, 0, 0);
sabulo.SetMat(2500, 1e8, 0.25, 1e9, 1e9, 0, 0, 0);
sabulo.ApplyQuietBoundByCoord(0.015, 1, -1, 1, -1, 1);
check(value(2, "IfNoReflection") === 1 && value(1, "IfNoReflection") === 0, "quiet mark");
sabulo.InitCondByGroup("velocity", [0, 1, 0], 1, 1);
sabulo.CalPPContact();
sabulo.CalQuietBound();
var c = Math.sqrt(value(2, "Mass") * sabulo.GetPPContactValue(2, 1, "Kt"));
near(value(2, "InternalForce", 2) / c, 1, 1e-9, "viscous force of the quiet boundary");

// A contact value written by name: the friction angle in degrees, a force component.
sabulo.SetPPContactValue(1, 1, "FrictionAngle", 35);
near(sabulo.GetPPContactValue(1, 1, "FrictionAngle"), 35, 1e-12, "contact friction written in degrees");
[95, -5, 90].forEach(function (angle) {
    expectRefused(function () { sabulo.SetPPContactValue(1, 1, "FrictionAngle", angle); }, "Error! FrictionAngle should be");
});
near(sabulo.GetPPContactValue(1, 1, "FrictionAngle"), 35, 1e-12, "an angle outside 0 to 90 degrees changes nothing");
sabulo.SetPPContactValue(1, 1, "GlobalForce", -2, 2);
check(sabulo.GetPPContactValue(1, 1, "GlobalForce", 2) === -2, "contact force component 2");
expectRefused(function () { sabulo.SetPPContactValue(1, 1, "GlobalForce", 5, 4);  // refused by the kernel: no script error
check(sabulo.GetPPContactValue(1, 1, "GlobalForce", 2) === -2, "a refused component changes nothing"); }, "Error! The ID of GlobalForce can only be 1 to 3, now it is 4!");

// Time-history conditions: a line velocity on disc 1 at t = 0 is its start value; a sine force on
// disc 2 inside its window lowers its internal force by Amp sin(phase); a file history.
sabulo.ApplyDynaCondLineByCoord("velocity", [0, 2, 0], 0, 0.5, 1, 1.5, [-0.005, 0.005], [-1, 1], [-1, 1]);
sabulo.ApplyDynaCondSinByCoord("force", [1, 0, 0], 0, 3, 1, Math.PI / 2, 0, 1, [0.015, 1], [-1, 1], [-1, 1]);
expectRefused(function () { sabulo.ApplyDynaCondSinByCoord("push", [1, 0, 0], 0, 3, 1, 0, 0, 1, [-1, 1], [-1, 1], [-1, 1]);  // the kernel's message
sabulo.ApplyDynaCondFileByCoord("velocity", [0, 0, 1], "no_such_history.txt", [-1, 1], [-1, 1], [-1, 1]); }, "Error!");
var before = value(2, "InternalForce", 1);
sabulo.CalDynaBound();
check(value(1, "IfFixVel", 2) === 1 && value(1, "FixedVel", 2) === 1, "line velocity at t = 0");
near(value(2, "InternalForce", 1), before - 3, 1e-12, "sine force at its peak phase");
check(value(2, "IfFixVel", 3) === 0, "neither the unknown word nor the missing file adds a condition");

// PostProcess: the particle stress of the bonded pair, here read back by component.
sabulo.PostProcess();
check(typeof value(1, "Stress", 6) === "number" && value(1, "Strain", 3) === 0, "stress and strain components");

// The hand-over from blocks: a disc inside a block at rest takes its zero velocity; the block
// is switched off unless iDelFlag is 0.
dyna.Clear();
kelmor.GenBrick2D(1, 1, 1, 1, 2);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 1e6, 1e6, 30, 0);
sabulo.SingleCreate(1, 1, 0.1, 0.5, 0.5, 0);
sabulo.InitCondByGroup("velocity", [4, 0, 0], 1, 1);
sabulo.InheritInfoFromBlock(2, 2, 0);
check(value(1, "Velocity", 1) === 0, "the block's velocity reaches the disc");
check(kelmor.GetElemValue(1, "Model") !== 0, "iDelFlag 0 keeps the block");
sabulo.InheritInfoFromBlock(2, 2, 2);  // any flag but 0 switches the blocks off
check(kelmor.GetElemValue(1, "Model") === 0, "the block is switched off");

var cases = [
    [function () { sabulo.InheritInfoFromBlock(1); }, "Usage: sabulo.InheritInfoFromBlock(<groupL, groupU [, iDelFlag]>);\r\n"],
    [function () { sabulo.InheritInfoFromBlock(1, 2.5); }, "groupU argument must be integer.\r\n"],
    [function () { sabulo.InheritInfoFromBlock(1, 4, 0.5); }, "iDelFlag argument must be integer.\r\n"],
    [function () { sabulo.ApplyDynaCondSinByCoord(1, [1, 0, 0], 0, 3, 1, 0, 0, 1, [0, 1], [0, 1], [0, 1]); }, "Invalid name argument.\r\n"],
    [function () { sabulo.ApplyDynaCondSinByCoord("force", [1, 0, 0], 0, 3, "1", 0, 0, 1, [0, 1], [0, 1], [0, 1]); }, "invalid fCycle argument\r\n"],
    [function () { sabulo.ApplyDynaCondSinByCoord("force", [1, 0, 0], 0, 3, 1, 0, 0, 1, [0, 1], [0, 1]); },
     "Usage: sabulo.ApplyDynaCondSinByCoord(name, coeff[3], fKesai, fAmp, fCycle, fIniPhase, fBegTime, fFinTime, x[2], y[2], z[2]);\r\n"],
    [function () { sabulo.ApplyDynaCondLineByCoord("force", [1, 0, 0], 0, 'v', 1, 1, [0, 1], [0, 1], [0, 1]); }, "invalid fV0 argument\r\n"],
    [function () { sabulo.ApplyDynaCondLineByCoord("force", [1, 0, 0], 0, 0, 1, 1, [0, 1], [0, 1]); },
     "Usage: sabulo.ApplyDynaCondLineByCoord(name, coeff[3], fT0, fV0, fT1, fV1, x[2], y[2], z[2]);\r\n"],
    [function () { sabulo.ApplyDynaCondFileByCoord("force", [1, 0, 0], 5, [0, 1], [0, 1], [0, 1]); }, "Invalid name argument.\r\n"],
    [function () { sabulo.ApplyDynaCondFileByCoord("force", [1, 0, 0], "f.txt", [0, 1], [0, 1]); },
     "Usage: sabulo.ApplyDynaCondFileByCoord(name, coeff[3], fname, x[2], y[2],z[2]);\r\n"],
    [function () { sabulo.CalDynaBound(1); }, "Usage: sabulo.CalDynaBound();\r\n"],
    [function () { sabulo.SetPPContactValue(0, 1, "Kn", 1); }, "Particle ID argument must be positive.\r\n"],
    [function () { sabulo.SetPPContactValue(1, 0, "Kn", 1); }, "ICon argument must be positive.\r\n"],
    [function () { sabulo.SetPPContactValue(1, 1, 3, 1); }, "Invalid msValueName argument.\r\n"],
    [function () { sabulo.SetPPContactValue(1, 1, "Kn", 'v'); }, "invalid fValue argument\r\n"],
    [function () { sabulo.SetPPContactValue(1, 1, "Kn", 1, 1.5); }, "iflag argument must be integer.\r\n"],
    [function () { sabulo.SetPPContactValue(1, 1, "Kn"); },
     "Usage: sabulo.SetPPContactValue(<ID, ICon, msValueName, fValue [,iflag]>);\r\n"],
    [function () { sabulo.GetPPContactValue(1, 1, "LocalCoordSystem", 10); }, "Failed to get parameter.\r\nError! The particle-particle contact number is larger than the number of contacts or smaller than 1! Please check!\n"],
    [function () { sabulo.CreateByCylinder(10, 1, 2, 0.1, 0.1, 0, [0, 0, 0], [0, 0, 1], 0); },
     "Usage: sabulo.CreateByCylinder(<TotalNo, GroupNo, type, radmin, radmax, embed, end1[3], end2[3], fRad1, fRad2>);\r\n"],
    [function () { sabulo.CreateByCylinder(10, 1, 2, 0.1, 'r', 0, [0, 0, 0], [0, 0, 1], 0, 1); }, "invalid radmax argument\r\n"],
    [function () { sabulo.CreateByCylinder(10, 1, 2, 0.1, 0.1, 0, [0, 0, 0], [0, 0, 1], 0, 'b'); }, "invalid fRad2 argument.\r\n"],
    [function () { sabulo.AdvCreateByCoord(10, 1, 1, 5, 1, 2, 0, [0, 1], [0, 1], [0, 0]); }, "Invalid random_name argument.\r\n"],
    [function () { sabulo.AdvCreateByCoord(10, 1, 1, "normal", 1, 2, 'e', [0, 1], [0, 1], [0, 0]); }, "invalid embed argument.\r\n"],
    [function () { sabulo.AdvCreateByCoord(10, 1.5, 1, "normal", 1, 2, 0, [0, 1], [0, 1], [0, 0]); }, "GroupNo argument must be integer.\r\n"],
    [function () { sabulo.FixV(1, 0, "x", 0, 1); }, "Invalid strDirection argument, you can select from x, y, z, xy, xz, yz, xyz;\r\n"],
    [function () { sabulo.FixV("x", '0', 5, 0, 1); }, "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";\r\n"],
    [function () { sabulo.FixV("x", '0', "x", 0, 1); }, "invalid fValue argument;\r\n"],
    [function () { sabulo.FixV("x", 0, "w", 0, '1'); }, "invalid fUp argument\r\n"],
    [function () { sabulo.FixV("x", 0, "w", 0, 1); }, "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";\r\n"],
    [function () { sabulo.FixV("x", 0, "x", 0); }, "Usage: sabulo.FixV(<strDirection, fValue, RegDir, fLow, fUp >);\r\n"],
    [function () { sabulo.FixVByPlane("x", 0, [1, 0, 0], [0, 0, 0], 1, 2); },
     "Usage: sabulo.FixVByPlane(<strDirection, fValue, fNormal[3], fOrigin[3], fTol>);\r\n"],
    [function () { sabulo.FixVByPlane("x", 0, [1, 0, 0], {}, 't'); }, "invalid fTol argument.\r\n"],
    [function () { sabulo.FixVByCylinder("x", 0, 0, 0, 0, 0, 0, 'z1', 0, 1); }, "invalid z1 argument\r\n"],
    [function () { sabulo.FixRotaV("x", 0, "x", 'a', 1); }, "invalid fLow argument\r\n"],
    [function () { sabulo.FixRotaV("x", 0, "x", 0, 1, 2); }, "Usage: sabulo.FixRotaV(<strDirection, fValue, RegDir, fLow, fUp >);\r\n"],
    [function () { sabulo.AdvFixV("x", 0, [0, 0, 0], 3, 0, 1); }, "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";\r\n"],
    [function () { sabulo.AdvFixV("x", '0', [0, 0, 0], "x", 0, 1); }, "invalid fValue argument.\r\n"],
    [function () { sabulo.AdvFixVByCoord("x", 0, [0, 0, 0], 0, 1, 0, 1, 0); },
     "Usage: sabulo.AdvFixVByCoord(<strDirection, fValue, Grad[3], x0, x1, y0, y1, z0, z1 >);\r\n"],
    [function () { sabulo.AdvFixVByPlane("x", 0, [0, 0, 0], [1, 0, 0], [0, 0, 0], 'f'); }, "invalid fTol argument.\r\n"],
    [function () { sabulo.AdvFixVByCylinder(2, 0, [0, 0, 0], 0, 0, 0, 0, 0, 1, 0, 1); }, "Invalid strDirection argument.\r\n"],
    [function () { sabulo.AdvFixVByCylinder("x", 0, [0, 0, 0], 0, 0, 0, 0, 0, 1, 0, 'r'); }, "invalid fRad2 argument.\r\n"],
    [function () { sabulo.FreeV("x", 5, 'l', 1); }, "invalid fLow argument\r\n"],
    [function () { sabulo.FreeV("x", 5, 0, 1); }, "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";\r\n"],
    [function () { sabulo.FreeV("x", "q", 0, 1); }, "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";\r\n"],
    [function () { sabulo.FreeVByPlane("x", [1, 0, 0], [0, 0, 0]); },
     "Usage: sabulo.FreeVByPlane(<strDirection, fNormal[3], fOrigin[3], fTol>);\r\n"],
    [function () { sabulo.FreeVByCylinder("x", 0, 0, 0, 0, 0, 1, 'r', 1); }, "invalid fRad1 argument.\r\n"],
    [function () { sabulo.FreeRotaV("x", "x", 0); }, "Usage: sabulo.FreeRotaV(<strDirection, RegDir, fLow, fUp >);\r\n"],
    [function () { sabulo.ApplyFaceForce([0, 0, 0], 0, 1, 0, 1, 0); }, "Usage: sabulo.ApplyFaceForce(<fValue[3], x0, x1, y0, y1, z0, z1>);\r\n"],
    [function () { sabulo.ApplyFaceForce([0, 0, 0], 0, 1, 0, 'y1', 0, 1); }, "invalid y1 argument\r\n"],
    [function () { sabulo.ApplyQuietBoundByCoord(0, 1, 0, 1, 0); }, "Usage: sabulo.ApplyQuietBoundByCoord(<x0, x1, y0, y1, z0, z1>);\r\n"],
    [function () { sabulo.ApplyQuietBoundByCoord('a', 1, 0, 1, 0, 1); }, "invalid x0 argument\r\n"],
    [function () { sabulo.CalQuietBound(1); }, "Usage: sabulo.CalQuietBound();\r\n"],
];
cases.forEach(function (c, i) {
    try {
        expectThrows(c[0], c[1]);
    } catch (e) {
        throw new Error("case " + i + ": " + e.message);
    }
});
print("particle conditions ok");
