// Run with --doc doc_step_pictures/steps.qvx after doc_steps_make.js: the stored steps of the
// reopened document are shown with their contours and titles, as they were while live.
run(GetSrcDir() + "../lib/assert.js");
var py = "/usr/bin/python3 " + GetSrcDir() + "../lib/result_picture.py ";
cd(GetCurDir() + "/doc_step_pictures");
check(result.GetStepNum() === 3, "three stored steps, got " + result.GetStepNum());
result.ShowStep(1);
view.SaveJpeg("stored1.jpg");
result.ShowStep(2);
view.SaveJpeg("stored2.jpg");
sys(py + "contours stored1.jpg");
sys(py + "contours stored2.jpg");
sys(py + "titles live1.jpg stored1.jpg");
sys(py + "titles live2.jpg stored2.jpg");
sys(py + "titles stored1.jpg stored2.jpg");
print("doc step pictures ok");
