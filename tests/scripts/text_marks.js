// Text files saved by an editor with a UTF-8 byte order mark and CRLF line ends read as the
// plain files do: the mesh store's ANSYS and GiD imports and point clouds, the document's gmsh
// import, the rigid faces, the bars, the block geometry, the particles of a GiD file, a time
// history and a water table. A particle file whose radius or centre is no number is refused and
// the particles are kept.
run(GetSrcDir() + "/lib/assert.js");
var data = GetSrcDir() + "/data/";
var scratch = "text_marks/";
sys("rm -rf text_marks && mkdir -p text_marks");

// The marked copy of a file: the mark, then every line ended by CR LF.
function marked(file) {
    var copy = scratch + "marked_" + file.replace(/.*\//, "");
    sys("printf '\\357\\273\\277' > '" + copy + "' && sed 's/$/\\r/' '" + data + file + "' >> '" + copy + "'");
    return copy;
}

// Each reader gives the same figures for the plain file and its marked copy.
var readers = [
    ["mesh store ANSYS", "text_marks/ansys.txt", function (path) {
        mesh.Clear();
        check(mesh.Import("ansys", path) === 0, "mesh.Import ansys " + path);
        return storeFigures();
    }],
    ["mesh store GiD", "text_marks/gid.msh", function (path) {
        mesh.Clear();
        check(mesh.Import("gid", path) === 0, "mesh.Import gid " + path);
        return storeFigures();
    }],
    ["point cloud", "mesh_cloud.txt", function (path) {
        mesh.Clear();
        check(mesh.GenSurfMesh("s", path, 2, 2) === 0, "mesh.GenSurfMesh " + path);
        return storeFigures();
    }],
    ["document gmsh", "text_marks/gmsh.msh", function (path) {
        dyna.Clear();
        doc.ImpGmsh3D(path);
        dyna.GetMesh();
        return [dyna.GetValue("Total_Block_Num"), dyna.GetValue("Total_Node_Num")];
    }],
    ["rigid faces ANSYS", "text_marks/faces_ansys.txt", function (path) {
        dyna.Clear();
        check(rdface.Import("ansys", path) === true, "rdface.Import ansys " + path);
        return [dyna.GetValue("Total_RigidFace_Num")];
    }],
    ["rigid faces GiD", "text_marks/faces_gid.msh", function (path) {
        dyna.Clear();
        check(rdface.Import("gid", path) === true, "rdface.Import gid " + path);
        return [dyna.GetValue("Total_RigidFace_Num")];
    }],
    ["bars", "bars_ansys.dat", function (path) {
        dyna.Clear();
        check(bar.Import("ansys", "blot", path) === 0, "bar.Import " + path);
        return [dyna.GetValue("Total_Bar_Num")];
    }],
    ["block geometry", "text_marks/tet.blk3d_geo", function (path) {
        geo.Clear();
        geo.Import("blk3d", path);
        // The id of the next point is one past the points read.
        return [geo.GenPoint(9, 9, 9)];
    }],
    ["GiD particles", "text_marks/particles_gid.msh", function (path) {
        dyna.Clear();
        check(sabulo.Import("gid", path) === true, "sabulo.Import gid " + path);
        return [dyna.GetValue("Total_Particle_Num"), sabulo.GetParticleValue(2, "Rad")];
    }],
    ["time history", "dynamic_loads_history.txt", function (path) {
        dyna.Clear();
        kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
        kelmor.SetModel("linear");
        kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
        kelmor.ApplyDynaVarFromFileByCoord("velocity", false, [1, 0, 0], path, [-1, 2], [-1, 2], [-1, 2]);
        dyna.Solve(1);
        return [kelmor.GetNodeValue(1, "Velocity", 1)];
    }],
    ["water table", "dynamic_loads_level.grd", function (path) {
        dyna.Clear();
        kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
        kelmor.SetModel("linear");
        kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
        kelmor.SetFluidLevel(path, 1000, 10, 1, 1);
        return [kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, 0), "PoreP", 1)];
    }],
];

// Counts of the store as the kernel reads its element file back.
function storeFigures() {
    mesh.Export(1, scratch + "store.dat");
    dyna.Clear();
    kelmor.ImportGrid("ansys", scratch + "store.dat");
    return [dyna.GetValue("Total_Block_Num"), dyna.GetValue("Total_Node_Num")];
}

for (var i = 0; i < readers.length; ++i) {
    var plain = readers[i][2](data + readers[i][1]);
    var copy = readers[i][2](marked(readers[i][1]));
    check(plain.join() === copy.join(), readers[i][0] + ": " + copy.join() + " instead of " + plain.join());
    check(plain[0] > 0, readers[i][0] + " reads something");
}

// A radius or a centre that is no number refuses the whole file; the particles stay.
dyna.Clear();
check(sabulo.Import("gid", data + "text_marks/particles_gid.msh") === true, "two particles");
var holes = [["0.5", "nan"], ["1.0 0.0 0.0", "1.0 inf 0.0"]];
for (var i = 0; i < holes.length; ++i) {
    var bad = scratch + "bad_" + i + ".msh";
    sys("sed 's/" + holes[i][0] + "$/" + holes[i][1] + "/' '" + data + "text_marks/particles_gid.msh' > " + bad);
    expectRefused(function () { sabulo.Import("gid", bad); }, "is refused");
    check(dyna.GetValue("Total_Particle_Num") === 2 && sabulo.GetParticleValue(2, "Rad") === 0.5,
          "the particles kept after " + holes[i][1]);
}
sys("rm -rf text_marks");
print("text marks ok");
