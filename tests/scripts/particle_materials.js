// The explosive sources and dynamic material tables defined and bound through `sabulo`, in the
// order the object registers them: valid definitions and bindings go through (a kernel refusal
// is a message, not a script error); each method's counts, kinds and texts in their order.
run("lib/assert.js");

dyna.Clear();
sabulo.LineCreate(1, 1, 3, 0, 0, 0, 1, 0, 0);
var jh2 = [130, 0.77, -0.4, 0.6, 1.0, 0.005, 1.2e9, 30e6, 0.8, 16e9, 1.2, 0.006, 0.65, 0, 85e9, 85e9, 1.2e9];
var hjc = [0.79, 1.6, 0.007, 0.61, 48e6, 4e6, 0.01, 0.00001, 1.5, 16e6, 0.001, 80e6, 0.1, -1.0, 1.0, 17.4e9, 38.8e9, 29.8e9];
var ok = [
    function () { sabulo.SetJWLSource(1, 1630, 7e9, 3.7e11, 3.2e9, 4.2, 0.95, 0.3, 2.1e10, 6930, [[0, 0, 0], [1, 0, 0]], 0, 1); },
    function () { sabulo.SetJWLGasLeakMat(1e-3, 0.5, 5, 1); },
    function () { sabulo.BindJWLSource(1, 1, 1); },
    function () { sabulo.SetLandauSource(1, 1630, 6930, 4.2e6, 3.0, 1.3, 2.1e10, [0, 0, 0], 0, 1); },
    function () { sabulo.SetLandauGasLeakMat(1e-3, 1, 1, 1); },
    function () { sabulo.BindLandauSource(1, 1, 1); },
    function () { sabulo.SetAirMat(1, 1.29, 1e5, 0); },
    function () { sabulo.BindAirMat(1, 1, 1); },
    function () { sabulo.SetJCMat(1, 90e6, 292e6, 0.31, 0.025, 1.09, 294, 1356, 383, 8960, true); },
    function () { sabulo.BindJCMat(1, 1, 1); },
    function () { sabulo.SetMGMat(1, 8960, 3940, 1.49, 2.02, 0.47); },
    function () { sabulo.BindMGMat(1, 1, 1); },
    function () { sabulo.SetJH2Mat(1, jh2); },
    function () { sabulo.BindJH2Mat(1, 1, 1); },
    function () { sabulo.SetHJCMat(1, hjc); },
    function () { sabulo.BindHJCMat(1, 1, 1); },
    function () { sabulo.SetTCKUSMat(1, 1e6, 0.5, 1e20, 8, 0.1); },
    function () { sabulo.BindTCKUSMat(1, 1, 1); },
];
ok.forEach(function (f) { f(); });
// Beyond the table: the kernel's message, raised.
expectRefused(function () { sabulo.BindJWLSource(7, 1, 1); }, "Mat number should not less than 1");

