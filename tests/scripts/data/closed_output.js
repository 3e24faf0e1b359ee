// Prints far more than a pipe holds, then builds a model and saves its state: the run reaches its
// end although the reader of its output has gone.
kelmor.GenBrick3D(1, 1, 2, 1, 1, 2, 1);
for (var i = 0; i < 20000; ++i) print("line " + i + " of the output that nobody reads any more");
kelmor.SetModel("linear");
dyna.Save("closed_output.sav");
print("closed output done");
