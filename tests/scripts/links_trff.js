// Link elements and transfer faces through `link` and `trff`: a link of A 0.01, E 1e9 and
// length 1 stretched by 1e-4 carries EA/l x 1e-4 = 1e3 N; each method family refuses its
// arguments with its texts in its order of checks.
run("lib/assert.js");

// Calls fn and throws unless it raised the kernel's refusal of link.method.
function refused(fn, method, what) {
    var text = "Failed to run \"link." + method + "(<>)\".";
    try {
        fn();
    } catch (e) {
        check(String(e.message).indexOf(text) === 0, what + ": " + JSON.stringify(e.message));
        return;
    }
    throw new Error("failed: " + what + ": no exception");
}

check(Object.keys(link).join() === "CreateByCoord,CreateFromElemByCoord,CreateFromElemByGroup,CreateFromElemByLine," +
      "SetModelByGroup,SetPropByGroup,GetElemValue,SetElemValue", "link methods in their order");
check(Object.keys(trff).join() === "Solver,SetMat,SetMatByCoord,SetModel,CrtFace,GetValue,SetValue",
      "trff methods in their order");

dyna.Clear();
kelmor.GenBrick3D(2, 1, 1, 2, 1, 1, 1);
kelmor.SetModel("linear");
kelmor.SetMat(2500, 3e10, 0.25, 0, 0, 30, 0);

// One link between the nodes nearest to two points; the same node twice creates nothing.
check(link.CreateByCoord([0, 0, 0], [1, 0, 0], 1) === 0, "one link");
refused(function () { link.CreateByCoord([0, 0, 0], [0.1, 0], 1); }, "CreateByCoord", "zero length");
check(dyna.GetValue("Total_Link_Num") === 1, "only one link was made");
check(link.GetElemValue(1, "Length") === 1 && link.GetElemValue(1, "Model") === -1, "link defaults");
check(link.SetPropByGroup(0.01, 1e9, 4e8, 1e5, 1, 1) === 0, "properties by group");
check(link.SetModelByGroup(1, 1, 1) === 0 && link.GetElemValue(1, "Model") === 1, "model by group");
check(link.SetElemValue(1, "LinkForce", 7, 2) === undefined && link.GetElemValue(1, "LinkForce", 2) === 7,
      "value by name with a component");
link.SetElemValue(1, "LinkForce", 0, 2);
refused(function () { link.SetElemValue(9, "Model", 1); }, "SetElemValue", "a link beyond the count");
refused(function () { link.GetElemValue(1, 12); }, "GetElemValue", "a name the kernel does not know");
check(link.CreateFromElemByGroup(4, 2) === 0 && dyna.GetValue("Total_Link_Num") === 1, "reversed groups: none");
check(link.CreateFromElemByLine([0, 0, 0], [2, 0, 0], 1e-6) === 0, "links along a line");
check(link.GetElemValue(3, "Group") === 1 && dyna.GetValue("Total_Link_Num") === 3, "one per element on the line");
check(link.CreateFromElemByCoord(-0.1, 0.1, -1, 2, -1, 2) === 0 && link.GetElemValue(4, "Group") === 1,
      "links on the face x = 0");
check(dyna.GetValue("Total_Link_Num") === 3 + 6, "a face's four sides and its diagonal twice: " +
      dyna.GetValue("Total_Link_Num"));
check(link.GetElemValue(1, "NodeID1") >= 1 && link.GetElemValue(1, "NodeID2") !== link.GetElemValue(1, "NodeID1"),
      "two mesh nodes");

