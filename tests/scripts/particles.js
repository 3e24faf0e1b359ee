// Particles driven through `sabulo`: two discs collide head on (linear springs, law 2) with the
// contact time pi sqrt(mu / k), the largest overlap v sqrt(mu / k) and restitution 1; a column of
// ten bonded discs on a fixed disc settles to a base force of ten weights. Each method family
// is then called with wrong counts and kinds and must raise its texts in their order.
run("lib/assert.js");

var pi = Math.PI;

function twoDiscs() {
    dyna.Clear();
    dyna.Set("Gravity 0 0 0");
    dyna.Set("If_Virtural_Mass 0");
    dyna.Set("Time_Step 1e-6");
    sabulo.SingleCreate(1, 1, 0.01, -0.0125, 0, 0);
    sabulo.SingleCreate(2, 1, 0.01, 0.0125, 0, 0);
    sabulo.SetMat(2500, 1e7, 0.25, 0, 0, 0, 0, 0);
    sabulo.SetMat("Kn", 2e7);
    sabulo.SetModel("brittleMC");
    sabulo.InitCondByGroup("velocity", [0.5, 0, 0], 1, 1);
    sabulo.InitCondByGroup("velocity", [-0.5], 2, 2);
}

function overlap() {
    var dx = sabulo.GetParticleValue(2, "Centroid", 1) - sabulo.GetParticleValue(1, "Centroid", 1);
    return 0.02 - dx;
}

twoDiscs();
check(sabulo.GetParticleValue(1, "PPContactSum") === 0, "no contact before the run");
dyna.Solve(4300);
check(sabulo.GetParticleValue(1, "PPContactSum") === 1, "the contact found on the way");
check(sabulo.GetPPContactValue(1, 1, "IfIniContact") === 0, "a contact found during the run");
var touching = 0, largest = 0, touched = false;
for (var k = 0; k < 3000; ++k) {
    dyna.Solve(1);
    var d = overlap();
    if (d > 0) {
        touched = true;
        ++touching;
        largest = Math.max(largest, d);
    } else if (touched) {
        break;
    }
}
var m = pi * 1e-4 * 2500, period = pi * Math.sqrt(m / 2 / 1e7);
near(touching * 1e-6 / period, 1, 0.005, "contact time");
near(largest / Math.sqrt(m / 2 / 1e7), 1, 0.01, "largest overlap");
var rebound = sabulo.GetParticleValue(2, "Velocity", 1) - sabulo.GetParticleValue(1, "Velocity", 1);
near(rebound, 1, 1e-3, "restitution");

// Ten bonded discs on a fixed one, settled to the unbalance ratio with virtual mass.
dyna.Clear();
dyna.Set("Gravity 0 -9.8 0");
dyna.Set("If_Virtural_Mass 1");
sabulo.LineCreate(1, 1, 11, 0, 0, 0, 0, 0.2, 0);
sabulo.SetParticleValue(1, "Group", 2);
sabulo.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0.8, 0);
sabulo.FixVByGroup("xyz", 0, 2, 2);
check(sabulo.GetPPContactValue(1, 1, "IfIniContact") === 1, "bonded at creation");
dyna.Solve();
var base = Math.abs(sabulo.GetPPContactValue(1, 1, "LocalForce", 3));
near(base / (10 * pi * 1e-4 * 2500 * 9.8), 1, 0.005, "base force of the column");
check(sabulo.Solver() < 1e-5, "settled unbalance ratio");
check(sabulo.GetParticleID(0, 0.1, 0) === 6, "particle nearest the middle");

