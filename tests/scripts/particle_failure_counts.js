// Recent failure counts of bonded particle contacts: three bonded pairs of spheres, two pulled
// apart at different speeds (tensile failures) and one sheared (a shear failure), fail at the
// cycles their contact records name. Over the monitor rows of a run at Monitor_Iter 1, 3 and 10
// every failed record is counted once, by kind, in the row that closes the interval of its cycle
// (the row at cycle n counts the failures of cycles n - Monitor_Iter to n - 1); on one thread and
// on four. The failures fall at cycles 21, 40 and 51: on a multiple of 10 and of 3.
run("lib/assert.js");

var folder = "particle_failure_counts";
sys("rm -rf " + folder + " && mkdir -p " + folder + "/Result");
SetCurDir(folder);
var here = GetCurDir();
function readRows() {
    sys("/usr/bin/python3 " + GetSrcDir() + "lib/result_rows.py " + here + "/rows.js monitorrows=Result/MonitorInfo.dat");
    run(here + "/rows.js");
    return monitorRows;
}

var r = 0.01, cycles = 60;
// Sphere 2k + 2 of each pair moves away from sphere 2k + 1 with the velocity of the pair.
var pulls = [[1, 0, 0], [0.51, 0, 0], [0, 1, 0]];

function run_(interval, threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-6");
    dyna.Set("Monitor_Iter " + interval);
    for (var k = 0; k < pulls.length; ++k) {
        sabulo.SingleCreate(1, 2, r, 0, k, 0);
        sabulo.SingleCreate(1, 2, r, 2 * r, k, 0);
    }
    sabulo.SetMat(2500, 1e7, 0.25, 1e4, 1e4, 30, 0, 0);
    sabulo.SetModel("brittleMC");
    sabulo.InitState();
    for (var p = 1; p <= 2 * pulls.length; ++p)
        for (var c = 1; c <= 3; ++c) {
            sabulo.SetParticleValue(p, "IfFixVel", 1, c);
            sabulo.SetParticleValue(p, "FixedVel", p % 2 === 0 ? pulls[p / 2 - 1][c - 1] : 0, c);
        }
    dyna.Monitor("gvalue", "gv_ball_failure_num", 0, 0, 0);
    dyna.Monitor("gvalue", "gv_ball_tensile_failure_num", 0, 0, 0);
    dyna.Monitor("gvalue", "gv_ball_shear_failure_num", 0, 0, 0);
    dyna.Solve(cycles);
    // The failed records: cycle and kind.
    var failed = [];
    for (var p = 1; p <= 2 * pulls.length; ++p)
        for (var m = 1; m <= sabulo.GetParticleValue(p, "PPContactSum"); ++m)
            if (sabulo.GetPPContactValue(p, m, "InitialFailureIter") >= 0)
                failed.push({iter: sabulo.GetPPContactValue(p, m, "InitialFailureIter"),
                             kind: sabulo.GetPPContactValue(p, m, "InitialFailureType")});
    return {rows: readRows(), failed: failed};
}

var seen = {};
[1, 4].forEach(function (threads) {
    [1, 3, 10].forEach(function (interval) {
        var what = "Monitor_Iter " + interval + ", " + threads + " threads: ";
        var res = run_(interval, threads);
        var kinds = res.failed.map(function (f) { return f.kind; }).sort().join(",");
        check(kinds === "1,1,1,1,2,2", what + "both records of each pair failed, two pairs in tension: " + kinds);
        var key = JSON.stringify(res.failed);
        if (seen[interval]) check(seen[interval] === key, what + "the same failures as on one thread");
        seen[interval] = key;
        // Rows at every interval up to the last cycle.
        check(res.rows.length === cycles / interval, what + res.rows.length + " rows");
        var sums = [0, 0, 0];
        res.rows.forEach(function (row, i) {
            var iter = row[0];
            check(iter === (i + 1) * interval, what + "row " + i + " at cycle " + iter);
            var hand = [0, 0, 0];
            res.failed.forEach(function (f) {
                if (f.iter >= iter - interval && f.iter < iter) {
                    hand[0] += 1;
                    hand[f.kind] += 1;
                }
            });
            for (var k = 0; k < 3; ++k) {
                check(row[2 + k] === hand[k], what + "row at cycle " + iter + ", column " + k + ": " + row[2 + k] +
                      " instead of " + hand[k]);
                sums[k] += row[2 + k];
            }
        });
        check(sums[0] === 6 && sums[1] === 4 && sums[2] === 2, what + "each failure counted once: " + sums);
    });
});
print("particle failure counts ok");
