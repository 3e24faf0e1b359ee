// A result step published to the host is never held whole: a step of a large block model goes
// to the result pair in blocks of rows, so publishing the first step raises the console's peak
// resident set by a fraction of a step (one block, the nodal averages the fill settles and the
// values the display reads back), and further steps by little more than one block. One pass on
// one thread, then one on two threads with a model large enough that its set-up alone passes
// the first pass's peak. The newest step, never held whole, is drawn from the pair with its
// contours (lib/result_picture.py, its lines matched by the test case) and with its own title,
// as when it is shown again.
run("lib/assert.js");

var folder = GetCurDir() + "/published_step_memory";
sys("rm -rf '" + folder + "' && mkdir -p '" + folder + "'");
cd(folder);

// Runs a shell line that prints a number and returns it.
function shellNumber(line) {
    var file = folder + "/number.js";
    sys("echo \"var shellValue = $(" + line + ");\" > '" + file + "'");
    shellValue = undefined;
    run(file);
    check(typeof shellValue === "number" && isFinite(shellValue), "no number from: " + line);
    return shellValue;
}
function peakBytes() {
    return 1024 * shellNumber("awk '/^VmHWM/ {print $2}' /proc/$PPID/status");
}
function pairBytes() {
    return shellNumber("stat -c %s temprslt.uvr 2>/dev/null || echo 0");
}

var passes = [{threads: 1, cells: 24}, {threads: 2, cells: 34}];
for (var t = 0; t < passes.length; ++t) {
    var n = passes[t].cells;
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + passes[t].threads);
    kelmor.GenBrick3D(n, n, n, n, n, n, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e10, 0.25, 0, 0, 0, 0);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("Time_Step 1e-5");
    // The kernel's own set-up first, with nothing published.
    dyna.Set("Auto_Put_Data_To_Host 0");
    dyna.Solve(2);
    check(result.GetStepNum() === 0, "no step published yet, got " + result.GetStepNum());
    var before = peakBytes();
    dyna.Set("Auto_Put_Data_To_Host 1");
    dyna.Solve(1);
    check(result.GetStepNum() === 1, "one step published, got " + result.GetStepNum());
    var first = peakBytes();
    var pairFirst = pairBytes();
    dyna.Solve(1);
    check(result.GetStepNum() === 2, "two steps published, got " + result.GetStepNum());
    var second = peakBytes();
    var step = pairBytes() - pairFirst;  // one step of the pair
    check(step > n * n * n * 2000, "the step's size in the pair: " + step + " bytes");
    var growth = (first - before) / step;
    print("threads " + passes[t].threads + ", " + n * n * n + " hexahedra: a step of " + step +
          " bytes, the first raised the peak by " + growth.toFixed(2) + " steps, the second by " +
          ((second - first) / step).toFixed(2));
    check(growth < 0.75, "the first published step raised the peak by " + growth.toFixed(2) + " steps");
    check(second - first < 0.15 * step, "the second step raised the peak by " + (second - first) + " bytes");
}
var picture = "/usr/bin/python3 " + GetSrcDir() + "lib/result_picture.py ";
dyna.Solve(300);  // the wave from the fixed base shows in the contours
view.SaveJpeg("newest.jpg");
result.ShowStep(0);
view.SaveJpeg("first.jpg");
result.ShowStep(2);
view.SaveJpeg("newest_again.jpg");
sys(picture + "contours newest.jpg");
sys(picture + "titles newest.jpg newest_again.jpg");
sys(picture + "titles newest.jpg first.jpg");
print("published step memory ok");
