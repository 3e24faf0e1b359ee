// The conversion model of the restore tests: a 2 m Mohr-Coulomb box of 4^3 hexahedra, base held,
// top driven down at 0.2 m/s, with Elem_Kill_Option 2 0.002 0.002 and one particle a failed block:
// every element turns into a sphere that overlaps its neighbours and the neighbour blocks' faces
// as it is made, its contacts counted from the overlap they were found at.
function conversionModel(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("Gravity 0 0 -9.8");
    dyna.Set("Output_Interval 1000000");
    dyna.Set("Elem_Kill_Option 2 0.002 0.002 1 1");
    dyna.Set("If_Allow_Block_To_Particles 1 1");
    kelmor.GenBrick3D(2, 2, 2, 4, 4, 4, 1);
    kelmor.SetModel("MC");
    kelmor.SetMat(2500, 1e9, 0.25, 1e5, 1e5, 30, 0);
    kelmor.ApplyGravity();
    kelmor.FixV("z", 0, "z", -0.01, 0.01);
    kelmor.FixV("z", -0.2, "z", 1.99, 2.01);
}

// Every particle's and node's position, velocity and displacement, and the particle count.
function conversionState() {
    var out = [], n = dyna.GetValue("Total_Particle_Num");
    out.push(n);
    for (var p = 1; p <= n; ++p)
        ["Centroid", "Velocity", "Displace", "RotaVel"].forEach(function (f) {
            for (var c = 1; c <= 3; ++c) out.push(sabulo.GetParticleValue(p, f, c));
        });
    var nodes = dyna.GetValue("Total_Node_Num");
    for (var i = 1; i <= nodes; ++i)
        ["Coord", "Velocity", "Displace"].forEach(function (f) {
            for (var c = 1; c <= 3; ++c) out.push(kelmor.GetNodeValue(i, f, c));
        });
    return out;
}

function fastestParticle() {
    var n = dyna.GetValue("Total_Particle_Num"), top = 0;
    for (var p = 1; p <= n; ++p)
        top = Math.max(top, Math.hypot(sabulo.GetParticleValue(p, "Velocity", 1), sabulo.GetParticleValue(p, "Velocity", 2),
                                       sabulo.GetParticleValue(p, "Velocity", 3)));
    return top;
}

// The first place where two states part ("" when they hold the same bits).
function conversionParting(a, b) {
    if (a.length !== b.length) return a.length + " values against " + b.length;
    for (var i = 0; i < a.length; i++)
        if (!Object.is(a[i], b[i])) return "value " + i + ": " + a[i] + " against " + b[i];
    return "";
}
