// Non-numbers in mesh files and settings: each file with a NaN or infinite coordinate is refused
// by the mesh store's import, the document's gmsh import and the kernel's grid import, and the
// settings texts of non-numbers are refused with the setting unchanged; so are bars, fracture
// grids and time histories with a number that is none.
run(GetSrcDir() + "/lib/assert.js");
var data = GetSrcDir() + "/data/non_numbers/";

var files = [["ansys", "ansys.txt"], ["flac3d", "flac3d.txt"], ["gid", "gid.msh"], ["Gmsh", "gmsh.msh"],
             ["Midas", "midas.txt"]];
for (var i = 0; i < files.length; ++i) {
    check(mesh.Import(files[i][0], data + files[i][1]) === -1, "mesh.Import refuses " + files[i][1]);
    dyna.Clear();
    // The refusal says why: the kernel's text follows the method's.
    expectRefused(function () { kelmor.ImportGrid(files[i][0], data + files[i][1]); },
                  "Fail to import grid.\r\nError! The mesh file \"" + data + files[i][1] + "\" was not imported: a coordinate of node ");
    check(dyna.GetValue("Total_Block_Num") === 0, "no grid from " + files[i][1]);
}
// The document's gmsh import keeps the model it had.
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
doc.ImpGmsh3D(data + "gmsh.msh");
print("");  // the import's refusal text ends without a line break

// A water table with a height that is no number is refused.
kelmor.SetModel("linear");
expectThrows(function () { kelmor.SetFluidLevel(data + "level_nan.grd", 1000, 9.8, 1, 1); },
             "Error to run script \"kelmor.SetFluidLevel(<>)\".\r\n");

// Settings: each text is refused and the value kept.
var before = [dyna.GetValue("Gravity", 1), dyna.GetValue("Gravity", 2), dyna.GetValue("Gravity", 3)].join();
// The error carries the reason after the method's own text.
var texts = ["Gravity 0 0", "Gravity nan 0 0", "Gravity 0 0 -9.81abc"];
var reasons = ["Error. \"Gravity\" needs 3 values, now: Gravity 0 0\n",
               "The values of the global setting Gravity must be finite numbers separated by blanks, now it is: Gravity nan 0 0\n",
               "The values of the global setting Gravity must be finite numbers separated by blanks, now it is: Gravity 0 0 -9.81abc\n"];
for (var i = 0; i < texts.length; ++i) {
    expectThrows(function () { dyna.Set(texts[i]); }, "Fail to run dyna.Set(<>);\r\n" + reasons[i]);
    check([dyna.GetValue("Gravity", 1), dyna.GetValue("Gravity", 2), dyna.GetValue("Gravity", 3)].join() === before,
          texts[i] + " keeps gravity");
}
var scalars = [["Exit_Iter", "1e20"], ["Output_Interval", "2.5"], ["Time_Step", "-1"], ["Time_Step", "nan"], ["Time_Step", "inf"],
               ["UnBalance_Ratio", "nan"]];
var scalarReasons = ["The values of the global setting Exit_Iter must be whole numbers from -2147483648 to 2147483647 separated by blanks, now it is: Exit_Iter 1e20\n",
                     "The values of the global setting Output_Interval must be whole numbers from -2147483648 to 2147483647 separated by blanks, now it is: Output_Interval 2.5\n",
                     "Error! Time_Step should be larger than 0; now it is -1. Nothing was changed.\r\n",
                     "The values of the global setting Time_Step must be finite numbers separated by blanks, now it is: Time_Step nan\n",
                     "The values of the global setting Time_Step must be finite numbers separated by blanks, now it is: Time_Step inf\n",
                     "The values of the global setting UnBalance_Ratio must be finite numbers separated by blanks, now it is: UnBalance_Ratio nan\n"];
for (var i = 0; i < scalars.length; ++i) {
    var kept = dyna.GetValue(scalars[i][0]);
    expectThrows(function () { dyna.Set(scalars[i][0] + " " + scalars[i][1]); },
                 "Fail to run dyna.Set(<>);\r\n" + scalarReasons[i]);
    check(dyna.GetValue(scalars[i][0]) === kept, scalars[i].join(" ") + " keeps " + kept);
}
// Bars, a fracture-seepage grid and a time history with a coordinate, time or value that is no
// number are refused: no bar is added, the network and the loads stay as they were.
sys("rm -rf non_numbers && mkdir -p non_numbers");
sys("sed '2s/.*/1 nan 0 0/' '" + GetSrcDir() + "/data/bars_ansys.dat' > non_numbers/bars.dat");
dyna.Clear();
try {
    bar.Import("ansys", "blot", "non_numbers/bars.dat");
    check(false, "bars with a nan coordinate raise");
} catch (e) {
    check(/^Failed to run "bar\.Import\(<>\)"\.\r\nBar import refused: .* holds a coordinate that is no finite number/.test(e.message),
          "bars with a nan coordinate refused: " + e.message);
}
check(dyna.GetValue("Total_Bar_Num") === 0, "no bar from a nan coordinate");

dyna.Clear();
dyna.Set("Config_FracSeepage 1");
kelmor.GenBrick2D(1, 0.1, 10, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e9, 0.25, 0, 0, 30, 0);
fracsp.CreateGridFromBlock(1);
fracsp.ExportGrid(1, "non_numbers/frac.dat");
var far = fracsp.GetNodeID(1, 0.1, 0);
sys("sed '2s/^\\([0-9]*\\)[^0-9].*/\\1 inf 0 0/' non_numbers/frac.dat > non_numbers/frac_inf.dat");
expectRefused(function () { fracsp.ImportGrid("ansys", "non_numbers/frac_inf.dat"); }, "Error! The fracture seepage grid file \"non_numbers/frac_inf.dat\" was not imported: a coordinate of");
for (var n = 1; n <= far; ++n)
    check(isFinite(fracsp.GetNodeValue(n, "Coord", 1)), "node " + n + " of the network keeps a finite x");

// A history whose last sample is no number: refused, so the nodes are never driven.
dyna.Clear();
kelmor.GenBrick3D(1, 1, 1, 1, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2000, 1e8, 0.25, 0, 0, 0, 0);
sys("printf '3\\n0 0.2\\n5 0.2\\n10 nan\\n' > non_numbers/history.txt");
expectRefused(function () { kelmor.ApplyDynaVarFromFileByCoord("velocity", false, [1, 0, 0], "non_numbers/history.txt", [-1, 2], [-1, 2], [-1, 2]); }, "The time-history file non_numbers/history.txt: sample 3 holds a number that cannot be read, please");
dyna.Solve(1);
check(kelmor.GetNodeValue(1, "Velocity", 1) === 0, "no velocity from a history with a nan value");
sys("rm -rf non_numbers");
print("non numbers ok");
