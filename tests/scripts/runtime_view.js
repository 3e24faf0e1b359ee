// The runtime binding's view, draw, geometric selection and mesh objects from the console: the
// view works on the offscreen view, and the files it writes are read back by lib/view_files.py
// (its lines are matched by the test case).
run("lib/assert.js");

var py = "/usr/bin/python3 " + GetSrcDir() + "lib/view_files.py ";
var start = GetCurDir();
sys("mkdir -p runtime_view && rm -f runtime_view/*");
cd(start + "/runtime_view");

// Two hexahedra side by side: x 0..2, y 0..1, z 0..1.
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);

// Rotations by degrees and by radians give the same picture.
view.SaveJpeg("plain.jpg");
view.Rotate(90, 0, 0, 1);
view.SaveJpeg("a.jpg");
view.Rotate(-90, 0, 0, 1);
view.SaveJpeg("back.JPG");
view.RotateR(1.5707963267948966, 0, 0, 1);
view.SaveJpeg("b.jpeg", 150);
view.RotateR(-1.5707963267948966, 0, 0, 1);
sys(py + "size a.jpg");
sys(py + "same a.jpg b.jpeg");
sys(py + "same plain.jpg a.jpg");
sys(py + "same plain.jpg back.JPG");

// Zoom, pan, a section and the background colour change the picture; TIFF and the appended
// extensions.
view.Zoom(2);
view.SaveJpeg("zoomed.png");
view.Zoom();
view.Pan(0.5, 0);
view.SaveTiff("panned");
view.Zoom();
view.Cut(1, 0.5, 0.5, 90, 0, 0);
view.Section(1, 0.5, 0.5, 90, 0, 0, false);
view.SetBkColor(0, 0, 255);
view.SaveTiff("blue.tiff");
view.SetBkColor(-5, 300, 0);
view.SaveJpeg("green.jpg", 85.9);
view.SetBkColor(0, 0, 0);
sys(py + "same plain.jpg zoomed.png.jpg");
sys(py + "size panned.tif");
sys(py + "corner blue.tiff");
sys(py + "corner green.jpg");

// A video of five frames at 25 frames a second.
view.BeginRec("v", 25);
for (var i = 0; i < 5; ++i) view.RecFrame();
view.EndRec();
view.EndRec();
sys(py + "video v.avi");

// A point drawn in white over the model.
draw.clear();
view.SaveJpeg("before_point.jpg");
draw.point(1, 2, 3);
draw.commit();
view.SaveJpeg("point.jpg");
sys(py + "point before_point.jpg point.jpg");
// A section with the view turned to face it: the picture of a view along -y differs from the one
// along z.
view.Section(1, 0.5, 0.5, 0, 90, 0, true);
view.SaveJpeg("adjusted.jpg");
sys(py + "same point.jpg adjusted.jpg");

// The mesh dump, read back by the checker, while `mesh` is this binding's: the meshing plug-in,
// loaded later, takes the name with an object of its own.
var ownMesh = typeof mesh.dump === "function" && typeof mesh.refresh === "function";
if (ownMesh) {
    mesh.dump("mesh.txt");
    sys(py + "mesh mesh.txt 12 2");
} else {
    print("mesh is the meshing plug-in's");
}

// The probe leaves nothing behind: a cancelled frame-rate dialog, a file in no folder.
view.BeginRec("nofps");
sys(py + "exists nofps.avi");
sel.dump("kept.avi");
view.BeginRec("kept.avi");
sys(py + "bytes kept.avi");
// A file that is no result stream: the import shows its refusal, which is the call's error.
expectThrows(function () { result.import("kept.avi"); }, "Failed to load the result file.\r\n");
check(result.GetStepNum() === 0, "and imports no step");

