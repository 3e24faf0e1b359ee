// Explosive sources, air and the dynamic and rock material tables from a script: a Landau charge
// bound to one of two held cubes detonates at its arrival time and carries the gas pressure of its
// equation of state, then burns out and drops its model; the other cube, of air, carries its
// initial pressure. The table methods refuse wrong arguments with their texts.
run("lib/assert.js");

dyna.Clear();
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetGroupByCoord(2, 1, 3, -1, 2, -1, 2);
kelmor.SetModel("MC");
kelmor.SetMat(1000, 1e9, 0.25, 1e6, 1e6, 30, 0);
dyna.Set("Time_Step 1e-5");
kelmor.FixV("xyz", 0, "x", -0.1, 2.1);  // volumes stay: the pressures are those of V0

// rho 1000, D 4000, gamma1 3: A = rho D^2 / 8 = 2 GPa, burnt out after 1 ms.
kelmor.SetLandauSource(1, 1000, 4000, 4e6, 3, 1.4, 1e12, [[0.5, 0.5, 0.5]], 0, 1e-3);
kelmor.BindLandauSource(1, 1, 1);
kelmor.SetModelByCoord("Landau", 0, 1, 0, 1, 0, 1);
kelmor.SetAirMat(1, 1.29, 1e5, 1.4);
kelmor.BindAirMat(1, 2, 2);
kelmor.SetModelByCoord("Air", 1, 2, 0, 1, 0, 1);

var charge = kelmor.GetElemID(0.5, 0.5, 0.5), air = kelmor.GetElemID(1.5, 0.5, 0.5);
dyna.Solve(50);  // 0.5 ms: fully burnt (2 D t / 3 L = 1.33)
var p = -kelmor.GetElemValue(charge, "Stress", 1);
near(p, 2e9, 1.0, "Landau pressure");
near(-kelmor.GetElemValue(air, "Stress", 1), 1e5, 1e-3, "air pressure");
dyna.Solve(60);  // past 1 ms: the charge is switched off
check(kelmor.GetElemValue(charge, "Model") == 0, "burnt charge still has model " + kelmor.GetElemValue(charge, "Model"));
check(kelmor.GetElemValue(charge, "Stress", 1) == 0, "burnt charge keeps its stress");

// The air cube becomes a TNT charge (JWL), fired at its centroid long enough ago to be burnt:
// 8.38 GPa at its initial volume.
kelmor.SetJWLSource(1, 1630, 7e9, 3.712e11, 3.231e9, 4.15, 0.95, 0.30, 1e12, 6930, [1.5, 0.5, 0.5], 0, 1);
kelmor.BindJWLSource(1, 2, 2);
kelmor.SetModelByCoord("JWL", 1, 2, 0, 1, 0, 1);
dyna.Solve(1);
near(-kelmor.GetElemValue(air, "Stress", 1), 8.38e9, 8.38e9 * 0.005, "JWL pressure");

expectThrows(function () { kelmor.SetJWLSource(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, [1, 2], 0, 1); },
             "Error! The fire position is less than 1 or each position doesn't contain 3 components.");
expectThrows(function () { kelmor.SetJWLGasLeakMat(-1, 0, 1, 3); },
             "Error! Characteristic time in blast source should be larger than zero.");
// A time of 0 would divide the time since the front's arrival by 0.
expectThrows(function () { kelmor.SetJWLGasLeakMat(0, 1, 1, 3); },
             "Error! Characteristic time in blast source should be larger than zero.");
expectThrows(function () { kelmor.SetLandauGasLeakMat(0, 1, 1, 3); },
             "Error! Characteristic time in blast source should be larger than zero.");
// An index that is no number makes the leak factor none.
expectThrows(function () { kelmor.SetJWLGasLeakMat(1e-3, NaN, 1, 3); },
             "Error! Characteristic index in blast source should be larger than zero.");
