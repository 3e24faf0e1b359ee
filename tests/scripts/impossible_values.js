// Values no calculation can use are refused by every setter with the model unchanged (compared
// through values by name), and the messages a user meets tell the truth: each refusal names what
// it was given or the true keyword, and following its advice gives a working model. The console
// cases run this script in English and with --lang zh and match the texts shown.
run("lib/assert.js");

// Blocks, one bar, one link, pore seepage and two particles.
function build() {
    dyna.Clear();
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("If_Cal_Bar 1");
    dyna.Set("If_Cal_Link 1");
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    kelmor.SetModel("MC");
    kelmor.SetMat(2500, 1e8, 0.25, 2e4, 1e3, 30, 5);
    poresp.SetPropByCoord(1000, 2e9, 1, 0.3, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 2);
    check(bar.CreateByCoord("blot", [0.25, 0.25, 0], [0.25, 0.25, 1], 2) === 0, "one bolt");
    bar.SetPropByGroup([0.01, 7800, 2e11, 0.3, 1e15, 1e15, 1e6, 0, 1e9, 0.8, 0], 1, 1);
    check(link.CreateByCoord([0, 0, 0], [1, 0, 0], 1) === 0, "one link");
    link.SetPropByGroup(0.01, 1e9, 4e8, 1e5, 1, 1);
    link.SetModelByGroup(1, 1, 1);
    sabulo.SingleCreate(1, 2, 0.1, 2, 2, 2);
    sabulo.SingleCreate(1, 2, 0.1, 2.5, 2, 2);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
}

var settingNames = ["UnBalance_Ratio", "Exit_Iter", "Time_Step", "Para_Threads_Num", "Contact_Detect_Tol"];
var elemNames = ["Model", "Young", "Poisson", "Density", "Bulk", "Shear", "CreepMatNo", "KCoeff"];
var segNames = ["Poisson", "Width", "FailType", "LocalDamp", "SectionArea", "Young"];
var linkNames = ["SectionArea", "Length", "Young", "Model"];
var poreNames = ["Porosity", "Sat", "FBulk", "BiotM", "PoreP"];
var particleNames = ["Rad", "Density", "Young", "Poisson", "Kn", "Kt", "Cohesion", "Tension", "LocalDamp", "Mass"];

// The model as values by name.
function state() {
    var out = [];
    settingNames.forEach(function (n) { out.push(dyna.GetValue(n)); });
    out.push([1, 2, 3].map(function (i) { return dyna.GetValue("Gravity", i); }).join(" "));
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e) {
        elemNames.forEach(function (n) { out.push(kelmor.GetElemValue(e, n)); });
        for (var c = 1; c <= 6; ++c) out.push(kelmor.GetElemValue(e, "Stress", c));
    }
    var pore = dyna.GetValue("Config_PoreSeepage") === 1;
    for (var k = 1; k <= dyna.GetValue("Total_Node_Num"); ++k) {
        out.push(kelmor.GetNodeValue(k, "Mass"));
        if (pore) poreNames.forEach(function (n) { out.push(poresp.GetNodeValue(k, n)); });
    }
    if (dyna.GetValue("Total_Bar_Num") > 0) {
        segNames.forEach(function (n) { out.push(bar.GetSegValue(1, 1, n)); });
        out.push(bar.GetBarInfo(1, "Model"));
    }
    if (dyna.GetValue("Total_Link_Num") > 0) linkNames.forEach(function (n) { out.push(link.GetElemValue(1, n)); });
    for (var p = 1; p <= dyna.GetValue("Total_Particle_Num"); ++p) {
        out.push(sabulo.GetParticleValue(p, "Type"));
        particleNames.forEach(function (n) { out.push(sabulo.GetParticleValue(p, n)); });
        for (var i = 1; i <= 3; ++i) out.push(sabulo.GetParticleValue(p, "Centroid", i));
    }
    out.push(dyna.GetValue("Total_Particle_Num"));
    return out.join();
}

