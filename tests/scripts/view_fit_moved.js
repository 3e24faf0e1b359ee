// Fitting the view after a result build has moved the rotation centre: a block carried 0.5 m
// along x by a fixed velocity is drawn displaced, and view.Zoom(), draw.commit (AutoZoom) and a
// fit after a turn each frame it in the picture (lib/view_files.py framed); a tall column seen
// from the side is framed by the fit under the turn. Frame rates that a
// video cannot keep are refused before any file is made.
run("lib/assert.js");

var py = "/usr/bin/python3 " + GetSrcDir() + "lib/view_files.py ";
var start = GetCurDir();
sys("mkdir -p view_fit_moved && rm -f view_fit_moved/*");
cd(start + "/view_fit_moved");

kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
dyna.Set("If_Virtural_Mass 0");
kelmor.SetLocalDamp(0);
dyna.Set("Time_Step 1e-4");
kelmor.FixV("x", 2.0, "x", -1, 2);
kelmor.FixV("yz", 0.0, "x", -1, 2);
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Output_Interval 1000000");
view.SaveJpeg("rest.jpg");
dyna.DynaCycle(0.25);
var ux = kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 1), "Displace", 1);
near(ux, 0.5, 1e-3, "the block moved 0.5 m");
near(kelmor.GetNodeValue(kelmor.GetNodeID(1, 1, 1), "Displace", 2), 0, 1e-12, "and not along y");

// Shown at scale 1 the block sits 0.5 m to the right: its centre became the rotation centre.
result.ShowStep(result.GetStepNum() - 1);
view.Zoom();
view.SaveJpeg("zoom.jpg");
sys(py + "framed zoom.jpg");
// A drawing committed with AutoZoom fits the view the same way.
view.Pan(0.3, 0.2);
draw.line3d(0.6, 0.4, 0.5, 0.7, 0.6, 0.5);
draw.commit();
view.SaveJpeg("commit.jpg");
sys(py + "framed commit.jpg");
sys(py + "same zoom.jpg commit.jpg");
// A quarter turn first (the cube shows a square again), then the fit.
view.Rotate(90, 0, 1, 0);
view.Zoom();
view.SaveJpeg("turned.jpg");
sys(py + "framed turned.jpg");

// A column 2 m high (z) on a base of 0.4 m, seen from the side: the fit frames it under the

dyna.Clear();
mesh.Clear();
kelmor.GenBrick3D(0.4, 0.4, 2, 1, 1, 5, 1);
view.Rotate(-90, 1, 0, 0);
view.Zoom();
view.SaveJpeg("column_turned_first.jpg");
sys(py + "ratio column_turned_first.jpg");
view.Rotate(90, 1, 0, 0);
view.Zoom();
view.Rotate(-90, 1, 0, 0);
view.Zoom();
view.SaveJpeg("column_turned_after.jpg");
sys(py + "same column_turned_first.jpg column_turned_after.jpg");

var rates = [0, -5, NaN, Infinity, 1e-4, 1e12];
for (var i = 0; i < rates.length; ++i) {
    expectThrows(function () { view.BeginRec("rate" + i + ".avi", rates[i]); },
                 "The frame rate must be at least 0.0005 and below 4294967 frames per second.");
    sys(py + "exists rate" + i + ".avi");
}
// The least rate the stream keeps: one frame per 1000 s.
view.BeginRec("slow.avi", 0.001);
view.RecFrame();
view.EndRec();
sys(py + "video slow.avi");
cd(start);
print("view fit moved ok");
