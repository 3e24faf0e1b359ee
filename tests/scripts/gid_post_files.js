// The GiD post files of models with blocks, particles, rigid faces, bars, a fracture-seepage
// network and links: each solve with GiD_Out writes the mesh file and the results file, the
// mesh export of type 5 writes the same layout, and lib/gid_post_read.py reads them back against
// the model's counts (its lines are matched by the test case). A 2-D model (discs, segment faces,
// line flow elements) and a 3-D one (spheres, triangle and quadrilateral faces, quadrilateral
// flow elements), each in a folder of its own.
run("lib/assert.js");

var py = "/usr/bin/python3 " + GetSrcDir() + "lib/gid_post_read.py ";
var start = GetCurDir();
var steel = [0.02, 7800, 2e11, 0.3, 1e15, 1e15, 1e6, 0, 1e9, 0.8, 0];

// Runs the reader on a mesh file and the results file of the working folder.
function read(msh, vertices, heat, pore) {
    var bars = dyna.GetValue("Total_Bar_Num"), nodes = 0, segments = 0;
    for (var b = 1; b <= bars; ++b) {
        nodes += bar.GetBarInfo(b, "TotalNode");
        segments += bar.GetBarInfo(b, "TotalSeg");
    }
    var counts = [dyna.GetValue("Total_Node_Num"), dyna.GetValue("Total_Block_Num"),
                  dyna.GetValue("Total_Particle_Num"), vertices, dyna.GetValue("Total_RigidFace_Num"), nodes,
                  segments, dyna.GetValue("Total_FS_NodeNum"), dyna.GetValue("Total_FS_ElemNum"), 2, heat, pore];
    print("counts " + counts.join(" "));
    sys(py + msh + " Result/Dyna_To_GiD.post.res " + counts.join(" "));
}

function model(dim) {
    sys("mkdir -p gid_post_" + dim + "d && rm -rf gid_post_" + dim + "d/*");
    cd(start + "/gid_post_" + dim + "d");
    dyna.Clear();
    dyna.Set("Config_FracSeepage 1");
    dyna.Set("FracSeepage_Cal 1");
    dyna.Set("Bar_Couple_Type 1");
    if (dim === 2) {
        dyna.Set("Gravity 0 -9.81 0");
        kelmor.GenBrick2D(2, 1, 2, 1, 1);
        kelmor.FixV("xyz", 0, "y", -0.1, 0.1);
    } else {
        dyna.Set("Gravity 0 0 -9.81");
        kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
        kelmor.FixV("xyz", 0, "z", -0.1, 0.1);
    }
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
    kelmor.ApplyGravity();
    fracsp.CreateGridFromBlock(1);
    fracsp.SetPropByGroup(1000, 1e8, 1e-10, 1e-4, 1, 1);
    var type = dim === 2 ? 1 : 2, top = dim === 2 ? [0, 1.05, 0] : [0, 0.5, 1.05];
    for (var i = 0; i < 3; ++i) sabulo.SingleCreate(1, type, 0.05, 0.5 + 0.5 * i, top[1], top[2]);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
    sabulo.SetModel("linear");
    var vertices;
    if (dim === 2) {
        rdface.Create(1, 2, 2, [[-1, 1.3, 0], [3, 1.3, 0]]);
        rdface.Create(1, 3, 2, [[-1, -1, 0], [-1, 2, 0]]);
        vertices = 4;
    } else {
        rdface.Create(2, 2, 3, [[-1, -1, 1.3], [3, -1, 1.3], [3, 2, 1.3]]);
        rdface.Create(2, 2, 4, [[-1, -1, -1], [3, -1, -1], [3, 2, -1], [-1, 2, -1]]);
        rdface.Create(2, 3, 3, [[-1, -1, 1.4], [3, 2, 1.4], [-1, 2, 1.4]]);
        vertices = 10;
    }
    var z = dim === 2 ? 0 : 0.5, y = dim === 2 ? 0.5 : 0.5;
    bar.CreateByCoord("blot", [0.3, y, z], [1.7, y, z], 3);
    bar.CreateByCoord("blot", [0.5, dim === 2 ? 0.2 : 0.2, dim === 2 ? 0 : 0.2],
                      [0.5, dim === 2 ? 0.8 : 0.8, dim === 2 ? 0 : 0.8], 2);
    bar.SetPropByID(steel, 1, 2, 1, 3);
    if (dim === 2) {
        link.CreateByCoord([0, 1, 0], [1, 1, 0], 1);
        link.CreateByCoord([1, 1, 0], [2, 1, 0], 1);
    } else {
        link.CreateByCoord([0, 0, 1], [1, 0, 1], 1);
        link.CreateByCoord([1, 0, 1], [2, 0, 1], 1);
    }
    dyna.Set("GiD_Out 1");
    dyna.Set("Output_Interval 50");
    dyna.Solve(100);
    print("gid " + dim + "d solved");
    read("Result/Dyna_To_GiD.post.msh", vertices, 0, 0);
    // The exports of type 5: to the Result folder, and to a path of the caller's.
    kelmor.ExportGrid(5);
    read("Result/Dyna_To_GiD.post.msh", vertices, 0, 0);
    kelmor.ExportGrid("gid", "export.msh");
    read("export.msh", vertices, 0, 0);
    cd(start);
}

model(2);
model(3);
print("gid post files ok");