// Kinds, counts and texts, one row a case: [call, expected text or null for no error].
// The kernel refuses: its text is raised as the call's error.
var Refused = {};
var cases = [
    // Creation.
    [function () { sabulo.SingleCreate(1, 1, 0.1); }, "Usage: sabulo.SingleCreate(<GroupNo, type, rad, cx, cy, cz>);\r\n"],
    [function () { sabulo.SingleCreate(1.5, 1, 0.1, 0, 0, 0); }, "GroupNo argument must be integer.\r\n"],
    [function () { sabulo.SingleCreate(1, '1', 0.1, 0, 0, 0); }, "type argument must be integer.\r\n"],
    [function () { sabulo.SingleCreate(1, 1, '0.1', 0, 0, 0); }, "invalid rad argument.\r\n"],
    [function () { sabulo.SingleCreate(1, 1, 0.1, 0, 0, true); }, "invalid center2 argument\r\n"],
    [function () { sabulo.LineCreate(1, 1, 4.5, 0, 0, 0, 1, 0, 0); }, "TotalP argument must be integer.\r\n"],
    [function () { sabulo.RegularCreateByCoord(1, 1, 'r', 0, 1, 0, 1, 0, 1); }, "invalid rad argument\r\n"],
    [function () { sabulo.CrossCreateByCoord(1, 1, 0.5, 0, 1, 0, 1, 0, 'z1'); }, "invalid z1 argument\r\n"],
    [function () { sabulo.CreateByCoord(10, 1, 1, 0.1, 0.1, 0, [0, 1], [0, 1]); },
     "Usage: sabulo.CreateByCoord(<TotalNo, GroupNo, type, radmin, radmax, embed, x[2],y[2],z[2]>);\r\n"],
    [function () { sabulo.CreateByCoord(10, 1, 1, 0.1, 0.1, 'e', [0, 1], [0, 1], [0, 0]); }, "invalid embed argument\r\n"],
    [function () { sabulo.CircleCreate(1, 1, 0.1, 8, [0, 0, 0], [0, 0, 1], 'r'); }, "invalid CircleRad argument.\r\n"],
    [function () {
        var before = dyna.GetValue("Total_Particle_Num");
        sabulo.CircleCreate(1, 1, 0.01, 0, [5, 5, 0], [0, 0, 1], 1);
        check(dyna.GetValue("Total_Particle_Num") === before, "a circle of no particles adds none");
    }, null],
    // The kernel refuses a particle of no known type and radius bounds in the wrong order.
    [function () { sabulo.CreateByCoord(3, 1, 3, 0.01, 0.01, 0, [5, 6], [5, 6], [0, 0]); },
     [Refused, "Error! The particle type should be 1 (disc) or 2 (sphere); now it is 3."]],
    [function () { sabulo.CreateByCoord(3, 1, 1, 0.02, 0.01, 0, [5, 6], [5, 6], [0, 0]); },
     [Refused, "Error! The smallest particle radius should not exceed the largest one."]],
    [function () { sabulo.CrossCreateByCylinder(1, 1, 0.1, [0, 0, 0], [0, 0, 1], 0); },
     "Usage: sabulo.CrossCreateByCylinder(<GroupNo, type, rad, end1[3], end2[3], fRad1, fRad2>);\r\n"],
    // Models and materials.
    [function () { sabulo.SetModel(); }, "Usage: sabulo.SetModel(<sModelName>);\r\n"],
    [function () { sabulo.SetModel('mohr'); },
     "Invalid strModelName argument. You can choose \"none\",\"linear\",\"brittleMC\",\"idealMC\",\"SSMC\",\"Damage\",\"Hertz\",\"Custom\";\r\nNow it is \"mohr\".\r\n"],
    [function () { sabulo.SetModel('linear', 2.5); }, "igroup argument must be integer.\r\n"],
    [function () { sabulo.SetModel(3); }, "Invalid strModelName argument.\r\n"],
    [function () { sabulo.SetModel('HERTZ', 1, 1); }, null],
    [function () { sabulo.SetMat(1, 2, 3, '4', 5, 6, 7, 8); }, "invalid tension  argument\r\n"],
    [function () { sabulo.SetMat(1, 2, 3, 4, '1', 6, 7, 8); }, "invalid cohesion argument\r\n"],
    [function () { sabulo.SetMat(1, 2, 3, 4, 5); },
     "Usage: sabulo.SetMat(<density, young, poisson, tension, cohesion, friction, localdamp, viscdamp >);\r\n"],
    [function () { sabulo.SetMat(5, 1); }, "Invalid sMatName argument.\r\n"],
    [function () { sabulo.SetMat('Density', 'x'); }, "invalid fValue argument\r\n"],
    [function () { sabulo.SetMatByCoord(1, 2, 0.3, 4, 5, 6, 0.7, 8, [0, 1], {}, [0, 1]); }, null],
    [function () { sabulo.SetModelByCoord('linear', 0, 1, 0, 1, 0, 'z'); }, "invalid z1 argument\r\n"],
    [function () { sabulo.RandomizeMat('density', 'uniform', 1, 2, 1); },
     "Usage: sabulo.RandomizeMat(<MatName, RandomType, pra1, pra2, groupL, groupU>);\r\n"],
    [function () { sabulo.RandomizeMat('density', 3, 1, 2, 1, 1); }, "Invalid RandomType argument.\r\n"],
    [function () { sabulo.RandomizeMat('density', 'uniform', 1, '2', 1, 1); }, "invalid pra2 argument\r\n"],
    [function () { sabulo.SetICMat(1, 2, '3', 4, 5); }, "invalid tension argument\r\n"],
    [function () { sabulo.SetICMat(1, 2, 3, 4, 5, 1, 1.5); }, "jgroup argument must be integer.\r\n"],
    [function () { sabulo.SetICMat(1, 2, 3, 4); }, "Usage: sabulo.SetICMat(<kn, kt, tension, cohesion, friction>);\r\n"],
    [function () { sabulo.SetICMatByCoord(1, 2, 3, 4, 5, 0, 1, 0, 1, 0, 'z'); }, "invalid z1 argument\r\n"],
    [function () { sabulo.SetICMatByLine(1, 2, 3, 4, 5, [0, 0, 0]); },
     "Usage: sabulo.SetICMatByLine(<kn, kt, tension, cohesion, friction, fArrayCoord1[3], fArrayCoord2[3] >);\r\n"],
    [function () { sabulo.SetICMatByPlane(-1, -1, -1, -1, -1, [0, 1, 0], [0, 0.1, 0]); }, null],
    [function () { sabulo.SetICMatByTable(-1, -1, -1, -1, -1, 5); }, [Refused, "Couldn't find table with the name \"5\""]],
    // Initial state, loads and fixity.
    [function () { sabulo.InitCondByGroup(1, [0, 0, 0], 1, 1); }, "Invalid sIniType argument.\r\n"],
    [function () { sabulo.InitCondByGroup('velocity', [0, 0, 0], 1, 'a'); }, "groupU argument must be integer.\r\n"],
    [function () { sabulo.InitState(1, 2, 3); }, "Usage: sabulo.InitState(< [ groupL [, groupU] ]);\r\n"],
    [function () { sabulo.InitState(0.5); }, "group argument must be integer.\r\n"],
    [function () { sabulo.ApplyGravity(0, 'g', 0); }, "invalid gy argument\r\n"],
    [function () { sabulo.ApplyForce([1, 2, 3], 0, 1, 0, 1, 0); },
     "Usage: sabulo.ApplyForce(<fValue[3], x0, x1, y0, y1, z0, z1 >);\r\n"],
    [function () { sabulo.ApplyMoment([1, 2, 3], 0, 1, 'y0', 1, 0, 1); }, "invalid y0 argument\r\n"],
    [function () { sabulo.FixVByGroup(1, 0, 1, 1); },
     "Invalid strDirection argument, you can select from x, y, z, xy, xz, yz, xyz;\r\n"],
    [function () { sabulo.FixVByGroup('x', '0', 1, 1); }, "invalid fValue argument;\r\n"],
    [function () { sabulo.FixVByCoord('x', '0', 0, 1, 0, 1, 0, 1); }, "invalid fValue argument.\r\n"],
    [function () { sabulo.FreeVByCoord(1, 0, 1, 0, 1, 0, 1); }, "Invalid strDirection argument.\r\n"],
    [function () { sabulo.FreeVByGroup('x', 1, 1.5); }, "iGrpU argument must be integer.\r\n"],
    // Values.
    [function () { sabulo.GetParticleValue(0, 'Mass'); }, "Particle IDNo argument must be positive.\r\n"],
    [function () { sabulo.GetParticleValue(1, 'Mass', 1, 1); },
     "Usage: sabulo.GetParticleValue(<IDNo, msValueName[,iflag]>);\r\n"],
    [function () { sabulo.GetParticleValue(99, 'Mass'); }, "Failed to get parameter.\r\nError! The particle number 99 is larger than the number of particles (11) or smaller than 1! Please check!\n"],
    [function () { sabulo.GetParticleValue(1, 'NoSuchValue'); }, "Failed to get parameter.\r\nError! There is no particle value \"NoSuchValue\" to output. Please check.\n"],
    [function () { sabulo.SetParticleValue(1, 'Mass', 1); }, [Refused, "There is no particle value \"Mass\" to set."]],
    [function () { sabulo.GetPPContactValue(1, 0, 'Kn'); }, "ICon argument must be positive.\r\n"],
    [function () { sabulo.GetPPContactValue(0, 1, 'Kn'); }, "Particle ID argument must be positive.\r\n"],
    [function () { sabulo.GetParticleID('0', 0, 0); }, "invalid fx argument\r\n"],
    // Files and blocks.
    [function () { sabulo.Import(); }, "Usage: sabulo.Import(<FileType[, FilePath]>);\r\n"],
    [function () { sabulo.Import(3, 'a.dat'); }, "Invalid FileType argument, should be 1-2, or one of \"Sabulo\", \"GiD\"\r\n"],
    [function () { sabulo.Import(true); }, "Invalid FileType argument\r\n"],
    [function () { sabulo.Import('GID', 5); }, "invalid filename argument\r\n"],
    [function () { sabulo.CreateFromBlock(1, 'a', 2); }, "GroupL argument must be integer.\r\n"],
    [function () { sabulo.CreateFromBlock(1, 1.5, 2); }, "GroupL argument must be integer.\r\n"],
    [function () { sabulo.Export(1, 2); }, "Usage: sabulo.Export(<FileName>);\r\n"],
    [function () { sabulo.Export(1, 2, 3); }, "Invalid filename argument.\r\n"],
    [function () { sabulo.Export(0, 1, 0, 'y1', 0, 1, 'f.dat'); }, "invalid y1 argument\r\n"],
    // Solver phases.
    [function () { sabulo.Solver(1); }, "Usage: sabulo.Solver();\r\n"],
    [function () { sabulo.CalRotaSpring(0); }, "Usage: sabulo.CalRotaSpring();\r\n"],
    [function () { sabulo.DetectPPContact(); sabulo.CalPPContact(); sabulo.CalMovement(); }, null],
    // Queries.
    [function () { sabulo.GetParStatiStress(0, 0.1, 0, 0); }, "Error. \"fRad\" should be larger than 0.0.\r\n"],
    [function () { sabulo.GetParStatiStress(0, 0.1, 0, 0.05, 7); }, "Error. \"iComp\" should be 1-6.\r\n"],
    [function () { sabulo.GetParStatiStress(0, 0.1, 0); }, "Usage: sabulo.GetParStatiStress( < fCx, fCy, fCz, fRad [,iComp] > );\n"],
    [function () { check(sabulo.SearchParInCell(50, 50, 0, 51, 51, 0) === 0, "no particle far away"); }, null],
    [function () { sabulo.GetParIdInCell(1); }, "Error. The iComp of particles in cell is less than 1 or larger than the maximal number.\r\n"],
    [function () { check(sabulo.SearchParInCell(-0.001, 0.099, 0, 0.001, 0.101, 0) >= 1, "the middle disc"); }, null],
    [function () { sabulo.GetParIdInCell(0); }, "Error. The iComp of particles in cell is less than 1 or larger than the maximal number.\r\n"],
];
var count = sabulo.GetParticleValue(11, "Group");
cases.forEach(function (c, i) {
    if (c[1] === null) {
        c[0]();
        return;
    }
    if (c[1][0] === Refused) {
        expectRefused(c[0], c[1][1]);
        return;
    }
    try {
        expectThrows(c[0], c[1]);
    } catch (e) {
        throw new Error("case " + i + ": " + e.message);
    }
});
check(sabulo.GetParticleValue(1, "Mass") > 0, "Mass is read only");
// Contact parameters reach the bonded contacts: per unit area 2r of the discs.
sabulo.SetICMat(1e9, -1, 5e6, -1, 30, 1, 1);
check(sabulo.GetPPContactValue(3, 1, "NeighbourID") === 2, "the first contact of disc 3");
near(sabulo.GetPPContactValue(3, 1, "Kn"), 1e9 * 0.02, 1e-3, "contact stiffness of group 1");
near(sabulo.GetPPContactValue(3, 1, "FrictionAngle"), 30, 1e-9, "contact friction in degrees");
sabulo.RandomizeMat("density", "uniform", 2400, 2600, 1, 1);
var rho = sabulo.GetParticleValue(3, "Density");
check(rho >= 2400 && rho <= 2600, "drawn density " + rho);
// The column's vertical stress: ten weights on a disc width 2r, compression negative.
var syy = sabulo.GetParStatiStress(0, 0.005, 0, 0.015, 2);
check(syy < 0, "the column is compressed: " + syy);
check(sabulo.GetParStatiStress(0, 0.005, 0, 0.015) === sabulo.GetParStatiStress(0, 0.005, 0, 0.015, 1), "component 1");
check(sabulo.GetParticleValue(6, "Model") === 6, "HERTZ names code 6");

