// Files written before, or first after, a model's first solve. Each case runs in two orders in
// folders of its own and compares the files:
// - the particle gradation export before any command made Result/, and after one did;
// - GiD_Out switched on after a first solve, and on from the start: the same mesh, a results
//   file that starts with "GiD Post Results File 1.0", both read by lib/gid_post_read.py and by
//   tools/tovrix_results.py gid;
// - monitors and a region monitor added between two solves, and before the first: the files
//   start with a header, tools/tovrix_results.py history reads them, and the last rows agree.
run("lib/assert.js");

var start = GetCurDir();
var tool = "/usr/bin/python3 " + GetSrcDir() + "../../tools/tovrix_results.py ";
var gidRead = "/usr/bin/python3 " + GetSrcDir() + "lib/gid_post_read.py ";

// The exit status of a shell command.
function shell(command) {
    sys(command + "; echo \"var shellStatus = $?;\" > " + start + "/first_writes_status.js");
    run(start + "/first_writes_status.js");
    return shellStatus;
}
function folder(name) {
    sys("rm -rf " + start + "/" + name + " && mkdir -p " + start + "/" + name);
    cd(start + "/" + name);
}
function same(a, b, what) {
    check(shell("cmp " + a + " " + b) === 0, what + ": " + a + " and " + b + " are the same");
}

// ---- The gradation export: two bonded discs and a third apart, group 1 ----
function gradation(name, setFirst) {
    folder(name);
    dyna.Clear();
    check(shell("test -e Result") !== 0, name + ": no Result folder yet");
    if (setFirst) dyna.Set("Gravity 0 0 0");  // a setting makes the folder
    sabulo.SingleCreate(1, 1, 0.1, 0, 0, 0);
    sabulo.SingleCreate(1, 1, 0.1, 0.2, 0, 0);
    sabulo.SingleCreate(1, 1, 0.2, 2, 0, 0);
    sabulo.ExportGradationCurveByGroup(1, 1);
    check(shell("test -s Result/颗粒级配曲线_0.txt && test -s Result/ParticleData_0.dat") === 0,
          name + ": both gradation files written");
}
gradation("first_writes_grad_a", false);
gradation("first_writes_grad_b", true);
same(start + "/first_writes_grad_a/Result/颗粒级配曲线_0.txt",
     start + "/first_writes_grad_b/Result/颗粒级配曲线_0.txt", "gradation curve");
same(start + "/first_writes_grad_a/Result/ParticleData_0.dat",
     start + "/first_writes_grad_b/Result/ParticleData_0.dat", "fragment particles");

// ---- GiD files: an elastic column under gravity, 20 cycles, output every 10 ----
function column() {
    dyna.Clear();
    dyna.Set("Gravity 0 0 -9.8");
    dyna.Set("Output_Interval 10");
    kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "z", -0.01, 0.01);
}
function gidFiles(name, late) {
    folder(name);
    column();
    if (!late) dyna.Set("GiD_Out 1");
    dyna.Solve(10);
    if (late) {
        check(shell("test -e Result/Dyna_To_GiD.post.msh") !== 0, name + ": no mesh while GiD_Out is off");
        dyna.Set("GiD_Out 1");
    }
    dyna.Solve(10);
    check(shell("head -n 1 Result/Dyna_To_GiD.post.res | grep -qx 'GiD Post Results File 1.0'") === 0,
          name + ": the results file starts with its header");
    // Nodes, elements, particles, face vertices, faces, bar nodes, bar segments, flow nodes,
    // flow elements, links, heat, pore.
    check(shell(gidRead + "Result/Dyna_To_GiD.post.msh Result/Dyna_To_GiD.post.res 12 2 0 0 0 0 0 0 0 0 0 0") === 0,
          name + ": the project's GiD reader reads the files");
    check(shell(tool + "gid Result/Dyna_To_GiD.post.msh out.vtu") === 0 && shell("test -s out.vtu") === 0,
          name + ": the results tool reads the files");
}
gidFiles("first_writes_gid_late", true);
gidFiles("first_writes_gid_early", false);
same(start + "/first_writes_gid_late/Result/Dyna_To_GiD.post.msh",
     start + "/first_writes_gid_early/Result/Dyna_To_GiD.post.msh", "GiD mesh");
// The last result step (cycle 20) is the same in both orders.
check(shell("cd " + start + " && sed -n '/Result \"Disp\" \"Dyna\" 20 /,$p' first_writes_gid_late/Result/Dyna_To_GiD.post.res > gid_late_20.txt" +
            " && sed -n '/Result \"Disp\" \"Dyna\" 20 /,$p' first_writes_gid_early/Result/Dyna_To_GiD.post.res > gid_early_20.txt" +
            " && test -s gid_late_20.txt && cmp gid_late_20.txt gid_early_20.txt") === 0,
      "the step of cycle 20 is the same in both orders");

// ---- Monitors and a region monitor added between solves ----
function monitors() {
    dyna.Monitor("block", "zdis", 0.5, 0.5, 2);
    dyna.RegionMonitor("block", "zdis", 1, 1, 1, [-1, 2, -1, 2, 1, 3]);
}
function histories(name, late) {
    folder(name);
    column();
    dyna.Set("Monitor_Iter 5");
    dyna.Monitor("block", "xdis", 0.5, 0.5, 2);
    if (!late) monitors();
    dyna.Solve(10);
    if (late) monitors();
    dyna.Solve(10);
    check(shell("grep -v '^#' Result/MonitorInfo.dat | head -n 1 | grep -q '^iter\ttime_now\t'") === 0,
          name + ": the monitor file starts with its header");
    check(shell("head -n 1 Result/MonitorRegionInfo.dat | grep -q '^iter\ttime_now\t'") === 0,
          name + ": the region file starts with its header");
    check(shell(tool + "history Result/MonitorInfo.dat monitors.png") === 0, name + ": the monitor history reads");
    check(shell(tool + "history Result/MonitorRegionInfo.dat regions.png") === 0, name + ": the region history reads");
    return [shell("tail -n 1 Result/MonitorInfo.dat > " + start + "/" + name + "_monitor_last.txt"),
            shell("tail -n 1 Result/MonitorRegionInfo.dat > " + start + "/" + name + "_region_last.txt")];
}
histories("first_writes_hist_late", true);
histories("first_writes_hist_early", false);
cd(start);
same("first_writes_hist_late_monitor_last.txt", "first_writes_hist_early_monitor_last.txt", "last monitor row");
same("first_writes_hist_late_region_last.txt", "first_writes_hist_early_region_last.txt", "last region row");

print("first writes ok");
