// A picture of result contours without a window: a confined column lying along x, pulled by a
// body force along -x, and its displacement Ux drawn into a JPEG by the console.
//
// The column of length L, fixed at x = 0, on rollers along its sides, under a body force rho*g
// along -x, has Ux(x) = -rho*g*(L*x - x^2/2) / M, with M = E(1-nu)/((1+nu)(1-2nu)) the
// constrained modulus: at the free end Ux = -rho*g*L^2 / (2*M).
//
// Which result is drawn: result.ShowStep(n) picks the step; the shown result item is the
// document's (the component picked in the GUI's Result tree, kept in the document file). A new
// document shows item 0, the first component of the first variable the kernel publishes: Ux of
// "Displace", which is why the column lies along x. To draw another component headless, pick it
// in the GUI, save the document and run the script with tovrix-console --doc MODEL.qvx.
var L = 10.0, n = 20, rho = 2000.0, E = 1.0e8, nu = 0.25, g = 10.0, tolerance = 0.01;
var M = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
var endExact = -rho * g * L * L / (2 * M);

print("Column along x under a body force: L = " + L + " m, analytic Ux at the free end = " +
      endExact.toExponential(4) + " m");
dyna.Clear();
kelmor.GenBrick3D(L, 1.0, 1.0, n, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
kelmor.FixV("x", 0, "x", -0.001, 0.001);
kelmor.FixV("yz", 0, "x", -0.001, L + 0.001);
dyna.Set("Gravity " + (-g) + " 0 0");
kelmor.ApplyGravity();
dyna.Set("UnBalance_Ratio 1e-6");
dyna.Set("Exit_Iter 200000");
// One result step published to the document at the end of the solve.
dyna.Set("Auto_Put_Data_To_Host 1");
dyna.Set("Output_Interval 1000000");
dyna.Solve();

var end = kelmor.GetNodeValue(kelmor.GetNodeID(L, 0, 0), "Displace", 1);
var error = Math.abs(end - endExact) / Math.abs(endExact);
print("Ux at the free end: " + end.toExponential(4) + " m (error " + (100 * error).toFixed(2) + " %)");
if (!(error <= tolerance)) throw new Error("the end displacement is off by " + (100 * error).toFixed(2) + " %");

result.ShowStep(result.GetStepNum() - 1);
view.Rotate(-90, 1, 0, 0);  // look along +y at the x-z plane
view.SaveJpeg("Result/column_ux.jpg");
view.Rotate(90, 1, 0, 0);  // and back: the view is the document's, which a clear keeps
print("Contours of Ux written to Result/column_ux.jpg (legend from " + endExact.toExponential(2) + " m to 0)");
print("Column along x: result matches the analytic answer.");
