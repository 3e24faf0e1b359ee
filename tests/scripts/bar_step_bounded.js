// Bars in the time step with their coupling. A bar node of mass m takes the step 2 sqrt(m / R),
// R bounding its stiffness rows: 2 k for each of its segments (k the segment's largest
// stiffness), k_g (1 + sum |w|) for a grout of stiffness k_g = GrStiffness x perimeter x bond
// length to a host with weights w, 2 k s for a contact with a block node of stiffness k of which
// it takes the share s (and at least one full contact with the stiffest block node within reach);
// the host's nodes take their share of the grout and the block nodes their contacts. Each model
// in two orders and on one and three threads, undamped on real masses:
// - a grouted bolt (25 mm, ten 0.99 m segments, grout 1e10 Pa/m) in a 10 x 1 x 1 block, the bolt
//   started with node speeds of about 0.01 m/s: over 3,000 cycles on the step no bolt node passes
//   10 times its start, nor any block node; the same with the block held fixed;
// - a bolt meeting a fixed block node at 0.01 m/s under coupling 2 (the node at the middle of a
//   one-segment bolt, at its end, or where two segments meet; block E 1e9 and 3e10): the rebound
//   is no faster than the approach but for the central difference's error at the contact's start
//   and end, which takes either sign by the instant of first touch: within 2 % on average over
//   eight such instants spread over one step and within 20 % at each (on the step without the
//   contact up to 4.7 and 110 times the approach);
// - a bolt dropped onto a block in the default static solve (below);
// - a bar without coupling keeps its step bits, 0.9 min L / c.
run("lib/assert.js");

var seed = 12345;
function random() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648 - 0.5;
}
function barSpeed(nodes) {
    var largest = 0;
    for (var k = 1; k <= nodes; ++k) {
        var s = 0;
        for (var c = 1; c <= 3; ++c) s += Math.pow(bar.GetNodeValue(1, k, "Velocity", c), 2);
        largest = Math.max(largest, Math.sqrt(s));
    }
    return largest;
}
function blockSpeed() {
    var largest = 0;
    for (var n = 1; n <= dyna.GetValue("Total_Node_Num"); ++n) {
        var s = 0;
        for (var c = 1; c <= 3; ++c) s += Math.pow(kelmor.GetNodeValue(n, "Velocity", c), 2);
        largest = Math.max(largest, Math.sqrt(s));
    }
    return largest;
}
function start(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Output_Interval 1000000");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
}
var d = 0.025, rhoBar = 7800, Ebar = 2e11;

// A bar alone: the segment term, bit for bit.
start(1);
dyna.Set("If_Cal_Bar 1");
bar.CreateByCoord("blot", [0, 0, 0], [3, 0, 0], 4);
bar.SetPropByID([d, rhoBar, Ebar, 0.3, 1e15, 1e15, 0, 0, 1e10, 0, 0], 1, 1, 1, 4);
dyna.TimeStepCorrect(1);
check(dyna.GetValue("Time_Step") === 0.75 / Math.sqrt(Ebar / rhoBar) * 0.9,
      "a bar alone: 0.9 L / c, " + dyna.GetValue("Time_Step"));
print("a bar alone keeps its step");

