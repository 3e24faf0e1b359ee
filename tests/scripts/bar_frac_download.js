// Bars and fracture-seepage elements made by the meshing plug-in reach the kernel through
// dyna.GetMesh: three bolt elements along z become three bars of type 1 meeting end to end, and a
// unit square of 2 x 2 quadrilaterals tagged "fracsp" at z = 1 becomes a network of four elements on
// nine nodes; nine spheres of the same download become particles as well.
run("lib/assert.js");

dyna.Set("Config_FracSeepage 1");
mesh.SetTag("blot");
check(mesh.GenBar("bolts", 0, 0, 0, 0, 0, 3, 3) === 0, "bolt line made");
mesh.SetTag("fracsp");
check(mesh.GenQuad("crack", [[0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]], 2, 2) === 0, "crack made");
// Particles in the same download are taken after the network, from the elements as they were.
mesh.SetTag("Par3D");
check(mesh.GenParRegularByCoord(3, "grains", 0.25, 5, 6, 5, 6, 0, 0) === 0, "grains made");
dyna.GetMesh();
check(dyna.GetValue("Total_Particle_Num") === 9, "nine particles beside the network");
near(sabulo.GetParticleValue(9, "Centroid", 1), 6, 1e-12, "the last particle where it was made");
check(dyna.GetValue("Total_Bar_Num") === 3, "three bars");
for (var b = 1; b <= 3; ++b) {
    check(bar.GetBarInfo(b, "Type") === 1, "bolt " + b);
    near(bar.GetNodeValue(b, 1, "Coord", 3), b - 1, 1e-12, "first end of bar " + b);
    near(bar.GetNodeValue(b, 2, "Coord", 3), b, 1e-12, "second end of bar " + b);
}
check(fracsp.GetNodeID(1, 1, 1) === 9, "nine network nodes, the last at (1, 1, 1)");
check(fracsp.GetElemID(0.25, 0.25, 1) === 1 && fracsp.GetElemID(0.75, 0.75, 1) === 4, "four elements");
print("bar frac download ok");