// Runs a refused call: what it gives back ("throws: <message>" for a script error); the model must
// be as it was.
function refused(what, fn) {
    var before = state(), result;
    try {
        result = String(fn());
    } catch (e) {
        result = "throws: " + e.message;
    }
    check(state() === before, what + ": nothing changed");
    return result;
}

// Each raised refusal says why, naming the value or the keyword given.
function refusedNaming(what, fn, words) {
    var result = refused(what, fn);
    check(result.indexOf("throws: ") === 0, what + ": raises, not " + result);
    words.forEach(function (w) { check(result.indexOf(w) >= 0, what + ": " + JSON.stringify(result) + " names " + w); });
}

build();
// Values of the element, bar, link, pore and particle vocabularies no calculation can use; the
// setters show their refusal (matched by the console cases) and store nothing.
var impossible = [
    ["element Poisson 0.5", function () { kelmor.SetElemValue(1, "Poisson", 0.5); }],
    ["element Young NaN", function () { kelmor.SetElemValue(1, "Young", NaN); }],
    ["element Young Inf", function () { kelmor.SetElemValue(1, "Young", Infinity); }],
    ["element Stress NaN", function () { kelmor.SetElemValue(1, "Stress", NaN, 2); }],
    ["element Model 9999", function () { kelmor.SetElemValue(1, "Model", 9999); }],
    ["element Model -1", function () { kelmor.SetElemValue(1, "Model", -1); }],
    ["element CreepMatNo beyond the numbers", function () { kelmor.SetElemValue(1, "CreepMatNo", 200000); }],
    ["element KCoeff -1", function () { kelmor.SetElemValue(1, "KCoeff", -1, 2); }],
    ["bar Poisson 5", function () { bar.SetSegValue(1, 1, "Poisson", 5); }],
    ["bar Width -1", function () { bar.SetSegValue(1, 1, "Width", -1, 1); }],
    ["bar FailType 99", function () { bar.SetSegValue(1, 1, "FailType", 99); }],
    ["bar LocalDamp NaN", function () { bar.SetSegValue(1, 1, "LocalDamp", NaN); }],
    ["link SectionArea -1", function () { link.SetElemValue(1, "SectionArea", -1); }],
    ["link SectionArea NaN", function () { link.SetElemValue(1, "SectionArea", NaN); }],
    ["link Length -1", function () { link.SetElemValue(1, "Length", -1); }],
    ["link Young -1", function () { link.SetElemValue(1, "Young", -1); }],
    ["link Model 99", function () { link.SetElemValue(1, "Model", 99); }],
    ["link models by group 99", function () { link.SetModelByGroup(99, 1, 1); }],
    ["pore Porosity -1", function () { poresp.SetNodeValue(1, "Porosity", -1); }],
    ["pore Porosity 2", function () { poresp.SetNodeValue(1, "Porosity", 2); }],
    ["pore Sat NaN", function () { poresp.SetNodeValue(1, "Sat", NaN); }],
    ["pore FBulk 0", function () { poresp.SetNodeValue(1, "FBulk", 0); }],
    ["pore BiotM -1", function () { poresp.SetNodeValue(1, "BiotM", -1); }],
    ["pore PoreP NaN", function () { poresp.SetNodeValue(1, "PoreP", NaN); }],
    ["pore properties, porosity -0.3", function () {
        poresp.SetPropByCoord(1000, 2e9, 1, -0.3, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 2);
    }],
    ["pore properties, density NaN", function () {
        poresp.SetPropByGroup(NaN, 2e9, 1, 0.3, [1e-8, 1e-8, 1e-8], 1, 1);
    }],
    ["pore properties, saturation Infinity", function () {
        poresp.SetPropByCoord(1000, 2e9, Infinity, 0.3, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 2);
    }],
    ["pore properties, bulk 0", function () {
        poresp.SetPropByCoord(1000, 0, 1, 0.3, [1e-8, 1e-8, 1e-8], 1, -1, 2, -1, 2, -1, 2);
    }],
    ["pore properties, permeability -1", function () {
        poresp.SetPropByCoord(1000, 2e9, 1, 0.3, [1e-8, -1, 1e-8], 1, -1, 2, -1, 2, -1, 2);
    }],
    ["particle Centroid NaN", function () { sabulo.SetParticleValue(1, "Centroid", NaN, 1); }],
    ["particle Rad -1", function () { sabulo.SetParticleValue(1, "Rad", -1); }],
    ["particle Rad 0", function () { sabulo.SetParticleValue(1, "Rad", 0); }],
    ["particle Density 0", function () { sabulo.SetParticleValue(1, "Density", 0); }],
    ["particle Young -1", function () { sabulo.SetParticleValue(2, "Young", -1); }],
    ["particle Poisson 0.5", function () { sabulo.SetParticleValue(1, "Poisson", 0.5); }],
    ["particle Kn -1", function () { sabulo.SetParticleValue(1, "Kn", -1); }],
    ["particle Tension -1", function () { sabulo.SetParticleValue(1, "Tension", -1); }],
    ["particle LocalDamp 2", function () { sabulo.SetParticleValue(1, "LocalDamp", 2); }],
    ["particle Kn -1 by name", function () { sabulo.SetMat("Kn", -1); }],
    ["particle Kt -1 by name", function () { sabulo.SetMat("Kt", -1, 1); }],
];
impossible.forEach(function (c) { refused(c[0], c[1]); });

