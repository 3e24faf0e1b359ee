// A grouted rock bolt pulled out of a block.
//
// A bolt of diameter d and modulus E is bonded over its length L to a host that does not move,
// through a grout of stiffness k per unit bond area and unit slip. Under a head load P the axial
// force decays along the bolt as the shear-lag solution
//     N(x) / P = sinh(b (L - x)) / sinh(b L),   b = sqrt(k pi d / (E A)),
// and the head slips by P coth(b L) / (E A b). With a grout cohesion c and no friction the bond
// fails everywhere at once when the head force reaches c pi d L (bond strength times perimeter
// times length), the peak: pulled at a steady speed, the bolt then slides out carrying that force.
// Tolerances: 5 % for the elastic part, 0.5 % for the peak and the sliding force.
var d = 0.025, E = 200e9, k = 1e9, L = 3.0, P = 1e5, c = 1e6;
var A = Math.PI * d * d / 4, EA = E * A, b = Math.sqrt(k * Math.PI * d / EA);
var n = 30, h = L / n;                     // segments
var tolerance = 0.05;                      // elastic part (shear-lag solution)
var pullTolerance = 0.005;                 // pull-out force

// One thread: thirty segments cost less than a team's barriers (some 40 times less here).
var threadsBefore = dyna.GetValue("Para_Threads_Num");
dyna.Set("Para_Threads_Num 1");
print("Grouted bolt: d = " + d + " m, E = " + E + " Pa, grout " + k + " N/m3, L = " + L + " m, beta = " +
      b.toFixed(4) + " 1/m");
function bolt(length, segments, model) {
    dyna.Clear();
    kelmor.GenBrick3D(4, 1, 1, 4, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
    dyna.Set("Bar_Couple_Type 1");
    bar.CreateByCoord("blot", [0.3, 0.5, 0.5], [0.3 + length, 0.5, 0.5], segments);
    bar.SetPropByID([d, 7800, E, 0.3, 1e15, 1e15, c, 0, k, 0.8, 0], 1, 1, 1, segments);
    bar.SetModelByID(model, 1, 1);
}

// The elastic bond under the head load: the host never moves (only the bar step runs).
bolt(L, n, "linear");
bar.ApplyForceByID([-P, 0, 0], 1, 1, 1, 1);
for (var i = 0; i < 20000; ++i) bar.Solver();
var worst = 0;
[0.5, 1.0, 2.0].forEach(function (x) {
    var s = x / h - 0.5, j = Math.floor(s), t = s - j;
    var N = (1 - t) * bar.GetSegValue(1, j + 1, "LocalForce", 3) + t * bar.GetSegValue(1, j + 2, "LocalForce", 3);
    var exact = Math.sinh(b * (L - x)) / Math.sinh(b * L);
    print("  N(" + x + ") / P = " + (N / P).toFixed(4) + " (analytic " + exact.toFixed(4) + ")");
    worst = Math.max(worst, Math.abs(N / P - exact) / exact);
});
var head = -bar.GetNodeValue(1, 1, "Displace", 1), headExact = P / (EA * b * Math.tanh(b * L));
print("  head slip " + head.toExponential(4) + " m (analytic " + headExact.toExponential(4) + ")");
worst = Math.max(worst, Math.abs(head - headExact) / headExact);
if (!(worst <= tolerance)) throw new Error("grouted bolt off by " + worst);

// Pull-out of a 2 m bolt at a steady head speed.
bolt(2.0, 20, "failure");
bar.FixVelByID([true, false, false], [-2e-6, 0, 0], 1, 1, 1, 1);
// The bond force (the grout forces summed over the bolt's nodes), its peak over the pull.
function bondForce() {
    var sum = 0;
    for (var m = 1; m <= 21; ++m) sum += bar.GetNodeValue(1, m, "GrLocalForce", 3);
    return Math.abs(sum);
}
var peak = 0;
for (var i = 1; i <= 6000; ++i) {
    bar.Solver();
    if (i % 100 === 0) peak = Math.max(peak, bondForce());
}
var bond = bondForce(), capacity = c * Math.PI * d * 2.0;
print("  peak pull-out force " + peak.toFixed(1) + " N, " + bond.toFixed(1) + " N at the end (analytic c pi d L = " +
      capacity.toFixed(1) + " N)");
if (!(Math.abs(peak - capacity) <= pullTolerance * capacity)) throw new Error("pull-out peak off");
if (!(Math.abs(bond - capacity) <= pullTolerance * capacity)) throw new Error("pull-out force off");
dyna.Set("Para_Threads_Num " + threadsBefore);  // a clear keeps the thread count
print("Grouted bolt: result matches the analytic answer.");
