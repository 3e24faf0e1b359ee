// The PCMM model of the state-dump fixtures: a 7 x 5 hexagonal lattice of discs (Young damage
// model) pulled apart at both ends, and the values compared after a restore.
function pcmmStateModel() {
    var r = 0.01, cols = 7, rows = 5, h = 2 * r * Math.sqrt(3) / 2, width = 2 * r * (cols - 0.5);
    dyna.Clear();
    dyna.Set("Para_Threads_Num 1");
    dyna.Set("Particle_Cal_Type 2");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 2e-6");
    dyna.Set("Block_Soften_Value 1e7 1");
    for (var j = 0; j < rows; j++)
        for (var i = 0; i < cols; i++) sabulo.SingleCreate(1, 1, r, 2 * r * (i + 0.5 * (j % 2)), h * j, 0);
    sabulo.SetMat(2500, 1e9, 0.25, 1e5, 1e6, 30, 0.8, 0);
    pcmm.SetModelByGroup("Young", 1, 1);
    sabulo.FixVByCoord("x", -0.5, -1, 0.5 * r, -1, 1, -1, 1);
    sabulo.FixVByCoord("x", 0.5, width - r, width + 1, -1, 1, -1, 1);
}

// Stress xx and yy, displacement x and mass of every disc.
function pcmmStateValues() {
    var out = [];
    for (var p = 1; p <= 35; p++)
        out.push(sabulo.GetParticleValue(p, "Stress", 1), sabulo.GetParticleValue(p, "Stress", 2),
                 sabulo.GetParticleValue(p, "Displace", 1), sabulo.GetParticleValue(p, "Mass"));
    return out;
}