// Export and import: the column comes back whole; a file that is not there gives false.
// The file holds seven significant digits; group 1 is exported.
function particleRows() {
    var rows = [];
    for (var i = 1; i <= dyna.GetValue("Total_Particle_Num"); ++i)
        if (sabulo.GetParticleValue(i, "Group") === 1) rows.push([sabulo.GetParticleValue(i, "Rad"), sabulo.GetParticleValue(i, "Centroid", 1),
                   sabulo.GetParticleValue(i, "Centroid", 2), sabulo.GetParticleValue(i, "Centroid", 3),
                   sabulo.GetParticleValue(i, "Group")].map(function (v) { return v.toPrecision(7); }).join());
    return rows.join(";");
}
var exported = particleRows();
sabulo.Export(1, 1, "column.dat");
check(sabulo.Import("sabulo", "column.dat") === true, "import of the exported particles");
check(dyna.GetValue("Total_Particle_Num") === 10, "the ten particles of group 1");
check(particleRows() === exported, "the same radii, centres and groups: " + particleRows());
expectRefused(function () { sabulo.Import(1, "no_such_particles.dat"); },
              "Couldn't open file \"./no_such_particles.dat\", please check!");
check(dyna.GetValue("Total_Particle_Num") === 10, "a failed import changes nothing");
check(sabulo.Import(1) === undefined, "no file chosen");
dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 3);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 30, 0);
sabulo.CreateFromBlock(1, 3, 3);
near(sabulo.GetParticleValue(1, "Rad"), 0.6203505, 1e-7, "sphere of the cube's volume");
print("particles ok");
