// The host functions print, run, debug and GetSrcDir.
run("lib/assert.js");

var here = GetSrcDir();
check(here.length > 1 && here[0] === "/" && here[here.length - 1] === "/", "GetSrcDir is the folder with a trailing '/'");
check(/tests\/scripts\/$/.test(here), "GetSrcDir names this script's folder");
expectThrows(function () { GetSrcDir(1); }, "Usage: GetSrcDir();");

check(print() === undefined, "print returns undefined");
// One line: the string forms of the arguments separated by single blanks (the case matches it).
print(1, "a string", true, null);
print(undefined, {}, [1, [2, 3]], "");
expectThrows(function () { print(Symbol("s")); }, "invalid argument");
expectThrows(function () { print({ toString: function () { throw new Error("own"); } }); }, "invalid argument");
expectThrows(function () { run("data"); }, "invalid script\r\n");

// Nested runs resolve relative names against the running file's folder and restore it after.
check(run("data/nested/inner.js") === true, "run returns true");
check(innerDir === here + "data/nested/", "inner file sees its own folder");
check(deeperDir === here + "data/nested/", "a relative name inside resolves against the inner folder");
check(GetSrcDir() === here, "folder restored after the run");

expectThrows(function () { run("data/nested/failing.js"); }, "inner failed");
check(GetSrcDir() === here, "folder restored after a failing run");

expectThrows(function () { run(3); }, "invalid filename argument");
expectThrows(function () { run("data/none_such.js"); }, "invalid script\r\n");
expectThrows(function () { run("data/empty.js"); }, "invalid script\r\n");
check(debug("data/empty.js") === true, "debug runs the prefixed line of an empty file");
check(run() === undefined, "run without a file and without a dialog answers cancelled");

// The absolute form works too.
check(run(here + "data/nested/deeper.js") === true, "absolute path");
print("host functions ok");
