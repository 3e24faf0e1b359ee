// Interface strength changes, pre-existing interfaces and the single solver phases driven from
// a script on two unit cubes stacked along z and jointed between them.
run("lib/assert.js");

function build() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 1e6, 1e6, 30, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e10, 1e10, 30, 1e5, 1e5);
}

function springs() {
    return dyna.GetValue("Total_Spring_Num");
}

// The springs whose value passes the test.
function count(name, test, component) {
    var n = 0;
    for (var i = 1; i <= springs(); ++i)
        if (test(kelmor.GetSpringValue(i, name, component === undefined ? 1 : component))) ++n;
    return n;
}

build();
var total = springs();
check(total === 8, "eight interface springs, got " + total);

// Pre-existing interfaces: a plane through the joint marks every spring; 5 sets like 1, 0 clears.
kelmor.SetPreIFaceByPlane(5, 0, 0, 1, 0, 0, 1, 0.01);
check(count("IfRealJoint", function (v) { return v === 1; }) === total, "the plane marks the joint");
kelmor.SetPreIFaceByGroup(0, 1, 2);
check(count("IfRealJoint", function (v) { return v === 1; }) === 0, "flag 0 clears the group pair");
kelmor.SetPreIFaceByPlane(1, 0, 0, 5, 0, 0, 1, 0.01);
check(count("IfRealJoint", function (v) { return v === 1; }) === 0, "a plane away from the joint marks none");
kelmor.SetPreIFaceByFriction(1, 29.999, 30.001);
check(count("IfRealJoint", function (v) { return v === 1; }) === total, "a friction range about 30 marks all");
// A range of one angle takes the springs set to that angle, though the angle read back from the
// stored tangent is a few ulps off; the next angle up or down is not taken.
[30, 60, 45].forEach(function (a) {
    kelmor.SetIMat(1e10, 1e10, a, 1e5, 1e5);
    kelmor.SetPreIFaceByGroup(0, 1, 2);
    kelmor.SetPreIFaceByFriction(1, a, a);
    check(count("IfRealJoint", function (v) { return v === 1; }) === total, "the range " + a + " to " + a + " marks all");
    kelmor.SetPreIFaceByGroup(0, 1, 2);
    kelmor.SetPreIFaceByFriction(1, a + 1e-6, 90);
    kelmor.SetPreIFaceByFriction(1, 0, a - 1e-6);
    check(count("IfRealJoint", function (v) { return v === 1; }) === 0, "ranges beside " + a + " mark none");
});
kelmor.SetIMat(1e10, 1e10, 30, 1e5, 1e5);
kelmor.SetPreIFaceByFriction(1, 30, 30);
kelmor.SetPreIFaceByCoord(0, -1, 2, -1, 2, 0.9, 1.1);
kelmor.SetPreIFaceByDirection(1, 0, 0, 1, 0.5);
check(count("IfRealJoint", function (v) { return v === 1; }) === total, "the face direction marks all");
kelmor.SetPreIFaceByCylinder(0, 0.5, 0.5, 0, 0.5, 0.5, 2, 0, 1);
kelmor.SetPreIFaceByLine(1, 0, 0.5, 1, 1, 0.5, 1, 0.6);
check(count("IfRealJoint", function (v) { return v === 1; }) === total, "the segment marks all");
// A number argument that is not a number raises its text and changes no mark, in every form.
[[function () { kelmor.SetPreIFaceByLine(0, 0, "abc", 1, 1, 0.5, 1, 0.6); }, "invalid fY0 argument\r\n"],
 [function () { kelmor.SetPreIFaceByLine(0, 0, 0.5, 1, 1, 0.5, 1, "t"); }, "invalid fTol argument\r\n"],
 [function () { kelmor.SetPreIFaceByFriction(0, 0, "90"); }, "invalid fFricUp argument\r\n"],
 [function () { kelmor.SetPreIFaceByCoord(0, -1, 2, -1, 2, "z", 1.1); }, "invalid z1 argument\r\n"],
 [function () { kelmor.SetPreIFaceByPlane(0, 0, 0, 1, 0, 0, "n", 0.01); }, "invalid fNz argument\r\n"],
 [function () { kelmor.SetPreIFaceByDirection(0, "x", 0, 1, 0.5); }, "invalid fNx argument\r\n"]].forEach(function (c) {
    expectThrows(c[0], c[1]);
});
check(count("IfRealJoint", function (v) { return v === 1; }) === total, "a refused number changes no mark");
expectThrows(function () { kelmor.SetPreIFaceByGroup(1.5, 1, 2); }, "invalid iFlag argument.\r\n");
expectThrows(function () { kelmor.SetPreIFaceByGroup(1, 1); },
             "Usage: kelmor.SetPreIFaceByGroup( <iFlag, iGroup, jGroup>);\n");
