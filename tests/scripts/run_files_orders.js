// A column at rest under its own weight, its stress set from the start to the overburden
// szz = -rho g (H - z) (k0 times it sideways, k0 = nu / (1 - nu)), keeps it: every element's szz
// stays within 1e-9 rho g H of the overburden at its centroid and the top moves by less than
// 1e-12 m, whether the stress is given before or after the weight is applied. Its run files are
// written by every solve: when the Result folder is removed between two solves the next one makes
// it again and starts the monitor and region histories anew under their headers, and the rows read
// back hold the values the nodes have. A row asked for before the first solve is kept by it. On one
// thread and on three.
run("lib/assert.js");

var folder = "run_files_orders";
sys("rm -rf " + folder + " && mkdir -p " + folder);
SetCurDir(folder);
var here = GetCurDir();
function readRows(kinds) {
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js " + kinds);
    run(here + "/rows.js");
}
// Whether a shell command succeeds (sys gives no status).
var shellOk;
function succeeds(command) {
    sys("(" + command + ") && echo 'shellOk = true;' > " + here + "/ok.js || echo 'shellOk = false;' > " + here +
        "/ok.js");
    run(here + "/ok.js");
    return shellOk;
}
function exists(path) {
    return succeeds("test -f " + path);
}

var H = 10, layers = 10, rho = 2000, g = 10, nu = 0.25, k0 = nu / (1 - nu);
var gamma = rho * g;

function overburden() {
    kelmor.InitConditionByCoord("stress", [-k0 * gamma * H, -k0 * gamma * H, -gamma * H],
                                [0, 0, k0 * gamma, 0, 0, k0 * gamma, 0, 0, gamma], -1, 2, -1, 2, -1, H + 1);
}

[1, 3].forEach(function (threads) {
    for (var order = 0; order < 2; ++order) {
        var what = threads + " threads, stress " + (order === 0 ? "before" : "after") + " the weight";
        dyna.Clear();
        dyna.Set("Para_Threads_Num " + threads);
        kelmor.GenBrick3D(1, 1, H, 1, 1, layers, 1);
        kelmor.SetModel("linear");
        kelmor.SetMat(rho, 1e8, nu, 0, 0, 0, 0);
        kelmor.FixV("z", 0, "z", -0.001, 0.001);
        kelmor.FixV("xy", 0, "z", -0.001, H + 0.001);
        if (order === 0) overburden();
        dyna.Set("Gravity 0 0 " + -g);
        kelmor.ApplyGravity();
        if (order === 1) overburden();
        dyna.Set("Monitor_Iter 10");
        dyna.Monitor("block", "zdis", 1, 1, H);
        dyna.RegionMonitor("block", "zdis", 1, 2, 1, [-1, 2, -1, 2, H - 0.001, H + 0.001]);

        dyna.Solve(20);
        check(exists("Result/MonitorInfo.dat"), what + ": the monitor file of the first solve");
        sys("rm -rf Result");
        dyna.Solve(20);
        ["UnbalRatio.dat", "MonitorInfo.dat", "MonitorRegionInfo.dat"].forEach(function (name) {
            check(exists("Result/" + name), what + ": " + name + " made again");
        });
        check(succeeds("grep -q '^iter\ttime_now\tzdis\t$' Result/MonitorInfo.dat"),
              what + ": the monitor header starts the new file");
        check(succeeds("grep -q '^iter\ttime_now\tzdis\t$' Result/MonitorRegionInfo.dat"),
              what + ": the region header starts the new file");
        readRows("monitorrows=Result/MonitorInfo.dat");
        var monitor = monitorRows;
        readRows("monitorrows=Result/MonitorRegionInfo.dat");
        var region = monitorRows;
        check(monitor.length === 2 && monitor[0][0] === 30 && monitor[1][0] === 40,
              what + ": monitor rows of cycles 30 and 40, got " + JSON.stringify(monitor));
        check(region.length === 2 && region[1][0] === 40, what + ": region rows of cycles 30 and 40");

        // The rows hold the values of the nodes: the top corner, and the sum over the top.
        var topCorner = kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, H), "Displace", 3);
        var topSum = 0;
        for (var x = 0; x <= 1; ++x)
            for (var y = 0; y <= 1; ++y) topSum += kelmor.GetNodeValue(kelmor.GetNodeID(x, y, H), "Displace", 3);
        near(monitor[1][2], topCorner, 1e-15 * Math.abs(topCorner) + 1e-300, what + ": monitor row");
        near(region[1][2], topSum, 1e-15 * Math.abs(topSum) + 1e-300, what + ": region row");

        // At rest under the overburden.
        check(Math.abs(topCorner) < 1e-12, what + ": the top moved by " + topCorner);
        for (var k = 0; k < layers; ++k) {
            var z = (k + 0.5) * H / layers;
            var e = kelmor.GetElemID(0.5, 0.5, z);
            near(kelmor.GetElemValue(e, "Stress", 3), -gamma * (H - z), 1e-9 * gamma * H, what + ": szz at z = " + z);
            near(kelmor.GetElemValue(e, "Stress", 1), -k0 * gamma * (H - z), 1e-9 * gamma * H,
                 what + ": sxx at z = " + z);
        }
    }
});

// A row asked for before the first solve is kept by that solve, which goes on after it; the
// next model (after a clear) starts the file again. The rows are those of the top's settlement,
// 0 before the first cycle.
function column(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    kelmor.GenBrick3D(1, 1, H, 1, 1, layers, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(rho, 1e8, nu, 0, 0, 0, 0);
    kelmor.FixV("z", 0, "z", -0.001, 0.001);
    dyna.Set("Gravity 0 0 " + -g);
    kelmor.ApplyGravity();
    dyna.Set("Monitor_Iter 10");
    dyna.Monitor("block", "zdis", 1, 1, H);
}
[1, 3].forEach(function (threads) {
    column(threads);
    dyna.OutputMonitorData();
    dyna.Solve(20);
    readRows("monitorrows=Result/MonitorInfo.dat");
    check(monitorRows.map(function (r) { return r[0]; }).join() === "0,10,20",
          threads + " threads: the row of cycle 0 kept by the first solve, got " + JSON.stringify(monitorRows));
    check(monitorRows[0][2] === 0, "no settlement before the first cycle");
    var settlement = kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, H), "Displace", 3);
    check(settlement < 0, "the top settles");
    near(monitorRows[2][2], settlement, 1e-15 * Math.abs(settlement), "the last row holds the settlement");
    column(threads);
    dyna.Solve(10);
    readRows("monitorrows=Result/MonitorInfo.dat");
    check(monitorRows.map(function (r) { return r[0]; }).join() === "10",
          threads + " threads: the next model starts the file again, got " + JSON.stringify(monitorRows));
});

print("run files orders ok");
