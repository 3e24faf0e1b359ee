// Values no reader or creator should take: coordinates and radii that are NaN or infinite are
// refused by name and make nothing; dyna.Restore of a device says it is no regular file; an
// ABAQUS node number at the top of the 32-bit range is read, one beyond every integer refused by
// name; a text STL with "nan" for a coordinate is refused for that number (in the geometry and
// the mesh store), not read as a binary file of a wrong facet count.
run("lib/assert.js");

var start = GetCurDir();
sys("rm -rf odd_values && mkdir odd_values");
cd(start + "/odd_values");
function write(name, text) {
    sys("printf '" + text.replace(/\n/g, "\\n") + "' > " + name);
}
function raised(fn) {
    try {
        fn();
    } catch (e) {
        return e.message;
    }
    return "nothing raised";
}

geo.Clear();
var refused = [
    [function () { geo.GenPoint(NaN, NaN, NaN); }, "fx should be a finite number\r\n"],
    [function () { geo.GenPoint(0, Infinity, 0, 1); }, "fy should be a finite number\r\n"],
    [function () { geo.GenPoint(0, 0, -Infinity); }, "fz should be a finite number\r\n"],
    [function () { geo.GenBallV(0, 0, 0, NaN, 1, 1); }, "frad should be a finite number\r\n"],
    [function () { geo.GenBallV(NaN, 0, 0, 1, 1, 1); }, "fcx should be a finite number\r\n"],
    [function () { geo.GenBall(0, 0, Infinity, 1, 1, 1); }, "fcz should be a finite number\r\n"],
];
for (var i = 0; i < refused.length; ++i) expectThrows(refused[i][0], refused[i][1]);
check(geo.GenPoint(1, 2, 3) === 1, "nothing was made before the first point");

var restore = raised(function () { dyna.Restore("/dev/zero"); });
check(restore.indexOf("/dev/zero cannot be opened: Not a regular file") >= 0, "the restore of /dev/zero: " + restore);

function abaqus(id) {
    return "*Part, name=P1\n*Node\n1, 0, 0, 0\n2, 1, 0, 0\n" + id + ", 0, 1, 0\n4, 0, 0, 1\n" +
        "*Element, type=C3D4\n1, 1, 2, " + id + ", 4\n*End Part\n*Assembly, name=A\n" +
        "*Instance, name=I1, part=P1\n*End Instance\n*End Assembly\n";
}
write("top.inp", abaqus("2147483647"));
write("beyond.inp", abaqus("99999999999999999999"));
mesh.Clear();
check(mesh.Import("ABAQUS", "top.inp") === 0, "node 2147483647 read");
check(mesh.Import("ABAQUS", "beyond.inp") === -1, "a node number beyond every integer refused");

var stl = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex nan 1 0\nendloop\nendfacet\nendsolid t\n";
write("nan.stl", stl);
check(geo.Import("stl", "nan.stl") === -1, "the geometry refuses the text STL with nan");
check(mesh.Import("STL", "nan.stl") === -1, "the mesh store refuses the text STL with nan");
print("odd values ok");
