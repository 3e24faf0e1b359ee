// Bonded contacts through the contact renewals (every tenth cycle), with a detection tolerance of
// 10 nm so that each renewal searches (the particles move more than a tenth of it between two):
//  - a 3 x 3 x 3 simple cubic lattice of bonded spheres (r 5 mm, spacing 2r, brittleMC with
//    tension and cohesion 1e6) vibrating at about 1 cm/s, no damping: after 400 cycles, on 1 and 3
//    threads, every particle keeps its lattice neighbours, each held once, as intact bonds; the
//    motion and each bond's elastic force and displacement are those of a run that never renews
//    within the turn of the contact frames that the searches refresh;
//  - a chain of 6 such spheres along x (frames that do not turn), the first held, the last pulled
//    by F = 10 N along the chain, settled under local damping 0.8: the same bits as without
//    renewals, every bond carries F (statics) and the chain stretches by 5 F / Kn, within 1e-3.
run("lib/assert.js");

var r = 0.005, tol = 1e-8, dt = 1e-6;

function setup(threads, interval) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Time_Step " + dt);
    dyna.Set("Particle_Renew_Interval " + interval);
}

function bond(damping) {
    sabulo.SetMat(2500, 1e8, 0.25, 1e6, 1e6, 30, damping, 0);
    sabulo.SetModel("brittleMC");
    // Set after the bonds are made, so that each search between renewals is due.
    dyna.Set("Contact_Detect_Tol " + tol);
}

// Every value of the particles and their contacts, with a label for each.
function snapshot(n) {
    var values = [], labels = [], kinds = [];
    function add(v, what) {
        values.push(v);
        labels.push(what);
        kinds.push(what.split(" ")[0]);
    }
    for (var p = 1; p <= n; ++p) {
        var contacts = sabulo.GetParticleValue(p, "PPContactSum");
        add(contacts, "contacts of " + p);
        for (var a = 1; a <= 3; ++a) {
            add(sabulo.GetParticleValue(p, "Centroid", a), "centroid " + a + " of " + p);
            add(sabulo.GetParticleValue(p, "Displace", a), "motion " + a + " of " + p);
            add(sabulo.GetParticleValue(p, "Velocity", a), "velocity " + a + " of " + p);
        }
        for (var c = 1; c <= contacts; ++c) {
            var what = " of contact " + c + " of " + p;
            add(sabulo.GetPPContactValue(p, c, "NeighbourID"), "neighbour" + what);
            add(sabulo.GetPPContactValue(p, c, "IfIniContact"), "kind" + what);
            add(sabulo.GetPPContactValue(p, c, "FailType"), "failure" + what);
            for (var b = 1; b <= 3; ++b) {
                add(sabulo.GetPPContactValue(p, c, "GlobalForce", b), "force " + b + what);
                add(sabulo.GetPPContactValue(p, c, "GlobalDisp", b), "displacement " + b + what);
            }
        }
    }
    return {values: values, labels: labels, kinds: kinds};
}

// The same neighbours, kinds and failures, and each other kind of value within tolerance x its
// largest size in b.
function close(a, b, tolerance, what) {
    check(a.values.length === b.values.length, what + ": " + a.values.length + " values instead of " + b.values.length);
    var size = {};
    b.values.forEach(function (v, k) {
        size[b.kinds[k]] = Math.max(size[b.kinds[k]] || 0, Math.abs(v));
    });
    for (var k = 0; k < a.values.length; ++k) {
        var kind = b.kinds[k], limit = kind === "centroid" ? Infinity : (tolerance[kind] || 0) * size[kind];
        check(a.labels[k] === b.labels[k] && Math.abs(a.values[k] - b.values[k]) <= limit,
              what + ": " + a.labels[k] + " is " + a.values[k] + " instead of " + b.values[k]);
    }
}

function same(a, b, what) {
    check(a.values.length === b.values.length, what + ": " + a.values.length + " values instead of " + b.values.length);
    for (var k = 0; k < a.values.length; ++k)
        check(a.values[k] === b.values[k] && a.labels[k] === b.labels[k],
              what + ": " + a.labels[k] + " is " + a.values[k] + " instead of " + b.values[k]);
}

// Each particle's neighbours: each once, intact initial contacts only; returns their number.
function distinctBonds(p, what) {
    var contacts = sabulo.GetParticleValue(p, "PPContactSum"), seen = {};
    for (var c = 1; c <= contacts; ++c) {
        var j = sabulo.GetPPContactValue(p, c, "NeighbourID");
        check(!seen[j], what + ": particle " + p + " holds its pair with " + j + " twice");
        seen[j] = true;
        check(sabulo.GetPPContactValue(p, c, "IfIniContact") === 1, what + ": contact " + c + " of " + p + " is a bond");
        check(sabulo.GetPPContactValue(p, c, "FailType") === 0, what + ": bond " + c + " of " + p + " intact");
    }
    return contacts;
}