var usage = [
    ["view.SetActive(1)", undefined],
    ["view.Rotate(1, 2, 3)", undefined],
    ["view.RotateR(1)", undefined],
    ["view.Pan(1)", undefined],
    ["view.Zoom(1, 2)", undefined],
    ["view.SetBkColor(1, 2)", undefined],
    ["view.Cut(1)", "Usage: view.Cut();\nUsage: view.Cut(x, y, z, Yaw, Pitch, Roll);\nUsage: view.Cut(x, y, z, Yaw, Pitch, Roll, bAdjustView);"],
    ["view.Section(1, 2)", "Usage: view.Section();\nUsage: view.Section(x, y, z, Yaw, Pitch, Roll);\nUsage: view.Section(x, y, z, Yaw, Pitch, Roll, bAdjustView);"],
    ["view.SaveJpeg(1, 2, 3)", "Usage: view.SaveJpeg(strPath);\nUsage: view.SaveJpeg();\nUsage: view.SaveJpeg(strPath, nQuality);"],
    ["view.SaveTiff(1, 2)", "Usage: view.SaveTiff(strPath);"],
    ["view.BeginRec(1, 2, 3)", "Usage: view.BeginRec(strPath, nFps);\nUsage: view.BeginRec(strPath);\nUsage: view.BeginRec();"],
    ["view.RecFrame(1)", "Usage: view.RecFrame();"],
    ["view.EndRec(1)", "Usage: view.EndRec();"],
    ["view.Pan('1', 0)", "Invalid x argument"],
    ["view.Pan(1, true)", "Invalid y argument"],
    ["view.Zoom('2')", "Invalid scale argument"],
    ["view.Zoom(0)", "The scale must be a positive number."],
    ["view.Zoom(-1)", "The scale must be a positive number."],
    ["view.SetBkColor(1, 2, 'x')", "Invalid var argument"],
    ["view.Rotate('9', 0, 0, 1)", "Invalid ang argument"],
    ["view.Rotate(9, 0, 0, null)", "Invalid axialZ argument"],
    ["view.RotateR('9', 0, 0, 1)", "Invalid rad argument"],
    ["view.RotateR(9, 0, [], 1)", "Invalid axialY argument"],
    ["view.Cut(0, 0, 0, 'a', 0, 0)", "Invalid Yaw argument"],
    ["view.Section(0, 0, 0, 0, 0, 0, 1)", "Invalid bAdjustView argument"],
    ["view.SaveJpeg(5)", "Invalid filename argument"],
    ["view.SaveJpeg('q.jpg', 'high')", "Invalid nQuality argument"],
    ["view.SaveTiff({})", "Invalid filename argument"],
    ["view.BeginRec(7)", "Invalid filename argument"],
    ["view.BeginRec('r', '25')", "Invalid fps argument"],
    ["view.SaveJpeg('/no/such/folder/x.jpg')", "Can not open file /no/such/folder/x.jpg for writing: No such file or directory."],
    ["view.BeginRec('/no/such/folder/x', 25)", "Can not open file /no/such/folder/x.avi for writing: No such file or directory."],
    ["view.RecFrame()", "No recording is open."],
    ["draw.point(1, 2)", "Usage: draw.point(x, y, z);"],
    ["draw.point(1, 2, '3')", "Invalid z argument"],
    ["draw.line3d(1, 2, 3, 4, 5)", "Usage: draw.line3d(x0, y0, z0, x1, y1, z1);"],
    ["draw.line3d(1, 2, 3, 4, true, 6)", "Invalid y1 argument"],
    ["draw.polygon(0, 0, 0, 1, 0, 0, 0, 1)", "Usage: draw.polygon(x0, y0, z0, x1, y1, z1, x2, y2, z2[, ...]);"],
    ["draw.polygon(0, 0, 0, 1, 0, 0, 0, 1, 0, 1)", "Usage: draw.polygon(x0, y0, z0, x1, y1, z1, x2, y2, z2[, ...]);"],
    ["draw.polygon(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 2, 0)", undefined],
    ["draw.polygon(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 'y', 0)", "Invalid y4 argument"],
    ["draw.polygon('x', 0, 0, 1, 0, 0, 0, 1, 0)", "Invalid x0 argument"],
    ["draw.clear(1, 2)", "Usage: draw.clear();\nUsage: draw.clear([polygon | point | line3d]);"],
    ["draw.clear('point')", undefined],
    ["draw.setcolor(1, 2)", "Usage: draw.SetColor(r, g, b);\nUsage: draw.setcolor(r, g, b);"],
    ["draw.SetColor(1, 2, '3')", "Invalid b argument"],
    ["draw.Set('AutoZoom')", "Usage: draw.Set(<vName>, <value>);"],
    ["draw.Set(1, true)", "Invalid vName argument"],
    ["draw.Set('autozoom', true)", "The argument is not a valid property."],
    ["draw.Set('AutoZoom', 1)", "Invalid type, should be true or false."],
    ["draw.Get()", "Usage: var <value> = draw.Get(<vName>);"],
    ["draw.Get(1)", "Invalid vName argument"],
    ["draw.Get('Autozoom')", "The argument is not a valid property."],
    ["draw.commit(1)", "Usage: draw.commit();"],
    ["mesh.refresh(1)", "Usage: mesh.Refresh();"],
    ["mesh.dump(1)", "Invalid filename argument"],
    ["mesh.dump(1, 2)", "Usage: dumpmesh();\nUsage: dumpmesh(filename);"],
    ["mesh.dump('/no/such/folder/m.txt')", "Can not open file for writing."],
    ["vwctrl.Update(1)", undefined],
    ["result.import()", undefined],
    ["result.import(3)", "Invalid filename argument"],
    ["doc.ReadPar(1)", undefined],
];
for (var k = 0; k < usage.length; ++k) {
    var text = usage[k][0], want = usage[k][1];
    if (!ownMesh && text.indexOf("mesh.") === 0) continue;
    if (want === undefined)
        check(eval(text) === undefined, text + " returns undefined");
    else
        expectThrows(function () { eval(text); }, want);
}

