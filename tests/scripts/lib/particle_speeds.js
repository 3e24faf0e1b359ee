// Particle speeds for the step tests: the fastest particle (Infinity for a speed that is no
// number), and a run watched in solves of a given length.
function fastest() {
    var n = dyna.GetValue("Total_Particle_Num"), top = 0;
    for (var p = 1; p <= n; ++p) {
        var v = Math.hypot(sabulo.GetParticleValue(p, "Velocity", 1), sabulo.GetParticleValue(p, "Velocity", 2),
                           sabulo.GetParticleValue(p, "Velocity", 3));
        top = Math.max(top, isFinite(v) ? v : Infinity);
    }
    return top;
}

// Runs `cycles` in solves of `chunk` cycles; the fastest particle seen and what was raised ("" for
// a run that ended).
function watch(cycles, chunk) {
    var top = 0;
    for (var done = 0; done < cycles; done += chunk) {
        try {
            dyna.Solve(chunk);
        } catch (e) {
            return {top: Math.max(top, fastest()), raised: String(e.message || e)};
        }
        top = Math.max(top, fastest());
    }
    return {top: top, raised: ""};
}
