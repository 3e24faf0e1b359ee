// Contacts of particles that have parted. Two spheres (R 10 mm, density 2500, E 1e7) collide head
// on or obliquely at 1 m/s and part; once their surfaces are more than Contact_Detect_Tol apart,
// the next contact renewal drops the pair's contact for every law that holds no bond (linear,
// brittleMC, idealMC, SSMC, Damage, Hertz), so PPContactSum counts only the pairs that touch. The
// pair then flies apart at constant speed: sabulo.InitState() bonds no pair that is apart, so a
// cohesion given afterwards pulls nothing back. A bonded pair (tension 1e6) pulled apart below
// its strength keeps its contact. Each run gives the same bits on 1 and 3 threads. A linear
// contact made apart carries no force before the surfaces touch.
run("lib/assert.js");

var R = 0.01, dt = 1e-6, v0 = 0.5;

function value(p, name, k) {
    return k === undefined ? sabulo.GetParticleValue(p, name) : sabulo.GetParticleValue(p, name, k);
}

function gap() {
    var d = 0;
    for (var a = 1; a <= 3; ++a) d += Math.pow(value(2, "Centroid", a) - value(1, "Centroid", a), 2);
    return Math.sqrt(d) - 2 * R;
}

function start(threads) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("Para_Threads_Num " + threads);
}

function collide(model, offset, threads) {
    start(threads);
    sabulo.SingleCreate(1, 2, R, -R - 0.0025, 0, 0);
    sabulo.SingleCreate(2, 2, R, R + 0.0025, offset, 0);
    sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 30, 0, 0);
    sabulo.SetModel(model);
    sabulo.InitCondByGroup("velocity", [v0, 0, 0], 1, 1);
    sabulo.InitCondByGroup("velocity", [-v0, 0, 0], 2, 2);
    var touched = false;
    for (var i = 0; i < 1000 && !(touched && gap() > 0.004); ++i) {
        dyna.Solve(20);
        touched = touched || value(1, "PPContactSum") > 0;
    }
    check(touched, model + ": the pair touched");
    check(gap() > 0.004, model + ": the pair parted");
    dyna.Solve(20);  // a renewal with the surfaces beyond the tolerance
    check(value(1, "PPContactSum") === 0 && value(2, "PPContactSum") === 0,
          model + ", offset " + offset + ": no contact left between parted particles");
    // Bonds made now join nothing; the pair flies on at its parting speed.
    sabulo.InitState();
    sabulo.SetMat(2500, 1e7, 0.25, 1e9, 1e9, 30, 0, 0);
    var v1 = value(1, "Velocity", 1), v2 = value(2, "Velocity", 1);
    dyna.Solve(2000);
    check(value(1, "Velocity", 1) === v1 && value(2, "Velocity", 1) === v2, model + ": free flight after InitState");
    check(value(1, "PPContactSum") === 0, model + ": still no contact");
    return [v1, v2, value(1, "Centroid", 1), value(2, "Centroid", 2)].join(",");
}

["linear", "brittleMC", "idealMC", "SSMC", "Damage", "Hertz"].forEach(function(model) {
    [0, 0.008].forEach(function(offset) {
        var one = collide(model, offset, 1);
        check(collide(model, offset, 3) === one, model + ": the same bits on 1 and 3 threads");
    });
});

// A bond pulled apart below its strength keeps its contact and pulls back.
start(1);
sabulo.SingleCreate(1, 2, R, -R - 0.0005, 0, 0);
sabulo.SingleCreate(2, 2, R, R + 0.0005, 0, 0);
sabulo.SetMat(2500, 1e7, 0.25, 1e6, 1e6, 30, 0, 0);
sabulo.SetModel("brittleMC");
sabulo.InitCondByGroup("velocity", [-0.02, 0, 0], 1, 1);
sabulo.InitCondByGroup("velocity", [0.02, 0, 0], 2, 2);
var widest = 0;
for (var i = 0; i < 200; ++i) {
    dyna.Solve(20);
    widest = Math.max(widest, gap());
    check(value(1, "PPContactSum") === 1, "the bond stays");
}
check(value(1, "Velocity", 1) > -0.02, "the bond pulls back");
check(sabulo.GetPPContactValue(1, 1, "FailType") === 0, "the bond is intact");
// Initial contacts made 0.5 mm apart (no cohesion, no tension) with the linear law carry no force
// until the surfaces touch: a sphere gliding at 0.1 m/s past a rigid face, a block face or a fixed
// sphere 0.5 mm away keeps its speed.
["face", "block", "sphere"].forEach(function(kind) {
    start(1);
    dyna.Set("Auto_Cal_TimeStep 0");
    if (kind === "block") {
        kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
        kelmor.SetModel("linear");
        kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
        kelmor.FixV("xyz", 0, "z", -0.01, 1.01);
    } else if (kind === "face") {
        rdface.Create(2, 1, 4, [0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1]);
    }
    sabulo.SingleCreate(1, 2, R, 0.3, 0.25, 1 + R + 0.0005);
    if (kind === "sphere") sabulo.SingleCreate(2, 2, R, 0.3, 0.25, 1 - R);
    sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 30, 0, 0);
    sabulo.SetModel("linear");
    if (kind === "sphere") sabulo.FixVByGroup("xyz", 0, 2, 2);
    check(value(1, kind === "sphere" ? "PPContactSum" : kind === "block" ? "PBContactSum" : "PFContactSum") === 1,
          kind + ": an initial contact 0.5 mm apart");
    sabulo.InitCondByGroup("velocity", [0.1, 0, 0], 1, 1);
    dyna.Solve(1000);
    check(value(1, "Velocity", 1) === 0.1 && value(1, "Velocity", 3) === 0, kind + ": no force while apart");
});
print("particle parted contacts ok");
