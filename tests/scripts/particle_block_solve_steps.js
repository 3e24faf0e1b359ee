// A damped sphere (r 0.05, density 2500, Kn 1e6, contact damping ratio 0.7) let fall from 3 mm onto
// the top face of a fixed unit block under g 9.81 comes to rest on it at the overlap m g / Kn. Its
// contact with the block lasts across solve calls: stepped by dyna.Solve(1) it moves exactly as in
// one dyna.Solve(n), at the default renewal interval of 10 cycles.
run("lib/assert.js");

var pi = Math.PI, r = 0.05, kn = 1e6, g = 9.81;
var m = 4 / 3 * pi * r * r * r * 2500;

function start() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e9, 0.25, 0, 0, 30, 0);
    kelmor.FixV("xyz", 0, "z", -0.01, 1.01);
    dyna.Set("Gravity 0 0 " + -g);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Time_Step 1e-5");
    sabulo.SingleCreate(1, 2, r, 0.4, 0.6, 1 + r + 0.003);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0.7);
    sabulo.SetMat("Kn", kn);
    sabulo.SetModel("brittleMC");
    check(sabulo.GetParticleValue(1, "PBContactSum") === 0, "no block contact at the start");
}

function state() {
    return {z: sabulo.GetParticleValue(1, "Centroid", 3), v: sabulo.GetParticleValue(1, "Velocity", 3)};
}

// In the first contact (the fall takes about 2470 cycles) and at rest.
var marks = [2600, 2655, 8000];
var whole = marks.map(function (n) {
    start();
    dyna.Solve(n);
    return state();
});

start();
var stepped = [], lost = 0;
for (var k = 1; k <= marks[marks.length - 1]; ++k) {
    dyna.Solve(1);
    if (sabulo.GetParticleValue(1, "Centroid", 3) < 1 + r && sabulo.GetParticleValue(1, "PBContactSum") !== 1) ++lost;
    if (marks.indexOf(k) >= 0) stepped.push(state());
}
check(lost === 0, "the block contact was missing in " + lost + " touching cycles");
marks.forEach(function (n, j) {
    check(stepped[j].z === whole[j].z && stepped[j].v === whole[j].v, "after " + n + " cycles stepped: height " +
          stepped[j].z + ", velocity " + stepped[j].v + "; in one call: " + whole[j].z + ", " + whole[j].v);
});
check(whole[0].z < 1 + r, "touching after " + marks[0] + " cycles");
var rest = m * g / kn;
near(1 + r - stepped[2].z, rest, 0.005 * rest, "resting overlap");
near(stepped[2].v, 0, 1e-6, "at rest");
print("particle block solve steps ok");