expectThrows(function () { kelmor.SetPreIFaceByCylinder(1, 0, 0, 0, 0, 0, 1, "r", 1); },
             "invalid fRad1 argument\r\n");

// Strength changes.
var kn = kelmor.GetSpringValue(1, "Kn");
kelmor.SetIMatReductionByGroupInterface("kn", 0.5, 1, 2);
near(kelmor.GetSpringValue(1, "Kn"), 0.5 * kn, 1e-6 * kn, "kn halved on the group pair");
kelmor.SetIMatReductionByCoord("cohesion", 0.1, -1, 2, -1, 2, -1, 3);
near(kelmor.GetSpringValue(1, "Cohesion"), 1e4, 1e-6, "cohesion reduced in the box");
// A factor below 0 or no number is refused by both forms and changes nothing.
[-0.5, NaN, Infinity].forEach(function (f) {
    var text = "Error! fReduceValue should be at least 0; now it is " + (isNaN(f) ? "nan" : f === Infinity ? "inf" : f) +
               ". Nothing was changed.\r\n";
    expectThrows(function () { kelmor.SetIMatReductionByGroupInterface("friction", f, 1, 2); }, text);
    expectThrows(function () { kelmor.SetIMatReductionByCoord("kn", f, -1, 2, -1, 2, -1, 3); }, text);
});
near(kelmor.GetSpringValue(1, "Kn"), 0.5 * kn, 1e-6 * kn, "kn as it was after the refusals");
near(kelmor.GetSpringValue(1, "FrictionAngle"), 30, 1e-9, "friction as it was after the refusals");
expectThrows(function () { kelmor.RandomizeIMat("KN", 0.5, 1.5); },
             "Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";\r\n");
expectThrows(function () { kelmor.AdvRandomizeIMatByGroupInterface("bad", "uniform", "x", 1, 1, 2); },
             "Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";\r\n");
expectThrows(function () { kelmor.AdvRandomizeIMatByCoord("kn", "Uniform", 1, 2, 0, 1, 0, 1, 0, 2); },
             "Invalid strDistribution argument. choose \"uniform\",\"normal\",\"weibull\";\r\n");
kelmor.RandomizeIMatByCoord("tension", 0.5, 1.5, -1, 2, -1, 2, -1, 3);
check(count("Tension", function (v) { return v >= 0.5e5 && v <= 1.5e5; }) === total, "tension scattered by factors");
kelmor.AdvRandomizeIMatByGroupInterface("kt", "uniform", 1e9, 2e9, 1, 2);
check(count("Kt", function (v) { return v >= 1e9 * (1 - 1e-9) && v <= 2e9 * (1 + 1e-9); }) === total,
      "kt drawn within the uniform range");
kelmor.SetIFracEnergyByCoord(10, 20, -1, 2, -1, 2, 0.9, 1.1);
check(count("FractureEnergy", function (v) { return v === 10; }, 1) === total, "tensile fracture energy");
check(count("FractureEnergy", function (v) { return v === 20; }, 2) === total, "shear fracture energy");
kelmor.SetIFracEnergyByGroupInterface(11, 21, 1, 2);
kelmor.SetIFracEnergyByLine(12, 22, [0, 0.5, 1], [1, 0.5, 1], 0.6);
check(count("FractureEnergy", function (v) { return v === 12; }, 1) === total, "fracture energy along a line");
expectThrows(function () { kelmor.SetIFracEnergyByCoord("a", 20, 0, 1, 0, 1, 0, 1); }, "invalid fTenF  argument\r\n");
kelmor.SetIStiffByElem();
kelmor.SetIStiffByElem(2.0, 1, 2);
kelmor.SetIStrengthByElem();
kelmor.SetIStrengthByElem(0.5);
kelmor.SetIStrengthByElem(0.5, 1, 2);
expectThrows(function () { kelmor.SetIStiffByElem(1, 2); },
             "Usage: kelmor.SetIStiffByElem(<[fCoeff [, iGrp, jGrp]]>);\n");
expectThrows(function () { kelmor.SetIStrengthByElem(1, 2, 2.5); }, "jGrp argument must be integer.\r\n");
kelmor.SetISsdmMatByCoord("WEIBULL", 0.01, 0.0001, 0.01, 0.0002, 0.02, 2, 3, -1, 2, -1, 2, -1, 3);
kelmor.SetISsdmMatByGroupInterface("uniform", 0.01, 0.0001, 0.01, 0.0002, 0.02, 0, 0, 1, 2);
expectThrows(function () { kelmor.SetISsdmMatByGroupInterface("normal", 0.01, 0, 0, 0, 0, 0, 0, 1, 2); },
             "Invalid strDistribution argument. choose \"uniform\",\"weibull\";\r\n");
// Hydraulic support: set 3 on an empty table defines only set 3.
kelmor.SetIHydroSupportMat(3, 1e9, 1e9, 1e8, 1e8, 1e6, 2e6, 3e6, 1e5);
kelmor.BindIHydroSupportMatByGroupInterface(3, 1, 2);
check(count("HydroSupportPropNo", function (v) { return v === 3; }) === total, "set 3 bound to the joint");
expectRefused(function () { kelmor.BindIHydroSupportMatByLine(2, [0, 0.5, 1], [1, 0.5, 1], 0.6);  // refused by the kernel
check(count("HydroSupportPropNo", function (v) { return v === 3; }) === total, "an undefined set is refused"); }, "The hydraulic support number is 2; the parameters of this number are not initialised, please check!");
expectThrows(function () { kelmor.SetIHydroSupportMat(1.5, 0, 0, 0, 0, 0, 0, 0, 0); },
             "invalid iNumber argument.\r\n");

// Single solver phases and element probes.
build();
dyna.Set("Gravity 0 0 -9.8");
kelmor.ApplyGravity();
expectThrows(function () { kelmor.Solver(1); }, "Usage: kelmor.Solver(<>);\r\n");
expectThrows(function () { kelmor.GetElemIdInCell(1); },
             "Error. The iComp of blocks in cell is less than 1 or larger than the maximal number.\r\n");
var ratio = kelmor.Solver();
check(typeof ratio === "number" && ratio >= 0, "Solver gives the unbalance ratio, got " + ratio);
check(kelmor.CalBlockForce() === 0 && kelmor.CalDynaBound() === 0 && kelmor.CalSpringBound() === 0 &&
      kelmor.CalContactForce() === 0 && kelmor.CalQuietBound() === 0 && kelmor.CalFreeFieldBound() === 0 &&
      kelmor.CalRayleighDamp() === 0 && kelmor.RenewNodalSS() === 0, "each phase gives 0");
check(typeof kelmor.CalNodeMovement() === "number", "node motion gives the ratio");
check(kelmor.CalElemForce(1) === 0, "one element's force");
expectThrows(function () { kelmor.CalElemForce(3); }, "Element id error.\r\n");
expectThrows(function () { kelmor.CalElemForce(2.5); }, "ElemID argument must be integer.\r\n");
var nine = [[0, 0, 0], [0, 0, 0], [0, 0, 0]];
expectThrows(function () { kelmor.CalElemForceByFVM(0, nine); }, "Element id error.\r\n");
expectThrows(function () { kelmor.CalElemForceByFVM(1, [1, 2, 3, 4, 5, 6, 7, 8]); },
             "Error! The number of displacement vector dismatchs with the elment type or each displacement " +
             "vector doesn't contain 3 components.");
check(kelmor.CalElemForceByFVM(1, [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]) === 0, "four vectors accepted");
check(kelmor.CalElemForceByFVM(1, "0,0,0,0,0,0,0,0,0") === 0, "a text of nine values accepted");
kelmor.CalElemStiffMatrix();
check(kelmor.CalElemForceByStiffMatrix(2, nine) === 0, "the stiffness-matrix probe");
expectThrows(function () { kelmor.CalElemForceByStiffMatrix(1); },
             "Usage: kelmor.CalElemForceByStiffMatrix(<ElemID, afDisp[][3]>);\r\n");
var found = kelmor.SearchElemInCell(-1, -1, -1, 2, 2, 3);
check(found === 2, "both blocks in the cells of the box, got " + found);
var a = kelmor.GetElemIdInCell(1), b = kelmor.GetElemIdInCell(2);
check(a + b === 3 && a * b === 2, "the two element ids, got " + a + " and " + b);
expectThrows(function () { kelmor.GetElemIdInCell(3); },
             "Error. The iComp of blocks in cell is less than 1 or larger than the maximal number.\r\n");
expectThrows(function () { kelmor.SearchElemInCell(0, 0, 0, 1, "y", 1); }, "invalid fMaxY argument\r\n");

// The two element force probes on a unit square in plane strain stretched by u_x = e x: both add to
// the nodes of its edge x = 1 the pull sigma_xx = (K + 4 G / 3) e of that edge, and neither moves
// a node or changes the law (the probe's stress is elastic for an MC element too).
dyna.Clear();
kelmor.GenBrick2D(1, 1, 1, 1, 1);
kelmor.SetModel("MC");
var E2 = 1e8, nu2 = 0.25, stretch = 1e-4;
kelmor.SetMat(2500, E2, nu2, 1, 1, 35, 0);
var pull = (E2 / (3 * (1 - 2 * nu2)) + 4 * E2 / (2 * (1 + nu2)) / 3) * stretch;
var squareDisp = [];
for (var q = 1; q <= 4; ++q)  // in the element's node order
    squareDisp.push([stretch * kelmor.GetNodeValue(kelmor.GetElemValue(1, "NodeID", q), "Coord", 1), 0, 0]);
function edgePull(probe) {
    for (var q = 1; q <= 4; ++q)
        for (var c = 1; c <= 3; ++c) kelmor.SetNodeValue(q, "InternalForce", 0, c);
    check(probe() === 0, "the probe gives 0");
    var sum = 0;
    for (var q = 1; q <= 4; ++q)
        if (kelmor.GetNodeValue(q, "Coord", 1) > 0.5) sum += kelmor.GetNodeValue(q, "InternalForce", 1);
    return Math.abs(sum);
}
near(edgePull(function () { return kelmor.CalElemForceByFVM(1, squareDisp); }), pull, 1e-9 * pull,
     "finite-volume pull of the stretched edge");
check(edgePull(function () { return kelmor.CalElemForceByStiffMatrix(1, squareDisp); }) === 0,
      "no stored matrix, no force");
kelmor.CalElemStiffMatrix();
near(edgePull(function () { return kelmor.CalElemForceByStiffMatrix(1, squareDisp); }), pull, 1e-9 * pull,
     "stiffness-matrix pull of the stretched edge");
check(kelmor.GetNodeValue(1, "Displace", 1) === 0 && kelmor.GetElemValue(1, "Model") === 3, "the probes move nothing");

print("interface strength and phases ok");
