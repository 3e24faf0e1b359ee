// Free-field strips and corner columns built by script: element counts, a refused direction that
// changes nothing, and the argument texts.
run("lib/assert.js");
function expectBlocks(n, what) {
    var got = dyna.GetValue("Total_Block_Num");
    check(got === n, what + ": " + n + " elements expected, got " + got);
}

// A 2-D layer of 4 x 3 quadrilaterals: one strip element per edge of each lateral side.
kelmor.GenBrick2D(4, 3, 4, 3, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
expectBlocks(12, "layer");
expectRefused(function () { kelmor.SetFreeFieldBound("X", -0.01, 0.01); }, "Set free field condition, the direction string could only be: x, y, z");
expectBlocks(12, "capital direction");
expectRefused(function () { kelmor.SetFreeFieldBound("x", 0.01, -0.01); }, "Set free field condition, the input low limit is greater than the top limit");
expectBlocks(12, "reversed band");
// A band that reaches the centroids of edges along x (normals along y) builds nothing.
expectRefused(function () { kelmor.SetFreeFieldBound("x", -0.01, 0.51); }, "should be parallel to one direction of Cartesian coordinates");
expectBlocks(12, "band across edges of another direction");
kelmor.SetFreeFieldBound("x", -0.01, 0.01);
expectBlocks(15, "left strip");
kelmor.SetFreeFieldBound("x", 3.99, 4.01);
expectBlocks(18, "right strip");
dyna.Solve(10);
expectThrows(function () { kelmor.SetFreeFieldBound(1, 0, 1); }, "Invalid DirName argument.\r\n");
expectThrows(function () { kelmor.SetFreeFieldBound("x", "0", 1); }, "invalid fLow argument\r\n");
expectThrows(function () { kelmor.SetFreeFieldBound("x", 0, null); }, "invalid fUp argument\r\n");
expectThrows(function () { kelmor.SetFreeFieldBound("x", 0); }, "Usage: kelmor.SetFreeFieldBound(DirName,fLow, fUp);\n");
expectThrows(function () { kelmor.SetFreeFieldBound3DColumn(0); }, "Usage: kelmor.SetFreeFieldBound3DColumn();\n");
expectBlocks(18, "after the refused calls");
dyna.Clear();

// A 3-D box of 2 x 2 x 2 bricks with strips on its x-min and y-min planes and the columns of
// their corner, one per element layer.
kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.SetFreeFieldBound3DColumn();
expectBlocks(8, "columns without strips");
kelmor.SetFreeFieldBound("x", -0.01, 0.01);
expectBlocks(12, "x strip");
kelmor.SetFreeFieldBound3DColumn();
expectBlocks(12, "columns with one direction only");
kelmor.SetFreeFieldBound("y", -0.01, 0.01);
expectBlocks(16, "y strip");
kelmor.SetFreeFieldBound3DColumn();
expectBlocks(18, "corner columns");
dyna.Solve(10);
print("free field ok");
