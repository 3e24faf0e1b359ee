// The console's display control: notifications of the kernel and the plug-ins reach the model
// as in the GUI. A kernel mesh has its face topology for sel.box, a geometry drawn by geo.Draw
// is in the next picture without draw.commit, and a solved slope's picture after
// result.ShowStep shows its displacement contours with the legend's labels inside the picture
// (lib/result_picture.py reads the pictures back; its lines are matched by the test case).
run("lib/assert.js");

var py = "/usr/bin/python3 " + GetSrcDir() + "lib/result_picture.py ";
var start = GetCurDir();
sys("mkdir -p console_display && rm -f console_display/*");
cd(start + "/console_display");

run(GetSrcDir() + "data/display_parity.js");
sys(py + "geometry parity_before.jpg parity_geo.jpg");

// A vertical cut in elastic ground: 20 m long, 10 m high, plane strain, the back and the base
// held. Under gravity the free face moves out (Ux > 0, largest at the face) and nothing moves
// the other way.
mesh.Clear();
geo.DrawClear();
geo.Clear();
dyna.Clear();
kelmor.GenBrick3D(20, 1, 10, 20, 1, 10, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.3, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.FixV("y", 0, "y", -0.001, 1.001);
kelmor.FixV("x", 0, "x", -0.001, 0.001);
dyna.Set("Gravity 0 0 -10");
kelmor.ApplyGravity();
dyna.Set("UnBalance_Ratio 1e-5");
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Output_Interval 100000");
dyna.Solve();
check(result.GetStepNum() === 1, "one result step, got " + result.GetStepNum());
var face = kelmor.GetNodeValue(kelmor.GetNodeID(20, 0, 5), "Displace", 1);
check(face > 0, "the face moves out, Ux " + face);
result.ShowStep(0);
view.Rotate(-90, 1, 0, 0);  // look along +y at the x-z plane
view.SaveJpeg("slope.jpg");
view.SaveTiff("slope.tif");
sys(py + "contours slope.jpg");
sys(py + "contours slope.tif");
// A video of the shown step: its frames are the same picture.
view.BeginRec("slope", 5);
view.RecFrame();
view.EndRec();
sys("ffmpeg -v error -y -i slope.avi -frames:v 1 slope_frame.png");
sys(py + "contours slope_frame.png");

// Each picture shows the step asked for, the first one too (a step that left memory is read
// back from the result pair): steps 1, 2 and 1 of three stored at cycles 100, 200 and 300.
dyna.Clear();
kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "x", -0.001, 0.001);
dyna.Set("Output_Interval 100");
dyna.Solve(300);
check(result.GetStepNum() === 3, "three result steps, got " + result.GetStepNum());
result.ShowStep(1);
view.SaveJpeg("step1.jpg");
result.ShowStep(2);
view.SaveJpeg("step2.jpg");
result.ShowStep(1);
view.SaveJpeg("step1_again.jpg");
sys(py + "titles step1.jpg step1_again.jpg");
sys(py + "titles step1.jpg step2.jpg");

// A cut of the shown step keeps its contours: the bar cut across x at its middle, seen from the
// side, shows the displacement of its remaining half.
result.ShowStep(2);
view.Rotate(-90, 1, 0, 0);
view.Cut(2, 1, 1, 90, 0, 0);
view.SaveJpeg("step2_cut.jpg");
sys(py + "contours step2_cut.jpg");
cd(start);
print("console display ok");
