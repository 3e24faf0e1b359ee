// The group export: the mesh of the listed groups written in the ANSYS list form and read back.
run("lib/assert.js");

dyna.Clear();
kelmor.GenBrick3D(3, 1, 1, 3, 1, 1, 1);
kelmor.SetGroupByCoord(5, 1, 2, -1, 2, -1, 2);
kelmor.SetGroupByCoord(3, 2, 3, -1, 2, -1, 2);
var file = "Gird_Export_By_Group_AnsysKelmor_Type.dat";

// The middle and the last block, one listed twice.
kelmor.ExportGridByGroup([3, 5, 3]);
dyna.Clear();
kelmor.ImportGrid("ansys", file);
check(dyna.GetValue("Total_Block_Num") === 2, "two blocks read back, got " + dyna.GetValue("Total_Block_Num"));
check(dyna.GetValue("Total_Node_Num") === 12, "their twelve nodes renumbered, got " + dyna.GetValue("Total_Node_Num"));
check(kelmor.GetElemValue(kelmor.GetElemID(1.5, 0.5, 0.5), "Group") === 5, "the middle block keeps group 5");
check(kelmor.GetElemValue(kelmor.GetElemID(2.5, 0.5, 0.5), "Group") === 3, "the last block keeps group 3");

// A text list; a piece that is no number is group 0, which selects nothing here.
kelmor.ExportGridByGroup("3,x");
dyna.Clear();
kelmor.ImportGrid("ansys", file);
check(dyna.GetValue("Total_Block_Num") === 1, "one block of group 3");

expectThrows(function () { kelmor.ExportGridByGroup(); }, "Usage: kelmor.ExportGridByGroup(aGroup);\n");
expectThrows(function () { kelmor.ExportGridByGroup(1, 2); }, "Usage: kelmor.ExportGridByGroup(aGroup);\n");

print("mesh exports ok");