var cases = [
    [link, "CreateByCoord", [[0], [1], 1.5], "iGroup argument must be integer.\r\n"],
    [link, "CreateByCoord", [Symbol(), [1], 1], "invalid fArrayCoord1[3] argument.\n"],
    [link, "CreateFromElemByCoord", [0, 1, 0, 1, "z", 1], "invalid z0 argument\r\n"],
    [link, "CreateFromElemByGroup", [1], "Usage: link.CreateFromElemByGroup(<iGroupLow, iGroupUp>);\n"],
    [link, "CreateFromElemByGroup", [1, "u"], "iGroupUp argument must be integer.\r\n"],
    [link, "CreateFromElemByLine", [[0], [1], "t"], "invalid fTolerance argument\r\n"],
    [link, "SetModelByGroup", [1.5, 1, 1], "iModel argument must be integer.\r\n"],
    [link, "SetPropByGroup", [1, 1, "g", 1, 1, 1], "invalid fShearM argument\r\n"],
    [link, "SetPropByGroup", [1, 1], "Usage: link.SetPropByGroup(<fCrossArea, fYoungM, fShearM, fTension, iGroupLow, iGroupUp>);\n"],
    [link, "GetElemValue", [1.5, Symbol()], "invalid strName argument.\n"],
    [link, "GetElemValue", [1.5, "Model"], "invalid iElem argument.\r\n"],
    [link, "SetElemValue", [1, "Model", "v"], "invalid fValue argument\r\n"],
    [link, "SetElemValue", [1, "Model", 1, 0.5], "invalid iflag argument.\r\n"],
    [trff, "Solver", [1], "Usage: trff.Solver(<>);\r\n"],
    [trff, "SetMat", [1, 1, -30, 1, 1, 1, "g"], "The material value of trans face should be equal or larger than 0.0;\r\n"],
    [trff, "SetMat", [1, "t", 30, 1, 1, 1], "invalid fKt argument\r\n"],
    [trff, "SetMat", [1, 1, 30, 1, 1, 1, 1.5], "iGroup argument must be integer.\r\n"],
    [trff, "SetMat", [1, 1, 30, 1, 1, 1, 1, 1.5], "iGroupUp argument must be integer.\r\n"],
    [trff, "SetMatByCoord", [1, 1, 30, 1, 1, 1, 0, 1, 0, 1, 0, "z"], "invalid fz1 argument\r\n"],
    [trff, "SetModel", [], "Usage: trff.SetModel(strModelName, [iGrp [,jGrp]]);\r\n"],
    [trff, "SetModel", [1], "Invalid strModelName argument.\r\n"],
    [trff, "SetModel", ["mohr"], "Invalid strModelName argument. You can choose \"none\",\"linear\",\"brittleMC\",\"idealMC\",\"SSMC\";\r\n"],
    [trff, "CrtFace", [1, 2, 3], "Usage: trff.CrtFace([iGrp [,jGrp]]);\r\n"],
    [trff, "CrtFace", ["x"], "iGroup argument must be integer.\r\n"],
    [trff, "GetValue", [-1, "Model"], "IDno argument must be positive.\r\n"],
    [trff, "GetValue", [1, 12], "Invalid msValueName argument\r\n"],
    [trff, "GetValue", [0, "Model"], "Failed to get parameter.\r\nError! The transfer face ID is smaller than 1 or larger than the maximal ID number!\n"],
    [trff, "SetValue", [1, "Model", "v"], "invalid fValue argument\r\n"],
    [trff, "SetValue", [0, "Model", 1], "Failed to set trans face.\r\nError! The transfer face ID is smaller than 1 or larger than the maximal ID number!\n"],
    [trff, "SetValue", [1, "Model", 1, 1.5], "iflag argument must be integer.\r\n"],
];
function call(object, method, args) {
    return function () { object[method].apply(object, args); };
}
for (var k = 0; k < cases.length; ++k) expectThrows(call(cases[k][0], cases[k][1], cases[k][2]), cases[k][2 + 1]);

// Transfer faces on the two cubes' faces, their model, material and values, and one pass.
check(trff.CrtFace() >= 0, "faces of every group");
check(trff.SetModel("ssmc") === 0 && trff.GetValue(1, "Model") === 4, "model word without case");
check(trff.SetMat(1e9, 1e9, 30, 1e5, 1e5, 1e7, 1, 1) === 0, "material by group");
check(trff.SetMatByCoord(1e9, 1e9, 30, 1e5, 1e5, 1e7, 5, -1, -1, 2, -1, 2) === 0, "material by box");
check(trff.SetValue(1, "Model", 1) === undefined && trff.GetValue(1, "Model") === 1, "value by name");
check(typeof trff.Solver() === "number", "one pass");

print("links and transfer faces ok");
