// Readers given a file they read nothing from: mesh.Import of an empty file and of 3,000 bytes
// of noise returns -1 in every format and the store keeps its mesh; sabulo.Import of a GiD mesh
// with a radius of 0 or below, of elements other than spheres and circles, or of no element
// raises the reason and keeps the particles.
run("lib/assert.js");

var start = GetCurDir();
sys("rm -rf files_read_nothing && mkdir files_read_nothing");
cd(start + "/files_read_nothing");
sys(": > empty.in && /usr/bin/python3 -c \"import random; r = random.Random(7); " +
    "open('noise.in', 'wb').write(bytes(r.randrange(256) for _ in range(3000)))\"");

// The store's mesh, compared through the ANSYS element list it writes.
mesh.Clear();
mesh.SetValue("IfMeshShowAuto", 0);
check(mesh.GenBrick3D("1", 1, 1, 1, 2, 2, 2) === 0, "eight hexahedra");
mesh.Export(1, "before.dat");
var formats = ["patran", "ansys", "flac3d", "gid", "ABAQUS", "Gmsh", "Midas", "STL", "Sabulo", "LSDyna"];
for (var t = 0; t < formats.length; ++t)
    for (var name of ["empty.in", "noise.in"]) {
        var result = mesh.Import(formats[t], name);
        check(result === -1, formats[t] + " " + name + " returned " + result);
    }
mesh.Export(1, "after.dat");
sys("cmp -s before.dat after.dat && echo 'the mesh store kept its eight hexahedra'");

// Two circles read; each refused mesh keeps them.
function gid(type, count, radius) {
    var text = "1 " + type + " 1 " + count + " 1\n";
    for (var i = 0; i < count; ++i) text += "0 0 0 0 0 0 0 0  " + (2 * i) + " 0 0\n";
    text += "0\n";
    for (var j = 0; j < count; ++j) text += "0 0 0 0 0 0 3 0 0  " + (j === count - 1 ? radius : 0.5) + "  0 0 0\n";
    return text;
}
function writeGid(name, text) {
    sys("printf '" + text.replace(/\n/g, "\\n") + "' > " + name);
}
writeGid("two.msh", gid(10, 2, 0.25));
check(sabulo.Import("GiD", "two.msh") === true, "two circles read");
check(dyna.GetValue("Total_Particle_Num") === 2, "two particles");
var refused = [["zero radius", gid(10, 2, 0)], ["negative radius", gid(10, 2, -1)],
               ["no element", gid(10, 0, 1)], ["elements of type 7", gid(7, 2, 0.25)]];
for (var k = 0; k < refused.length; ++k) {
    writeGid("bad.msh", refused[k][1]);
    expectRefused(function () { sabulo.Import("GiD", "bad.msh"); }, "Error! The particle file");
    check(dyna.GetValue("Total_Particle_Num") === 2, refused[k][0] + ": " + dyna.GetValue("Total_Particle_Num") + " particles");
    check(sabulo.GetParticleValue(2, "Rad") === 0.25, refused[k][0] + ": the radius changed");
}
// Two circles 3e7 m apart would need a grid of 3e7 cells of about 130 bytes each, beyond the
// grid's memory bound: the mapping takes longer cells (and says so), so the import maps both at
// once, never building the grid of 3e7 cells.
var far = "1 10 1 2 1\n0 0 0 0 0 0 0 0  0 0 0\n0 0 0 0 0 0 0 0  3e7 0 0\n0\n" +
          "0 0 0 0 0 0 3 0 0  0.5  0 0 0\n0 0 0 0 0 0 3 0 0  0.5  0 0 0\n";
writeGid("far.msh", far);
var began = Date.now();
check(sabulo.Import("GiD", "far.msh") === true, "the far circles not mapped");
check(Date.now() - began < 8000, "the far circles took " + (Date.now() - began) + " ms");
check(dyna.GetValue("Total_Particle_Num") === 2, "the far circles: " + dyna.GetValue("Total_Particle_Num") + " particles");
writeGid("near.msh", gid(10, 2, 0.25));
check(sabulo.Import("GiD", "near.msh") === true, "the near circles after the far ones");
cd(start);
print("files read nothing ok");
