// Burgers creep of block elements against the analytic Maxwell and Kelvin bodies: a held cube
// relaxes its shear stress as exp(-t G / eta); a cube under a constant uniaxial stress p creeps
// by p t / (3 eta_M) (Maxwell) and p / (3 G_K) (1 - exp(-t G_K / eta_K)) (Kelvin), and by their
// sum (Burgers), on top of the elastic p / E. Creep switched on after elastic cycles starts from
// the elastic state; a save, restore and continue runs on as if never saved. A creep material
// that the update cannot run with is refused when defined, or by the run, and changes nothing.
run("lib/assert.js");

var E = 2.5e8, nu = 0.25, G = E / (2 * (1 + nu)), p = 1e5;

function cube(model) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel(model);
    kelmor.SetMat(2000, E, nu, 1e12, 1e12, 30, 0);
    dyna.Set("If_Virtural_Mass 0");
}

// A held cube with an initial shear stress s0 (all nodes fixed: the strain stays constant).
function heldCube(mode, etaM, gM, etaK, gK) {
    cube("burger");
    dyna.Set("Solid_Cal_Mode " + mode);
    kelmor.SetCreepMat(1, etaM, gM, etaK, gK);
    kelmor.BindCreepMat(1, 1, 1);
    kelmor.FixV("xyz", 0, "z", -1, 2);
    dyna.Set("Creep_G_Inherit 0");
    dyna.Set("Creep_Cal 1");
    dyna.Set("Time_Step 0.01");
    kelmor.SetElemValue(1, "Stress", 1e6, 4);
}

// Maxwell relaxation at constant strain, on sub-cells and at one stress point.
[1, 2].forEach(function (mode) {
    heldCube(mode, 1e9, 1e8, 1e30, 1e8);  // relaxation time 10 s
    dyna.Solve(1000);
    var t = dyna.GetValue("Time_Now");
    near(kelmor.GetElemValue(1, "Stress", 4), 1e6 * Math.exp(-t * 1e8 / 1e9), 1e6 * 1e-5,
         "Maxwell relaxation, Solid_Cal_Mode " + mode);
});
print("maxwell relaxation ok");

// A cube on rollers under a constant pressure p on its top face: its vertical strain against the
// Burgers body (volumetric part elastic). The dynamic run rings a little about the creep curve.
function creepCube(etaM, etaK, creepFirst) {
    cube(creepFirst ? "burger" : "linear");
    kelmor.SetCreepMat(1, etaM, G, etaK, G);
    kelmor.BindCreepMat(1, 1, 1);
    kelmor.FixV("z", 0, "z", -0.01, 0.01);
    kelmor.FixV("x", 0, "x", -0.01, 0.01);
    kelmor.FixV("y", 0, "y", -0.01, 0.01);
    kelmor.ApplyConditionByCoord("face_force", [0, 0, -p], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, -1, 2, 0.99, 1.01,
                                 false);
    dyna.Set("Creep_G_Inherit 0");
    dyna.Set("Time_Step 1e-4");
    if (creepFirst) dyna.Set("Creep_Cal 1");
}
function topStrain() {
    return -kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 1), "Displace", 3);
}
function creepStrain(etaM, etaK, t) {
    var s = 0;
    if (etaM < 1e20) s += p * t / (3 * etaM);
    if (etaK < 1e20) s += p / (3 * G) * (1 - Math.exp(-t * G / etaK));
    return s;
}
[["Maxwell", 1e8, 1e30, 10000], ["Kelvin", 1e30, 1e8, 30000], ["Burgers", 1e8, 1e8, 20000]].forEach(function (c) {
    creepCube(c[1], c[2], true);
    dyna.Solve(c[3]);
    var t = dyna.GetValue("Time_Now");
    var creep = creepStrain(c[1], c[2], t);
    near(topStrain() - p / E, creep, 0.02 * creep, c[0] + " creep at t = " + t);
});
print("creep under constant stress ok");

// Elastic first, creep switched on afterwards: the Kelvin body starts from zero then.
creepCube(1e30, 1e8, false);
dyna.Solve(2000);
near(topStrain(), p / E, 1e-3 * p / E, "elastic strain before creep");
kelmor.SetModel("burger");
dyna.Set("Creep_Cal 1");
var t0 = dyna.GetValue("Time_Now");
dyna.Solve(30000);
var kelvin = creepStrain(1e30, 1e8, dyna.GetValue("Time_Now") - t0);
near(topStrain() - p / E, kelvin, 0.02 * kelvin, "Kelvin creep after elastic cycles");
print("creep switched on later ok");

