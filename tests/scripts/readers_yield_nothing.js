// Readers given a file that yields nothing say so as the reference does: mesh.Import returns -1
// (after its message) for an ANSYS list of counts 0 0, a Patran file of summary counts 0 and 0,
// a keyword file of *KEYWORD and *END only and a particle file of count 0, and the store stays
// empty; bar.Import of a Midas file without LINE records (empty, other text, nodes only) adds no
// bar and returns 0; fracsp.ImportGrid returns undefined read or refused. Material points made
// next to each other get no word of overlapping pairs.
run("lib/assert.js");

var start = GetCurDir();
var here = start + "/readers_yield_nothing";
sys("rm -rf " + here + " && mkdir " + here);
cd(here);

sys("printf '0 0\\n' > ansys.dat");
sys("printf '%2d%8d%8d%8d%8d%8d\\ntitle\\n%2d%8d%8d%8d%8d%8d\\nsummary\\n99       0       0       1\\n' " +
    "25 0 0 1 0 0 26 0 0 1 0 0 > patran.out");
sys("printf '*KEYWORD\\n*END\\n' > empty.k");
sys("printf 'Particle file 0\\nNo Type Group Model Rad X Y Z\\n' > none.dat");
[["ansys", "ansys.dat"], ["patran", "patran.out"], ["LSDyna", "empty.k"], ["Sabulo", "none.dat"]].forEach(function (f) {
    mesh.Clear();
    check(mesh.Import(f[0], here + "/" + f[1]) === -1, f[0] + ": -1 for a file of nothing");
    // An empty store gives the model nothing.
    expectThrows(function () { dyna.GetMesh(); },
                 "Fail to run dyna.GetMesh().\nThere is no element in Tovrix platform for downloading to kernel.\n");
});

dyna.Clear();
dyna.Set("If_Cal_Bar 1");
sys("printf '' > empty.fpn && printf 'no bars here\\n' > junk.fpn && printf 'NODE , 1 , 0 , 0 , 0\\n' > nodes.fpn");
["empty.fpn", "junk.fpn", "nodes.fpn"].forEach(function (f) {
    check(bar.Import("midas", "blot", here + "/" + f) === 0, f + ": 0");
    check(dyna.GetValue("Total_Bar_Num") === 0, f + ": no bar");
});
sys("printf 'NODE , 1 , 0 , 0 , 0\\nNODE , 2 , 1 , 0 , 0\\nLINE , 1 , 1 , 1 , 2\\n' > one.fpn");
check(bar.Import("midas", "blot", here + "/one.fpn") === 0 && dyna.GetValue("Total_Bar_Num") === 1, "one bar");

expectRefused(function () { fracsp.ImportGrid("ansys", here + "/missing.dat"); }, "Couldn't open file");

dyna.Clear();
dyna.Set("Particle_Cal_Type 4");
print("material points before");
sabulo.SingleCreate(1, 2, 0.1, 0, 0, 0);
sabulo.SingleCreate(1, 2, 0.1, 0.15, 0, 0);
print("material points after");
dyna.Set("Particle_Cal_Type 1");
cd(start);
sys("rm -rf " + here);
print("readers yield nothing ok");
