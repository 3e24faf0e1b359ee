// Made with --doc doc_step_pictures/steps.qvx: a bar of 4 x 2 x 2 hexahedra fixed at x = 0 and
// stepped 300 cycles with a step every 100 (three steps beside the document); the pictures of
// steps 1 and 2 while the steps are live, for doc_steps_show.js to compare with.
run(GetSrcDir() + "../lib/assert.js");
cd(GetCurDir() + "/doc_step_pictures");
kelmor.GenBrick3D(4, 2, 2, 8, 4, 4, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
kelmor.FixV("xyz", 0, "x", -0.001, 0.001);
dyna.Set("Output_Interval 100");
dyna.Solve(300);
check(result.GetStepNum() === 3, "three result steps, got " + result.GetStepNum());
result.ShowStep(1);
view.SaveJpeg("live1.jpg");
result.ShowStep(2);
view.SaveJpeg("live2.jpg");
print("doc steps made");
