// PCMM driven by script: a hexagonal patch of touching discs in calculation type 2 takes the
// lumped mass of its triangles in the first cycle, and a model that needs a material table it
// has no entry in is refused by the run pre-check.
run("lib/assert.js");

dyna.Set("Particle_Cal_Type 2");
dyna.Set("Gravity 0 0 0");
var r = 0.01, rho = 2500, n = 7, centre = 0;
for (var j = 0; j < n; j++)
    for (var i = 0; i < n; i++) {
        sabulo.SingleCreate(1, 1, r, 2 * r * (i + 0.5 * (j % 2)), 2 * r * j * Math.sqrt(3) / 2, 0);
        if (i === 3 && j === 3) centre = n * j + i + 1;
    }
sabulo.SetMat(rho, 1.44e9, 0.2, 0, 0, 0, 0.8, 0);
pcmm.SetModelByGroup("linear", 1, 1);
pcmm.SetKGVByGroup(1e9, 6e8, 0, 1, 1);
dyna.Solve(1);
near(sabulo.GetParticleValue(centre, "Mass"), 2 * Math.sqrt(3) * r * r * rho, 1e-9, "lumped mass of an interior disc");
near(sabulo.GetParticleValue(centre, "Stress", 1), 0, 1e-9, "no strain, no stress");

// Air without its table entry: the pre-check refuses the run.
pcmm.SetModelByGroup("Air", 1, 1);
expectThrows(function () { dyna.Solve(1); }, "Failed to run dyna.Solve(nSteps);\nerror! Group 1, particle 1 has the air model on, but no air material is assigned! \n");
print("pcmm patch ok");