kelmor.SetJWLGasLeakMat(1e-3, 0, 1, 3);
kelmor.SetLandauGasLeakMat(0.1, 2, 3, 1);
expectThrows(function () { kelmor.SetAirMat(0, 1.3, 100, 1.4); }, "iNumber should be positive.\n");
expectThrows(function () { kelmor.BindAirMat(1, 2); }, "Usage: kelmor.BindAirMat(iNumber, iGroupLow, iGroupUp);\n");

// Dynamic tables: definitions, bindings, and their refusals.
var jh2 = [300e9, 0.22, -160e9, 2774e9, 2e9, 1.46e9, 0.93, 0.6, 0.31, 0.6, 0, 0.2e9, 0.005, 1, 1, 0.2, 1];
kelmor.SetJH2Mat(1, jh2);
kelmor.BindJH2Mat(1, 1, 2);
expectThrows(function () { kelmor.SetJH2Mat(1, jh2.slice(1)); }, "Error! The number of JH2 material parameters should be 17.");
var hjc = [48e6, 0.79, 1.6, 0.61, 0.007, 7, 14.86e9, 0.04, 1, 0.01, 16e6, 0.001, 85e9, -171e9, 208e9, 0.8e9, 0.1, 4e6];
kelmor.SetHJCMat(1, hjc);
kelmor.BindHJCMat(1, 1, 2);
expectThrows(function () { kelmor.SetHJCMat(0, hjc); }, "The ID of HJC Mat should be larger than 0.\n");
kelmor.SetMRMat(1, [1, 0.5, 0, 0, 0, 0, 0, 0, 0, 10, 0]);
kelmor.BindMRMat(1, 1, 2);
var sat = [];
for (var i = 0; i < 25; ++i) sat.push(0.1);
kelmor.SetSatRockMat(1, sat);
kelmor.BindSatRockMat(1, 1, 2);
expectThrows(function () { kelmor.SetSatRockMat(1, sat.slice(1)); }, "Error! The number of MR material parameters should be 25.");
kelmor.SetTCKUSMat(1, 1e6, 1, 1, 1, 1);
kelmor.BindTCKUSMat(1, 1, 2);
expectThrows(function () { kelmor.SetTCKUSMat(1, 1, 1, 1, 1, 0); }, "Error. \"fSita\" in TCK or KUS model should be larger than 0.0;\n");
kelmor.SetJCMat(1, 90e6, 292e6, 0.31, 0.025, 1.09, 298, 1356, 383, 0.9, false);
kelmor.BindJCMat(1, 1, 2);
expectThrows(function () { kelmor.SetJCMat(1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1); }, "invalid bIfChangeTemp argument.\r\n");
kelmor.SetMGMat(1, 8930, 3940, 1.49, 2.02, 0.47);
kelmor.BindMGMat(1, 1, 2);
kelmor.SetUbiJointMat(1, 30, 1e5, 1e4, [0, 0, 1]);
kelmor.BindUbiJointMat(1, 1, 2);
kelmor.SetTransIsoMat(1, 1e9, 0.2, 2e9, 0.3, [0, 0, 1]);
kelmor.BindTransIsoMat(1, 1, 2);
kelmor.SetCreepMat(1, 1e12, 1e9, 1e13, 2e9);
kelmor.BindCreepMat(1, 1, 2);
expectThrows(function () { kelmor.SetCreepMat(1, 1, 2, "c", 4); }, "invalid kelvin viscosity argument\r\n");

// Statistical joint sets on the cube of group 2, which still has its rock values.
kelmor.SetSJRockMat(1, [30, 60, 1, 2, 0, 30], 2);
expectThrows(function () { kelmor.SetSJRockMat(4, [1]); }, "Error! Joint number of rock mass should be 1-3;\n");
// No joint set at all is refused by the law itself.
expectRefused(function () { kelmor.SetSJRockMat(0, [30, 60, 1, 2, 0, 30], 2); }, "should onldy be 1-3.");
expectThrows(function () { kelmor.SetSJRockMat(2, [30, 60, 1, 2, 0, 30]); }, "Error! Joint number and material number dismatch.");

print("material tables ok");
