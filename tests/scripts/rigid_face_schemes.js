// A servo platen presses an elastic 1 m brick (E = 1e9 Pa, 2 x 2 x 2 hexahedra, base held in z)
// under each Block_Rdface_Contact_Scheme: block nodes on the platen (1), platen vertices on the
// block's top faces (2), or both (3). The platen is the 2 x 2 grid of the top faces, so its nine
// vertices lie on the block. The force the platen reads is the force through the block, the
// mean szz of the bottom layer times the 1 m2 section; the servo holds F = 1e6 N, so the strain
// comes to F / (E A) = 1e-3 (sigma = E epsilon). Made in two orders (platen before or after the
// interface cut, on 1 and 3 threads). The detection tolerance exceeds the platen's travel: in small displacement a
// vertex is measured against the block's initial faces.
run("lib/assert.js");

var folder = "rigid_face_schemes";
sys("rm -rf " + folder + " && mkdir -p " + folder + "/Result");
SetCurDir(folder);
var here = GetCurDir();
function monitorValues() {
    sys("rm -f Result/MonitorInfo.dat");
    dyna.OutputMonitorData();
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js monitor=Result/MonitorInfo.dat");
    run(here + "/rows.js");
    return monitorRow.slice(2);
}

var F = 1e6, E = 1e9;

function platen() {
    for (var i = 0; i < 2; ++i)
        for (var j = 0; j < 2; ++j) {
            var x = 0.5 * i, y = 0.5 * j;
            rdface.Create(2, 3, 4, [[x, y, 1], [x + 0.5, y, 1], [x + 0.5, y + 0.5, 1], [x, y + 0.5, 1]]);
        }
}

function press(scheme, platenFirst, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Block_Rdface_Contact_Scheme " + scheme);
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    if (platenFirst) platen();
    kelmor.CrtBoundIFaceByGroup(1);
    kelmor.UpdateIFaceMesh();
    if (!platenFirst) platen();
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, E, 0.25, 0, 0, 45, 0);
    kelmor.SetIModel("brittleMC");
    kelmor.SetIMat(1e10, 1e10, 0, 0, 0);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 5e-5");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("Contact_Detect_Tol 0.005");
    kelmor.SetLocalDampByGroup(0.8, 1, 1);
    dyna.CreateLocalCoordSys(1, [0.5, 0.5, 1], [0, 0, -1], [1, 0, 0]);
    rdface.ApplyRotateCondition(1, [0.5, 0.5, 1], [0, 0, -1], 0, 0, [0, 0, 0], 3, 3);
    rdface.ApplyServoCondition(true, "AxialForce", F, 1000, [-2e-3, 2e-3], 1, 1);
    dyna.Monitor("rdface", "rg_bzForce", 3, 3, 1);
    dyna.Monitor("rdface", "rg_bzLocalForce", 3, 3, 1);
    dyna.Solve(30000);
}

[1, 2, 3].forEach(function (scheme) {
    [[true, 1], [false, 3]].forEach(function (run) {
        var platenFirst = run[0];
        var what = "scheme " + scheme + (platenFirst ? ", platen before the cut" : ", platen after the cut") + ", " +
                   run[1] + " threads";
        press(scheme, platenFirst, run[1]);
        // The bottom layer: the four elements whose centres lie below z = 0.5.
        var szz = 0;
        for (var e = 1; e <= 8; ++e)
            if (kelmor.GetElemValue(e, "Centroid", 3) < 0.5) szz += kelmor.GetElemValue(e, "Stress", 3) / 4;
        var through = -szz * 1.0;
        var values = monitorValues();
        near(-values[0], through, 0.1 * through, what + ": rg_bzForce against the force through the block");
        near(values[1], through, 0.1 * through, what + ": rg_bzLocalForce against the force through the block");
        near(through, F, 0.02 * F, what + ": the servo force through the block");
        var top = kelmor.GetNodeID(0.5, 0.5, 1), bottom = kelmor.GetNodeID(0.5, 0.5, 0);
        var strain = kelmor.GetNodeValue(bottom, "Displace", 3) - kelmor.GetNodeValue(top, "Displace", 3);
        near(strain, F / E, 0.02 * F / E, what + ": strain F / (E A)");
    });
});
SetCurDir("..");
sys("rm -rf " + folder);
print("rigid face schemes ok");
