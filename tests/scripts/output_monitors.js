// Monitors and periodic files of the modules beside the blocks, each against its value by hand:
// every "pa_" key of one sphere whose values are set by name; the bonded-contact failures and
// damages of three spheres in a row whose last bond is pulled apart; the fluid mass w s rho A
// and the effective radius of a fracture strip of known saturation; the bar information file
// and the bar rows of the displacement file of a bolt stretched by 10 kN (axial force 10 kN,
// end displacement PL/EA); the link count with and without transfer faces; and every pore-seepage
// and heat key of one node whose values are set by name.
run("lib/assert.js");

var folder = "output_monitors";
sys("rm -rf " + folder + " && mkdir -p " + folder + "/Result");
SetCurDir(folder);
var here = GetCurDir();
// The named files read into the script's variables (lib/result_rows.py).
function readRows(kinds) {
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js " + kinds);
    run(here + "/rows.js");
}
// The monitor row written now: one value per monitor, after the cycle and the time.
function monitorValues() {
    sys("rm -f Result/MonitorInfo.dat");
    dyna.OutputMonitorData();
    readRows("monitor=Result/MonitorInfo.dat");
    return monitorRow.slice(2);
}

// ---- Particle monitor keys: one sphere whose fields are set by name ----
dyna.Clear();
dyna.Set("Gravity 0 0 0");
sabulo.SingleCreate(1, 2, 0.1, 0, 0, 0);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
var fields = {Acceleration: [1, 2, 2], Velocity: [3, 4, 0], Displace: [2, 3, 6], InternalForceShow: [0, 3, 4],
              MomentShow: [1, 2, 3], RotaDisp: [Math.PI / 2, Math.PI / 4, 0],
              Stress: [11, 12, 13, 14, 15, 16], Strain: [21, 22, 23, 24, 25, 26]};
for (var name in fields)
    for (var c = 0; c < fields[name].length; ++c) sabulo.SetParticleValue(1, name, fields[name][c], c + 1);
var mass = sabulo.GetParticleValue(1, "Mass");
near(mass, 4 / 3 * Math.PI * 1e-3 * 2500, 1e-9, "mass of the sphere");
var expected = {
    pa_xacc: 1, pa_yacc: 2, pa_zacc: 2, pa_magacc: 3, pa_xvel: 3, pa_yvel: 4, pa_zvel: 0, pa_magvel: 5,
    pa_xdis: 2, pa_ydis: 3, pa_zdis: 6, pa_magdis: 7, pa_xforce: 0, pa_yforce: 3, pa_zforce: 4, pa_magforce: 5,
    pa_xmoment: 1, pa_ymoment: 2, pa_zmoment: 3, pa_xrodis: 90, pa_yrodis: 45, pa_zrodis: 0,
    pa_sxx: 11, pa_syy: 12, pa_szz: 13, pa_sxy: 14, pa_syz: 15, pa_szx: 16,
    pa_soxx: 21, pa_soyy: 22, pa_sozz: 23, pa_soxy: 24, pa_soyz: 25, pa_sozx: 26,
    // The plain particles keep their bulk and shear strain in the first two strain entries.
    pa_bulk_strain: 21, pa_shear_strain: 22,
    // The continuum state values of a plain particle are 0.
    pa_gvar1: 0, pa_gvar2: 0, pa_gvar3: 0, pa_gvar4: 0, pa_gvar5: 0, pa_gvar6: 0,
    pa_pcmm_pressure: 0, pa_pcmm_temperature: 0, pa_pcmm_energy: 0,
    // acos(|vy| / |v|) = acos(0.8) from the y axis; m v^2 / 2.
    pa_in_angle: Math.acos(0.8) * 180 / Math.PI, pa_kinetic_energy: 0.5 * mass * 25};
var keys = Object.keys(expected);
check(keys.length === 47, "every key of the vocabulary");
// A refused key adds no column.
for (var k = 0; k < keys.length; ++k) dyna.Monitor("particle", keys[k], 0, 0, 0);
var values = monitorValues();
check(values.length === keys.length, "every key accepted: one column each");
for (var k = 0; k < keys.length; ++k)
    near(values[k], expected[keys[k]], 1e-9 * Math.max(1, Math.abs(expected[keys[k]])), keys[k]);
