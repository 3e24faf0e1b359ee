// The runtime binding from the console: utilities, timers, folders and the selection channels of
// a new document, with the texts they print and raise.
run("lib/assert.js");

// Timers and sleep.
var tm = new Timer();
sleep(100);
var seconds = tm.Stop();
check(seconds >= 0.1 && seconds < 0.2, "a timer around sleep(100) reads " + seconds);
check(tm.Stop() === seconds && tm.Time() === 0 && tm.Last() === seconds, "a stopped timer keeps its total");
expectThrows(function () { Timer(); }, "Unsupported opperation while calling 'Timer()'. Please use 'new' operator.");
expectThrows(function () { new Timer(5); }, "Usage: var tm1 = new Timer();");
expectThrows(function () { sleep(-1); }, "Invalid MilliSeconds argument");
expectThrows(function () { sleep("10"); }, "Invalid MilliSeconds argument");

// pause(0) prints its two lines and goes on; abort raises.
pause(0);
expectThrows(function () { pause(1.5); }, "MilliSeconds argument must be integer.");
expectThrows(function () { abort(); }, "Script aborted.");
expectThrows(function () { new ActiveXObject("Excel.Application"); }, "ActiveXObject is not available on this platform.");

// Folders, also with a name outside ASCII.
var start = GetCurDir();
var target = GetSrcDir() + "data/岩石 röck";
check(cd(target) === target, "cd returns the new folder");
check(pwd() === target && GetCurDir() === target, "pwd and GetCurDir name it");
expectThrows(function () { cd("no such folder"); }, "Failed to change directory(2).");
check(GetCurDir() === target, "a failed cd leaves the folder");
SetCurDir(start);

// The channels of a new document.
var cases = [
    ["sel.size()", 1],
    ["sel.name()", "default"],
    ["sel.chn('default')", 0],
    ["sel.chn('Default')", "Channel name not found."],
    ["sel.new('a')", 1],
    ["sel.chn()", 1],
    ["sel.new('a')", "Channel of the same name already exists."],
    ["sel.set(1)", undefined],
    ["sel.ref(5)", "iChannel must be between 0 and maxChannel(=1)"],
    ["sel.resize(3)", 2],
    ["sel.name(2)", "Ch2"],
    ["sel.resize(1)", 3],
    ["sel.chn('Ch2')", "Channel name not found."],
    ["sel.chn()", 0],
    ["sel.ren('x')", undefined],
    ["sel.chn('x')", 0],
    // Two channels of one name: a rename or a cut forgets a name only where it names that channel.
    ["sel.new('y')", 1],
    ["sel.ren('x')", undefined],
    ["sel.ren(0, 'z')", undefined],
    ["sel.chn('x')", 1],
    ["sel.ren(0, 'x')", undefined],
    ["sel.chn('z')", "Channel name not found."],
    ["sel.resize(1)", 2],
    ["sel.chn('x')", 0],
    ["sel.chn()", 0],
    ["sel.group(1, 'a')", "iGrpMain and iGrpSecond must be number."],
    ["sel.group(1, 2)", undefined],
    ["sel.group(null)", undefined],
    ["sel.add(0, 0)", "string"],
    ["sel.sub(0, 0, 0, 0)", "Usage: sel.sub(iChannel1, iChannel2, iDestChannel);"],
    ["sel.resize(65536)", "Invalid nChannels argument."],
];
cases.forEach(function (c) {
    var got;
    try { got = eval(c[0]); } catch (e) { got = e.message; }
    if (c[1] === "string") got = typeof got;
    check(got === c[1], c[0] + " gave " + JSON.stringify(got) + " instead of " + JSON.stringify(c[1]));
});

// Dump and restore give the channels back; a reference from before the restore is refused.
sel.ren("first");
sel.new("second");
sel.dump("runtime_utilities_sel.bin");
var old = sel.ref(0);
sel.resize(1);
sel.ren("other");
sel.restore("runtime_utilities_sel.bin");
check(sel.size() === 2 && sel.name(0) === "first" && sel.name(1) === "second" && sel.chn() === 1,
      "the restore gives the channels back");
expectThrows(function () { refcopy(old, sel.ref(0)); }, "Argument 1 is not a valid reference.");
expectThrows(function () { sel.restore("no such file.bin"); }, "Failed to open file for reading.");
check(result.GetStepNum() === 0, "no result steps yet");
print("runtime utilities ok");
