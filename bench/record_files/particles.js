// A model of bench/record_files.sh: a grid of spheres and one dropped onto it, with monitors,
// result pairs and state dumps.
dyna.Clear();
dyna.Set("Particle_Cal_Type 1");
dyna.Set("Gravity 0 -9.8 0");
dyna.Set("Time_Step 1e-5");
dyna.Set("Output_Interval 100");
dyna.Set("Monitor_Iter 20");
dyna.Set("Msr_Out 1");
dyna.Set("SaveFile_Out 1");
for (var i = 0; i < 4; ++i)
    for (var j = 0; j < 3; ++j) sabulo.SingleCreate(1, 2, 0.05, i * 0.1, j * 0.1, 0);
sabulo.SingleCreate(2, 2, 0.05, 0.15, 0.302, 0);
sabulo.SetMat(2500, 1e8, 0.25, 1e5, 2e5, 30, 0.1, 0.05);
sabulo.SetModel("brittleMC");
sabulo.InitCondByGroup("velocity", [0, -3, 0], 2, 2);
var keys = ["pa_xacc", "pa_yvel", "pa_magvel", "pa_ydis", "pa_zrodis", "pa_xmoment", "pa_magforce", "pa_sxx",
            "pa_soyy", "pa_bulk_strain", "pa_gvar1", "pa_in_angle", "pa_kinetic_energy"];
for (var k = 0; k < keys.length; ++k) dyna.Monitor("particle", keys[k], 0.15, 0.302, 0);
dyna.Monitor("gvalue", "gv_ball_failure_num", 0, 0, 0);
dyna.RegionMonitor("particle", "pa_yvel", 2, 1, 3, [1, 1]);
dyna.Solve(600);
dyna.Save("particles.sav");
dyna.Restore("particles.sav");
dyna.Save("particles_again.sav");
dyna.Solve(100);
dyna.OutputMonitorData();
