// Spheres put into overlap by hand get their contact: two spheres (r 5 mm) 4 mm apart, beyond
// the detection tolerance of 1 mm, are brought to a 10 um overlap by each transform and by
// writing a centroid or a radius. A transform searches at once; a written value makes the search
// due, and the particle it moved by more than half the tolerance has it searched in the next
// cycle: either way the next cycle has the contact, through a saved and restored state too, and
// the pair's normal force pushes the spheres apart.
run("lib/assert.js");

var r = 0.005, gap = 0.004, overlap = 1e-5;
var start = GetCurDir();
sys("rm -rf moved_into_contact && mkdir moved_into_contact");
cd(start + "/moved_into_contact");

function pair() {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Auto_Cal_TimeStep 0");
    dyna.Set("Contact_Detect_Tol 0.001");
    sabulo.SingleCreate(1, 2, r, -r - gap / 2, 0, 0);
    sabulo.SingleCreate(2, 2, r, r + gap / 2, 0, 0);
    sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0, 0);
    sabulo.SetModel("linear");
    var m = sabulo.GetParticleValue(1, "Mass"), kn = sabulo.GetParticleValue(1, "Kn");
    dyna.Set("Time_Step " + Math.sqrt(m / kn) / 20);
    dyna.Solve(2);
    check(sabulo.GetParticleValue(1, "PPContactSum") === 0, "no contact before the move");
}
var shift = gap + overlap;  // the right sphere moved by this comes to the overlap
var zoom = (r + (gap + overlap) / 2) / r;
var moves = [
    ["MoveByGroup", function () { sabulo.MoveByGroup(-shift, 0, 0, 2, 2); }],
    ["MoveByCoord", function () { sabulo.MoveByCoord(-shift, 0, 0, 0, 1, -1, 1, -1, 1); }],
    ["ZoomByGroup", function () { sabulo.ZoomByGroup(zoom, 1, 2); }],
    ["ZoomByCoord", function () { sabulo.ZoomByCoord(zoom, -1, 1, -1, 1, -1, 1); }],
    // Half a turn of the right sphere about the z axis through (r - overlap / 2, 0).
    ["RotaByGroup", function () { sabulo.RotaByGroup(180, [r - overlap / 2, 0, 0], [0, 0, 1], 2, 2); }],
    ["RotaByCoord", function () { sabulo.RotaByCoord(180, [r - overlap / 2, 0, 0], [0, 0, 1], 0, 1, -1, 1, -1, 1); }],
    ["SetParticleValue Centroid", function () { sabulo.SetParticleValue(2, "Centroid", r - gap / 2 - overlap, 1); }],
    ["SetParticleValue Rad", function () { sabulo.SetParticleValue(1, "Rad", r + gap + overlap); }],
];
moves.forEach(function (c) {
    [0, 1, 2].forEach(function (how) {
        var name = c[0] + (how === 1 ? " + DetectPPContact" : how === 2 ? " + save and restore" : "");
        pair();
        c[1]();
        var d = sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1);
        var depth = sabulo.GetParticleValue(1, "Rad") + sabulo.GetParticleValue(2, "Rad") - Math.abs(d);
        near(depth, overlap, 1e-9, name + ": the spheres overlap by 10 um");
        if (how === 1) {
            sabulo.DetectPPContact();
            check(sabulo.GetParticleValue(1, "PPContactSum") === 1, name + ": the search finds the contact");
        }
        if (how === 2) {
            dyna.Save("moved.sav");
            dyna.Clear();
            dyna.Restore("moved.sav");
        }
        dyna.Solve(1);
        check(sabulo.GetParticleValue(1, "PPContactSum") === 1, name + ": contact at the next cycle");
        dyna.Solve(20);
        // Spheres at rest pushed apart: the left one (lower x) moves to -x, the right one to +x.
        var left = d > 0 ? 1 : 2, right = 3 - left;
        check(sabulo.GetParticleValue(left, "Velocity", 1) < 0 && sabulo.GetParticleValue(right, "Velocity", 1) > 0,
              name + ": pushed apart (" + sabulo.GetParticleValue(left, "Velocity", 1) + ", " +
                  sabulo.GetParticleValue(right, "Velocity", 1) + ")");
    });
});
cd(start);
sys("rm -rf moved_into_contact");
print("particle moved into contact ok");
