// Tetrahedra and hexahedra, Mohr-Coulomb under gravity with Rayleigh damping, solved on one
// thread and on three: the team's node sums give the one-thread displacements bit for bit, with
// the tetrahedra made before the hexahedra and after them. The starting moduli and strengths
// and the permeabilities are read and set by name, and a fresh model starts them unset.
run("lib/assert.js");

var E = 5e7, nu = 0.25;

function tetrahedra() {
    dyna.Clear();
    mesh.Clear();
    mesh.GenBrick3D("t", 6, 6, 6, 6, 6, 6);
    sel.box(elem, -1e6, 1e6, -1e6, 1e6, -1e6, 1e6);
    check(mesh.Split(1) === 0, "the box split into tetrahedra");
    dyna.GetMesh();
    check(dyna.GetValue("Total_Block_Num") === 1080, "1080 tetrahedra, got " + dyna.GetValue("Total_Block_Num"));
}
function hexahedra() {
    dyna.Clear();
    kelmor.GenBrick3D(6, 6, 6, 8, 8, 6, 1);
}

function solve(build, threads) {
    build();
    kelmor.SetModel("MC");
    kelmor.SetMat(2000, E, nu, 1e4, 1e4, 20, 0);
    kelmor.FixVAuto();
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.ApplyGravity();
    dyna.Set("If_Cal_Rayleigh 1");
    kelmor.SetRayleighDamp(1e-5, 0.5);
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Solve(150);
    var nodes = dyna.GetValue("Total_Node_Num"), displace = [];
    for (var id = 1; id <= nodes; ++id)
        for (var c = 1; c <= 3; ++c) displace.push(kelmor.GetNodeValue(id, "Displace", c));
    return displace;
}

function sameBits(a, b, what) {
    check(a.length === b.length && a.length > 0, what + ": node count " + b.length + " against " + a.length);
    var largest = 0;
    for (var k = 0; k < a.length; ++k) {
        largest = Math.max(largest, Math.abs(a[k]));
        if (a[k] !== b[k]) {
            check(false, what + ": node " + (Math.floor(k / 3) + 1) + " component " + (k % 3 + 1) + " " + b[k] +
                             " instead of " + a[k]);
            return;
        }
    }
    check(largest > 0, what + ": the model moved");
}

var orders = [[tetrahedra, hexahedra], [hexahedra, tetrahedra]];
for (var o = 0; o < orders.length; ++o)
    for (var k = 0; k < 2; ++k) {
        var build = orders[o][k], name = (build === tetrahedra ? "tetrahedra" : "hexahedra") + " (order " + o + ")";
        var one = solve(build, 1);
        sameBits(one, solve(build, 3), name + " on three threads");
    }

// The material the laws start from, by name: the moduli from Young's modulus and Poisson's ratio.
tetrahedra();
kelmor.SetModel("MC");
kelmor.SetMat(2000, E, nu, 3e4, 2e4, 30, 5);
var last = dyna.GetValue("Total_Block_Num");
var table = [
    ["Cohesion0", 3e4], ["Tension0", 2e4], ["FrictionAngle0", 30], ["DilationAngle0", 5],
    ["Bulk0", E / (3 * (1 - 2 * nu))], ["Shear0", E / (2 * (1 + nu))]
];
for (var r = 0; r < table.length; ++r)
    for (var id of [1, last]) {
        var v = kelmor.GetElemValue(id, table[r][0]);
        check(Math.abs(v - table[r][1]) <= 1e-12 * Math.abs(table[r][1]),
              "element " + id + " " + table[r][0] + " " + v + ", expected " + table[r][1]);
    }
kelmor.SetElemValue(last, "KCoeff", 2e-9, 2);
check(kelmor.GetElemValue(last, "KCoeff", 2) === 2e-9 && kelmor.GetElemValue(last, "KCoeff", 1) === 0 &&
          kelmor.GetElemValue(1, "KCoeff", 2) === 0,
      "KCoeff set on one element and one component");
kelmor.SetElemValue(1, "Cohesion", 7e4);
check(kelmor.GetElemValue(1, "Cohesion0") === 7e4 && kelmor.GetElemValue(last, "Cohesion0") === 3e4,
      "setting the cohesion sets its starting value");
hexahedra();
check(kelmor.GetElemValue(1, "Cohesion0") === -1 && kelmor.GetElemValue(1, "FrictionAngle0") === 0 &&
          kelmor.GetElemValue(1, "KCoeff", 2) === 0,
      "a fresh model starts unset");
print("element layout ok");