function replaced(list, i, v) { var c = list.slice(); c[i] = v; return c; }
var cases = [
    [function () { sabulo.SetJWLSource(1, 1630, 7e9, 3.7e11, 3.2e9, 4.2, 0.95, 0.3, 2.1e10, 6930, [0, 0], 0, 1); },
     "Error! The fire position is less than 1 or each position doesn't contain 3 components."],
    [function () { sabulo.SetJWLSource(1, 1630, 7e9, 3.7e11, 3.2e9, 4.2, 0.95, 0.3, 2.1e10, 6930, [0, 0], 'b', 1); },
     "invalid fBeginTime argument\r\n"],
    [function () { sabulo.SetJWLSource(1.5, 1630, 7e9, 3.7e11, 3.2e9, 4.2, 0.95, 0.3, 2.1e10, 6930, [0, 0, 0], 0, 1); },
     "invalid iNumber argument.\r\n"],
    [function () { sabulo.SetJWLSource(2, 1630, 7e9, 3.7e11, 3.2e9, 0, 0.95, 0.3, 2.1e10, 6930, [0, 0, 0], 0, 1); },
     "Error! The JWL constants R1 and R2 should be larger than 0 (now 0 and 0.95). Nothing was set.\r\n"],
    [function () { sabulo.SetJWLSource(2, 1630, 7e9, 3.7e11, 3.2e9, 4.2, -1, 0.3, 2.1e10, 6930, [0, 0, 0], 0, 1); },
     "Error! The JWL constants R1 and R2 should be larger than 0 (now 4.2 and -1). Nothing was set.\r\n"],
    [function () { sabulo.SetJWLSource(1, 1630); },
     "Usage: sabulo.SetJWLSource(iNumber, fdensity, fE0, fA, fB, fR1, fR2, fOmiga, fP_CJ, fD, fArrayFirePos[N][3], fBeginTime, fLastTime);\n"],
    [function () { sabulo.SetJWLGasLeakMat(-1, 0.5, 'a', 1); }, "Error! Characteristic time in blast source should be larger than zero."],
    [function () { sabulo.SetJWLGasLeakMat(1, -0.5, 1, 1); }, "Error! Characteristic index in blast source should be larger than zero."],
    [function () { sabulo.SetLandauGasLeakMat(0, 0.5, 1, 1); }, "Error! Characteristic time in blast source should be larger than zero."],
    [function () { sabulo.SetJWLGasLeakMat(1, 0.5, 1, 'u'); }, "invalid iIDUp argument.\r\n"],
    [function () { sabulo.BindJWLSource(1, 1); }, "Usage: sabulo.BindJWLSource(iNumber, iGroupLow, iGroupUp);\n"],
    [function () { sabulo.SetLandauSource(1, 1630, 6930, 4.2e6, 3.0, 1.3, 2.1e10, [], 0, 1); },
     "Error! The fire position is less than 1 or each position doesn't contain 3 components."],
    [function () { sabulo.SetLandauSource(1, 1630, 6930, 'q', 3.0, 1.3, 2.1e10, [0, 0, 0], 0, 1); }, "invalid fQ argument\r\n"],
    [function () { sabulo.SetLandauGasLeakMat(1, 1, 1); }, "Usage: sabulo.SetLandauGasLeakMat(fCharTime, fCharIndex, iIDLow, iIDUp);\n"],
    [function () { sabulo.BindLandauSource(1, 'g', 1); }, "invalid iGroupLow argument.\r\n"],
    [function () { sabulo.SetAirMat(0, 1.29, 1e5, 1.4); }, "iNumber should be positive.\n"],
    [function () { sabulo.SetAirMat(0, 1.29, 'p', 1.4); }, "invalid initial fP0 argument\r\n"],
    [function () { sabulo.SetAirMat(1, 0, 1e5, 1.4); }, "fdensity, fP0 or fGama should be positive.\n"],
    [function () { sabulo.BindAirMat(); }, "Usage: sabulo.BindAirMat(iNumber, iGroupLow, iGroupUp);\n"],
    [function () { sabulo.SetJCMat(1, 90e6, 292e6, 0.31, 0.025, 1.09, 294, 1356, 383, 8960, 1); }, "invalid bIfChangeTemp argument.\r\n"],
    [function () { sabulo.SetJCMat(1, 90e6, 292e6, 0.31, 0.025, 1.09, 294, 1356, 383, 8960); },
     "Usage: sabulo.SetJCMat(iNumber,fA, fB, fn, fC, fm, fTb, fTm, fHc, fChr, bIfChangeTemp);\n"],
    [function () { sabulo.BindJCMat(1, 1, 1, 1); }, "Usage: sabulo.BindJCMat(iNumber, iGroupLow, iGroupUp);\n"],
    [function () { sabulo.SetMGMat(1, 8960, 3940, 'l', 2.02, 0.47); }, "invalid fLamuda argument\r\n"],
    [function () { sabulo.BindMGMat(1, 1); }, "Usage: sabulo.BindMGMat(iNumber, iGroupLow, iGroupUp);\n"],
    [function () { sabulo.SetJH2Mat(0, jh2); }, "The ID of JH2 Mat should be larger than 0.\n"],
    [function () { sabulo.SetJH2Mat(1, jh2.slice(1)); }, "Error! The number of JH2 material parameters should be 17."],
    [function () { sabulo.SetJH2Mat(1, replaced(jh2, 2, 0)); }, "Error! The third parameter of JH2 model should be smaller than 0.0."],
    [function () { sabulo.SetJH2Mat(1, replaced(jh2, 5, -1)); }, "Error! The parameters of JH2 model should be equal or larger than 0.0."],
    [function () { sabulo.BindJH2Mat(1, 1); }, "Usage: sabulo.BindJH2Mat(iNumber, iGroupLow, iGroupUp);\n"],
    [function () { sabulo.SetHJCMat(1, replaced(hjc, 0, 0)); }, "Error! The parameters of HJC model should be larger than 0.0."],
    [function () { sabulo.SetHJCMat(1, replaced(hjc, 13, 1)); }, "Error! The 14th parameter of HJC model should be smaller than 0.0."],
    [function () { sabulo.SetHJCMat(1, hjc.concat([1])); }, "Error! The number of HJC material parameters should be 18."],
    [function () { sabulo.SetHJCMat(1); }, "Usage: sabulo.SetHJCMat(iNumber,afPara[18]);\n"],
    [function () { sabulo.BindHJCMat(1, 1); }, "Usage: sabulo.BindHJCMat(iNumber, iGroupLow, iGroupUp);\n"],
    [function () { sabulo.SetTCKUSMat(1, 1e6, 0.5, 0, 8, 0.1); }, "Error. \"fk\" in TCK or KUS model should be larger than 0.0;\n"],
    [function () { sabulo.SetTCKUSMat(1, 1e6, 0.5, 1, 8); }, "Usage: sabulo.SetTCKUSMat(<iNumber, fKIC, fLimStrRatio, fk, fm, fSita>);\n"],
    [function () { sabulo.BindTCKUSMat(1, 1, 'u'); }, "invalid iGroupUp argument.\r\n"],
];
cases.forEach(function (c, i) {
    try {
        expectThrows(c[0], c[1]);
    } catch (e) {
        throw new Error("case " + i + ": " + e.message);
    }
});
// A stiffness set by name carries the virtual mass with it (the virtual-mass step stays stable)
// and lasts until the particle is derived again from its Young's modulus.
dyna.Clear();
sabulo.SingleCreate(1, 1, 0.05, 0, 0, 0);
sabulo.SetMat(2000, 1e8, 0.25, 0, 0, 30, 0.1, 0);
var factor = sabulo.GetParticleValue(1, "VMass") / sabulo.GetParticleValue(1, "Kn");  // 2.5 with rolling
sabulo.SetMat("Kn", 5e8);
check(sabulo.GetParticleValue(1, "Kn") === 5e8 && sabulo.GetParticleValue(1, "VMass") === factor * 5e8, "virtual mass of a named Kn");
sabulo.SetMat("Density", 2500);
check(sabulo.GetParticleValue(1, "Kn") === 2e8 && sabulo.GetParticleValue(1, "VMass") === factor * 2e8, "Kn derived again: " + sabulo.GetParticleValue(1, "Kn"));
print("particle materials ok");
