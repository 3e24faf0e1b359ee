// Particles made by the meshing plug-in reach the kernel through dyna.GetMesh: a 3 x 3 lattice of
// spheres of radius 0.25 at spacing 0.5 (touching neighbours) above a rigid floor at z = -0.25
// becomes nine particles at their node positions, with their lattice contacts and each one
// contact with the floor; their volume is 9 x 4/3 pi 0.25^3 = 0.589049.
run("lib/assert.js");

rdface.Create(2, 1, 4, [-1, -1, -0.25, 2, -1, -0.25, 2, 2, -0.25, -1, 2, -0.25]);
mesh.SetTag("Par3D");
check(mesh.GenParRegularByCoord(3, "grains", 0.25, 0, 1, 0, 1, 0, 0) === 0, "lattice made");
dyna.GetMesh();
check(dyna.GetValue("Total_Particle_Num") === 9, "nine particles downloaded");
var pairs = 0;
for (var i = 1; i <= 9; ++i) {
    near(sabulo.GetParticleValue(i, "Rad"), 0.25, 1e-15, "radius of " + i);
    var x = sabulo.GetParticleValue(i, "Centroid", 1), y = sabulo.GetParticleValue(i, "Centroid", 2);
    near(x * 2, Math.round(x * 2), 1e-12, "x on the lattice");
    near(y * 2, Math.round(y * 2), 1e-12, "y on the lattice");
    check(sabulo.GetParticleValue(i, "Centroid", 3) === 0, "z of " + i);
    pairs += sabulo.GetParticleValue(i, "PPContactSum");
    check(sabulo.GetParticleValue(i, "PFContactSum") === 1, "the floor under " + i);
}
check(pairs === 24, "twelve touching pairs, each listed by both: " + pairs);

// Particles that go up to the model keep their groups: the model lists them among its groups
// and each particle names its own, so that the meshing store reads them back (4, 6, 6) and its
// particle file carries them to a cleared kernel.
dyna.Clear();
sabulo.SingleCreate(4, 2, 0.25, 0, 0, 0);
sabulo.SingleCreate(6, 2, 0.25, 2, 0, 0);
sabulo.SingleCreate(6, 2, 0.25, 4, 0, 0);
dyna.PutMesh();
mesh.GetMesh();
mesh.Export(2, "groups.dat");
dyna.Clear();
check(sabulo.Import("sabulo", "groups.dat") === true, "particle file read");
var groups = [1, 2, 3].map(function (i) { return sabulo.GetParticleValue(i, "Group"); });
check(groups.join(" ") === "4 6 6", "groups back from the model: " + groups.join(" "));
print("particle download ok");