// The creep step with virtual masses: a tenth of the shortest relaxation time (Kelvin 1 s,
// Maxwell 3 s). Without them the nodes move by the time step, so the elastic bound of the cube
// holds as well: 0.9 of its nodal bound, which lies below its transit time h / sqrt((K + 4 G / 3)
// / rho) = 2.58e-3 s (the cube's dilatation is faster), and the run stays on the creep curve (on
// half the step, as the local damping of a dynamic run asks).
creepCube(3e8, 1e8, true);
dyna.Set("If_Virtural_Mass 1");
dyna.TimeStepCorrect();
near(dyna.GetValue("Time_Step"), 0.1, 1e-12, "creep time step");
creepCube(1e30, 1e8, true);
dyna.TimeStepCorrect();
var elastic = 1 / Math.sqrt((E / (3 * (1 - 2 * nu)) + 4 * G / 3) / 2000);
var elasticStep = dyna.GetValue("Time_Step");
check(elasticStep <= 0.9 * elastic * (1 + 1e-12) && elasticStep >= 0.45 * elastic,
      "elastic bound of the creep step: " + elasticStep + " against 0.9 h / c_p " + 0.9 * elastic);
dyna.TimeStepCorrect(0.5);
dyna.Solve(Math.ceil(3 / dyna.GetValue("Time_Step")));
kelvin = creepStrain(1e30, 1e8, dyna.GetValue("Time_Now"));
near(topStrain() - p / E, kelvin, 0.02 * kelvin, "Kelvin creep on the corrected step");
print("creep time step ok");

// Save, restore, continue: the Kelvin strains travel in the state file.
function stresses() {
    var s = [];
    for (var c = 1; c <= 6; c++) s.push(kelmor.GetElemValue(1, "Stress", c));
    return s.join(",") + "," + topStrain();
}
var state = "creep_laws.sav";
creepCube(1e8, 1e8, true);
dyna.Solve(3000);
dyna.Save(state);
dyna.Solve(3000);
var straight = stresses();
creepCube(1e8, 1e8, true);
dyna.Restore(state);
dyna.Solve(3000);
check(stresses() === straight, "restored creep continues as if never saved");
print("creep restore ok");

// Refused definitions keep the entry as it was: the run gives the bits of the good entry alone.
function relaxed(bad) {
    heldCube(2, 1e9, 1e8, 1e30, 1e8);
    if (bad) expectRefused(bad, "Creep material 1");
    dyna.Solve(100);
    return kelmor.GetElemValue(1, "Stress", 4);
}
var good = relaxed(null);
[[0, 1e8, 1e30, 1e8], [1e9, 1e8, 0, 1e8], [-1e9, 1e8, 1e30, 1e8], [1e9, -1e8, 1e30, 1e8], [1e9, 1e8, 1e30, -1e8],
 [NaN, 1e8, 1e30, 1e8]].forEach(function (v) {
    var s = relaxed(function () { kelmor.SetCreepMat(1, v[0], v[1], v[2], v[3]); });
    check(s === good, "refused creep material " + v + " changed the run: " + s + " instead of " + good);
});
print("creep refusals ok");

// A Maxwell modulus of 0 runs only when Creep_G_Inherit puts the element's own modulus in.
heldCube(2, 1e9, 0, 1e30, 0);
expectThrows(function () { dyna.Solve(10); },
             "Failed to run dyna.Solve(nSteps);\nerror! Group 1, element 1: its creep material 1 has a viscosity not " +
                 "larger than 0, or a Maxwell shear modulus not larger than 0 while Creep_G_Inherit is 0; set it with " +
                 "kelmor.SetCreepMat! \n");
check(kelmor.GetElemValue(1, "Stress", 4) === 1e6 && dyna.GetValue("Iter_Now") === 0, "refused run left the model");
dyna.Set("Creep_G_Inherit 1");
dyna.Solve(1000);
near(kelmor.GetElemValue(1, "Stress", 4), 1e6 * Math.exp(-dyna.GetValue("Time_Now") * G / 1e9), 1e6 * 1e-5,
     "relaxation with the inherited modulus");

// The automatic creep step doubles after every cycle of a held cube (its ratio is 0), but never
// beyond the P-wave transit time h / c_p of the unit cube, c_p = sqrt((K + 4 G / 3) / rho).
heldCube(2, 1e9, 1e8, 1e30, 1e8);
dyna.Set("Time_Step 1e-7");
dyna.Set("Auto_Creep_Time 1");
dyna.Solve(100);
var transit = 1 / Math.sqrt((E / (3 * (1 - 2 * nu)) + 4 * G / 3) / 2000), creepStep = dyna.GetValue("Time_Step");
check(creepStep <= transit * (1 + 1e-12) && creepStep > transit / 2,
      "automatic creep step " + creepStep + " up to the transit time " + transit);
print("creep laws ok");