// The grouted bolt in its block, free or held.
function bolt(threads, boltFirst, held) {
    start(threads);
    var block = function () {
        kelmor.GenBrick3D(10, 1, 1, 10, 1, 1, 1);
        kelmor.SetModel("linear");
        kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);
        kelmor.SetLocalDamp(0);
        if (held) kelmor.FixV("xyz", 0, "x", -1, 11);
    };
    var bolt = function () {
        dyna.Set("Bar_Couple_Type 1");
        bar.CreateByCoord("blot", [0.05, 0.5, 0.5], [9.95, 0.5, 0.5], 10);
        bar.SetPropByID([d, rhoBar, Ebar, 0.3, 1e15, 1e15, 0, 0, 1e10, 0, 0], 1, 1, 1, 10);
        bar.SetModelByID("linear", 1, 1);
        seed = 12345;
        for (var k = 1; k <= 11; ++k)
            for (var c = 1; c <= 3; ++c) bar.SetNodeValue(1, k, "Velocity", 0.02 * random(), c);
    };
    if (boltFirst) {
        block();
        bolt();
        dyna.TimeStepCorrect(1);
    } else {
        // The bolt made before its host finds it at the run.
        bolt();
        block();
        dyna.Set("Auto_Cal_TimeStep 1");
        dyna.Set("TimeStep_AutoCorrectRatio 1");
    }
    var begin = barSpeed(11);
    dyna.Solve(3000);
    return { start: begin, end: barSpeed(11), block: blockSpeed(), step: dyna.GetValue("Time_Step") };
}
[false, true].forEach(function (held) {
    var step;
    [1, 3].forEach(function (threads) {
        [true, false].forEach(function (boltFirst) {
            var what = "bolt in a " + (held ? "held" : "free") + " block" + (boltFirst ? ", bolt after" : ", bolt before") +
                       " on " + threads + " threads";
            var r = bolt(threads, boltFirst, held);
            check(r.start > 0.005 && r.end < 10 * r.start, what + ": bolt speed " + r.end + " from " + r.start);
            check(r.block < 10 * r.start, what + ": block speed " + r.block);
            if (step === undefined) step = r.step;
            check(r.step === step, what + ": the step " + r.step + " against " + step);
        });
    });
    // Below the old segment term 0.9 L / c, which the grout did not survive.
    check(step < 0.9 * 0.99 / Math.sqrt(Ebar / rhoBar), "below the segment term: " + step);
});
print("grouted bolt bounded on its step");

// A bolt moving at -v towards the block corner node (1, 1, 1), which reaches it at the middle of
// its one segment, at its end, or where its two segments meet (through both); the bolt's speed
// after the contact, from its momentum.
var lastStep;
function meet(threads, E, where, gap, propsFirst) {
    start(threads);
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    var held = function () { kelmor.FixV("xyz", 0, "x", -1, 2); };
    if (!propsFirst) held();
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, E, 0.25, 0, 0, 30, 0);
    if (propsFirst) held();
    dyna.Set("Bar_Couple_Type 2");
    var x = 1.5 + 0.001 + gap;  // contact radius 0.5 m plus the detection tolerance
    var segments = where === "joint" ? 2 : 1;
    if (where === "end")
        bar.CreateByCoord("blot", [x, 1, 1], [x, 2, 0], 1);
    else
        bar.CreateByCoord("blot", [x, 0.5, 1.5], [x, 1.5, 0.5], segments);
    bar.SetPropByID([d, rhoBar, Ebar, 0.3, 1e15, 1e15, 0, 0, 1e10, 0, 0], 1, 1, 1, segments);
    for (var k = 1; k <= segments + 1; ++k) bar.SetNodeValue(1, k, "Velocity", -0.01, 1);
    dyna.TimeStepCorrect(1);
    lastStep = dyna.GetValue("Time_Step");
    dyna.Solve(Math.ceil((2 * gap / 0.01 + 0.004) / lastStep));
    check(bar.GetNodeValue(1, 1, "Coord", 1) > x - gap, "the bolt left the node");
    var p = 0, m = 0;
    for (var k = 1; k <= segments + 1; ++k) {
        var mass = bar.GetNodeValue(1, k, "Mass");
        p += mass * bar.GetNodeValue(1, k, "Velocity", 1);
        m += mass;
    }
    return p / m;
}
[1e9, 3e10].forEach(function (E) {
    ["middle", "end", "joint"].forEach(function (where) {
        [1, 3].forEach(function (threads) {
            [true, false].forEach(function (propsFirst) {
                var what = "bolt meets the node at its " + where + ", E " + E + " on " + threads + " threads" +
                           (propsFirst ? "" : ", held first");
                // The instants of first touch spread evenly over one step: the gap grows by an
                // eighth of the distance the bolt moves in a step.
                meet(threads, E, where, 1e-4, propsFirst);
                var travel = 0.01 * lastStep, mean = 0, worst = 0;
                for (var i = 0; i < 8; ++i) {
                    var v = meet(threads, E, where, 1e-4 + (i + 0.5) / 8 * travel, propsFirst);
                    check(v > 0, what + ": rebounds, " + v);
                    mean += v / 8;
                    worst = Math.max(worst, v);
                }
                check(mean <= 0.0102, what + ": mean rebound " + mean + " m/s against 0.01");
                check(worst <= 0.012, what + ": rebound " + worst + " m/s against 0.01");
                if (threads === 1 && propsFirst) print(what + ": rebound " + mean + " m/s on average, " + worst + " at most");
            });
        });
    });
});
print("bolt meeting a block node rebounds no faster than it came");