// The bulk and shear strain by calculation type: the linear continuum law and the fragment
// flight have none.
var strainKeys = keys.indexOf("pa_bulk_strain");
for (var type = 2; type <= 3; ++type) {
    dyna.Set("Particle_Cal_Type " + type);
    values = monitorValues();
    check(values[strainKeys] === 0 && values[strainKeys + 1] === 0, "no strains under type " + type);
}
dyna.Set("Particle_Cal_Type 1");

// Particle values by name: a vector component outside 1..3 is refused and changes nothing; a
// six-component name takes 6, a scalar name ignores the component.
expectThrows(function () { sabulo.GetParticleValue(1, "Velocity", 4); }, "Failed to get parameter.\r\nError! The ID of Velocity can only be 1 to 3, now it is 4!\n");
expectThrows(function () { sabulo.GetParticleValue(1, "Stress", 7); }, "Failed to get parameter.\r\nError! The ID of Stress can only be 1 to 6, now it is 7!\n");
expectRefused(function () { sabulo.SetParticleValue(1, "Velocity", 9, 4); }, "Error! The ID of Velocity can only be 1 to 3, now it is 4!");
expectRefused(function () { sabulo.SetParticleValue(1, "Velocity", 9, 0); }, "Error! The ID of Velocity can only be 1 to 3, now it is 0!");
check(sabulo.GetParticleValue(1, "Velocity", 1) === 3 && sabulo.GetParticleValue(1, "Velocity", 2) === 4 &&
      sabulo.GetParticleValue(1, "Velocity", 3) === 0, "the refused writes changed nothing");
check(sabulo.GetParticleValue(1, "Stress", 6) === 16, "Stress 6 accepted");
near(sabulo.GetParticleValue(1, "Rad", 99), 0.1, 0, "a scalar ignores the component");
expectRefused(function () { sabulo.SetParticleValue(1, "Type", 3); }, "Error! The particle Type can only be 1 or 2, now it is 3!");
check(sabulo.GetParticleValue(1, "Type") === 2, "Type 3 refused");
expectRefused(function () { sabulo.SetParticleValue(1, "FrictionAngle", 90); }, "Error! The particle friction angle must be between 0 and 90 degrees, now it is 90.000000!");
near(sabulo.GetParticleValue(1, "FrictionAngle"), 30, 1e-9, "a friction angle of 90 refused");
expectThrows(function () { sabulo.GetParticleValue(1, "velocity"); }, "Failed to get parameter.\r\nError! There is no particle value \"velocity\" to output. Please check.\n");
expectRefused(function () { sabulo.SetParticleValue(1, "Mass", 1); }, "Error! There is no particle value \"Mass\" to set. Please check.");
near(sabulo.GetParticleValue(1, "Mass"), mass, 0, "Mass is not written");

// ---- Bonded contacts: three touching spheres, the last pulled off along x ----
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 1e-6");
dyna.Set("Monitor_Iter 10");
sabulo.LineCreate(1, 2, 3, 0, 0, 0, 0.04, 0, 0);
sabulo.SetMat(2500, 1e7, 0.25, 1e4, 1e6, 30, 0, 0);
sabulo.SetModel("Damage");
check(sabulo.GetParticleValue(2, "PPContactSum") === 2, "two bonds, held by both of their spheres");
for (var p = 1; p <= 3; ++p)
    for (var c = 1; c <= 3; ++c) {
        sabulo.SetParticleValue(p, "IfFixVel", 1, c);
        sabulo.SetParticleValue(p, "FixedVel", p === 3 && c === 1 ? 1 : 0, c);
    }
var globalKeys = ["gv_ball_failure_num", "gv_ball_tensile_failure_num", "gv_ball_shear_failure_num",
                  "gv_ball_tensile_damage", "gv_ball_shear_damage", "gv_ball_combined_damage"];
