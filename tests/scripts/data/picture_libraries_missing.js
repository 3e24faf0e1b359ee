// Run by picture_libraries.js in a console of its own after a file that sets `what`: "tiff-first"
// draws both pictures, the TIFF first; "jpeg", "tiff" and "view" run with the library of that
// picture (or of the view) an empty file ahead on the library path. Prints what it sees on lines
// the caller keeps.
kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1);
view.Rotate(30, 1, 1, 0);
if (what === "tiff-first") {
    view.SaveTiff("then.tif");
    view.SaveJpeg("first.jpg");
    print("other order drawn");
} else {
    // A picture refused twice (a failed load is tried again), the message each time; a new
    // file is not made and an existing one keeps its bytes.
    var save = function (path) {
        if (what === "tiff") view.SaveTiff(path);
        else view.SaveJpeg(path);
    };
    var extension = what === "tiff" ? ".tif" : ".jpg";
    sys("printf 'old bytes' > kept" + extension);
    for (var i = 0; i < 2; ++i) {
        try {
            save("new" + extension);
            print("drawn: no refusal");
        } catch (e) {
            print("refused: " + e.message);
        }
    }
    try {
        save("kept" + extension);
    } catch (e) {}
    sys("[ -e new" + extension + " ] && echo 'new file made' || echo 'absent: new" + extension + "'");
    sys("[ \"$(cat kept" + extension + ")\" = 'old bytes' ] && echo 'kept: kept" + extension +
        " holds its bytes' || echo 'kept file changed'");
    // The model is as it was, and a calculation runs.
    kelmor.SetModel("linear");
    kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
    kelmor.FixV("xyz", 0, "x", -0.001, 0.001);
    dyna.Solve(10);
    print("after the refusals: solved");
}
