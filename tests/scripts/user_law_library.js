// The user-law library from a script. A folder, a missing file, a library without the entry
// points (built here) and one without a single entry point are each refused, and no library is
// loaded afterwards. The test library's element law (incremental Hooke with the user values
// K, G) carries a column of custom elements under a pressure p on rollers to the uniaxial
// strain p / E and the lateral nu p / E, with the library loaded before the mesh or after it;
// a save, restore and continue runs on as if never saved; a clear releases the library and keeps
// the user values. USERLAW_DIR names the folder of the test libraries.
run("lib/assert.js");

var scratch = GetCurDir() + "/user_law_library_scratch";
sys("rm -rf '" + scratch + "' && mkdir -p '" + scratch + "' && printf 'var dir = \"%s\";\\n' \"$USERLAW_DIR\" > '" +
    scratch + "/dir.js' && printf 'int other_function(void) { return 1; }\\n' > '" + scratch + "/none.c' && \"$USERLAW_CC\" " +
    "-shared -fPIC -o '" + scratch + "/none.so' '" + scratch + "/none.c'");
run(scratch + "/dir.js");

function loaded() {
    try {
        dyna.RunUDFCmd("ping");
        return true;
    } catch (e) {
        check(e.message === "Fail to run dyna.RunUDFCmd(<cmdName>);\r\n", "command refusal: " + e.message);
        return false;
    }
}

[scratch, scratch + "/missing.so", scratch + "/none.so", dir + "/userlaw_without_UserDefAdvFunction_Execute.so"].forEach(
    function (path) {
        expectRefused(function () { dyna.LoadUDF(path); }, "the library");
        check(!loaded(), "no library after loading " + path);
    });
print("refused libraries ok");

var p = 1e5, E = 2.5e8, nu = 0.25, K = E / (3 * (1 - 2 * nu)), G = E / (2 * (1 + nu));
function column(libraryFirst) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    if (libraryFirst) dyna.LoadUDF(dir + "/userlaw_elastic.so");
    kelmor.GenBrick3D(1, 1, 2, 2, 2, 4, 1);
    kelmor.SetModel("custom");
    kelmor.SetMat(2000, E, nu, 0, 0, 30, 0);
    kelmor.FixV("z", 0, "z", -0.01, 0.01);
    kelmor.FixV("x", 0, "x", -0.01, 0.01);
    kelmor.FixV("y", 0, "y", -0.01, 0.01);
    kelmor.ApplyConditionByCoord("face_force", [0, 0, -p], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, -1, 2, 1.99, 2.01,
                                 false);
    if (!libraryFirst) dyna.LoadUDF(dir + "/userlaw_elastic.so");
    dyna.SetUDFValue([K, G]);
    dyna.Set("UnBalance_Ratio 1e-7");
}
function state() {
    var s = [];
    for (var e = 1; e <= 16; e++)
        for (var c = 1; c <= 6; c++) s.push(kelmor.GetElemValue(e, "Stress", c));
    for (var n = 1; n <= 45; n++) s.push(kelmor.GetNodeValue(n, "Displace", 3));
    return s.join(",");
}
var results = [true, false].map(function (first) {
    column(first);
    dyna.Solve();
    var top = kelmor.GetNodeID(1, 1, 2);
    near(-kelmor.GetNodeValue(top, "Displace", 3) / 2, p / E, 1e-5 * p / E, "axial strain, library first " + first);
    near(kelmor.GetNodeValue(top, "Displace", 1), nu * p / E, 1e-5 * nu * p / E, "lateral strain, library first " + first);
    near(kelmor.GetElemValue(1, "Stress", 3), -p, 1e-5 * p, "axial stress, library first " + first);
    return state();
});
check(results[0] === results[1], "the library loaded before or after the mesh gives the same bits");
print("user law stress ok");

// A refused load while the library is loaded keeps it, and the law runs on.
dyna.LoadUDF(scratch + "/none.so");
check(loaded(), "the loaded library stays");

var saved = "user_law_library.sav";
column(true);
dyna.Solve(200);
dyna.Save(saved);
dyna.Solve(200);
var straight = state();
column(true);
dyna.Restore(saved);
dyna.Solve(200);
check(state() === straight, "restored custom law continues as if never saved");
print("user law restore ok");

// A clear releases the library and keeps the user values: loaded again, the law needs no new ones.
dyna.Clear();
check(!loaded(), "no library after a clear");
dyna.Set("Gravity 0 0 0");
kelmor.GenBrick3D(1, 1, 2, 2, 2, 4, 1);
kelmor.SetModel("custom");
kelmor.SetMat(2000, E, nu, 0, 0, 30, 0);
kelmor.FixV("z", 0, "z", -0.01, 0.01);
kelmor.FixV("x", 0, "x", -0.01, 0.01);
kelmor.FixV("y", 0, "y", -0.01, 0.01);
kelmor.ApplyConditionByCoord("face_force", [0, 0, -p], [0, 0, 0, 0, 0, 0, 0, 0, 0], -1, 2, -1, 2, 1.99, 2.01, false);
dyna.LoadUDF(dir + "/userlaw_elastic.so");
dyna.Set("UnBalance_Ratio 1e-7");
dyna.Solve();
near(kelmor.GetElemValue(1, "Stress", 3), -p, 1e-5 * p, "axial stress with the kept user values");
print("user law library ok");