for (var k = 0; k < globalKeys.length; ++k) dyna.Monitor("gvalue", globalKeys[k], 0, 0, 0);
// The six values by hand from every bonded contact record of the three spheres at cycle `iter`.
function ballValues(iter) {
    var v = [0, 0, 0, 0, 0, 0];
    for (var p = 1; p <= 3; ++p)
        for (var m = 1; m <= sabulo.GetParticleValue(p, "PPContactSum"); ++m) {
            if (sabulo.GetPPContactValue(p, m, "IfIniContact") !== 1) continue;
            var s = sabulo.GetPPContactValue(p, m, "InitialFailureIter");
            var kind = sabulo.GetPPContactValue(p, m, "InitialFailureType");
            // The row at cycle iter counts the failures of cycles iter - 10 to iter - 1.
            var recent = s >= 0 && s >= iter - 10 && s < iter;
            if (recent) v[0] += 1;
            if (recent && kind === 1) v[1] += 1;
            if (recent && kind === 2) v[2] += 1;
            var t = sabulo.GetPPContactValue(p, m, "DamageT"), d = sabulo.GetPPContactValue(p, m, "DamageS");
            v[3] += t;
            v[4] += d;
            v[5] += 1 - (1 - d) * (1 - t);
        }
    return v;
}
function lastRow() {
    readRows("monitor=Result/MonitorInfo.dat");
    return monitorRow;
}
var broke = false, row;
for (var n = 0; n < 100 && !broke; ++n) {
    dyna.Solve(10);
    broke = sabulo.GetPPContactValue(3, 1, "FailType") !== 0;
}
check(broke, "the pulled bond broke");
row = lastRow();
var hand = ballValues(row[0]);
check(hand[0] === 2 && hand[1] === 2 && hand[2] === 0, "both records of the broken bond failed in tension: " + hand);
near(hand[3], 2, 1e-3, "the broken bond fully damaged in both records, the held one not at all");
for (var k = 0; k < 6; ++k) near(row[2 + k], hand[k], 1e-12, globalKeys[k] + " at the break");
dyna.Solve(20);
row = lastRow();
hand = ballValues(row[0]);
check(row[2] === 0 && row[3] === 0 && row[4] === 0, "no failure within the last 10 cycles");
for (var k = 3; k < 6; ++k) near(row[2 + k], hand[k], 1e-12, globalKeys[k] + " after the break");

// ---- Fracture fluid: the edges of a 1 m x 0.1 m strip of ten blocks, aperture 1e-4 ----
dyna.Clear();
dyna.Set("Config_FracSeepage 1");
dyna.Set("Mechanic_Cal 0");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(1);
var w = 1e-4, rho = 1000;
fracsp.SetPropByGroup(rho, 1e8, w * w / 12e-3, w, 1, 1);
fracsp.InitConditionByGroup("sat", 0.5, [0, 0, 0], 1, 1);
dyna.Monitor("gvalue", "gv_fracsp_total_mass", 0, 0, 0);
dyna.Monitor("gvalue", "gv_fracsp_eff_rad", 0, 0, 0);
var elements = dyna.GetValue("Total_FS_ElemNum"), nodes = dyna.GetValue("Total_FS_NodeNum");
check(elements > 0, "a fracture grid");
// Every element is a 0.1 m edge: the nodes' areas add up to 0.1 per element.
values = monitorValues();
near(values[0], w * 0.5 * rho * 0.1 * elements, 1e-12, "fluid mass of the half-saturated strip");
check(values[1] === 0, "no saturated node, no radius");
// Saturated from x = 0 to 0.3: the box 0.3 x 0.1 of those nodes; the mass by node.
fracsp.InitConditionByCoord("sat", 1, [0, 0, 0], -0.01, 0.31, -1, 1, -1, 1);
var massByNode = 0;
for (var i = 1; i <= nodes; ++i)
    massByNode += w * fracsp.GetNodeValue(i, "NodeVolume") * Math.min(fracsp.GetNodeValue(i, "Sat"), 1) * rho;
values = monitorValues();
near(values[0], massByNode, 1e-12, "fluid mass with the saturated end");
check(massByNode > w * 0.5 * rho * 0.1 * elements, "the saturated end holds more");
near(values[1], 0.5 * Math.sqrt(0.3 * 0.3 + 0.1 * 0.1), 1e-12, "half the diagonal of the saturated box");
dyna.Set("Config_FracSeepage 0");
values = monitorValues();
check(values[0] === 0 && values[1] === 0, "fracture values off with the model switched off");

