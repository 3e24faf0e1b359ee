// A particle run whose contacts give back more energy than they took stops as diverged. A pile
// of 100 spheres (r 2.5 cm, E 5e6, friction 30 degrees, no rolling) falls from rest onto a still
// rigid floor; none of its spheres can be faster than the free fall from the highest start,
// sqrt(2 g z), as no contact gives back more than it was given (friction and dashpots only take).
//  - On TimeStepCorrect(1), undamped and with viscous damping 0.9 alone: 3,000 cycles run to their
//    end and the fastest sphere stays within the free-fall bound (a tolerance of 5 %, for the
//    energy a collision may gain on a step of central differences).
//  - On 2.5 times that step undamped and 3.16 times it with viscous damping alone, single
//    collisions throw spheres out (they ran to their end at 3.35 and 13.9 m/s while the pile
//    looked calm): the run stops within 3,000 cycles, saying it diverged at its cycle, and never
//    ends done.
// Each on one thread and on three.
run("lib/assert.js");
run("lib/particle_speeds.js");

var g = 9.8;

function pile(threads, visc) {
    dyna.Clear();
    dyna.Set("Particle_Cal_Type 1");
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Output_Interval 1000000");
    dyna.Set("If_Particle_Cal_Rolling 0");
    dyna.Set("Gravity 0 0 " + -g);
    var r = 0.025, spacing = 0.06, top = 0;
    rdface.Create(2, 1, 4, [-1, -1, 0, 2, -1, 0, 2, 2, 0, -1, 2, 0]);
    for (var i = 0; i < 5; ++i)
        for (var j = 0; j < 5; ++j)
            for (var k = 0; k < 4; ++k) {
                var z = r + 0.005 + k * spacing;
                sabulo.SingleCreate(1, 2, r, i * spacing + (k % 2) * r, j * spacing + (k % 2) * r, z);
                top = Math.max(top, z - r);
            }
    sabulo.SetMat(2500, 5e6, 0.25, 0, 0, 30, 0, visc);
    sabulo.SetModel("brittleMC");
    sabulo.ApplyGravity(0, 0, -g);
    return Math.sqrt(2 * g * top);
}

[1, 3].forEach(function (threads) {
    [[0, 1], [0.9, 1], [0, 2.5], [0.9, 3.16]].forEach(function (c) {
        var what = threads + " threads, viscous " + c[0] + ", " + c[1] + " x the step: ";
        var bound = pile(threads, c[0]);
        dyna.TimeStepCorrect(c[1]);
        var run = watch(3000, 250);
        var cycles = dyna.GetValue("Iter_Now");
        if (c[1] === 1) {
            check(!run.raised && cycles === 3000, what + "3000 cycles ran: " + cycles + " " + run.raised);
            check(run.top < 1.05 * bound, what + "the fastest sphere moves at " + run.top + ", free fall " + bound);
        } else {
            check(cycles < 3000 && run.raised.indexOf("diverged at cycle " + cycles) >= 0,
                  what + "the run stops as diverged: " + cycles + " cycles, raised " + run.raised);
        }
    });
});
print("particle energy divergence ok");
