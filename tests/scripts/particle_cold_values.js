// Every particle keeps its own reference centre, density, flight shape values and stress through
// what changes the store around it: particles switched off in the middle of the store, a particle
// appended behind them, a gradation export, a save, further cycles and a restore. Switching off
// and appending run in both orders and give the same values; on one thread and on four (400
// discs, above the size at which the particle passes run on the workers).
run("lib/assert.js");

var r = 0.005, side = 20, count = side * side;

function model(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 -9.81 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-6");
    sabulo.RegularCreateByCoord(1, 1, r, 0, 2 * r * (side - 1), 0, 2 * r * (side - 1), 0, 0);
    sabulo.SetMat(2500, 1e8, 0.25, 1e5, 1e5, 30, 0.7, 0);
    sabulo.SetModel("brittleMC");
    sabulo.FixVByCoord("y", 0, -1, 0.5 * r, -1, 1, -1, 1);
    for (var p = 1; p <= count; p++) {
        sabulo.SetParticleValue(p, "Density", 2500 + p);
        sabulo.SetParticleValue(p, "WindwardArea", 1e-6 * p);
        sabulo.SetParticleValue(p, "ShapeFactor", 1 + 1e-3 * p);
    }
}

// The five middle rows (y from 0.07 to 0.11) switched off.
function switchOff() {
    for (var p = 1; p <= count; p++) {
        var y = sabulo.GetParticleValue(p, "Centroid0", 2);
        if (y > 0.065 && y < 0.115) sabulo.SetParticleValue(p, "Model", 0);
    }
}

function append() {
    sabulo.SingleCreate(2, 1, r, 1, 1, 0);
    sabulo.SetMatByCoord(2500, 1e8, 0.25, 1e5, 1e5, 30, 0.7, 0, [0.9, 1.1], [0.9, 1.1], [-1, 1]);
    sabulo.SetParticleValue(count + 1, "WindwardArea", 0.5);
}

var names = [["Centroid0", 1], ["Centroid0", 2], ["Density", 0], ["WindwardArea", 0], ["ShapeFactor", 0],
             ["Model", 0], ["Stress", 1], ["Stress", 2], ["Stress", 4], ["Strain", 2]];

function values(n) {
    var out = [];
    for (var p = 1; p <= n; p++)
        names.forEach(function (v) {
            out.push(v[1] ? sabulo.GetParticleValue(p, v[0], v[1]) : sabulo.GetParticleValue(p, v[0]));
        });
    return out;
}

function same(a, b, what) {
    check(a.length === b.length, what + ": " + a.length + " values instead of " + b.length);
    for (var k = 0; k < a.length; k++) {
        var p = Math.floor(k / names.length) + 1, v = names[k % names.length];
        check(a[k] === b[k], what + ": particle " + p + " " + v[0] + " is " + a[k] + " instead of " + b[k]);
    }
}

// The values a particle was given, checked by particle (not against a run of this program).
function ownValues(v, centres, what) {
    var off = 0;
    for (var p = 1; p <= count; p++) {
        var k = (p - 1) * names.length;
        check(v[k] === centres[2 * p - 2] && v[k + 1] === centres[2 * p - 1], what + ": particle " + p + " centre0");
        check(v[k + 2] === 2500 + p, what + ": particle " + p + " density " + v[k + 2]);
        check(v[k + 3] === 1e-6 * p && v[k + 4] === 1 + 1e-3 * p, what + ": particle " + p + " flight values");
        var middle = centres[2 * p - 1] > 0.065 && centres[2 * p - 1] < 0.115;
        check((v[k + 5] === 0) === middle, what + ": particle " + p + " model " + v[k + 5]);
        off += middle ? 1 : 0;
    }
    check(off === 5 * side, what + ": " + off + " particles off");
    var k = count * names.length;
    check(v[k] === 1 && v[k + 1] === 1 && v[k + 3] === 0.5, what + ": the appended particle's values");
}

[1, 4].forEach(function (threads) {
    var runs = {};
    ["off first", "append first"].forEach(function (order) {
        model(threads);
        var centres = [];
        for (var p = 1; p <= count; p++)
            centres.push(sabulo.GetParticleValue(p, "Centroid0", 1), sabulo.GetParticleValue(p, "Centroid0", 2));
        dyna.Solve(50);
        if (order === "off first") {
            switchOff();
            append();
        } else {
            append();
            switchOff();
        }
        sabulo.ExportGradationCurveByGroup(1, 2);
        dyna.Solve(50);
        var saved = values(count + 1);
        ownValues(saved, centres, threads + " threads, " + order);
        // The compared stresses are not all zero: the weight of the column loads its contacts.
        var loaded = 0;
        for (var p = 1; p <= count; p++) loaded += saved[(p - 1) * names.length + 7] !== 0 ? 1 : 0;
        check(loaded > count / 2, threads + " threads, " + order + ": " + loaded + " particles with a stress yy");
        var sav = "particle_cold_values_" + threads + ".sav";
        dyna.Save(sav);
        dyna.Solve(50);
        var on = values(count + 1);
        dyna.Restore(sav);
        same(values(count + 1), saved, threads + " threads, " + order + ": restored");
        dyna.Solve(50);
        same(values(count + 1), on, threads + " threads, " + order + ": run on after the restore");
        runs[order] = saved;
    });
    same(runs["append first"], runs["off first"], threads + " threads: appending first");
});
print("particle cold values ok");
