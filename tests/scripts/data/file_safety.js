// Temporary files and saved files in a shared folder. Runs with TMPDIR set to a test folder and
// in a scratch folder of its own; the shell lines print what they find.
// - Links planted under the replay's old pid name (and its temporary names) are never followed.
// - A replaced state file keeps its mode, owner and group; a new one takes the umask.
// - A stale temporary file of a dead writer goes with the next save of the same file; a live
//   writer's stays.
// - A failed save or restore raises its reason; SaveJpeg names the path; mesh.Export gives -1.
run(GetSrcDir() + "/../lib/assert.js");

var scratch = GetCurDir() + "/file_safety_scratch";
sys("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "/tmp' '" + scratch + "/dir' && cd '" + scratch +
    "' && mkfifo fifo pipe.jpg && mkdir dir.jpg && echo precious > victim && chmod 644 victim");
cd(scratch);

// Every name the replay's temporary file took before, for this console ($PPID of the shell).
sys("cd tmp && ln -s ../victim tovrix-replay-$PPID.sav && for s in aaaaaa XXXXXX 000000; do " +
    "ln -s ../victim tovrix-replay-$PPID.sav.$s; done; ln -s ../victim tovrix-replay-$PPID.sav.$PPID.aaaaaa");

function model() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 3, 1, 1, 3, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Set("SaveFile_Out 1");
    dyna.Set("Output_Interval 5");
    dyna.Solve(10);
}
model();
var nodes = dyna.GetValue("Total_Node_Num");
// Each replay through saved states, in two orders.
[["energy", "monitor"], ["monitor", "energy"]].forEach(function (order) {
    order.forEach(function (what) {
        if (what === "energy")
            dyna.ExportSystemEnergy(5, 5, 2);
        else
            dyna.ExportSortedDataByCoord("element", false, 5, 5, 2, [-1, 2], [-1, 2], [-1, 4]);
    });
});
check(dyna.GetValue("Total_Node_Num") === nodes && dyna.GetValue("Iter_Now") === 10, "the model of the calls is back");
sys("test \"$(cat victim)\" = precious && test \"$(stat -c %a victim)\" = 644 && " +
    "test $(find tmp -type l | wc -l) -eq 5 && test $(find tmp ! -type l ! -type d | wc -l) -eq 0 && " +
    "echo links not followed");

// Mode, owner and group of a replaced state file; as root also another user's file.
sys("touch p600 p640 && chmod 600 p600 && chmod 640 p640 && " +
    "if [ $(id -u) -eq 0 ]; then chown 65534:65534 p640; fi; stat -c '%a %u %g' p600 p640 > before");
dyna.Save("p600");
dyna.Save("p640");
sys("stat -c '%a %u %g' p600 p640 > after && cmp -s before after && test -s p600 && test -s p640 && echo modes kept");
sys("m=$(umask); want=$(printf %o $((0666 & ~m))); echo $want > want");
dyna.Save("fresh.sav");
sys("test \"$(stat -c %a fresh.sav)\" = \"$(cat want)\" && echo umask kept");

// Stale temporary files of the same target: a dead writer's goes, a live one's stays.
sys("sh -c 'echo $$ > deadpid' && sleep 60 & echo $! > livepid");
sys("touch k.sav.tovrix-$(cat deadpid)-AbCdEf k.sav.tovrix-$(cat livepid)-AbCdEf other.sav.tovrix-$(cat deadpid)-AbCdEf");
dyna.Save("k.sav");
sys("test ! -e k.sav.tovrix-$(cat deadpid)-AbCdEf && test -e k.sav.tovrix-$(cat livepid)-AbCdEf && " +
    "test -e other.sav.tovrix-$(cat deadpid)-AbCdEf && test -s k.sav && echo stale removed; kill $(cat livepid); " +
    "rm k.sav.tovrix-$(cat livepid)-AbCdEf other.sav.tovrix-$(cat deadpid)-AbCdEf");
dyna.Restore("k.sav");

// Failures raise and say what failed.
function raised(fn) {
    try {
        fn();
    } catch (e) {
        check(e instanceof Error, "an Error object");
        return e.message;
    }
    return "";
}
var m = raised(function () { dyna.Save("fifo"); });
check(m === "dyna.Save: Error! The state file fifo could not be written: Not a regular file.", m);
m = raised(function () { dyna.Save("no/such/k.sav"); });
check(m === "dyna.Save: Error! The state file no/such/k.sav could not be written: No such file or directory.", m);
m = raised(function () { dyna.Restore("missing.sav"); });
check(m === "dyna.Restore: The state file missing.sav cannot be opened: No such file or directory.", m);
m = raised(function () { dyna.Restore("dir"); });
check(m === "dyna.Restore: The state file dir cannot be opened: Not a regular file.", m);
check(raised(function () { dyna.Save("k.sav"); dyna.Restore("k.sav"); }) === "", "a good save and restore raise nothing");
m = raised(function () { view.SaveJpeg("pipe.jpg"); });
check(m === "Can not open file pipe.jpg for writing: Not a regular file.", m);
m = raised(function () { view.SaveJpeg("dir.jpg", 90); });
check(m === "Can not open file dir.jpg for writing: Is a directory.", m);
check(mesh.Export(1, "fifo") === -1 && mesh.Export(2, "dir") === -1, "mesh.Export refuses a pipe and a folder");
sys("test -p fifo && test -p pipe.jpg && test -d dir && test $(ls -a | grep -c '\\.tovrix-[0-9]*-[A-Za-z0-9]\\{6\\}$') -eq 0 && echo no temporary left");
// A working folder and scripts whose names are not UTF-8 run as they are named: the console
// given one, and run() of another beside it.
sys("d=$(printf 'f\\351'); s=$(printf 's\\377.js'); mkdir $d && " +
    "printf 'run(\"%s\"); print(\"ran \" + GetSrcDir().length + \" \" + GetCurDir().length);' $(printf 'i\\376.js') > $d/$s && " +
    "printf 'dyna.Save(\"s.sav\");' > $d/$(printf 'i\\376.js') && " +
    "cd $d && \"$(readlink /proc/$PPID/exe)\" $s > out.txt 2>&1 && grep -q \"^ran $(pwd | wc -c) $(($(pwd | wc -c) - 1))\" out.txt && " +
    "test -s s.sav && echo bytes paths ran");
cd("..");
sys("rm -rf '" + scratch + "'");
print("file safety ok");
