// sabulo.InitState bonds every present contact of the particles: a sphere resting on a rigid
// floor and one resting on a fixed block hold a pull of half their tensile strength (tension x
// contact area pi r^2) at the stretch F / Kn of the contact spring, and give way to a pull of
// twice it; without InitState the same half pull lifts them off. A block made after the particle
// is bonded by InitState alone, with the bits of the block-first order. The particle-face search and
// force exports do nothing while the particle calculation is off.
run("lib/assert.js");

var pi = Math.PI, r = 0.05, kn = 1e6, tension = 1e4, area = pi * r * r;
var m = 4 / 3 * pi * r * r * r * 2500, dt = 0.05 * Math.sqrt(m / kn);

function start() {
    dyna.Clear();
    dyna.Set("Para_Threads_Num 2");
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Time_Step " + dt);
}

function floor() {
    rdface.Create(2, 1, 4, [-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0]);
}

function block() {
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "z", -0.01, 1.01);
}

// A sphere touching the surface at height z, bonded by its strength model.
function sphere(x, y, z) {
    sabulo.SingleCreate(1, 2, r, x, y, z + r);
    sabulo.SetMat(2500, 1e8, 0.25, tension, tension, 30, 0.8, 0);
    sabulo.SetMat("Kn", kn);
    sabulo.SetModel("brittleMC");
}

// Pulls the sphere up with `share` of its tensile strength; returns its rise and whether the
// contact failed.
function pull(share, z, count, get) {
    var F = share * tension * area;
    sabulo.ApplyForce([0, 0, F], -10, 10, -10, 10, -10, 10);
    dyna.Solve(1500);
    var rise = sabulo.GetParticleValue(1, "Centroid", 3) - (z + r);
    return {rise: rise, stretch: F / kn, failed: count() > 0 && get("FailType") > 0};
}

var cases = [
    {name: "rigid face", z: 0, x: 0, y: 0, build: floor, count: function () { return sabulo.GetParticleValue(1, "PFContactSum"); },
     get: function (n) { return sabulo.GetPFaceContactValue(1, 1, n); }},
    {name: "block face", z: 1, x: 0.4, y: 0.6, build: block, count: function () { return sabulo.GetParticleValue(1, "PBContactSum"); },
     get: function (n) { return sabulo.GetPBlockContactValue(1, 1, n); }}];
cases.forEach(function (c) {
    // Surface made before the particle and after it: InitState finds the contact either way.
    [true, false].forEach(function (surfaceFirst) {
        var what = c.name + (surfaceFirst ? ", surface first: " : ", particle first: ");
        start();
        if (surfaceFirst) c.build();
        sphere(c.x, c.y, c.z);
        if (!surfaceFirst) c.build();
        if (c.count() === 0) sabulo.DetectContactAll();
        check(c.count() === 1, what + "one contact, " + c.count());
        sabulo.InitState();
        check(c.get("IfIniContact") === 1, what + "initial after InitState");
        var held = pull(0.5, c.z, c.count, c.get);
        check(!held.failed, what + "the half pull breaks nothing");
        near(held.rise / held.stretch, 1, 0.05, what + "rise over F / Kn");
        var broken = pull(2, c.z, c.count, c.get);
        check(broken.rise > 100 * held.stretch, what + "twice the strength lifts it off: rise " + broken.rise);
    });
    // Without InitState the half pull lifts it off (the surface made after the particle, so that
    // the contact comes from the search during the run).
    start();
    sphere(c.x, c.y, c.z);
    c.build();
    if (c.count() === 0) sabulo.DetectContactAll();
    check(c.get("IfIniContact") === 0, c.name + ": a contact found by the search is not initial");
    var loose = pull(0.5, c.z, c.count, c.get);
    check(loose.rise > 100 * loose.stretch, c.name + " without InitState: lifted off, rise " + loose.rise);
});

// A block made after the particle: InitState alone (no contact search asked for) finds the face
// within reach and bonds it, and the pull that follows gives the bits of the block-first order.
function blockOrder(blockFirst) {
    start();
    if (blockFirst) block();
    sphere(0.4, 0.6, 1);
    if (!blockFirst) block();
    sabulo.InitState();
    var what = blockFirst ? "block first" : "block after the particle";
    check(sabulo.GetParticleValue(1, "PBContactSum") === 1, what + ": one contact after InitState");
    check(sabulo.GetPBlockContactValue(1, 1, "IfIniContact") === 1, what + ": the contact is initial");
    var held = pull(0.5, 1, cases[1].count, cases[1].get);
    check(!held.failed, what + ": the half pull breaks nothing");
    return held.rise;
}
check(blockOrder(false) === blockOrder(true), "InitState bonds a block made after the particle as one made before");

// The face exports with the particle calculation off: no contact is found and no force acts.
start();
floor();
sabulo.SingleCreate(1, 2, r, 0, 0, r + 0.5);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.SetMat("Kn", kn);
sabulo.MoveByGroup(0, 0, -0.5 - 0.01 * r, 1, 1);
dyna.Set("If_Cal_Particle 0");
sabulo.DetectPFContact();
sabulo.CalPFContact();
check(sabulo.GetParticleValue(1, "PFContactSum") === 0, "no face contact with the particles off");
check(sabulo.GetParticleValue(1, "InternalForce", 3) === 0, "no face force with the particles off");
dyna.Set("If_Cal_Particle 1");
sabulo.DetectPFContact();
check(sabulo.GetParticleValue(1, "PFContactSum") === 1, "the face contact with the particles on");
dyna.Set("If_Cal_Particle 0");
sabulo.CalPFContact();
check(sabulo.GetParticleValue(1, "InternalForce", 3) === 0, "no face force with the particles off, contact held");
dyna.Set("If_Cal_Particle 1");
sabulo.CalPFContact();
check(sabulo.GetParticleValue(1, "InternalForce", 3) !== 0, "the face force with the particles on");
print("particle init state ok");