// The lattice, its particles vibrating at about 1 cm/s in a fixed pattern.
var n = 3, side = 2 * r * (n - 1), total = n * n * n;
function lattice(threads, interval) {
    setup(threads, interval);
    sabulo.RegularCreateByCoord(1, 2, r, 0, side, 0, side, 0, side);
    check(sabulo.GetParticleValue(total, "Rad") === r, "the lattice has " + total + " spheres");
    bond(0);
    for (var p = 1; p <= total; ++p)
        for (var a = 1; a <= 3; ++a) sabulo.SetParticleValue(p, "Velocity", 0.01 * Math.sin(0.7 * p + a), a);
    // The largest turn of a contact frame through the run: at most the largest relative
    // displacement of a pair over its centre distance.
    var turn = 0;
    for (var k = 0; k < 40; ++k) {
        dyna.Solve(10);
        for (var p = 1; p <= total; ++p)
            for (var c = 1; c <= sabulo.GetParticleValue(p, "PPContactSum"); ++c) {
                var u = 0;
                for (var b = 1; b <= 3; ++b) u += Math.pow(sabulo.GetPPContactValue(p, c, "GlobalDisp", b), 2);
                turn = Math.max(turn, Math.sqrt(u) / (2 * r));
            }
    }
    var s = snapshot(total);
    s.turn = turn;
    return s;
}

var still = lattice(1, 100000000);
// A search turns each contact frame to the present line of centres, which a run without one keeps
// from the start: the runs part by the first order of that turn (a lost bond or a force begun
// anew part them by the whole size of the values).
var frameTurn = still.turn;
check(frameTurn > 0 && frameTurn < 1e-3, "the frames turn by a small angle (" + frameTurn + ")");
[1, 3].forEach(function (threads) {
    var what = "lattice renewed every 10 cycles, " + threads + " threads";
    var t = 5 * frameTurn, turn = {motion: t, velocity: t, force: t, displacement: t};
    close(lattice(threads, 10), still, turn, what);
    for (var p = 1; p <= total; ++p) {
        // The lattice neighbours of the sphere at (i, j, k).
        var q = p - 1, expect = 0;
        [q % n, Math.floor(q / n) % n, Math.floor(q / (n * n))].forEach(function (i) {
            expect += (i > 0 ? 1 : 0) + (i < n - 1 ? 1 : 0);
        });
        check(distinctBonds(p, what) === expect, what + ": particle " + p + " keeps its " + expect + " neighbours");
    }
});

// The chain: particle 1 held, the last pulled along +x.
var links = 5, F = 10;
function chain(interval) {
    setup(1, interval);
    dyna.Set("Time_Step 2e-6");
    sabulo.RegularCreateByCoord(1, 2, r, 0, 2 * r * links, 0, 0, 0, 0);
    bond(0.8);
    sabulo.FixV("xyz", 0, "x", -r / 2, r / 2);
    sabulo.ApplyForce([F, 0, 0], 2 * r * links - r / 2, 2 * r * links + r / 2, -r, r, -r, r);
    dyna.Solve(20000);
    return snapshot(links + 1);
}

var held = chain(100000000), renewed = chain(10);
same(renewed, held, "chain renewed every 10 cycles");
var kn = sabulo.GetPPContactValue(1, 1, "Kn");
check(kn > 0, "the bond's stiffness is set");
for (var p = 1; p <= links + 1; ++p) {
    var x = sabulo.GetParticleValue(p, "Centroid", 1);
    check(distinctBonds(p, "chain") === (p === 1 || p === links + 1 ? 1 : 2), "chain particle " + p + " keeps its bonds");
    for (var c = 1; c <= sabulo.GetParticleValue(p, "PPContactSum"); ++c) {
        var j = sabulo.GetPPContactValue(p, c, "NeighbourID");
        // The bond pulls its owner towards the neighbour.
        var toward = sabulo.GetParticleValue(j, "Centroid", 1) > x ? 1 : -1;
        near(sabulo.GetPPContactValue(p, c, "GlobalForce", 1), toward * F, 1e-3 * F,
             "chain: force along bond " + c + " of " + p);
        near(sabulo.GetPPContactValue(p, c, "GlobalForce", 2), 0, 1e-9 * F, "chain: no lateral force");
    }
}
var stretch = sabulo.GetParticleValue(links + 1, "Centroid", 1) - 2 * r * links;
near(stretch, links * F / kn, 1e-3 * links * F / kn, "chain stretch");
print("particle renewal bonds ok");
