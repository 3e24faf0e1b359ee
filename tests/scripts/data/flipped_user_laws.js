// User-law libraries with one flipped byte in each of their dynamic symbols, hash table,
// relocations, dynamic section and finalisers: each is refused or loads, and the console lives
// through LoadUDF, FreeUDF and dyna.Clear() for every one (each library loaded twice: freed,
// then cleared). A flipped byte may also land in an entry's own code, which only a call would
// reach: the flipped ones are loaded, not called. The intact library then still loads and runs
// its command. USERLAW_LIB names the intact library.
run(GetSrcDir() + "/../lib/assert.js");

var scratch = GetCurDir() + "/flipped_user_laws_scratch";
sys("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "' && python3 '" + GetSrcDir() +
    "/../lib/flipped_libraries.py' \"$USERLAW_LIB\" '" + scratch + "/libs' '" + scratch + "/list.js' && " +
    "cp \"$USERLAW_LIB\" '" + scratch + "/intact.so'");
run(scratch + "/list.js");
check(flipped.length > 60, "the flipped libraries: " + flipped.length);

// A flipped library loads, or its refusal is raised as a script error.
function loadOrRefused(path) {
    try {
        dyna.LoadUDF(path);
    } catch (e) {
        check(e instanceof Error && e.message.indexOf("library") >= 0, "a refusal naming the library: " + e);
    }
}

var tried = {};
flipped.forEach(function (entry) {
    loadOrRefused(entry[1]);
    dyna.FreeUDF();
    loadOrRefused(entry[1]);
    dyna.Clear();
    tried[entry[0]] = (tried[entry[0]] || 0) + 1;
});
for (var section in tried) print(section + ": " + tried[section] + " libraries tried");

// Still whole: the intact library loads and runs.
dyna.LoadUDF(scratch + "/intact.so");
dyna.RunUDFCmd("kernel 0");
check(dyna.RunUDFCmdAdv("sum", [1, 2, 3]) === 6, "the intact library's command");
dyna.FreeUDF();
sys("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "' && python3 '" + GetSrcDir() +
    "/../lib/flipped_libraries.py' \"$USERLAW_LIB\" '" + scratch + "/libs' '" + scratch + "/list.js' && " +
    "cp \"$USERLAW_LIB\" '" + scratch + "/intact.so'");
run(scratch + "/list.js");
check(flipped.length > 60, "the flipped libraries: " + flipped.length);

// Whether the library is loaded: a refused one raises (the free names it, and says whether it
// was).
function loads(path, call) {
    try {
        dyna.LoadUDF(path);
    } catch (e) {
        check(e instanceof Error && e.message.indexOf("library") >= 0, "a refusal naming the library: " + e);
        return false;
    }
    if (call) dyna.RunUDFCmd("kernel 0");
    return true;
}

var loaded = {};
flipped.forEach(function (entry) {
    var section = entry[0];
    loaded[section] = loaded[section] || [0, 0];
    if (loads(entry[1])) ++loaded[section][0];
    dyna.FreeUDF();
    loads(entry[1]);
    dyna.Clear();
    ++loaded[section][1];
});
for (var section in loaded)
    print(section + ": " + loaded[section][0] + " of " + loaded[section][1] + " loaded");

check(loads(scratch + "/intact.so"), "the intact library loads and runs its command");
dyna.FreeUDF();
sys("rm -rf '" + scratch + "'");
print("flipped user laws ok");
