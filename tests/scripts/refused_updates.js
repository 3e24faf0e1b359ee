// A refused update leaves the picture as it was: a plot of a value that does not exist, a DelVar
// of a variable that does not exist, and view commands that would leave no view to draw are
// refused, and the next picture is byte for byte the one before (the closing lines of the case
// match the "identical" lines printed here). A picture path without a file name is refused and
// writes nothing, and a section set before dyna.Clear() stays until view.Cut() ends it.
run("lib/assert.js");

var start = GetCurDir();
sys("mkdir -p refused_updates && rm -rf refused_updates/*");
cd(start + "/refused_updates");

function same(a, b) {
    sys("cmp -s " + a + " " + b + " && echo '" + a + " " + b + " identical' || echo '" + a + " " + b + " differ'");
}

// A column of 2 x 2 x 4 hexahedra under gravity on a fixed base, five cycles solved.
function column() {
    dyna.Clear();
    kelmor.GenBrick3D(2, 2, 4, 2, 2, 4, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 35, 0);
    dyna.Set("Gravity 0 0 -9.8");
    kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    dyna.Solve(5);
}

// The first picture after a failed plot (the first of the session, drawn anew from the step) is
// the solved step's, as the same model shows it without the plot; so is the one after a plot
// that failed after one that succeeded.
column();
expectRefused(function () { dyna.Plot("Elem", "nosuch"); }, "There is no element value named nosuch to get! Please check!");
view.SaveJpeg("after_plot.jpg");
column();
view.SaveJpeg("solved.jpg");
same("solved.jpg", "after_plot.jpg");
dyna.Plot("Elem", "Volume");
view.SaveJpeg("volume.jpg");
expectRefused(function () { dyna.Plot("Node", "nosuch"); }, "There is no node value named nosuch to get! Please check!");
dyna.Plot("Particle", "nosuch");
view.SaveJpeg("volume_again.jpg");
same("volume.jpg", "volume_again.jpg");

// DelVar of a variable the set does not hold.
column();
expectThrows(function () { DelVar(99); }, "CVarset bound exceeded.\r\n");
expectThrows(function () { DelVar(-1); }, "CVarset bound exceeded.\r\n");
view.SaveJpeg("after_delvar.jpg");
same("solved.jpg", "after_delvar.jpg");

// View commands whose turn, shift or scale cannot be drawn: refused, the view as it was.
view.SaveJpeg("base.jpg");
var turn = "The rotation angle must be a finite number and the axis a vector that is not zero.";
var shift = "The shifts x and y must be finite numbers.";
var far = "The shift moves the view too far to be drawn; the view is unchanged.";
var scale = "The scale makes the view too small or too large to be drawn; the view is unchanged.";
[
    [function () { view.Rotate(30, 0, 0, 0); }, turn],
    [function () { view.Rotate(NaN, 0, 0, 1); }, turn],
    [function () { view.Rotate(30, NaN, 0, 1); }, turn],
    [function () { view.Rotate(30, 1e-60, 0, 0); }, turn],
    [function () { view.RotateR(Infinity, 0, 0, 1); }, turn],
    [function () { view.RotateR(1, 0, -Infinity, 0); }, turn],
    [function () { view.RotateR(1e300, 1, 0, 0); }, turn],
    [function () { view.Pan(Infinity, 0); }, shift],
    [function () { view.Pan(0, NaN); }, shift],
    [function () { view.Pan(1e308, 1e308); }, far],
    [function () { view.Pan(1e12, 0); }, far],
    [function () { view.Zoom(1e300); }, scale],
    [function () { view.Zoom(1e-300); }, scale]
].forEach(function (c) { expectThrows(c[0], c[1]); });
view.SaveJpeg("refused.jpg");
same("base.jpg", "refused.jpg");
// What can be drawn still turns, shifts and scales the view.
view.Rotate(30, 0, 0, 2);
view.Pan(0.5, 0);
view.Zoom(1e3);
view.SaveJpeg("moved.jpg");
same("base.jpg", "moved.jpg");

// A path that ends in a folder names no file.
sys("mkdir -p pictures");
expectThrows(function () { view.SaveJpeg("pictures/"); },
             "The path \"pictures/\" names no file; nothing was written.");
expectThrows(function () { view.SaveTiff("pictures/"); },
             "The path \"pictures/\" names no file; nothing was written.");
sys("ls -A pictures | wc -l | sed 's/^/pictures holds /'");

// A cut set before dyna.Clear() stays on the next model: the column cut at mid-height shows its
// section; view.Cut() without arguments ends the cut, and the whole column is drawn again.
column();
view.SaveJpeg("whole.jpg");
view.Cut(1, 1, 2, 0, 0, 0);
view.SaveJpeg("cut.jpg");
same("whole.jpg", "cut.jpg");
column();
view.SaveJpeg("cut_after_clear.jpg");
same("cut.jpg", "cut_after_clear.jpg");
view.Cut();
view.SaveJpeg("uncut.jpg");
same("whole.jpg", "uncut.jpg");
view.Cut();  // no cut shown: nothing to end, and no window to ask for a plane
view.SaveJpeg("uncut_again.jpg");
same("uncut.jpg", "uncut_again.jpg");
cd(start);
print("refused updates ok");
