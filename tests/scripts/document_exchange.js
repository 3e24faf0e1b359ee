// The exchange of dyna with the document: the document's mesh goes into a cleared kernel with its
// group numbers, steps are put, groups renamed; refusals raise their texts.
run(GetSrcDir() + "/lib/assert.js");

kelmor.GenBrick3D(2, 2, 2, 2, 2, 2, 1);
kelmor.SetGroupByCoord(2, -1, 3, -1, 3, 1, 3);
dyna.PutGroup();
expectThrows(function () { dyna.GetMesh(); }, "Fail to run dyna.GetMesh().\nBlock elements have been created already. Please create a new project or clear the block information first.\n");
expectThrows(function () { dyna.GetMesh(1); }, "Usage: dyna.GetMesh();\n");
expectThrows(function () { dyna.PutMesh(1); }, "Usage: dyna.PutMesh();\n");
expectThrows(function () { dyna.PutGroup(1); }, "Usage: dyna.PutGroup();\n");

// A cleared kernel takes the document's mesh back, groups included.
dyna.Clear();
check(dyna.GetValue("Total_Block_Num") === 0, "the kernel is empty after Clear");
dyna.GetMesh();
check(dyna.GetValue("Total_Block_Num") === 8, "eight blocks from the document");
var top = kelmor.GetElemID(1.5, 1.5, 1.5), bottom = kelmor.GetElemID(0.5, 0.5, 0.5);
check(kelmor.GetElemValue(top, "Group") === 2, "the upper layer keeps group 2");
check(kelmor.GetElemValue(bottom, "Group") === 1, "the lower layer keeps group 1");
expectThrows(function () { dyna.GetMesh(); }, "Fail to run dyna.GetMesh().\nBlock elements have been created already. Please create a new project or clear the block information first.\n");

check(dyna.ResetGroupName("2", "rock") === 0, "ResetGroupName returns the kernel's 0");
check(kelmor.GetElemValue(top, "Group") === 2, "the kernel's group numbers stay");
expectThrows(function () { dyna.ResetGroupName("2"); }, "Usage: dyna.ResetGroupName(<sOldName, sNewName>);\r\n");
expectThrows(function () { dyna.ResetGroupName(2, "x"); }, "Invalid sOldName argument\r\n");
expectThrows(function () { dyna.ResetGroupName("2", 3); }, "Invalid sNewName argument\r\n");

expectThrows(function () { dyna.PutStep(1, 2); }, "Usage: dyna.PutStep(<[istage, istep, ftime]>);\r\n");
expectThrows(function () { dyna.PutStep(1.5, 2, 0.5); }, "istage argument must be integer.\r\n");
expectThrows(function () { dyna.PutStep(1, 2.5, 0.5); }, "istep argument must be integer.\r\n");
expectThrows(function () { dyna.PutStep(1, 2, "t"); }, "invalid ftime argument\r\n");
dyna.PutStep(1, 2, 0.5);
dyna.PutStep();
dyna.Plot("Elem", "Group");
dyna.Plot("Node", "Coord", 3);
expectRefused(function () { dyna.Plot("NoSuchType", "Group");  // the kernel's message box; no exception
expectThrows(function () { dyna.Plot("Elem"); }, "Usage: dyna.Plot(PlotType,InfoType[,iflag]);\n"); }, "There is no plot kind NoSuchType to show!");
expectThrows(function () { dyna.Plot("Elem", "sxx", 1.5); }, "iflag argument must be integer.\r\n");
expectThrows(function () { dyna.Plot(1, "sxx"); }, "Invalid PlotType argument.\r\n");
expectThrows(function () { dyna.Plot("Elem", 2); }, "Invalid InfoType argument.\r\n");
dyna.PutMesh();
check(dyna.GetValue("Total_Block_Num") === 8, "PutMesh leaves the kernel as it is");

// Prints: block volumes by group range (either order), a table, the monitors; refusals.
kelmor.SetModel("linear");
dyna.Print("BlkVol");
dyna.Print("BlkVol", 2);
dyna.Print("BlkVol", 7, 1);
dyna.Print("BlkVol", 5, 3);
dyna.CreateTable(1, "line", 2, [[0, 0, 0], [1, 2, 3]]);
dyna.Print("TableInfo");
kelmor.SetSimpleHyFracPram(1, 1, 1e6, 1, [0, 0, 0], true);
dyna.Print("SimpleHyFracPram");
expectRefused(function () { dyna.Print("jwlmat");  // the kernel's message box; no exception
expectThrows(function () { dyna.Print(); }, "Usage: dyna.Print(PrintType [, iTag [jTag]]);\n"); }, "Error! \"jwlmat\" is not valid to print!");
expectThrows(function () { dyna.Print(1); }, "Invalid PrintType argument.\r\n");
expectThrows(function () { dyna.Print("BlkVol", 1.5); }, "iTag argument must be integer.\r\n");
expectThrows(function () { dyna.Print("BlkVol", 1, 2.5); }, "jTag argument must be integer.\r\n");
dyna.Monitor("block", "xdis", 0, 0, 0);
dyna.Monitor("gvalue", "gv_solid_unbal", 0, 0, 0);
dyna.Print("MonitorInfo");
check(dyna.DrawMonitorPos() === 0, "DrawMonitorPos returns the kernel's 0");
expectThrows(function () { dyna.DrawMonitorPos(1); }, "Usage: dyna.DrawMonitorPos(<>);\r\n");
print("document exchange ok");
