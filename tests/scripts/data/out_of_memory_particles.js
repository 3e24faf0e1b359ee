// A particle creation that runs out of memory (under the address-space limit the checker sets):
// a lattice of 101^3 spheres in a unit box raises "sabulo.RegularCreateByCoord: out of memory"
// and leaves the particles as they were (count, positions, contacts, detection tolerance),
// whether memory ran out while the particles were placed or while their contacts were found; the
// next creation and a solve then work.
run(GetSrcDir() + "/../lib/assert.js");

function state() {
    var out = [dyna.GetValue("Total_Particle_Num"), dyna.GetValue("Contact_Detect_Tol")];
    for (var i = 1; i <= dyna.GetValue("Total_Particle_Num"); ++i)
        out.push(sabulo.GetParticleValue(i, "Centroid", 1), sabulo.GetParticleValue(i, "PPContactSum"));
    return out.join();
}

// Two touching spheres away from the box: one contact each.
sabulo.SingleCreate(1, 2, 0.005, 2, 2, 2);
sabulo.SingleCreate(1, 2, 0.005, 2.0095, 2, 2);
check(sabulo.GetParticleValue(1, "PPContactSum") === 1, "the pair's contact");
var before = state();
var message = "";
try {
    sabulo.RegularCreateByCoord(1, 2, 0.005, 0, 1, 0, 1, 0, 1);
} catch (e) {
    message = e.message;
}
check(message === "sabulo.RegularCreateByCoord: out of memory", "the creation raised " + JSON.stringify(message));
check(state() === before, "the particles after the creation: " + state() + " instead of " + before);

// The next creation (6^3 spheres) and a solve.
sabulo.RegularCreateByCoord(2, 2, 0.05, 0, 0.5, 0, 0.5, 0, 0.5);
check(dyna.GetValue("Total_Particle_Num") === 218, "the next creation: " + dyna.GetValue("Total_Particle_Num"));
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
var iter = dyna.GetValue("Iter_Now");
dyna.Solve(10);
check(dyna.GetValue("Iter_Now") === iter + 10, "ten cycles solved");
print("particle out of memory ok");
