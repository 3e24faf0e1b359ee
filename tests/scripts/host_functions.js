// The host functions print, run, debug and GetSrcDir.
function check(cond, what) { if (!cond) throw new Error("failed: " + what); }
function raises(fn, text) {
    try { fn(); } catch (e) { check(e.message === text, "message '" + e.message + "' instead of '" + text + "'"); return; }
    throw new Error("no exception, expected " + text);
}

var here = GetSrcDir();
check(here.length > 1 && here[0] === "/" && here[here.length - 1] === "/", "GetSrcDir is the folder with a trailing '/'");
check(/tests\/scripts\/$/.test(here), "GetSrcDir names this script's folder");
raises(function () { GetSrcDir(1); }, "Usage: GetSrcDir();");

check(print() === undefined, "print returns undefined");
print(1, "a string", true, null);
raises(function () { print(Symbol("s")); }, "invalid argument");
raises(function () { print({ toString: function () { throw new Error("own"); } }); }, "invalid argument");
raises(function () { run("data"); }, "invalid script");

// Nested runs resolve relative names against the running file's folder and restore it after.
check(run("data/nested/inner.js") === true, "run returns true");
check(innerDir === here + "data/nested/", "inner file sees its own folder");
check(deeperDir === here + "data/nested/", "a relative name inside resolves against the inner folder");
check(GetSrcDir() === here, "folder restored after the run");

raises(function () { run("data/nested/failing.js"); }, "inner failed");
check(GetSrcDir() === here, "folder restored after a failing run");

raises(function () { run(3); }, "invalid filename argument");
raises(function () { run("data/none_such.js"); }, "invalid script");
raises(function () { run("data/empty.js"); }, "invalid script");
check(debug("data/empty.js") === true, "debug runs the prefixed line of an empty file");
check(run() === undefined, "run without a file and without a dialog answers cancelled");

// The absolute form works too.
check(run(here + "data/nested/deeper.js") === true, "absolute path");
