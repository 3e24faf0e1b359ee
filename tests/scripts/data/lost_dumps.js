// The dumps, exports and pictures of a model, written where files cannot grow past 512 bytes:
// each says that it failed and leaves no cut file behind; the checker runs it under the limit.
kelmor.GenBrick3D(1, 1, 1, 4, 4, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
kelmor.ApplyGravity();
dyna.Solve(2);
sel.box(node, -1, 2, -1, 2, -1, 2);
mesh.GetMesh();

// Each raises with its reason (or answers -1 after its message).
var writers = [
    ["result.txt", function () { result.dump("result.txt"); }],
    ["selection.bin", function () { sel.dump("selection.bin"); }],
    ["store.dat", function () { return mesh.Export(1, "store.dat"); }],
    ["picture.jpg", function () { view.SaveJpeg("picture.jpg"); }],
    ["picture.tif", function () { view.SaveTiff("picture.tif"); }],
];
for (var i = 0; i < writers.length; ++i) {
    var answer;
    try {
        answer = writers[i][1]();
    } catch (e) {
        answer = "raised";
        print(e.message);
    }
    if (answer !== "raised" && answer !== -1) throw new Error(writers[i][0] + " reported success: " + answer);
    sys("test -e " + writers[i][0] + " && echo 'left " + writers[i][0] + "' || echo 'gone " + writers[i][0] + "'");
}
print("lost dumps done");