// Settings no solve can use: refused with the reason in the script error, the value kept.
[["UnBalance_Ratio -1", ["UnBalance_Ratio", "-1"]], ["UnBalance_Ratio 0", ["UnBalance_Ratio", "0"]],
 ["Exit_Iter -5", ["Exit_Iter", "-5"]], ["Time_Step 1e-5 junk", ["Time_Step", "junk"]],
 ["Exit_Iter 10 20 30", ["Exit_Iter", "20 30"]], ["Para_Threads_Num 0", ["Para_Threads_Num", "0"]],
 ["Time_Step 0", ["Time_Step", "0"]], ["Contact_Detect_Tol -1", ["Contact_Detect_Tol", "-1"]],
 ["Gravity 1", ["Gravity", "Gravity 1"]]].forEach(function (c) {
    refusedNaming("dyna.Set('" + c[0] + "')", function () { dyna.Set(c[0]); }, c[1]);
});
// Interface stiffnesses below 0, as SetMat refuses E < 0.
refusedNaming("SetIMat kn < 0", function () { kelmor.SetIMat(-1e9, 1e9, 30, 0, 0); }, ["normallstiff", "-1e+09"]);
refusedNaming("SetIMat ks < 0", function () { kelmor.SetIMat(1e9, -5, 30, 0, 0); }, ["shearstiff", "-5"]);
// The values that are possible are taken, and read back.
kelmor.SetElemValue(1, "Poisson", 0.49);
check(kelmor.GetElemValue(1, "Poisson") === 0.49, "a Poisson's ratio of 0.49 is taken");
// The saturation is written as given, also above 1 (a pressurised node, 1 + p / FBulk) and
// below 0, by the setter and by the initial condition alike.
[0.5, 1.3, -0.2].forEach(function (v) {
    poresp.SetNodeValue(1, "Sat", v);
    check(poresp.GetNodeValue(1, "Sat") === v, "a saturation of " + v + " is taken");
});
poresp.InitConditionByCoord("sat", 1.00005, [0, 0, 0], -1e3, 1e3, -1e3, 1e3, -1e3, 1e3, false);
check(poresp.GetNodeValue(1, "Sat") === 1.00005, "an initial saturation of 1.00005 is taken");
link.SetElemValue(1, "Model", 2);
check(link.GetElemValue(1, "Model") === 2, "the tension-failure link model is taken");
sabulo.SetParticleValue(1, "Rad", 0.12);
check(sabulo.GetParticleValue(1, "Rad") === 0.12, "a particle radius of 0.12 is taken");
near(sabulo.GetParticleValue(1, "Mass"), 4 / 3 * Math.PI * Math.pow(0.12, 3) * 2500, 1e-9, "with its mass");
dyna.Set("Time_Step 1e-5  ");
check(dyna.GetValue("Time_Step") === 1e-5, "blanks after the last value are no text");