// The AutoZoom accessor lives on draw alone.
check(draw.AutoZoom === true && draw.Get("AutoZoom") === true, "AutoZoom starts true");
expectThrows(function () { draw.AutoZoom = 1; }, "Invalid type, should be true or false.");
draw.AutoZoom = false;
check(draw.Get("AutoZoom") === false, "draw.AutoZoom = false reaches draw.Set");
var plain = {};
plain.AutoZoom = 1;
check(plain.AutoZoom === 1 && draw.AutoZoom === false, "a plain object's AutoZoom is its own");
draw.AutoZoom = true;

// Geometric selections on the two elements.
var geometric = [
    "sel.box(node, 0, 1, 0, 1, 0, 1)",
    "sel.box('NODE', 0.5, 2, -1, 2, -1, 2)",
    "sel.box(node, 0, 1, 0, 1, 0, 1, add)",
    "sel.box(node, 0, 1, 0, 1, 0, 1, 'Sub')",
    "sel.box(node, -1, 3, -1, 3, -1, 3, inter)",
    "sel.box(elem, -1, 3, -1, 3, -1, 3)",
    "sel.sphere(node, 0, 0, 0, 0, 0.1)",
    "sel.cyl(node, 0, 0, 0, 2, 0, 0, 0, 0.1)",
    "sel.cyl(elem, 0, 0.5, 0.5, 2, 0.5, 0.5, 0, 0.1)",
    "sel.sphere('elem', 0.5, 0.5, 0.5, 0, 0.1, 'inter')",
    "sel.box(face, -1, 3, -1, 3, -1, 0.5)",
];
for (var g = 0; g < geometric.length; ++g) {
    print(geometric[g]);
    check(typeof eval(geometric[g]) === "string", geometric[g] + " returns a reference");
}
var refusals = [
    ["sel.box(node, 0, 1, 0, 1, 0)", "Usage: sel.box(ObjType, x0, x1, y0, y1, z0, z1);\nUsage: sel.box(ObjType, x0, x1, y0, y1, z0, z1, add | sub | int);"],
    ["sel.sphere(node, 0, 0, 0, 1)", "Usage: sel.sphere(ObjType, cx, cy, cz, r, R);\nUsage: sel.sphere(ObjType, cx, cy, cz, r, R, add | sub | int);"],
    ["sel.cyl(node, 0, 0, 0, 1, 1, 1, 1)", "Usage: sel.cyl(ObjType, x0, y0, z0, x1, y1, z1, r, R);\nUsage: sel.cyl(ObjType, x0, y0, z0, x1, y1, z1, r, R, add | sub | int);"],
    ["sel.box(edge, 0, 1, 0, 1, 0, 1)", "Invalid type."],
    ["sel.box('nodes', 0, 1, 0, 1, 0, 1)", "Invalid type."],
    ["sel.box(node, 0, 1, 0, 1, 0, 1, 'int')", "Invalid type."],
    ["sel.box(node, 0, 1, 0, 1, 0, 1, add)", "Can not operate between different types of object."],
    ["sel.box(node, 0, '1', 0, 1, 0, 1)", "Invalid x1 argument"],
    ["sel.sphere(node, 0, 0, 0, 0, null)", "Invalid R argument"],
    ["sel.cyl(node, 0, 0, 0, 1, 1, 1, 'r', 1)", "Invalid r argument"],
    ["sel.pick(1)", "Invalid type."],
    ["sel.pick(node, 1)", "Usage: sel.pick(ObjType);"],
];
for (var r = 0; r < refusals.length; ++r) {
    var kept = sel.size() + sel.name();
    expectThrows(function () { eval(refusals[r][0]); }, refusals[r][1]);
    check(sel.size() + sel.name() === kept, refusals[r][0] + " changes nothing");
}
// Without a window the pick leaves the channel as it is and returns its reference.
check(typeof sel.pick(node) === "string", "sel.pick returns the current channel's reference");
// A new channel has no type: its first filling must replace.
sel.new("fresh");
expectThrows(function () { sel.sphere(node, 0, 0, 0, 0, 1, add); }, "Can not operate between different types of object.");
sel.sphere(node, 0, 0, 0, 0, 1);
// A group filter that no element matches.
sel.group(7);
sel.sphere(node, 0, 0, 0, 0, 1);
sel.group();
sel.box(intface, 0, 1, 0, 1, 0, 1);
check(sel.name() === "fresh", "the channel keeps its name");

cd(start);
print("runtime view ok");
