// State dumps written by an earlier build of the program restore to the values that build read
// from them, to the last digit, and the calculation continues from them to the same values: a
// Mohr-Coulomb box of hexahedra with yielded elements, and elastic tetrahedra in large-
// displacement mode (fixtures of data/make_block_state.js); a pulled PCMM lattice saved by a build
// whose dump held no PCMM elements (data/make_pcmm_state.js), whose triangles are rebuilt at the
// next cycle as that build rebuilt them.
run(GetSrcDir() + "lib/assert.js");
run(GetSrcDir() + "lib/block_state_models.js");
run(GetSrcDir() + "lib/pcmm_state_model.js");
run(GetSrcDir() + "data/block_state_values.js");
run(GetSrcDir() + "data/pcmm_state_values.js");
var data = GetSrcDir() + "data/";

function same(actual, expected, what) {
    check(actual.length === expected.length, what + ": " + actual.length + " values instead of " + expected.length);
    for (var i = 0; i < actual.length; ++i)
        check(actual[i] === expected[i], what + ": " + actual[i] + " instead of " + expected[i]);
}

blockStateHex();
dyna.Solve(3);
dyna.Restore(data + "block_state_hex.sav");
check(dyna.GetValue("Iter_Now") === 150, "hexahedra restored at cycle 150");
same(blockStateValues(), blockStateHexSaved, "hexahedra restored");
dyna.Solve(50);
same(blockStateValues(), blockStateHexLater, "hexahedra 50 cycles on");

blockStateTets(data + "block_state_tets.msh");
dyna.Restore(data + "block_state_tets.sav");
same(blockStateValues(), blockStateTetsSaved, "tetrahedra restored");
dyna.Solve(50);
// The elastic tetrahedral cycles round by the instruction set the hot loops were built for: the
// first value where the two lists part says which one this build must give in full.
var tetsLater = blockStateValues(), k = 0;
while (blockStateTetsLater[k] === blockStateTetsLaterBaseline[k]) ++k;
same(tetsLater, tetsLater[k] === blockStateTetsLaterBaseline[k] ? blockStateTetsLaterBaseline : blockStateTetsLater,
     "tetrahedra 50 cycles on");

pcmmStateModel();
dyna.Restore(data + "pcmm_state.sav");
// Stresses and displacements as that build read them; the masses (every fourth value) are those
// of the triangles rebuilt for the next cycle, which that build read only after it.
function noMass(v) {
    return v.filter(function (x, k) { return k % 4 !== 3; });
}
same(noMass(pcmmStateValues()), noMass(pcmmStateSaved), "PCMM lattice restored");
dyna.Solve(100);
same(pcmmStateValues(), pcmmStateLater, "PCMM lattice 100 cycles on");
print("state dump compat ok");
