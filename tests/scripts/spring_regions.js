// Spring region monitors over groups on three unit cubes in a row along z (groups 1, 2, 3),
// jointed between 1-2 and 2-3: each joint has four springs on each side, all in contact. With
// no tensile strength every spring's tensile damage is 1, so a summed region counts its springs.
// Run on one thread and on four.
run("lib/assert.js");

var folder = "spring_regions";
sys("rm -rf " + folder + " && mkdir -p " + folder + "/Result");
SetCurDir(folder);
var here = GetCurDir();

// Group pair and the springs it selects: (g, -1) every spring touching g, in either order;
// (g1, g2) those between g1 and g2; (-1, -1) those between different groups.
var cases = [
    [[2, -1], 16], [[-1, 2], 16], [[1, -1], 8], [[3, -1], 8], [[-1, 3], 8],
    [[1, 2], 8], [[2, 1], 8], [[2, 3], 8], [[1, 3], 0], [[-1, -1], 16], [[2, 2], 0], [[0, 0], 0]];

function regions(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(1, 1, 3, 1, 1, 3, 1);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 1, 2);
    kelmor.SetGroupByCoord(3, -1, 2, -1, 2, 2, 3);
    kelmor.CrtIFaceByGroup(1, 2);
    kelmor.CrtIFaceByGroup(2, 3);
    kelmor.UpdateIFaceMesh();
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e9, 0.25, 1e6, 1e6, 30, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e10, 1e10, 30, 0, 0);
    dyna.Set("Gravity 0 0 0");
    check(dyna.GetValue("Total_Spring_Num") === 16, "sixteen springs, got " + dyna.GetValue("Total_Spring_Num"));
    for (var i = 0; i < cases.length; ++i) dyna.RegionMonitor("spring", "sp_tensileD", 1, 2, 3, cases[i][0]);
    dyna.Set("Monitor_Iter 1");
    sys("rm -f Result/MonitorRegionInfo.dat");
    dyna.Solve(1);
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js monitor=Result/MonitorRegionInfo.dat");
    run(here + "/rows.js");
    var values = monitorRow.slice(2);
    check(values.length === cases.length, "one column per region, got " + values.length);
    for (var i = 0; i < cases.length; ++i)
        check(values[i] === cases[i][1], threads + " thread(s), region (" + cases[i][0] + "): " + values[i] +
                                             " instead of " + cases[i][1]);
}

regions(1);
regions(4);
print("spring regions ok");