// A random Poisson's ratio from a range touching 0.5 never reaches it, on any thread count.
[1, 3].forEach(function (threads) {
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.AdvRandomizeMatByCoord("poisson", "uniform", 0.45, 0.5, -1, 2, -1, 2, -1, 2);
    for (var e = 1; e <= dyna.GetValue("Total_Block_Num"); ++e) {
        var nu = kelmor.GetElemValue(e, "Poisson");
        check(nu > 0 && nu < 0.5, "random Poisson's ratio " + nu + " below 0.5");
        check(isFinite(kelmor.GetElemValue(e, "Bulk")), "a finite bulk modulus");
    }
});
dyna.Set("Para_Threads_Num 2");

// The messages of the reference, each mistake made and its advice followed.
// The rotation condition numbers start at 1, which is accepted.
refused("rotation condition 0", function () { kelmor.ApplyRotateCondition(0, [0, 0, 0], [0, 0, 1], 1, 0, [0, 0, 0], 1, 1); });
kelmor.ApplyRotateCondition(1, [0, 0, 0], [0, 0, 1], 1, 0, [0, 0, 0], 1, 1);
// A particle type and a particle number that do not exist are named; a bar model that does not
// exist gets the list of the models there are.
refused("particle type 77", function () { return sabulo.SingleCreate(1, 77, 0.1, 3, 3, 3); });
refusedNaming("particle number 44444", function () { sabulo.GetParticleValue(44444, "Mass"); }, ["Failed to get parameter."]);
refusedNaming("bar model failuree", function () { bar.SetModelByGroup("failuree", 1, 1); }, ["\"failure\"\r\n"]);
// The lists of the refusals are the names the readers take, and a listed name works.
refusedNaming("SetModel of no law", function () { kelmor.SetModel("Mohr"); }, ["\"Air\"", "\"SRSoftenMC\"", "Mohr"]);
refusedNaming("SetIModel of no law", function () { kelmor.SetIModel("Mohr"); }, ["\"ETSFM\"", "Mohr"]);
refusedNaming("FixV of a direction that is no text", function () { kelmor.FixV(1, 0, "x", -1, 1); }, ["zx"]);
refusedNaming("FixV xz", function () { kelmor.FixV("xz", 0, "x", -1, 1); }, ["\"zx\""]);
kelmor.FixV("zx", 0, "x", -1, 0.01);
kelmor.SetIModel("ETSFM");
// An index of a single-valued keyword is not read.
check(dyna.GetValue("Total_Block_Num", 0) === dyna.GetValue("Total_Block_Num") &&
      dyna.GetValue("Time_Step", 7) === dyna.GetValue("Time_Step"), "the index of a single value is not read");
// The usage texts of the view objects end their lines.
vwctrl.Update(1);
view.SetBkColor(0, 0);
print("after the usage texts");
// A solve that follows the advice works.
check(dyna.Solve(5) !== -1, "the model solves");

// A 2-D model with the edge-edge contact on: the refusal names the true keyword, whose advice
// makes the solve run.
dyna.Clear();
kelmor.GenBrick2D(1, 1, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
dyna.Set("If_Cal_EE_Contact 1");
refusedNaming("2-D solve with edge contacts", function () { dyna.Solve(1); }, ["If_Cal_EE_Contact 0"]);
dyna.Set("If_Cal_EE_Contact 0");
dyna.Solve(1);
check(dyna.GetValue("Iter_Now") === 1, "the 2-D model solves after the advice");

// A solve of an empty model says that it stopped for no element, and nothing about convergence.
dyna.Clear();
dyna.Solve();
print("after the empty solve");
print("impossible values ok");
