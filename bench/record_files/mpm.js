// A model of bench/record_files.sh: material points under gravity on a grid (Mohr-Coulomb), with
// monitors, result pairs and state dumps.
var h = 1.0, r = h / (2 * Math.sqrt(Math.PI));
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 5e-4");
dyna.Set("Particle_Cal_Type 4");
dyna.Set("MPM_Cal_Mode 1");
dyna.Set("Output_Interval 100");
dyna.Set("Monitor_Iter 20");
dyna.Set("Msr_Out 1");
dyna.Set("SaveFile_Out 1");
for (var j = 0; j < 4; j++)
    for (var i = 0; i < 4; i++) sabulo.SingleCreate(1, 1, r, 19 + (i + 0.5) * h / 2, 50 + (j + 0.5) * h / 2, 0);
sabulo.SetMat(1000, 1e6, 0.25, 1e3, 2e3, 30, 0, 0);
sabulo.ApplyGravity(0, -9.81, 0);
mpm.SetBackGrid(2, h, [0, 0, 0], [40, 60, 0]);
mpm.SetModelByGroup("MC", 1, 1);
mpm.SetKGVByGroup(1e6 / 1.5, 4e5, 0, 1, 1);
var keys = ["pa_yvel", "pa_ydis", "pa_syy", "pa_bulk_strain", "pa_shear_strain", "pa_gvar1", "pa_kinetic_energy"];
for (var k = 0; k < keys.length; ++k) dyna.Monitor("particle", keys[k], 19.5, 50.5, 0);
dyna.Solve(300);
dyna.Save("mpm.sav");
dyna.Restore("mpm.sav");
dyna.Save("mpm_again.sav");
dyna.Solve(100);
dyna.OutputMonitorData();