// ---- Bars in the periodic files: a bolt of 10 segments beside a block, 10 kN at its end ----
dyna.Clear();
dyna.Set("If_Cal_Bar 1");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
var d = 0.025, E = 200e9, A = Math.PI * d * d / 4;
bar.CreateByCoord("blot", [0, 5, 0], [2, 5, 0], 10);
bar.SetPropByID([d, 7800, E, 0.3, 1e15, 1e15, 0, 0, 0, 0.8, 0], 1, 1, 1, 10);
bar.FixVelByID([true, true, true], [0, 0, 0], 1, 1, 1, 1);
bar.ApplyForceByID([1e4, 0, 0], 1, 1, 11, 11);
for (var i = 0; i < 3000; ++i) bar.Solver();
dyna.Set("Bar_Out 1");
dyna.Set("Patran_Out 1");
sys("rm -f Result/BarInfo_* Result/displace_*");
check(dyna.OutputModelResult() === 0, "the files of the step");
var iter = dyna.GetValue("Iter_Now");
readRows("barinfo=Result/BarInfo_" + iter + ".txt patran=Result/displace_" + iter + ".dis");
check(barInfo.titles.length === 1 && barInfo.titles[0] === "第 1 根杆件基本信息!", "one table, its title");
check(barInfo.headers[0] === "xcoord\tycoord\tzcoord\txvel\tyvel\tzvel\txdis\tydis\tzdis\tbar_grout_shear_force\t" +
      "grout_broken\tshear_force1\tshear_force2\tnormal_force\tshear_moment1\tshear_moment2\tnormal_moment\tanchor_broken",
      "the header");
check(barInfo.ends && barInfo.rows[0].length === 11, "a row per node, three empty lines after the table");
var stretch = 1e4 * 2 / (E * A);
for (var k = 0; k < 11; ++k) {
    var r = barInfo.rows[0][k];
    check(r.length === 18, "18 fields in row " + k);
    near(r[0], 0.2 * k + r[6], 1e-6, "x of node " + k);
    near(r[1], 5, 1e-9, "y of node " + k);
    near(r[6], stretch * k / 10, 1e-3 * stretch, "displacement PL/EA along the bolt at node " + k);
    near(r[6], bar.GetNodeValue(1, k + 1, "Displace", 1), 1e-6 * stretch, "the node's own displacement");
    near(r[13], 1e4, 10, "axial force of the segment at node " + k);
    near(r[13], bar.GetSegValue(1, Math.min(k, 9) + 1, "LocalForce", 3), 1e-3, "the segment's own axial force");
    check(r[10] === 0 && r[17] === 0, "grout and bolt intact at node " + k);
}
var blockNodes = dyna.GetValue("Total_Node_Num");
check(patran.title === "special" && patran.subtitles.join() === "disp,dispxyz", "displacement file titles");
check(patran.counts[0] === blockNodes + 11 && patran.counts[4] === 3, "block rows and the bar rows");
check(patran.rows.length === blockNodes + 11 && patran.rows[blockNodes + 10][0] === blockNodes + 11, "rows numbered");
for (var k = 0; k < 11; ++k)
    near(patran.rows[blockNodes + k][1], bar.GetNodeValue(1, k + 1, "Displace", 1), 1e-5 * stretch + 1e-12,
         "bar row " + k);
near(patran.rows[blockNodes + 10][1], stretch, 1e-3 * stretch, "end of the bolt PL/EA");
check(patran.rows[0][1] === 0, "the block nodes did not move");

