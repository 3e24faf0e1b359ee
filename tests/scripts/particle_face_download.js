// A rigid floor and particles resting on it, both made by the meshing plug-in, reach the kernel in
// one dyna.GetMesh: the faces are taken before the particles, so that each of the nine spheres of
// radius 0.25 on the floor at z = -0.25 starts with its contact with it.
run("lib/assert.js");

mesh.SetTag("rdface");
check(mesh.GenQuad("floor", [[-1, -1, -0.25], [2, -1, -0.25], [2, 2, -0.25], [-1, 2, -0.25]], 1, 1) === 0,
      "floor made");
mesh.SetTag("Par3D");
check(mesh.GenParRegularByCoord(3, "grains", 0.25, 0, 1, 0, 1, 0, 0) === 0, "lattice made");
dyna.GetMesh();
check(dyna.GetValue("Total_RigidFace_Num") === 1, "one face");
check(dyna.GetValue("Total_Particle_Num") === 9, "nine particles");
for (var i = 1; i <= 9; ++i) check(sabulo.GetParticleValue(i, "PFContactSum") === 1, "the floor under " + i);
print("particle face download ok");
