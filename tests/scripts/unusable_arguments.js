// Arguments no calculation can use are refused with the model unchanged: a rigid-face contact
// stiffness below 0; an interface random factor whose lower bound is not above 0 or whose upper
// bound is below 0 (the lower branch's weight (1/l)/(1/l + u) is then no probability), or whose
// product with a spring's property overflows; a monitor id given as a fraction. Commands that
// find nothing to act on say so with a warning in place of their success line (an automatic
// fixity of a model without nodes, particles from blocks of groups holding no block, a fracture
// grid or particle triangles from a model holding none of their kind).
run("lib/assert.js");

var folder = "unusable_arguments";
sys("rm -rf " + folder + " && mkdir -p " + folder + "/Result");
SetCurDir(folder);
var here = GetCurDir();

// ---- Rigid faces: Kn and Kt of every face ----
dyna.Clear();
rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
function faceState() {
    return ["Kn", "Kt", "Cohesion", "Tension", "FrictionAngle"].map(function (n) { return rdface.GetElemValue(1, n); }).join();
}
var faces = faceState();
[[function () { rdface.SetPropByGroup(-1, 1e6, 0, 0, 30, 1, 1); }, "Error! Kn should be at least 0; now it is -1. Nothing was changed.\r\n"],
 [function () { rdface.SetPropByGroup(1e6, -2, 0, 0, 30, 1, 1); }, "Error! Ks should be at least 0; now it is -2. Nothing was changed.\r\n"],
 [function () { rdface.SetPropByCoord(-1e6, 1e6, 0, 0, 30, [-2, 2], [-2, 2], [-1, 1]); }, "Error! Kn should be at least 0; now it is -1e+06. Nothing was changed.\r\n"],
 [function () { rdface.SetPropByCoord(1e6, -1e6, 0, 0, 30, [-2, 2], [-2, 2], [-1, 1]); }, "Error! Ks should be at least 0; now it is -1e+06. Nothing was changed.\r\n"],
].forEach(function (c, k) {
    expectThrows(c[0], c[1]);
    check(faceState() === faces, "rigid face case " + k + ": nothing changed");
});
rdface.SetPropByCoord(0, 3e6, 0, 0, 30, [-2, 2], [-2, 2], [-1, 1]);
check(rdface.GetElemValue(1, "Kn") === 0 && rdface.GetElemValue(1, "Kt") === 3e6, "a stiffness of 0 is taken");

// ---- Interface random factors on a joint of springs of Kn = 1e9 ----
dyna.Clear();
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
kelmor.SetModel("MC");
kelmor.SetMat(2500, 1e8, 0.25, 1e5, 1e5, 30, 0);
kelmor.CrtIFaceByGroup(1, 2);
kelmor.UpdateIFaceMesh();
kelmor.SetIModel("brittleMC");
kelmor.SetIMat(1e9, 1e9, 30, 1e4, 1e4);
var springCount = dyna.GetValue("Total_Spring_Num");
check(springCount > 0, "a joint of springs");
function springs() {
    var out = [];
    for (var s = 1; s <= springCount; ++s)
        ["Kn", "Kt", "Cohesion", "Tension", "FrictionAngle"].forEach(function (n) { out.push(kelmor.GetSpringValue(s, n)); });
    return out.join();
}
var joint = springs();
[[function () { kelmor.RandomizeIMat("kn", 0, 2); }, "Error! fValueLow should be larger than 0; now it is 0. Nothing was changed.\r\n"],
 [function () { kelmor.RandomizeIMat("kt", -1, 2); }, "Error! fValueLow should be larger than 0; now it is -1. Nothing was changed.\r\n"],
 [function () { kelmor.RandomizeIMatByCoord("tension", 0.5, -2, -1, 2, -1, 2, -1, 3); },
  "Error! fValueUp should be at least 0; now it is -2. Nothing was changed.\r\n"],
 // 1e9 x 1e308 overflows: the kernel's refusal, raised, every spring as before.
 [function () { kelmor.RandomizeIMat("kn", 0.5, 1e308); }, null],
 [function () { kelmor.RandomizeIMatByCoord("kn", 1e308, 2, -1, 2, -1, 2, -1, 3); }, null],
].forEach(function (c, k) {
    if (c[1] === null)
        expectRefused(c[0], "infinite. Nothing was changed.");
    else
        expectThrows(c[0], c[1]);
    check(springs() === joint, "random factor case " + k + ": nothing changed");
});
// A sound range: every factor between 0.5 and 2.
kelmor.RandomizeIMat("kn", 0.5, 2);
for (var s = 1; s <= springCount; ++s) {
    var kn = kelmor.GetSpringValue(s, "Kn");
    check(kn >= 0.5e9 && kn <= 2e9, "spring " + s + ": Kn " + kn + " within 0.5e9..2e9");
}

// ---- Monitor ids: element 2.5 and local node 1.5 are no ids ----
function monitorColumns() {
    sys("rm -f Result/MonitorInfo.dat");
    dyna.OutputMonitorData();
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js monitor=Result/MonitorInfo.dat");
    run(here + "/rows.js");
    return monitorRow.length - 2;
}
[[function () { dyna.Monitor("block1", "xdis", 2.5, 1, 0); }, "x argument must be integer.\r\n"],
 [function () { dyna.Monitor("block1", "xdis", 2, 1.5, 0); }, "y argument must be integer.\r\n"],
 [function () { dyna.Monitor("spring1", "kn", 1, 4.5, 0); }, "y argument must be integer.\r\n"],
 [function () { dyna.Monitor("spring1", "kn", 1, 4, 0.25); }, "z argument must be integer.\r\n"],
 [function () { dyna.Monitor("rdface", "xforce", 1, 1.5, 0); }, "y argument must be integer.\r\n"],
].forEach(function (c) { expectThrows(c[0], c[1]); });
dyna.Monitor("block1", "xdis", 2, 1, 0);
dyna.Monitor("block", "xdis", 0.5, 0.5, 0.25);  // coordinates stay numbers
check(monitorColumns() === 2, "only the two sound monitors are kept");

// ---- Commands that find nothing ----
dyna.Clear();
kelmor.FixVAuto();
print("after the automatic fixity of no node");
fracsp.CreateGridFromBlock(1);
print("after the fracture grid of no block");
sabulo.GenElemFromParticle(3, 6, 0.1, "fans.dat");
print("after the triangles of no disc");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
sabulo.CreateFromBlock(1, 5, 7);
print("after particles from no block");
check(dyna.GetValue("Total_Particle_Num") === 0, "no particle made");
check(kelmor.GetElemValue(1, "Model") !== 0, "the block stays a block");
sabulo.CreateFromBlock(1, 1, 1);
check(dyna.GetValue("Total_Particle_Num") === 1, "the block of group 1 becomes one particle");
dyna.Clear();

print("unusable arguments ok");
