var R = 0.01, T = 1e5;
function run(order, initstate) {
dyna.Clear();
dyna.Set("Gravity 0 0 0");
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Auto_Cal_TimeStep 0");
dyna.Set("Time_Step 1e-7");
function block() { kelmor.GenBrick3D(0.1, 0.1, 0.1, 1, 1, 1, 1); kelmor.SetModel("linear"); kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0); kelmor.FixV("xyz", 0, "z", -0.01, 0.11); }
function ball() { sabulo.SingleCreate(1, 2, R, 0.05, 0.05, 0.1 + R); sabulo.SetMat(2500, 1e8, 0.25, T, 2 * T, 30, 0, 0); sabulo.SetModel("brittleMC"); }
if (order == 0) { block(); ball(); } else { ball(); block(); }
if (initstate) sabulo.InitState();
var n0 = sabulo.GetParticleValue(1, "PBContactSum");
sabulo.FixVByGroup("xyz", 0, 1, 1);
sabulo.SetParticleValue(1, "FixedVel", 0.01, 3);
var peak = 0;
for (var i = 0; i < 2000; ++i) { dyna.Solve(10); var n = sabulo.GetParticleValue(1, "PBContactSum"); if (n == 0) break; peak = Math.max(peak, -sabulo.GetPBlockContactValue(1, 1, "GlobalForce", 3)); if (sabulo.GetPBlockContactValue(1, 1, "FailType") != 0) break; }
print("order " + order + " initstate " + initstate + " contacts at start " + n0 + " peak pull " + peak + " A*T " + Math.PI * R * R * T);
}
run(0, 0); run(1, 0); run(1, 1);
