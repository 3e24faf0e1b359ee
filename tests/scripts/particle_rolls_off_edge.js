// A sphere (R 0.05, density 2500, E 1e8, friction 30 degrees) rolling without slip at v0 = 1 m/s
// (angular velocity v0 / R), let down 0.5 mm onto the top of a fixed block (2 x 2 hexahedra, top at z = 1, edge
// at x = 1), and onto a rigid face of the same size, with the linear and the brittle law: from
// x = 0.4 on it rolls at v0 (within 0.5 %: the element edge at x = 0.5 shakes it a little) with
// its height kept, and once its centre has passed the edge it loses the top and
// falls freely, z = z1 - g (t - te)^2 / 2 from the time te its centre passed the edge; checked
// 0.1 s after te within 0.5 mm (the contact renewal every 10 cycles lets it go up to 1e-4 s
// late). The same bits on 1 and 3 threads.
run("lib/assert.js");

var R = 0.05, g = 10, v0 = 1, dt = 1e-5;

function value(name, k) {
    return sabulo.GetParticleValue(1, name, k);
}

function roll(kind, model, threads) {
    dyna.Clear();
    dyna.Set("Gravity 0 0 " + (-g));
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("Para_Threads_Num " + threads);
    if (kind === "block") {
        kelmor.GenBrick3D(1, 1, 1, 2, 2, 1, 1);
        kelmor.SetModel("linear");
        kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
        kelmor.FixV("xyz", 0, "z", -0.01, 1.01);
    } else {
        rdface.Create(2, 1, 4, [0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1]);
    }
    // Rolling already, 0.5 mm above the top: it settles onto it without slip.
    sabulo.SingleCreate(1, 2, R, 0.1, 0.25, 1 + R + 5e-4);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0.5);
    sabulo.SetModel(model);
    sabulo.InitCondByGroup("velocity", [v0, 0, 0], 1, 1);
    sabulo.InitCondByGroup("rotavel", [0, v0 / R, 0], 1, 1);
    var t = 0, te = -1, x = value("Centroid", 1), dropAt = NaN, z1 = NaN;
    while (t < 2) {
        var xBefore = x;
        dyna.Solve(100);
        t += 100 * dt;
        x = value("Centroid", 1);
        if (x >= 0.4 && isNaN(z1)) z1 = value("Centroid", 3);
        if (x >= 0.4 && x < 0.95) {
            near(value("Centroid", 3), z1, 1e-5, kind + " " + model + ": height while rolling at x " + x);
            near(value("Velocity", 1), v0, 5e-3, kind + " " + model + ": speed while rolling");
        }
        if (te < 0 && x >= 1) te = t - 100 * dt * (x - 1) / (x - xBefore);
        if (te >= 0 && t - te >= 0.1) {
            dropAt = value("Centroid", 3);
            break;
        }
    }
    check(te >= 0, kind + " " + model + ": the centre passed the edge");
    var tf = t - te;
    near(dropAt, z1 - g * tf * tf / 2, 5e-4, kind + " " + model + ": free fall past the edge");
    return [dropAt, value("Centroid", 1), value("Velocity", 3)].join(",");
}

["block", "face"].forEach(function(kind) {
    ["linear", "brittleMC"].forEach(function(model) {
        var one = roll(kind, model, 1);
        check(roll(kind, model, 3) === one, kind + " " + model + ": the same bits on 1 and 3 threads");
    });
});
print("particle rolls off edge ok");
