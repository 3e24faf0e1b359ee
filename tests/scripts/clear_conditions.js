// A clear empties the conditions of the modules it clears. A rigid face of the next model,
// pushed by its own velocity v = (0.5, 0, 0.25) for 100 steps of 0.01 s, moves by v t =
// (0.5, 0, 0.25) whether or not a radial-velocity condition (and a rotation condition) of the
// same group drove a face before the clear; a link of the cleared model is gone. Each order on
// one thread and on three.
run("lib/assert.js");

// The faces and links of a model that is then cleared.
function earlierModel() {
    dyna.Clear();
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 0.01");
    rdface.Create(2, 1, 4, [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]]);
    rdface.ApplyRadialVelocity(1, 2, [0.5, 0.5, -1], [0, 0, 1], 5, 1, 1);
    rdface.ApplyRotateCondition(1, [0, 0, 0], [0, 0, 1], 1, 0, [0, 0, 0], 1, 1);
    for (var i = 0; i < 10; ++i) rdface.Solver();
    // The radial condition drove the face away from the point below it.
    check(rdface.GetElemValue(1, "Centroid", 3) > 0.3, "the earlier face moved radially");
    kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
    check(link.CreateByCoord([0, 0, 0], [1, 0, 0], 1) === 0, "a link of the earlier model");
    check(link.GetElemValue(1, "Model") === -1, "the link exists");
}

// The face of the next model, moved by its own velocity; its centroid.
function nextModel(threads) {
    dyna.Clear();
    dyna.Set("Para_Threads_Num " + threads);
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 0.01");
    kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
    check(dyna.GetValue("Total_Link_Num") === 0, "no link survives the clear");
    rdface.Create(2, 1, 4, [[0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]]);
    rdface.ApplyVelocityByGroup([0.5, 0, 0.25], 1, 1);
    for (var i = 0; i < 100; ++i) rdface.Solver();
    return [1, 2, 3].map(function (c) { return rdface.GetElemValue(1, "Centroid", c); });
}

var runs = [];
[1, 3].forEach(function (threads) {
    var alone = nextModel(threads);
    earlierModel();
    var after = nextModel(threads);
    near(alone[0], 0.5 + 0.5, 1e-12, "x = x0 + vx t");
    near(alone[1], 0.5, 0, "y stays");
    near(alone[2], 1 + 0.25, 1e-12, "z = z0 + vz t");
    for (var c = 0; c < 3; ++c)
        check(after[c] === alone[c], "component " + (c + 1) + " after a clear as alone: " + after[c] + " " + alone[c]);
    runs.push(after);
});
for (var c = 0; c < 3; ++c) check(runs[0][c] === runs[1][c], "the same on 1 and 3 threads");

// A radial condition of the next model drives its face by its own speed: each vertex 2 t away
// from the axis along x through (0, 0.5, 0), from sqrt(1.25) to sqrt(1.25) + 0.2.
earlierModel();
dyna.Clear();
dyna.Set("If_Virtural_Mass 0");
dyna.Set("Time_Step 0.01");
rdface.Create(2, 1, 4, [[0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]]);
rdface.ApplyRadialVelocity(1, 1, [0, 0.5, 0], [1, 0, 0], 2, 1, 1);
for (var i = 0; i < 10; ++i) rdface.Solver();
near(rdface.GetElemValue(1, "Centroid", 1), 0.5, 1e-12, "no motion along the axis");
near(rdface.GetElemValue(1, "Centroid", 2), 0.5, 1e-12, "the face is centred on the axis");
near(rdface.GetElemValue(1, "Centroid", 3), 1 + 0.2 / Math.sqrt(1.25), 1e-12, "z = z0 + 2 t z0 / r0");

print("clear conditions ok");