// ---- Links: the count of links, whatever the transfer faces ----
dyna.Clear();
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
check(dyna.GetValue("Total_Link_Num") === 0, "no link yet");
link.CreateByCoord([0, 0, 0], [1, 0, 0], 1);
link.CreateByCoord([0, 1, 0], [1, 1, 0], 1);
link.CreateByCoord([0, 0, 1], [2, 1, 1], 1);
check(dyna.GetValue("Total_Link_Num") === 3 && dyna.GetValue("Total_TranFace_Num") === 0, "three links, no faces");
trff.CrtFace();
var faces = dyna.GetValue("Total_TranFace_Num");
check(faces > 0 && faces !== 3, "transfer faces of another number");
check(dyna.GetValue("Total_Link_Num") === 3, "still three links beside " + faces + " faces");
// A node whose only element lost its model belongs to no element: between cycles its averages
// and its stress row follow the model as it is now (14 zeros), while a node shared with a live
// element keeps that element's stress, -rho g (depth of its centroid) on the lower cube.
dyna.Clear();
dyna.Set("Patran_Out 1");
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 3);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("z", 0, "z", -0.001, 0.001);
kelmor.FixV("xy", 0, "z", -0.001, 2.001);
dyna.Set("Gravity 0 0 -10");
kelmor.ApplyGravity();
dyna.Set("UnBalance_Ratio 1e-6");
dyna.Solve();
var topNode = kelmor.GetNodeID(0, 0, 2), midNode = kelmor.GetNodeID(0, 0, 1);
check(kelmor.GetNodeValue(topNode, "Stress", 3) < 0, "the top node's stress before");
kelmor.SetModel("none", 2);
check(kelmor.GetNodeValue(topNode, "Stress", 3) === 0, "a node of no element reads no stress at once");
near(kelmor.GetNodeValue(midNode, "Stress", 3), kelmor.GetElemValue(1, "Stress", 3), 1e-9,
     "a node shared with the live cube reads its stress alone");
sys("rm -f Result/stress_strain_*");
check(dyna.OutputModelResult() === 0, "the files of the step");
readRows("patran=Result/stress_strain_" + dyna.GetValue("Iter_Now") + ".nod");
patran.rows.forEach(function (r) {
    var z = kelmor.GetNodeValue(r[0], "Coord", 3);
    if (z > 1.5)
        check(r.slice(1).every(function (v) { return v === 0; }), "14 zeros for node " + r[0]);
    else
        check(r[3] < 0, "the stress of node " + r[0] + " of the live cube: " + r.join());
});
// Area and volume shares of a model without springs: 0, not a non-number.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
["gv_spring_broken_ratio", "gv_sbr_now", "gv_spring_equiv_crack_ratio", "gv_block_broken_ratio"].forEach(function (k) {
    dyna.Monitor("gvalue", k);
});
monitorValues().forEach(function (v, i) { check(v === 0, "share " + (i + 1) + " without springs or failures: " + v); });

// ---- Pore and heat node keys: one node whose values are set by name ----
dyna.Clear();
dyna.Set("Config_PoreSeepage 1");
dyna.Set("Config_Heat 1");
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
var corner = kelmor.GetNodeID(1, 1, 1);
var pore = {Sat: 1.5, Porosity: 0.3, FXVel: 3, FYVel: 4, FZVel: 12, Discharge: -2, FDensity: 990};
var heat = {Temp: 25, HXVel: 2, HYVel: 3, HZVel: 6};
for (var name in pore) poresp.SetNodeValue(corner, name, pore[name]);
for (var name in heat) heatcd.SetNodeValue(corner, name, heat[name]);
// The saturation is clamped to 1; the magnitudes are |(3, 4, 12)| and |(2, 3, 6)|.
var nodeExpected = {satruation: 1, porosity: 0.3, fxvel: 3, fyvel: 4, fzvel: 12, magfvel: 13, discharge: -2,
                    fdensity: 990, temperature: 25, heat_xvel: 2, heat_yvel: 3, heat_zvel: 6, heat_magvel: 7};
var nodeKeys = Object.keys(nodeExpected);
for (var k = 0; k < nodeKeys.length; ++k) dyna.Monitor("block", nodeKeys[k], 1, 1, 1);
values = monitorValues();
check(values.length === nodeKeys.length, "every pore and heat key accepted: one column each");
for (var k = 0; k < nodeKeys.length; ++k) check(values[k] === nodeExpected[nodeKeys[k]], nodeKeys[k] + ": " + values[k]);
dyna.Set("Config_PoreSeepage 0");
dyna.Set("Config_Heat 0");
print("output monitors ok");
