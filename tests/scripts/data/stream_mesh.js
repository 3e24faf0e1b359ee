// A 3-D run with the result stream on, in the working folder: the mesh file beside the stream
// holds the model's 27 nodes and 8 elements (the checker reads it). A selection method acts on
// the console document's current set, here its empty default node set: no message.
kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.SetGroupBySel(3);
if (kelmor.GetElemValue(1, "Group") !== 1) throw new Error("an empty selection changes no group");
dyna.Set("Msr_Out 1");
dyna.Solve(5);
print("stream run done");
