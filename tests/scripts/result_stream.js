// The binary result stream and the display offset, read back by lib/result_stream_read.py and
// lib/result_picture.py (their lines are matched by the test case):
// - the stream lies in Result/ and starts with the first solve that has Msr_Out on, whether it
//   is on from the first solve or switched on after it; a stream rebuilt from the saved states
//   equals the one written during the run, frame by frame;
// - an imported stream is shown like stored steps: its last frame at once, then the frame that
//   result.ShowStep asks for, with its title;
// - a grid or particles moved after a solve are drawn at their new place: the published
//   RDispShow holds the offset; a grid moved before the solve is drawn there as well.
run("lib/assert.js");

var lib = GetSrcDir() + "lib/";
var read = "/usr/bin/python3 " + lib + "result_stream_read.py ";
var picture = "/usr/bin/python3 " + lib + "result_picture.py ";
var start = GetCurDir();
sys("rm -rf result_stream && mkdir -p result_stream");
cd(start + "/result_stream");

// A bar of eight hexahedra along x, held at x = 0 and pulled along +x by its weight: Ux grows
// along the bar and from output to output (every 100 cycles, each with its state dump).
function bar() {
    dyna.Clear();
    kelmor.GenBrick3D(4, 1, 1, 8, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e7, 0.25, 0, 0, 0, 0);
    kelmor.FixV("xyz", 0, "x", -0.001, 0.001);
    dyna.Set("Gravity 10 0 0");
    kelmor.ApplyGravity();
    dyna.Set("Output_Interval 100");
    dyna.Set("SaveFile_Out 1");
}

// Switched on after the first solve: the frames of the later solves.
bar();
dyna.Set("Msr_Out 0");
dyna.Solve(100);
dyna.Set("Msr_Out 1");
dyna.Solve(200);
sys(read + "frames Result/StonevaResult.msr");
sys("test -e StonevaResult.msr -o -e StonevaMesh.dat || echo nothing of the stream in the working folder");
sys("cp Result/StonevaResult.msr later.msr");

// On from the first solve: every frame, the same values at the same steps.
bar();
dyna.Set("Msr_Out 1");
dyna.Solve(100);
dyna.Solve(200);
sys(read + "frames Result/StonevaResult.msr");
var tip = kelmor.GetNodeValue(kelmor.GetNodeID(4, 0, 0), "Displace", 1);
check(tip > 0, "the free end moves along +x, Ux " + tip);
dyna.BuildMsrFromSavedStates(100, 100, 3);
check(kelmor.GetNodeValue(kelmor.GetNodeID(4, 0, 0), "Displace", 1) === tip, "the model is put back");
sys(read + "same Result/StonevaResult.msr Result/ZoziToQarn.msr");

// The imported stream: its last frame at once, in contours, then the frames asked for.
view.Rotate(0, 0, 0, 1);
result.import("Result/StonevaResult.msr");
view.SaveJpeg("imported.jpg");
sys(picture + "contours imported.jpg");
result.ShowStep(0);
view.SaveJpeg("frame0.jpg");
result.ShowStep(2);
view.SaveJpeg("frame2.jpg");
result.ShowStep(0);
view.SaveJpeg("frame0_again.jpg");
sys(picture + "contours frame0.jpg");
sys(read + "title frame0.jpg frame2.jpg");
sys(read + "title frame0.jpg frame0_again.jpg");
sys(read + "title frame2.jpg imported.jpg");
// A step committed after the import is shown from the store again.
dyna.PutStep();
check(result.GetStepNum() === 4, "four stored steps, got " + result.GetStepNum());

// Two blocks 1 m apart (the element between them removed); the right one moved 0.5 m towards
// the left one after the solve, or before it: drawn 0.5 m apart in both orders (the view fits
// the model as stored, so the moves stay within it).
function blocks(moveFirst) {
    dyna.Clear();
    result.clear();
    dyna.Set("Gravity 0 0 0");
    kelmor.GenBrick3D(3, 1, 1, 3, 1, 1, 1);
    kelmor.SetGroupByCoord(2, 1, 2, 0, 1, 0, 1);
    kelmor.SetGroupByCoord(3, 2, 3, 0, 1, 0, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e7, 0.25, 0, 0, 0, 0);
    kelmor.SetModel("none", 2);
    if (moveFirst) kelmor.MoveGrid([-0.5, 0, 0], 3, 3);
    dyna.Solve(10);
    var name = moveFirst ? "moved_first" : "moved_after";
    if (!moveFirst) {
        result.ShowStep(0);
        view.SaveJpeg("unmoved.jpg");
        sys(read + "gap unmoved.jpg");
        kelmor.MoveGrid([-0.5, 0, 0], 3, 3);
    }
    near(kelmor.GetNodeValue(kelmor.GetNodeID(2.5, 1, 1), "Coord", 1), 2.5, 1e-12, "the moved corner");
    dyna.PutStep();
    result.dump(name + ".txt");
    sys(read + "rdisp " + name + ".txt");
    result.ShowStep(result.GetStepNum() - 1);
    view.SaveJpeg(name + ".jpg");
    sys(read + "gap " + name + ".jpg");
}
blocks(false);
blocks(true);

// Two spheres 0.2 m apart; the second moved 0.1 m towards the first after the solve.
dyna.Clear();
result.clear();
sabulo.SingleCreate(1, 2, 0.4, 0, 0, 0);
sabulo.SingleCreate(2, 2, 0.4, 1, 0, 0);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 0, 0, 0);
sabulo.SetModel("linear");
dyna.Solve(10);
result.ShowStep(0);
view.SaveJpeg("spheres_before.jpg");
sys(read + "gap spheres_before.jpg");
sabulo.MoveByGroup(-0.1, 0, 0, 2, 2);
near(sabulo.GetParticleValue(2, "Centroid", 1), 0.9, 1e-12, "the moved sphere");
dyna.PutStep();
result.dump("spheres.txt");
sys(read + "rdisp spheres.txt");
result.ShowStep(1);
view.SaveJpeg("spheres_moved.jpg");
sys(read + "gap spheres_moved.jpg");

cd(start);
print("result stream ok");
