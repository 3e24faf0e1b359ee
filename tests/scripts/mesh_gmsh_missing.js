// Without a gmsh program (the test runs with a search path that holds none) mesh.GenMesh raises
// its error and writes nothing: an existing QARN.geo keeps every byte, none is made where there
// was none, and mesh.GenMeshByGmsh (its file dialog cancelled without a GUI) does the same.
run("lib/assert.js");

var bin = "/usr/bin/";
var start = GetCurDir();
var here = start + "/mesh_gmsh_missing";
sys(bin + "rm -rf " + here + " && " + bin + "mkdir " + here);
cd(here);
var shellOk;
function succeeds(command) {
    sys("(" + command + ") && echo 'shellOk = true;' > " + here + "/ok.js || echo 'shellOk = false;' > " + here +
        "/ok.js");
    run(here + "/ok.js");
    return shellOk;
}

geo.Clear();
mesh.Clear();
check(geo.GenBrickV(0, 0, 0, 1, 1, 1, -1, -1) > 0, "unit box volume");
expectThrows(function () { mesh.GenMesh(0.3); }, "Failed to generate mesh.\r\n");
check(!succeeds(bin + "test -e QARN.geo"), "no QARN.geo made");
expectThrows(function () { mesh.GenMeshByGmsh(3); }, "Couldn't find \"gmsh\". Please check!");
check(!succeeds(bin + "test -e QARN.geo"), "no QARN.geo made by GenMeshByGmsh");

sys(bin + "printf '// my own geometry\\nPoint(1) = {0, 0, 0, 1};\\n' > QARN.geo && " + bin + "cp QARN.geo kept.geo");
expectThrows(function () { mesh.GenMesh(0.3); }, "Failed to generate mesh.\r\n");
check(succeeds(bin + "cmp -s QARN.geo kept.geo"), "QARN.geo kept byte for byte");
cd(start);
sys(bin + "rm -rf " + here);
print("mesh gmsh missing ok");
