// A one-dimensional column hit at its base by a velocity pulse, with a quiet (absorbing) base.
//
// A laterally confined column of height H carries a constrained P wave at the speed
// cp = sqrt(M / rho), M = E (1 - nu) / ((1 + nu) (1 - 2 nu)) the constrained modulus. A half-sine
// velocity pulse of amplitude v0 driven into the base travels up and:
//   - reaches a station at height d at t = d / cp (its peak at d / cp + T / 2, T the pulse length),
//     with the particle velocity v0;
//   - doubles at the free top: the surface moves at 2 v0 while the pulse reflects there;
//   - travels back down and leaves through the quiet base (a dashpot rho cp per unit area), so the
//     column is left at rest instead of ringing.
// Real masses (virtual mass off), no damping, on the kernel's own step. dyna.DynaCycle(t) runs
// until the clock reads t.
var H = 120.0;           // column height, m (cells of 1 m)
var rho = 2000.0;        // density, kg/m3
var E = 1.0e8;           // Young's modulus, Pa
var nu = 0.25;           // Poisson's ratio
var v0 = 0.01;           // pulse amplitude, m/s
var station = 60.0;      // height of the mid station, m
var tolerance = 0.03;    // tolerance, relative to the expected amplitude (v0 where it is 0)

var M = E * (1 - nu) / ((1 + nu) * (1 - 2 * nu));
var cp = Math.sqrt(M / rho);
var T = 24.0 / cp;       // the pulse spans 24 cells

print("Column hit by a velocity pulse: H = " + H + " m, cp = " + cp.toFixed(2) + " m/s, pulse " +
      (T * 1000).toFixed(2) + " ms, v0 = " + v0 + " m/s");
dyna.Clear();
kelmor.GenBrick3D(1.0, 1.0, H, 1, 1, H, 1);
kelmor.SetModel("linear");
kelmor.SetMat(rho, E, nu, 0, 0, 0, 0);
kelmor.SetLocalDamp(0);
// Lateral rollers everywhere: a constrained (one-dimensional) wave.
kelmor.FixV("xy", 0, "z", -0.001, H + 0.001);
// The base absorbs what comes down; while the pulse lasts its nodes follow the driven velocity.
kelmor.SetQuietBoundByPlane([0, 0, 1], [0, 0, 0], 0.01);
kelmor.ApplyDynaSinVarByCoord("velocity", false, [0, 0, 1], 0, v0, 2 * T, 0, 0, T, [-1, 2], [-1, 2], [-0.001, 0.001]);
dyna.Set("If_Virtural_Mass 0");  // real masses: a dynamic run
// The computed step allows for the base dashpot: a dashpot c on a node of mass m needs
// m >= k dt^2 / 4 + c dt / 2, which here gives about half the transit time of a 1 m cell.
dyna.TimeStepCorrect(1);
var dt = dyna.GetValue("Time_Step");
print("time step " + dt.toExponential(4) + " s (" + (dt * cp).toFixed(3) + " of a cell's transit time)");

function velocity(z) { return kelmor.GetNodeValue(kelmor.GetNodeID(0, 0, z), "Velocity", 3); }
var worst = 0;
function check(what, measured, expected) {
    var error = Math.abs(measured - expected) / (expected !== 0 ? Math.abs(expected) : v0);
    worst = Math.max(worst, error);
    print("  " + what + ": " + measured.toExponential(4) + " m/s (analytic " + expected.toExponential(4) +
          " m/s, error " + (100 * error).toFixed(2) + " %)");
}

// The pulse's peak passes the station at d / cp + T / 2; a quarter pulse ahead of the peak's
// front the column has not moved yet.
var t1 = station / cp + T / 2;
dyna.DynaCycle(t1);
print("t = " + t1.toFixed(4) + " s, the pulse's peak at the station:");
check("station, z = " + station + " m", velocity(station), v0);
var ahead = station + Math.round(0.75 * T * cp);
check("ahead of the pulse, z = " + ahead + " m", velocity(ahead), 0);

// The free top moves at twice the particle velocity while the pulse reflects there.
var t2 = H / cp + T / 2;
dyna.DynaCycle(t2);
print("t = " + t2.toFixed(4) + " s, the pulse's peak at the free top:");
check("top, z = " + H + " m", velocity(H), 2 * v0);

// Reflected at the top, the pulse comes down and leaves through the quiet base: nothing returns.
var t3 = 2 * H / cp + 2 * T;
dyna.DynaCycle(t3);
print("t = " + t3.toFixed(4) + " s, after the reflected pulse has left through the base:");
var left = 0;
for (var z = 0; z <= H; z += 10) left = Math.max(left, Math.abs(velocity(z)));
check("largest velocity left in the column", left, 0);

print("Largest error " + (100 * worst).toFixed(2) + " % (tolerance " + 100 * tolerance + " %)");
if (!(worst <= tolerance)) throw new Error("the column's response is off by " + (100 * worst).toFixed(2) + " %");
print("Column hit by a velocity pulse: result matches the analytic answer.");
