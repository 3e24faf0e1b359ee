// Every grid export in a format the kernel also imports reads back to the same model: element
// count, node positions and groups. ("gid" and "ansys" exports write the GiD post mesh and the
// ANSYS command file, which no reader takes; "ansyskelmor" is the list read as "ansys". The
// Patran neutral file holds no components, so its elements come back in group 1.)
run(GetSrcDir() + "/lib/assert.js");
var pairs = [["patran", "patran"], ["flac3d", "flac3d"], ["ansyskelmor", "ansys"]];
for (var i = 0; i < pairs.length; ++i) {
    dyna.Clear();
    kelmor.GenBrick3D(1, 2, 3, 2, 2, 3, 5);
    var corner = kelmor.GetNodeID(1, 2, 3);
    kelmor.ExportGrid(pairs[i][0], "roundtrip_" + pairs[i][0] + ".txt");
    dyna.Clear();
    kelmor.ImportGrid(pairs[i][1], "roundtrip_" + pairs[i][0] + ".txt");
    check(dyna.GetValue("Total_Block_Num") === 12, pairs[i][0] + ": 12 blocks back");
    var far = kelmor.GetNodeID(1, 2, 3);
    near(kelmor.GetNodeValue(far, "Coord", 3), 3, 1e-12, pairs[i][0] + ": top corner");
    var mid = kelmor.GetElemID(0.25, 0.5, 0.5);
    var group = pairs[i][0] === "patran" ? 1 : 5;
    check(kelmor.GetElemValue(mid, "Group") === group, pairs[i][0] + ": group " + group);
    sys("rm -f roundtrip_" + pairs[i][0] + ".txt");
}
print("export roundtrip ok");