// A bolt laid 0.5 mm above the reach of a block's top face and dropped onto it under gravity in
// the default static solve (virtual masses, the bolt's virtual masses raised for its contacts):
// over 5,000 cycles an undamped bolt rises no more than 10 % of that drop above its start (it
// stays bounded and gains no energy but for the contact's start and end), and with local damping
// 0.8 it never passes its start and comes to rest on the face.
function drop(threads, E, segments, damping, barFirst) {
    start(threads);
    dyna.Set("If_Virtural_Mass 1");
    dyna.Set("Gravity 0 0 -9.8");
    var block = function () {
        kelmor.GenBrick3D(2, 2, 1, 2, 2, 1, 1);
        kelmor.SetModel("linear");
        kelmor.SetMat(2500, E, 0.25, 0, 0, 30, 0);
        kelmor.FixV("xyz", 0, "z", -0.001, 0.001);
    };
    var z0 = 1 + 0.5 + 0.001 + 0.0005;  // the top face, the contact radius, the tolerance, the drop
    var bolt = function () {
        dyna.Set("Bar_Couple_Type 2");
        bar.CreateByCoord("blot", [0.2, 1, z0], [1.8, 1, z0], segments);
        bar.SetPropByID([d, rhoBar, Ebar, 0.3, 1e15, 1e15, 0, 0, 1e10, damping, 0], 1, 1, 1, segments);
        bar.ApplyGravity(0, 0, -9.8);
    };
    if (barFirst) {
        bolt();
        block();
    } else {
        block();
        bolt();
    }
    var top = -Infinity;
    for (var i = 0; i < 100; ++i) {
        dyna.Solve(50);
        for (var k = 1; k <= segments + 1; ++k) top = Math.max(top, bar.GetNodeValue(1, k, "Coord", 3));
    }
    return { rise: top - z0, end: bar.GetNodeValue(1, 1, "Coord", 3) - z0 };
}
[1e9, 3e10].forEach(function (E) {
    [1, 4].forEach(function (segments) {
        [0, 0.8].forEach(function (damping) {
            [1, 3].forEach(function (threads) {
                [true, false].forEach(function (barFirst) {
                    var what = "bolt of " + segments + " segments dropped on a block of E " + E + ", damping " +
                               damping + " on " + threads + " threads" + (barFirst ? ", bolt first" : "");
                    var r = drop(threads, E, segments, damping, barFirst);
                    if (damping === 0) {
                        check(r.rise <= 0.1 * 0.0005, what + ": rises " + r.rise + " m above its start");
                    } else {
                        check(r.rise <= 0, what + ": rises " + r.rise + " m above its start");
                        near(r.end, -0.0005, 0.00001, what + ": at rest on the face");
                    }
                });
            });
        });
    });
});
print("bolt dropped on a block in the static solve bounded");
print("bar step bounded ok");
