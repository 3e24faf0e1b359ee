// A restore keeps what a particle made from a block was (its mark and the rest overlap of its
// block face contacts): the conversion model (lib/conversion_model.js) saved at cycle 30 and at
// cycle 300 and restored in the same process continues over the next 1,000 cycles with the bits
// of the uninterrupted run, on one thread and on three; its spheres stay below 10 times the drive
// of 0.2 m/s. (A new process restoring the same files: conversion_restore_new_process.) A file of
// a model built with other particles is refused, naming the counts, and changes nothing: a
// lattice of 27 spheres restores into a model of 8 spheres neither its particles nor its clock.
run("lib/assert.js");
run("lib/conversion_model.js");

[1, 3].forEach(function (threads) {
    var what = threads + " threads: ";
    conversionModel(threads);
    dyna.Solve(30);
    dyna.Save("at30.sav");
    dyna.Solve(270);
    dyna.Save("at300.sav");
    var top = 0;
    for (var k = 0; k < 10; k++) {
        dyna.Solve(100);
        top = Math.max(top, fastestParticle());
    }
    check(dyna.GetValue("Total_Particle_Num") === 64, what + "every element became a particle");
    check(top < 10 * 0.2, what + "the spheres stay below 10 times the drive: " + top);
    var straight = conversionState();
    dyna.Restore("at300.sav");
    check(dyna.GetValue("Iter_Now") === 300, what + "restored at cycle 300");
    dyna.Solve(1000);
    var parting = conversionParting(conversionState(), straight);
    check(parting === "", what + "from cycle 300 the restored run keeps the bits: " + parting);
    dyna.Restore("at30.sav");
    dyna.Solve(1270);
    parting = conversionParting(conversionState(), straight);
    check(parting === "", what + "from cycle 30 the restored run keeps the bits: " + parting);
});

function spheres(count) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    sabulo.RegularCreateByCoord(1, 2, 0.01, 0, 0.02 * (count - 1), 0, 0.02 * (count - 1), 0, 0.02 * (count - 1));
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
    sabulo.SetModel("brittleMC");
}
spheres(3);
check(dyna.GetValue("Total_Particle_Num") === 27, "a lattice of 27 spheres");
dyna.Solve(10);
dyna.Save("lattice27.sav");
spheres(2);
dyna.Solve(5);
var before = [dyna.GetValue("Iter_Now"), sabulo.GetParticleValue(8, "Centroid", 1)];
var refusal = "";
try {
    dyna.Restore("lattice27.sav");
} catch (e) {
    refusal = String(e.message || e);
}
check(/does not fit the current model: [^\n]*it holds 27 particles that were not made from blocks, and the model was built with 8\. The model as built has [0-9]+ nodes, [0-9]+ elements, 8 particles/.test(refusal),
      "the restore into a model of 8 spheres is refused naming the counts: " + refusal);
check(dyna.GetValue("Total_Particle_Num") === 8 && dyna.GetValue("Iter_Now") === before[0] &&
          sabulo.GetParticleValue(8, "Centroid", 1) === before[1],
      "the refused restore changed nothing");
spheres(3);
dyna.Restore("lattice27.sav");
check(dyna.GetValue("Iter_Now") === 10, "the lattice of 27 restores into a model of 27");
print("particle conversion restore ok");
