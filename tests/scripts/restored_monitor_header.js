// A restored run that ends before its first monitor sample writes the header of the monitor
// history as a fresh run does that ends at once: the same file, with monitors and without; a
// restored run that reaches its samples has the header once, above its rows. On one thread and
// three, each case in a folder of its own.
run("lib/assert.js");

var start = GetCurDir();

function shell(command) {
    sys(command + "; echo \"var shellStatus = $?;\" > " + start + "/restored_monitor_status.js");
    run(start + "/restored_monitor_status.js");
    return shellStatus;
}
function folder(name) {
    sys("rm -rf " + start + "/" + name + " && mkdir -p " + start + "/" + name);
    cd(start + "/" + name);
}
function column(threads, monitored) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 -9.8");
    dyna.Set("Monitor_Iter 100");
    kelmor.GenBrick3D(0.1, 0.1, 1, 1, 1, 10, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    if (monitored) dyna.Monitor("block", "zdis", 0.05, 0.05, 1);
}

[1, 3].forEach(function (threads) {
    [true, false].forEach(function (monitored) {
        var tag = "restored_monitor_" + threads + (monitored ? "_m" : "_n");
        var what = threads + " threads, " + (monitored ? "a monitor" : "no monitor");
        // The saved state: converged, at a cycle that is no multiple of Monitor_Iter.
        folder(tag + "_saved");
        column(threads, monitored);
        dyna.Solve();
        // The cycle it converges at follows the arithmetic of the build: a few cycles more on
        // the converged column bring it between two samples.
        var converged = dyna.GetValue("Iter_Now");
        if (converged % 100 <= 10 || converged % 100 >= 90) dyna.Solve((150 - (converged % 100)) % 100);
        var saved = dyna.GetValue("Iter_Now");
        check(saved % 100 > 10 && saved % 100 < 90, what + ": saved at cycle " + saved);
        dyna.Save(start + "/" + tag + ".sav");
        // A fresh run that ends at once.
        folder(tag + "_fresh");
        column(threads, monitored);
        dyna.Set("UnBalance_Ratio 1");
        dyna.Solve();
        check(dyna.GetValue("Iter_Now") < 10, what + ": the fresh run ends at once");
        // The restored run converges before its next sample.
        folder(tag + "_restored");
        column(threads, monitored);
        dyna.Restore(start + "/" + tag + ".sav");
        dyna.Solve();
        var ended = dyna.GetValue("Iter_Now");
        check(ended > saved && Math.floor(ended / 100) === Math.floor(saved / 100), what + ": ended at " + ended);
        check(shell("cmp Result/MonitorInfo.dat ../" + tag + "_fresh/Result/MonitorInfo.dat") === 0,
              what + ": the restored run's header is the fresh run's");
        check(shell("grep -q '^iter\ttime_now\t' Result/MonitorInfo.dat") === 0, what + ": the header row");
        // Run on past two samples: one header, then a row at each sample.
        dyna.Solve(200);
        check(shell("test $(grep -c '^iter\ttime_now\t' Result/MonitorInfo.dat) -eq 1") === 0, what + ": one header");
        check(shell("test $(grep -c '^ *[0-9]*00\t' Result/MonitorInfo.dat) -eq 2") === 0, what + ": two rows");
        cd(start);
    });
});
print("restored monitor header ok");
