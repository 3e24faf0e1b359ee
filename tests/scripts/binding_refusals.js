// Every method of the kernel's script objects refuses a bad call with a script error and leaves
// the model as it was. The methods are found at run time, so that none escapes: each one is
// called with far too many arguments, with one more than its usage text takes (which must raise
// that usage text itself), with none where its usage names some, and with objects where its
// arguments are expected; the table below adds the calls that the kernel refuses (an element,
// node, bar or face that does not exist, an unknown value name, table, law or file, a value out
// of its range, a shape of no size). Methods that answer by their value are listed with it.
run("lib/assert.js");

var OBJECTS = ["dyna", "kelmor", "sabulo", "pfly", "mpm", "pcmm", "rdface", "link", "bar", "poresp", "fracsp",
               "heatcd", "trff"];

// The model every bad call meets: blocks, two particles, a bar and a link.
function blocks() {
    dyna.Clear();
    dyna.Set("If_Cal_Bar 1");
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
    sabulo.SingleCreate(1, 2, 0.1, 3, 0, 0);
    sabulo.SingleCreate(1, 2, 0.1, 3.5, 0, 0);
    bar.CreateByCoord("blot", [0, 0, 3], [1, 0, 3], 2);
    link.CreateByCoord([0, 0, 0], [1, 1, 1], 1);
}
// The same with pore seepage, heat conduction and a fracture seepage grid switched on.
function fields() {
    blocks();
    dyna.Set("Config_PoreSeepage 1");
    dyna.Set("Config_Heat 1");
    dyna.Set("Config_FracSeepage 1");
    fracsp.CreateGridFromBlock(1);
}
// A rigid face beside the blocks and transfer faces between two groups.
function faces() {
    blocks();
    rdface.Create(2, 1, 4, [[0, 0, 2], [1, 0, 2], [1, 1, 2], [0, 1, 2]]);
    kelmor.SetGroupByCoord(2, -1, 2, -1, 2, 0.5, 2);
    trff.CrtFace();
}

// What a bad call must not change: the counts and values of every kind of item in the model.
function state() {
    var s = ["Total_Block_Num", "Total_Node_Num", "Total_Particle_Num", "Total_Link_Num", "Total_TranFace_Num"].map(
        function (name) { return dyna.GetValue(name); });
    for (var i = 1; i <= dyna.GetValue("Total_Block_Num"); ++i)
        ["Young", "Density", "Group", "Model"].forEach(function (v) { s.push(kelmor.GetElemValue(i, v)); });
    for (var j = 1; j <= dyna.GetValue("Total_Node_Num"); ++j)
        ["Coord", "Velocity", "Displace"].forEach(function (v) { s.push(kelmor.GetNodeValue(j, v, 1)); });
    for (var p = 1; p <= dyna.GetValue("Total_Particle_Num"); ++p)
        s.push(sabulo.GetParticleValue(p, "Rad"), sabulo.GetParticleValue(p, "Centroid", 1),
               sabulo.GetParticleValue(p, "Group"));
    if (!barless())
        for (var n = 1; n <= 3; ++n)
            s.push(bar.GetNodeValue(1, n, "Coord", 1), bar.GetNodeValue(1, n, "FixedVel", 1),
                   bar.GetNodeValue(1, n, "AppliedForce", 1));
    if (dyna.GetValue("Total_Link_Num") > 0) s.push(link.GetElemValue(1, "Young"));
    return s.join();
}

// True when the model holds no bar (its readers refuse bar 1 then).
function barless() {
    try {
        bar.GetBarInfo(1, "TotalNode");
        return false;
    } catch (e) {
        return true;
    }
}

function outcome(fn) {
    try {
        return {raised: false, value: fn()};
    } catch (e) {
        check(e instanceof Error, "an Error object, got " + String(e));
        return {raised: true, message: e.message};
    }
}

// ---- Every method: the counts of its arguments and arguments of no kind it takes ----

// Methods that take at least a count of arguments and ignore those past the ones they read.
var OPEN_COUNT = {};
["dyna.ImportGrid", "kelmor.ImportGrid", "dyna.ExportMoitorFilePost", "dyna.ExportSortedDataByCoord",
 "dyna.ExportSortedDataByGroup", "kelmor.GetElemID", "kelmor.GetNodeID", "kelmor.GetSpringID", "kelmor.GetFaceID",
 "kelmor.GetElemValue", "kelmor.GetSpringValue",
 "kelmor.SetElemValue", "kelmor.SetNodeValue", "kelmor.SetSpringValue", "kelmor.ApplyDynaSinVarByCylinder",
 "kelmor.ApplyDynaLineVarByCylinder", "kelmor.ApplyDynaVarFromFileByCylinder", "kelmor.ApplyDynaSinVarByGCD",
 "kelmor.ApplyDynaLineVarByGCD", "kelmor.ApplyRotateCondition", "rdface.Create", "rdface.SetModelByGroup",
 "rdface.SetPropByGroup", "rdface.SetPropByCoord", "rdface.ApplyVelocityByGroup", "rdface.ApplyVelocityByCoord",
 "rdface.ApplyRotateCondition", "rdface.ApplyServoCondition", "rdface.GetElemValue", "rdface.SetElemValue",
 "rdface.GetNodeValue", "rdface.SetNodeValue", "sabulo.FreeVByPlane"].forEach(function (m) {
    OPEN_COUNT[m] = "further arguments are ignored";
});
// Methods whose usage text shows fewer arguments than their further forms take: the most.
var MOST = {"dyna.Print": 3, "kelmor.SetIMat": 7, "kelmor.SetIModel": 3, "sabulo.SetModel": 3, "sabulo.SetMat": 10,
            "sabulo.SetICMat": 7};
// Methods whose arguments are all read as text in their string form (an object reads as the
// text "[object Object]"), so that an object is a name or a list of zeros and no bad value.
var ANY_TEXT = {
    "dyna.SetUDFValue": "a list of values, each piece read as a number",
    "kelmor.CrtIFaceByDirection": "a list of directions: the object's text names none, which warns",
    "kelmor.ExportGridByGroup": "a list of groups, the object's text holds none and the file is written",
    "kelmor.ExportGradationCurveByCoord": "three lists of two values, the object's text gives zeros",
    "rdface.ApplyVelocityByCoord": "four lists: zeros, a box of no size where no rigid-face node lies",
};

// The argument names of a usage text's first form, or null when it has none.
function usageArguments(message) {
    var open = message.indexOf("("), close = message.indexOf(")", open);
    if (message.indexOf("Usage: ") !== 0 || open < 0 || close < 0) return null;
    var inner = message.substring(open + 1, close).replace(/[<>]/g, "").trim();
    if (!inner) return [];
    var out = [], depth = 0, piece = "";
    for (var k = 0; k < inner.length; ++k) {
        var c = inner[k];
        if (c === "[") ++depth;
        if (c === "]") --depth;
        if (c === "," && depth === 0) {
            out.push(piece.trim());
            piece = "";
        } else {
            piece += c;
        }
    }
    out.push(piece.trim());
    return out;
}
// The most arguments any form of the usage text takes, optional ones included.
function mostArguments(usage, full) {
    var most = 0;
    for (var at = usage.indexOf(full + "("); at >= 0; at = usage.indexOf(full + "(", at + 1)) {
        var open = at + full.length, close = usage.indexOf(")", open);
        var inner = usage.substring(open + 1, close).replace(/[<>\s]/g, "").replace(/\[\d*\]/g, "");
        most = Math.max(most, inner.replace(/[\[\]]/g, "") ? inner.split(",").filter(function (piece) {
            return piece.replace(/[\[\]]/g, "") !== "";
        }).length : 0);
    }
    return most;
}
// Methods whose usage text names arguments that they may also go without.
var NO_ARGUMENT_FORM = {"kelmor.CrtIFace": "without groups it marks the faces between every two groups"};
var ARGUMENT_TEXT = /argument|should be|only .* allowed|Usage: /;

var methods = [];
OBJECTS.forEach(function (o) {
    var object = this[o];
    check(typeof object === "object", o + " is defined");
    Object.getOwnPropertyNames(object).forEach(function (name) {
        check(typeof object[name] === "function", o + "." + name + " is a method");
        methods.push(o + "." + name);
    });
});

blocks();
var before = state();
methods.forEach(function (full) {
    var parts = full.split("."), object = this[parts[0]], method = object[parts[1]];
    var call = function (args) { return outcome(function () { return method.apply(object, args); }); };
    var many = [];
    for (var i = 0; i < 40; ++i) many.push({});
    var r = call(many);
    if (OPEN_COUNT[full]) {
        check(!r.raised || ARGUMENT_TEXT.test(r.message), full + " with 40 arguments");
    } else {
        check(r.raised && ARGUMENT_TEXT.test(r.message), full + " with 40 arguments raises, not " + JSON.stringify(r));
    }
    check(state() === before, full + " with 40 arguments changes nothing");
    // The usage text names the method; one that needs arguments raises it when it has none.
    var usage = r.raised && r.message.indexOf("Usage: ") === 0 ? r.message : call([]).message;
    var names = usageArguments(usage || "");
    check(names !== null, full + ": a usage text, got " + JSON.stringify(usage));
    check(usage.indexOf(full + "(") >= 0, full + ": the usage names it: " + JSON.stringify(usage));
    if (!OPEN_COUNT[full]) {
        var past = [];
        for (var k = 0; k <= (MOST[full] || mostArguments(usage, full)); ++k) past.push({});
        var p = call(past);
        check(p.raised && p.message === usage,
              full + " with " + past.length + " arguments raises its usage, not " + JSON.stringify(p));
        check(state() === before, full + " with one argument too many changes nothing");
    }
    if (names.length === 0) return;  // it runs with no argument: its calls are in the table below
    if (names[0].charAt(0) !== "[" && !NO_ARGUMENT_FORM[full]) {
        var none = call([]);
        check(none.raised && none.message === usage, full + " with no argument raises its usage");
        check(state() === before, full + " with no argument changes nothing");
    }
    var objects = names.map(function () { return {}; });
    var o = call(objects);
    if (ANY_TEXT[full]) {
        check(!o.raised || ARGUMENT_TEXT.test(o.message), full + " with objects");
    } else {
        check(o.raised && ARGUMENT_TEXT.test(o.message),
              full + " with " + names.length + " objects raises an argument text, not " + JSON.stringify(o));
    }
    check(state() === before, full + " with objects changes nothing");
});

// ---- The kernel's refusals, per method ----
// [setup, "object.Method", arguments, the text the error holds, or {value} for a method that
// answers by its value, with the reason beside it].
var B = blocks, F = fields, R = faces;
// Every module at once: the fields and a rigid face.
function W() {
    fields();
    rdface.Create(2, 1, 4, [[0, 0, 2], [1, 0, 2], [1, 1, 2], [0, 1, 2]]);
}
// Blocks alone.
function Q() {
    dyna.Clear();
    kelmor.GenBrick3D(1, 1, 1, 2, 2, 2, 1);
    kelmor.SetModel("linear");
    kelmor.SetMat(2500, 1e8, 0.25, 0, 0, 30, 0);
}
function E() {
    dyna.Clear();
}
// The blocks with every node in the current selection.
function S() {
    blocks();
    sel.box(node, -1, 2, -1, 2, -1, 2);
}
var rows = [
    [B, "kelmor.GetElemValue", [99, "Young"], "Error! The element number 99 is larger than the number of elements (8) or smaller than 1! Please check!"],
    [B, "kelmor.GetElemValue", [1, "NoSuch"], "There is no element value named NoSuch to get! Please check!"],
    [B, "kelmor.SetElemValue", [99, "Young", 1e9], "Error! The element number 99 is larger than the number of elements (8) or smaller than 1! Please check!"],
    [B, "kelmor.SetElemValue", [1, "NoSuch", 1], "There is no element value named NoSuch to set! Please check!"],
    [B, "kelmor.GetNodeValue", [999, "Coord", 1], "Error! The node number 999 is larger than the number of nodes (27) or smaller than 1!  Please check!"],
    [B, "kelmor.GetNodeValue", [1, "NoSuch"], "There is no node value named NoSuch to get! Please check!"],
    [B, "kelmor.SetNodeValue", [999, "Velocity", 1, 1], "Error! The node number 999 is larger than the number of nodes (27) or smaller than 1!  Please check!"],
    [B, "kelmor.SetNodeValue", [1, "NoSuch", 1], "There is no node value named NoSuch to set! Please check!"],
    [B, "kelmor.GetSpringValue", [99, "Kn"], "Error! The spring number 99 is larger than the number of springs (0) or smaller than 1!  Please check!"],
    [B, "kelmor.SetSpringValue", [99, "Kn", 1], "Error! The spring number 99 is larger than the number of springs (0) or smaller than 1!  Please check!"],
    [B, "kelmor.GetElemFaceValue", [99, 1, "Area"], "Error! The element number is larger than the number of elements or smaller than 1!  Please check!"],
    [B, "kelmor.GetElemFaceValue", [1, 99, "Area"], "Error! The face number of the element is larger than the number of its faces or smaller than 1!  Please check!"],
    // The number of the element's face nearest to the point: 0, no face, for an element that
    // does not exist, as the face numbers start at 1.
    [B, "kelmor.GetFaceID", [99, 0, 0, 0], {value: 0}],
    [B, "kelmor.SetModel", ["NoSuch"], "Invalid strModelName argument. You can choose \"none\",\"linear\",\"DP\",\"MC\",\"SoftenMC\",\"burger\",\"FEP\",\"Joint\",\"TransIso\",\"Landau\",\"JWL\",\"SRSoftenMC\",\"Air\",\"TransJoint\",\"HJC\",\"JH2\",\"TCK\",\"KUS\",\"Young\",\"MR\",\"SJRock\",\"SatRock\",\"Custom\";"],
    [B, "kelmor.SetModelByTable", ["linear", "nosuch"], "Table name error. Couldn't find table with the name \"nosuch\". "],
    [B, "kelmor.SetGroupByTable", [5, "nosuch"], "Table name error. Couldn't find table with the name \"nosuch\". "],
    [B, "kelmor.GetElemIdInCell", [99], "Error. The iComp of blocks in cell is less than 1 or larger than the maximal number."],
    [B, "kelmor.FixV", ["w", 0, "x", -1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [B, "kelmor.ImportGrid", ["gmsh", "nosuch.msh"], "Fail to import grid.\r\nBlock elements have been created already."],
    [E, "kelmor.ImportGrid", ["gmsh", "nosuch.msh"], "Fail to import grid.\r\nCouldn't open file"],
    [B, "kelmor.ExportGrid", [9, "x.dat"], "Invalid FileType argument, should be 1 to 5, or one of \"patran\", \"flac3d\", \"ansys\", \"ansyskelmor\" or \"gid\""],
    [B, "kelmor.SetIModel", ["NoSuch"], "Invalid strModelName argument. You can choose \"linear\",\"brittleMC\",\"idealMC\",\"SSMC\",\"SSDM\",\"SRBMC\",\"EPSFM\",\"FracE\",\"ETSFM\",\"IndiFS\",\"RSFM\",\"HydroSupport\",\"Custom\";"],
    [B, "dyna.Set", ["NoSuch 1"], "There is no Set keyword NoSuch, please check!"],
    [B, "dyna.GetValue", ["NoSuch"], "There is no global value named NoSuch to get! Please check!"],
    [B, "dyna.Monitor", ["block", "nosuch", 0, 0, 0], "Wrong quantity of a block monitor point: it is written nosuch!!!"],
    [B, "dyna.RegionMonitor", ["block", "sxx", 1, 3, 1, [0, 1, 0, 1, 0, 1]], "\"nValueType\" should only be 1 (average value) or 2 (sum value)!"],
    [B, "dyna.RegionMonitor", ["block", "sxx", 3, 1, 1, [0, 1, 0, 1, 0, 1]], "\"nCoordType\" should only be 1 (original configuration) or 2 (current configuration)!"],
    [B, "dyna.CreateLocalCoordSys", [0, [0, 0, 0], [0, 0, 1], [1, 0, 0]], "Creating a local coordinate system: IdNo should be greater than or equal to 1, please check!"],
    [B, "dyna.Restore", ["nosuch.sav"], "dyna.Restore: The state file nosuch.sav cannot be opened: No such file or directory."],
    [B, "dyna.Plot", ["Elem", "nosuch"], "There is no element value named nosuch to get! Please check!"],
    [S, "dyna.MonitorBySel", ["block", "nosuch"], "Wrong quantity of a block monitor point: it is written nosuch!!!"],
    [S, "dyna.MonitorBySel", ["nosuch", "xdis"], "Only type \"block\", \"spring\", \"fracsp\", \"bar\",\"rdface\", \"particle\" is valid for monitoring by GUI!"],
    [B, "sabulo.GetParticleValue", [99, "Rad"], "Error! The particle number 99 is larger than the number of particles (2) or smaller than 1! Please check!"],
    [B, "sabulo.GetParticleValue", [1, "NoSuch"], "Error! There is no particle value \"NoSuch\" to output. Please check."],
    [B, "sabulo.SetParticleValue", [99, "Rad", 1], "Error! The particle number 99 is larger than the number of particles (2) or smaller than 1! Please check!"],
    [B, "sabulo.SetParticleValue", [1, "NoSuch", 1], "Error! There is no particle value \"NoSuch\" to set. Please check."],
    [B, "sabulo.SetGroupByTable", [5, "nosuch"], "Table name error. Couldn't find table with the name \"nosuch\". "],
    [B, "sabulo.GetPPContactValue", [99, 1, "Fn"], "Error! The particle number 99 is larger than the number of particles (2) or smaller than 1! Please check!"],
    [B, "sabulo.SetPPContactValue", [99, 1, "Fn", 1], "Error! The particle number 99 is larger than the number of particles (2) or smaller than 1! Please check!"],
    [B, "sabulo.GetPBlockContactValue", [99, 1, "Fn"], "Error! The particle number 99 is larger than the number of particles (2) or smaller than 1! Please check!"],
    [B, "sabulo.GetPFaceContactValue", [99, 1, "Fn"], "Error! The particle number 99 is larger than the number of particles (2) or smaller than 1! Please check!"],
    [B, "sabulo.Import", ["sabulo", "nosuch.dat"], "Couldn't open file \"./nosuch.dat\", please check!"],
    [B, "sabulo.GetParIdInCell", [99], "Error. The iComp of particles in cell is less than 1 or larger than the maximal number."],
    [B, "bar.CreateByCoord", ["Blot", [0, 0, 0], [1, 0, 0], 2], "Error!"],
    [B, "bar.CreateByDir", ["Blot", [0, 0, 0], [1, 0, 0], 1, 2], "Error!"],
    [B, "bar.GetNodeValue", [99, 1, "Displace", 1], "Error! The bar number 99 is larger than the number of bars (1) or smaller than 1! Please check!"],
    [B, "bar.GetNodeValue", [1, 99, "Displace", 1], "Error! The bar node number is larger than the number of bar nodes or smaller than 1! Please check!"],
    [B, "bar.GetNodeValue", [1, 1, "NoSuch", 1], "There is no bar node value named NoSuch to get! Please check!"],
    [B, "bar.SetNodeValue", [99, 1, "Displace", 1, 1], "Error! The bar number 99 is larger than the number of bars (1) or smaller than 1! Please check!"],
    [B, "bar.SetNodeValue", [1, 1, "NoSuch", 1], "There is no bar node value named NoSuch to set! Please check!"],
    [B, "bar.GetSegValue", [99, 1, "AxialForce"], "Error! The bar number 99 is larger than the number of bars (1) or smaller than 1! Please check!"],
    [B, "bar.GetSegValue", [1, 1, "NoSuch"], "There is no bar segment value named NoSuch to get! Please check!"],
    [B, "bar.SetSegValue", [99, 1, "AxialForce", 1], "Error! The bar number 99 is larger than the number of bars (1) or smaller than 1! Please check!"],
    [B, "bar.GetBarInfo", [99, "Group"], "Error! The bar number 99 is larger than the number of bars (1) or smaller than 1! Please check!"],
    [B, "bar.GetBarInfo", [1, "NoSuch"], "There is no bar value named NoSuch to get! Please check!"],
    [B, "bar.SetBarInfo", [99, "Group", 1], "Error! The bar number 99 is larger than the number of bars (1) or smaller than 1! Please check!"],
    [B, "bar.SetModelByID", [7, 1, 1], "Invalid ModelType argument, should be 1 ~ 3, or one of \"none\", \"linear\", \"failure\""],
    [B, "bar.SetTypeByGroup", ["nosuch", 1, 1], "Invalid bar type argument, should be \"blot\", \"cable\", \"pile\", \"BlastHole1\", \"BlastHole2\". "],
    [B, "bar.Import", ["gid", "blot", "nosuch.dat"], "Couldn't open file \"nosuch.dat\", please check!"],
    [B, "link.GetElemValue", [99, "Young"], "Error! The link element number is larger than the number of elements or smaller than 1!  Please check!"],
    [B, "link.GetElemValue", [1, "NoSuch"], "There is no link element value named NoSuch to get! Please check!"],
    [B, "link.SetElemValue", [99, "Young", 1], "Error! The link element number is larger than the number of elements or smaller than 1!  Please check!"],
    [B, "link.SetElemValue", [1, "NoSuch", 1], "There is no link element value named NoSuch to set! Please check!"],
    [B, "link.SetModelByGroup", [9, 1, 1], "Error! Model should be 0 or less (inactive), 1 (elastic) or 2 (tension failure); now it is 9. Nothing was changed."],
    [R, "rdface.GetElemValue", [99, "Kn"], "Error! The rigid face element number is larger than the number of elements or smaller than 1! Please check!"],
    [R, "rdface.GetElemValue", [1, "NoSuch"], "There is no rigid face element value named NoSuch to get! Please check!"],
    [R, "rdface.SetElemValue", [99, "Kn", 1], "Error! The rigid face element number is larger than the number of elements or smaller than 1! Please check!"],
    [R, "rdface.GetNodeValue", [99, "Coord", 1], "Rigid faces have no node values: read the face values (GetElemValue) instead."],
    [R, "rdface.GetNodeValue", [1, "NoSuch"], "Rigid faces have no node values: read the face values (GetElemValue) instead."],
    [R, "rdface.SetNodeValue", [99, "Velocity", 1, 1], "Rigid faces have no node values: set the face values (SetElemValue) instead."],
    [R, "rdface.SetModelByGroup", [9, 1, 1], "Error! The RigidFace model number can only be 0-null model or 1-solid model; now the number is 9!"],
    [R, "rdface.Import", ["nosuch", "x.dat"], "Invalid FileType argument, should be 1~2, or one of \"ansys\",  \"Ansys\", \"gid\", \"GiD\"  "],
    [R, "rdface.Import", [1, "nosuch.dat"], "Couldn't open file \"nosuch.dat\", please check!"],
    [R, "trff.GetValue", [99, "Model"], "Error! The transfer face ID is smaller than 1 or larger than the maximal ID number!"],
    [R, "trff.GetValue", [1, "NoSuch"], "Error! The name \"NoSuch\" is invalid in transfer face!"],
    [R, "trff.SetValue", [99, "Model", 1], "Error! The transfer face ID is smaller than 1 or larger than the maximal ID number!"],
    [R, "trff.SetValue", [1, "NoSuch", 1], "Error! The name \"NoSuch\" is invalid in transfer face!"],
    [R, "trff.SetModel", ["NoSuch"], "Invalid strModelName argument. You can choose \"none\",\"linear\",\"brittleMC\",\"idealMC\",\"SSMC\";"],
    [F, "heatcd.GetNodeValue", [999, "Temp"], "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!"],
    [F, "heatcd.GetNodeValue", [1, "NoSuch"], "There is no heat conduction node value named NoSuch to get! Please check!"],
    [F, "heatcd.SetNodeValue", [999, "Temp", 1], "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!"],
    [F, "heatcd.SetNodeValue", [1, "NoSuch", 1], "There is no heat conduction node value named NoSuch to set! Please check!"],
    [F, "heatcd.ApplyConditionByCoord", ["temperature", 1, [0, 0, 0], -1, 2, -1, 2, -1, 2, true], "Only \"temp\", \"temp0\", \"flux\" and \"source\" could be fixed. Now the type is\"temperature\""],
    [F, "heatcd.InitConditionByCoord", ["nosuch", 1, [0, 0, 0], -1, 2, -1, 2, -1, 2, true], "Only \"temp\" could be initialized. Now the type is\"nosuch\""],
    [F, "poresp.GetNodeValue", [999, "PP"], "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!"],
    [F, "poresp.GetNodeValue", [1, "NoSuch"], "There is no pore seepage node value named NoSuch to get! Please check!"],
    [F, "poresp.SetNodeValue", [999, "PP", 1], "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!"],
    [F, "poresp.SetNodeValue", [1, "NoSuch", 1], "There is no pore seepage node value named NoSuch to set! Please check!"],
    [F, "poresp.ApplyConditionByCoord", ["nosuch", 1, [0, 0, 0], -1, 2, -1, 2, -1, 2, true], "Only \"pp\", \"flux\" \"source\" could be fixed. Now the type is \"nosuch\""],
    [F, "poresp.InitConditionByCoord", ["nosuch", 1, [0, 0, 0], -1, 2, -1, 2, -1, 2, true], "Only \"pp\", \"sat\" could be initialized. Now the type is\"nosuch\""],
    [F, "poresp.SetSinglePropByGroup", ["NoSuch", 1, 1], "Pore seepage properties set one by one: there is no material property NoSuch!"],
    [F, "fracsp.GetNodeValue", [999, "PP"], "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!"],
    [F, "fracsp.GetNodeValue", [1, "NoSuch"], "There is no fracture seepage node value named NoSuch to get! Please check!"],
    [F, "fracsp.SetNodeValue", [999, "PP", 1], "Error! The node number is larger than the number of nodes or smaller than 1!  Please check!"],
    [F, "fracsp.GetElemValue", [999, "Width"], "Error! The element number is larger than the number of elements or smaller than 1!  Please check!"],
    [F, "fracsp.GetElemValue", [1, "NoSuch"], "There is no fracture seepage element value named NoSuch to get! Please check!"],
    [F, "fracsp.SetElemValue", [999, "Width", 1], "Error! The element number is larger than the number of elements or smaller than 1!  Please check!"],
    [F, "fracsp.SetElemValue", [1, "NoSuch", 1], "There is no fracture seepage element value named NoSuch to set! Please check!"],
    [F, "fracsp.ImportGrid", [3, "nosuch.msh"], "Couldn't open file \"nosuch.msh\", please check!"],
    [F, "fracsp.InitConditionByCoord", ["nosuch", 1, [0, 0, 0], -1, 2, -1, 2, -1, 2], "Initialization operation of fracture seepage model can only initialize node pressure \"pp\" and node saturation \"sat\", now the type is \"nosuch\""],
    [F, "fracsp.SetSinglePropByGroup", ["NoSuch", 1, 1, 1], "Error! Prop name for fracture seepage isn't valid."],
    [B, "mpm.SetModelByGroup", ["NoSuch", 1, 1], "Invalid strModelName argument. You can choose \"linear\",\"DP\",\"MC\",\"SoftenMC\",\"ViscMC\",\"Fluid\",\"JC\",\"JWL\",\"Air\",\"Landau\",\"HJC\",\"JH2\",\"TCK\",\"KUS\",\"Young\",\"Custom\";"],
    [B, "mpm.SetBackGrid", [9, 1, [0, 0, 0], [2, 2, 2]], "Dim type of MPM could only be 2 or 3."],
    [B, "mpm.SetFailCond", ["nosuch"], "Invalid failure condition argument, should be one of \"none\", \"PlaStrain\" or \"TotStrain\" "],
    [B, "pcmm.SetModelByGroup", ["NoSuch", 1, 1], "Invalid strModelName argument. You can choose \"linear\",\"DP\",\"MC\",\"SoftenMC\",\"ViscMC\",\"Fluid\",\"JC\",\"JWL\",\"Air\",\"Young\";"],
    [B, "pfly.SetFlyPara", [1.2, 0, 4, "nosuch.dat"], "Failed to open Udf resist coefficient file."],
    // In an empty model the nearest-item readers answer 0, the number of no item (the number the
    // kernel writes, its result not looked at), and the cell searches find none: values by their
    // Parts, not refusals.
    [E, "kelmor.GetElemID", [0, 0, 0], {value: 0}],
    [E, "kelmor.GetNodeID", [0, 0, 0], {value: 0}],
    [E, "kelmor.GetSpringID", [0, 0, 0], {value: 0}],
    [E, "kelmor.SearchElemInCell", [0, 1, 0, 1, 0, 1], {value: 0}],
    [E, "sabulo.SearchParInCell", [0, 1, 0, 1, 0, 1], {value: 0}],
    [E, "sabulo.GetParticleID", [0, 0, 0], "No available particle ID"],
    [E, "fracsp.GetElemID", [0, 0, 0], "No available fractrue seepage element ID"],
    [E, "fracsp.GetNodeID", [0, 0, 0], "No available fractrue seepage node ID"],
    [E, "pfly.CalShellMass", [7800, 1, 1], "\"pfly.CalShellMass();\" run error."],
    [E, "pfly.CalChargeRatio", [1, 1], "\"pfly.CalChargeRatio();\" run error."],
    [B, "pfly.SetShapePara", [9, 1, 1, 1, 1, 1], "\"iShape\" should only be 1(Ball), 2(Cube), 3(Cylinder), or 4(Prism)."],
    // Values out of their range, names no reader knows, items that do not exist, shapes of no size.
    [W, "dyna.DynaCycle", [NaN], "Error! fTime should be a finite number; now it is nan. Nothing was changed."],
    [W, "dyna.DynaCycle", [-1], "Error! The mass of particle 1 has not been set; please assign the particle material first."],
    [W, "dyna.GenRandomValue", ["NoSuchName", {}, {}], "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern."],
    [W, "dyna.GenRandomLines", [99999, {}, {}, {}, "x", {}, {}, {}, {}, {}], "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern."],
    [W, "dyna.GenRandomJoints2D", [{}, {}, "NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}], "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern."],
    [W, "kelmor.GenBrick2D", [NaN, 1, 1, 1, 1], "Block elements have been created already. Please create a new project or clear the block information first."],
    [W, "kelmor.GenBrick3D", [NaN, 1, 1, 1, 1, 1, 1], "Block elements have been created already. Please create a new project or clear the block information first."],
    [W, "kelmor.GenCircle", [NaN, 1, 1, 1, 1], "Fail to generate circle.\r\nBlock elements have been created already."],
    [W, "kelmor.GenCylinder", [NaN, 1, 1, 1, 1, 1, 1], "Fail to generate cylinder.\r\nBlock elements have been created already."],
    [W, "kelmor.SetGroupByCylinder", [99999, 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "kelmor.SetGroupByPlane", [1, {}, 0, true], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "kelmor.SetGroupByPlaneAndGroup", [1, {}, 0, 1, 1], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "kelmor.RandomizeGroupByBall", [NaN, 1, 1, 1, 1], "Error! The radii and the embed value of the seed balls should be finite numbers."],
    // Refused seeds leave the model's own particles and every group as they were.
    [W, "kelmor.RandomizeGroupByBall", [-1, 1, 1, 1, 1], "Error! The particle radius should be larger than 0; now it is -1."],
    [Q, "kelmor.RandomizeGroupByBall", [-1, 1, 1, 1, 1], "Error! The particle radius should be larger than 0; now it is -1."],
    [W, "kelmor.RandomizeGridByCoord", [{}, -1, 1, 1, 1, 1, 1, 1], "Error! The direction name of the random grid should be made of the letters x, y and z, each at most once. Now it is \"[object Object]\"."],
    [W, "kelmor.CrtBoundIFaceByPlaneAndGroup", [1, {}, 0, 1], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "kelmor.CrtIFaceByCylinder", [1, 1, 1, 1, 1, 1, NaN, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "kelmor.CrtIFaceByPlaneAndGroup", [1, {}, 0, 1], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "kelmor.SetIFracEnergyByGroupInterface", [NaN, 1, 1, 1], "Error! fTenF should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIFracEnergyByGroupInterface", [-1, 1, 1, 1], "Error! fTenF should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIFracEnergyByCoord", [NaN, 1, 1, 1, 1, 1, 1, 1], "Error! fTenF should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIFracEnergyByCoord", [-1, 1, 1, 1, 1, 1, 1, 1], "Error! fTenF should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIFracEnergyByLine", [NaN, 1, {}, {}, 1], "Error! fTenF should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIFracEnergyByLine", [-1, 1, {}, {}, 1], "Error! fTenF should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMat", [NaN, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMat", [-1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatBySel", [NaN, 1, 1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatBySel", [-1, 1, 1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByCoord", [NaN, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByCoord", [-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByCoordAndDirection", [NaN, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, {}], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByCoordAndDirection", [-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, {}], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByCoordAndPlane", [NaN, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, {}, 1, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByCoordAndPlane", [-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, {}, 1, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByCylinder", [NaN, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByCylinder", [-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByDirection", [NaN, 1, 1, 1, 1, {}, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByDirection", [-1, 1, 1, 1, 1, {}, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByGroupAndPlane", [NaN, 1, 1, 1, 1, {}, 1, 1, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByGroupAndPlane", [-1, 1, 1, 1, 1, {}, 1, 1, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByGroupInterface", [NaN, 1, 1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByGroupInterface", [-1, 1, 1, 1, 1, 1, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByLine", [NaN, 1, 1, 1, 1, {}, {}, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByLine", [-1, 1, 1, 1, 1, {}, {}, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByLineFit1", [NaN, 1, 1, 1, 1, {}, {}], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByLineFit1", [-1, 1, 1, 1, 1, {}, {}], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByLineFit2", [NaN, 1, 1, 1, 1, {}, {}], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByLineFit2", [-1, 1, 1, 1, 1, {}, {}], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.SetIMatByPlane", [NaN, 1, 1, 1, 1, {}, 1, 1], "Error! normallstiff should be at least 0; now it is nan. Nothing was changed."],
    [W, "kelmor.SetIMatByPlane", [-1, 1, 1, 1, 1, {}, 1, 1], "Error! normallstiff should be at least 0; now it is -1. Nothing was changed."],
    [W, "kelmor.BindIHydroSupportMatByLine", [-5, {}, {}, 1], "The material number of the hydraulic support parameters is larger than the largest material number of the global hydraulic support parameters, please check!"],
    [W, "kelmor.SetPreIFaceByCylinder", [99999, 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "kelmor.SetAirMat", [-5, 1, 1, 1], "iNumber should be positive."],
    [W, "kelmor.SetAirMat", [1, -1, 1, 1], "fdensity, fP0 or fGama should be positive."],
    [W, "kelmor.SetJCMat", [-5, 1, 1, 1, 1, 1, 1, 1, 1, 1, true], "Mat number should not less than 1"],
    [W, "kelmor.SetJWLSource", [99999, 1, 1, 1, 1, 1, 1, 1, 1, 1, {}, 1, 1], "Error! The fire position is less than 1 or each position doesn't contain 3 components."],
    [W, "kelmor.SetJWLGasLeakMat", [NaN, 1, 1, 1], "Error! Characteristic time in blast source should be larger than zero."],
    [W, "kelmor.SetJWLGasLeakMat", [1, NaN, 1, 1], "Error! Characteristic index in blast source should be larger than zero."],
    [W, "kelmor.SetLandauSource", [99999, 1, 1, 1, 1, 1, 1, {}, 1, 1], "Error! The fire position is less than 1 or each position doesn't contain 3 components."],
    [W, "kelmor.SetLandauGasLeakMat", [NaN, 1, 1, 1], "Error! Characteristic time in blast source should be larger than zero."],
    [W, "kelmor.SetLandauGasLeakMat", [1, NaN, 1, 1], "Error! Characteristic index in blast source should be larger than zero."],
    [W, "kelmor.SetMGMat", [-5, 1, 1, 1, 1, 1], "Mat number should not less than 1"],
    [W, "kelmor.SetUbiJointMat", [99999, 1, 1, 1, {}], "Error! The normal of the material plane should not be a zero vector."],
    [W, "kelmor.SetUbiJointMat", [1, NaN, 1, 1, {}], "Error! friction should be at least 0 and below 90 degrees; now it is nan. Nothing was changed."],
    [W, "kelmor.SetJH2Mat", [99999, {}], "Error! The number of JH2 material parameters should be 17."],
    [W, "kelmor.SetJH2Mat", [-5, {}], "The ID of JH2 Mat should be larger than 0."],
    [W, "kelmor.SetHJCMat", [99999, {}], "Error! The number of HJC material parameters should be 18."],
    [W, "kelmor.SetHJCMat", [-5, {}], "The ID of HJC Mat should be larger than 0."],
    [W, "kelmor.SetTCKUSMat", [-5, 1, 1, 1, 1, 1], "Mat number should not less than 1"],
    [W, "kelmor.SetTCKUSMat", [1, NaN, 1, 1, 1, 1], "Error. \"fKIC\" in TCK or KUS model should be larger than 0.0;"],
    [W, "kelmor.SetMRMat", [99999, {}], "Error! The number of MR material parameters should be 11."],
    [W, "kelmor.SetMRMat", [-5, {}], "The ID of MR Mat should be larger than 0."],
    [W, "kelmor.SetSatRockMat", [99999, {}], "Error! The number of MR material parameters should be 25."],
    [W, "kelmor.SetSatRockMat", [-5, {}], "The ID of MR Mat should be larger than 0."],
    [W, "kelmor.BindCreepMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindJCMat", [-5, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindJWLSource", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindLandauSource", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindMGMat", [-5, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindTransIsoMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindUbiJointMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindAirMat", [-5, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindJH2Mat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindHJCMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindTCKUSMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindMRMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.BindSatRockMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "kelmor.SetSJRockMat", [99999, {}], "Error! Joint number of rock mass should be 1-3;"],
    [W, "kelmor.SetSJRockMat", [0, {}], "Joint number in statistical rock mass model should onldy be 1-3."],
    [W, "kelmor.FreeV", ["NoSuchName", "x", 1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [W, "kelmor.FreeV", ["x", "NoSuchName", 1, 1], "The range direction of a displacement release can only be the string \"x\", \"y\" or \"z\"!"],
    [W, "kelmor.FreeVByCoord", ["NoSuchName", 1, 1, 1, 1, 1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [W, "kelmor.FreeVByPlane", ["NoSuchName", {}, 1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [W, "kelmor.FreeVByPlane", ["x", {}, 0, 1], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "kelmor.FixBoundVByCoord", ["NoSuchName", 1, 1, 1, 1, 1, 1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [W, "kelmor.FixVByCoord", ["NoSuchName", 1, 1, 1, 1, 1, 1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [W, "kelmor.FixVByGroupInterface", ["NoSuchName", 1, 1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [W, "kelmor.FixVByPlane", ["NoSuchName", 1, {}, 1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [W, "kelmor.FixVByPlane", ["x", 1, {}, 0, 1], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "kelmor.ApplyReactForceByCoord", ["NoSuchName", 1, 1, 1, 1, 1, 1], "Error. The direction could only be \"x\", \"y\", \"z\", \"xy\", \"yz\", \"zx\", \"xyz\". "],
    [W, "kelmor.SetSpringBoundState", [99999, 1, 1], "\"iState\" should only be 0 or 1. "],
    [W, "kelmor.ClearStressByCylinder", [{}, {}, 99999, 1], "Error! The two axis points of the cylinder should differ; now both are (0, 0, 0). Nothing was changed."],
    [W, "kelmor.SetSimpleHyFracPram", [-5, 1, 1, 1, {}, true], "In the simple hydraulic fracturing parameters the ID should be greater than or equal to 1, please check!"],
    [W, "kelmor.SetSimpleHyFracPram", [1, 99999, 1, 1, {}, true], "The boundary load type of simple hydraulic fracturing can only be 1 (pressure) or 2 (flow rate), please check!"],
    [W, "kelmor.ApplyDynaSinVarByCoord", ["NoSuchName", true, {}, 1, 1, 1, 1, 1, 1, {}, {}, {}], "The dynamic boundary condition can only be one of the 3 kinds velocity, force, face_force; now it is NoSuchName, please check!"],
    [W, "kelmor.ApplyDynaSinVarByCoord", ["x", true, {}, NaN, 1, 1, 1, 1, 1, {}, {}, {}], "Error! fKesai should be a finite number; now it is nan. Nothing was changed."],
    [W, "kelmor.ApplyDynaLineVarByCoord", ["NoSuchName", true, {}, 1, 1, 1, 1, {}, {}, {}], "The dynamic boundary condition can only be one of the 3 kinds velocity, force, face_force; now it is NoSuchName, please check!"],
    [W, "kelmor.ApplyDynaLineVarByCoord", ["x", true, {}, NaN, 1, 1, 1, {}, {}, {}], "Error! fT0 should be a finite number; now it is nan. Nothing was changed."],
    [W, "kelmor.ApplyDynaSinVarBySel", ["NoSuchName", true, {}, 1, 1, 1, 1, 1, 1], "The dynamic boundary condition can only be one of the 3 kinds velocity, force, face_force; now it is NoSuchName, please check!"],
    [W, "kelmor.ApplyDynaSinVarBySel", ["x", true, {}, NaN, 1, 1, 1, 1, 1], "Error! fKesai should be a finite number; now it is nan. Nothing was changed."],
    [W, "kelmor.ApplyDynaLineVarBySel", ["NoSuchName", true, {}, 1, 1, 1, 1], "The dynamic boundary condition can only be one of the 3 kinds velocity, force, face_force; now it is NoSuchName, please check!"],
    [W, "kelmor.ApplyDynaLineVarBySel", ["x", true, {}, NaN, 1, 1, 1], "Error! fT0 should be a finite number; now it is nan. Nothing was changed."],
    [W, "kelmor.SetQuietBoundByCylinder", [{}, {}, 99999, 1], "Error! The two axis points of the cylinder should differ; now both are (0, 0, 0). Nothing was changed."],
    [W, "kelmor.SetQuietBoundByPlane", [0, {}, 1], "Error! n[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "kelmor.SetFreeFieldBound", ["NoSuchName", 1, 1], "Set free field condition, the direction string could only be: x, y, z "],
    [W, "kelmor.SetFreeFieldBound", ["x", -1, 1], "Error. The normal direction of the face of free field element should be parallel to one direction of Cartesian coordinates."],
    [W, "kelmor.SetLocalDamp", [99999], "Error! value should be between 0 and 1; now it is 99999. Nothing was changed."],
    [W, "kelmor.SetLocalDamp", [-5], "Error! value should be between 0 and 1; now it is -5. Nothing was changed."],
    [W, "kelmor.SetLocalDampByCoord", [99999, 1, 1, 1, 1, 1, 1], "Error! value should be between 0 and 1; now it is 99999. Nothing was changed."],
    [W, "kelmor.SetLocalDampByCoord", [-5, 1, 1, 1, 1, 1, 1], "Error! value should be between 0 and 1; now it is -5. Nothing was changed."],
    [W, "kelmor.SetLocalDampByGroup", [99999, 1, 1], "Error! value should be between 0 and 1; now it is 99999. Nothing was changed."],
    [W, "kelmor.SetLocalDampByGroup", [-5, 1, 1], "Error! value should be between 0 and 1; now it is -5. Nothing was changed."],
    [W, "kelmor.ApplyShockWaveByCoord", [NaN, {}, 1, 1, 1, {}, {}, {}, {}, {}, {}], "\"fTNTMass\" should be larger than 0.0. "],
    [W, "kelmor.ApplyShockWaveByCoord", [1, {}, 1, NaN, 1, {}, {}, {}, {}, {}, {}], "\"fSoundVel\" should be larger than 0.0. "],
    [W, "sabulo.RandomizeMat", ["NoSuchName", "x", 1, 1, 1, 1], "Error. When randomizing particle material properties, only \"density\", \"young\", \"poisson\", \"cohesion\", \"tension\", \"friction\" are allowed. Now, the type is \"NoSuchName\"."],
    [W, "sabulo.RandomizeMat", ["x", "NoSuchName", 1, 1, 1, 1], "Error. When randomizing particle material properties, only \"density\", \"young\", \"poisson\", \"cohesion\", \"tension\", \"friction\" are allowed. Now, the type is \"x\"."],
    [W, "sabulo.SetICMat", [1, 1, 1, 1, 1e+30], "Error! friction should be at least 0 and below 90 degrees; now it is 1e+30. Nothing was changed."],
    [W, "sabulo.SetICMatByCoord", [1, 1, 1, 1, 1e+30, 1, 1, 1, 1, 1, 1], "Error! friction should be at least 0 and below 90 degrees; now it is 1e+30. Nothing was changed."],
    [W, "sabulo.SetICMatByLine", [1, 1, 1, 1, 1e+30, {}, {}], "Error! friction should be at least 0 and below 90 degrees; now it is 1e+30. Nothing was changed."],
    [W, "sabulo.SetICMatByPlane", [1, 1, 1, 1, 1e+30, 1, {}], "Error! friction should be at least 0 and below 90 degrees; now it is 1e+30. Nothing was changed."],
    [W, "sabulo.SetICMatByPlane", [1, 1, 1, 1, 1, 0, {}], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "sabulo.SetICMatByTable", [-1, 1, 1, 1, 1, {}], "Table name error. Couldn't find table with the name \"[object Object]\". "],
    [W, "sabulo.SetICMatByTable", [1, 1, 1, 1, 1e+30, {}], "Error! friction should be at least 0 and below 90 degrees; now it is 1e+30. Nothing was changed."],
    [W, "sabulo.SetGroupByCylinder", [99999, 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "sabulo.RandomizeGroup", [99999, {}, 1], "Error! The random group count 99999 should be 1 to the number of fractions given (1)."],
    [W, "sabulo.RandomizeGroup", [-5, {}, 1], "Error! The random group count -5 should be 1 to the number of fractions given (1)."],
    [W, "sabulo.InitCondByGroup", ["NoSuchName", {}, 1, 1], "Error! Particles have no initial condition \"NoSuchName\". Nothing was changed."],
    [W, "sabulo.InitCondByGroup", ["x", {}, 99999, 1], "Error! Particles have no initial condition \"x\". Nothing was changed."],
    [W, "sabulo.FixVByPlane", ["x", 1, 0, {}, 1], "Error! fNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "sabulo.FixVByCylinder", ["NoSuchName", 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "sabulo.AdvFixVByPlane", ["x", 1, {}, 0, {}, 1], "Error! fNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "sabulo.AdvFixVByCylinder", ["NoSuchName", 1, {}, 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "sabulo.FreeVByPlane", ["x", 0, {}, 1], "Error! fNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "sabulo.FreeVByCylinder", ["NoSuchName", 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "sabulo.ApplyDynaCondSinByCoord", ["NoSuchName", {}, 1, 1, 1, 1, 1, 1, {}, {}, {}], "Error!"],
    [W, "sabulo.ApplyDynaCondLineByCoord", ["NoSuchName", {}, 1, 1, 1, 1, {}, {}, {}], "Error!"],
    [W, "sabulo.ZoomByCoord", [-1, 1, 1, 1, 1, 1, 1], "Error! ZoomRatio should be larger than 0; now it is -1. Nothing was changed."],
    [W, "sabulo.ZoomByGroup", [-1, 1, 1], "Error! ZoomRatio should be larger than 0; now it is -1. Nothing was changed."],
    [W, "sabulo.SetJWLSource", [99999, 1, 1, 1, 1, 1, 1, 1, 1, 1, {}, 1, 1], "Error! The fire position is less than 1 or each position doesn't contain 3 components."],
    [W, "sabulo.SetJWLGasLeakMat", [NaN, 1, 1, 1], "Error! Characteristic time in blast source should be larger than zero."],
    [W, "sabulo.SetJWLGasLeakMat", [1, NaN, 1, 1], "Error! Characteristic index in blast source should be larger than zero."],
    [W, "sabulo.BindJWLSource", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "sabulo.SetLandauSource", [99999, 1, 1, 1, 1, 1, 1, {}, 1, 1], "Error! The fire position is less than 1 or each position doesn't contain 3 components."],
    [W, "sabulo.SetLandauGasLeakMat", [NaN, 1, 1, 1], "Error! Characteristic time in blast source should be larger than zero."],
    [W, "sabulo.SetLandauGasLeakMat", [1, NaN, 1, 1], "Error! Characteristic index in blast source should be larger than zero."],
    [W, "sabulo.BindLandauSource", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "sabulo.SetAirMat", [-5, 1, 1, 1], "iNumber should be positive."],
    [W, "sabulo.SetAirMat", [1, -1, 1, 1], "fdensity, fP0 or fGama should be positive."],
    [W, "sabulo.BindAirMat", [-5, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "sabulo.SetJCMat", [-5, 1, 1, 1, 1, 1, 1, 1, 1, 1, true], "Mat number should not less than 1"],
    [W, "sabulo.BindJCMat", [-5, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "sabulo.SetMGMat", [-5, 1, 1, 1, 1, 1], "Mat number should not less than 1"],
    [W, "sabulo.BindMGMat", [-5, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "sabulo.SetJH2Mat", [99999, {}], "Error! The number of JH2 material parameters should be 17."],
    [W, "sabulo.SetJH2Mat", [-5, {}], "The ID of JH2 Mat should be larger than 0."],
    [W, "sabulo.BindJH2Mat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "sabulo.SetHJCMat", [99999, {}], "Error! The number of HJC material parameters should be 18."],
    [W, "sabulo.SetHJCMat", [-5, {}], "The ID of HJC Mat should be larger than 0."],
    [W, "sabulo.BindHJCMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "sabulo.SetTCKUSMat", [-5, 1, 1, 1, 1, 1], "Mat number should not less than 1"],
    [W, "sabulo.SetTCKUSMat", [1, NaN, 1, 1, 1, 1], "Error. \"fKIC\" in TCK or KUS model should be larger than 0.0;"],
    [W, "sabulo.BindTCKUSMat", [99999, 1, 1], "Mat number should not less than 1 or larger than the maximal mat number"],
    [W, "pfly.CrtPeneTarget", [1, 1, 1, NaN, 1, 1], "\"frad\" should be larger than 0.0."],
    [W, "pfly.CrtGlueTarget", [1, 1, 1, NaN, 1, 1], "\"frad\" should be larger than 0.0."],
    [W, "pfly.GenFragments", [NaN, 1, 1, 1, 1, 1, {}], "\"fDensity\" should be larger than 0.0."],
    [W, "pfly.GenFragments", [1, -5, 1, 1, 1, 1, {}], "\"iAverNo\" should be larger than 0."],
    [W, "rdface.SetModelByCoord", [99999, {}, {}, {}], "Error! The RigidFace model number can only be 0-null model or 1-solid model; now the number is 99999!"],
    [W, "rdface.SetModelByCoord", [-5, {}, {}, {}], "Error! The RigidFace model number can only be 0-null model or 1-solid model; now the number is -5!"],
    [W, "rdface.SetPropByGroup", [NaN, 1, 1, 1, 1, 1, 1], "Error! Kn should be at least 0; now it is nan. Nothing was changed."],
    [W, "rdface.SetPropByGroup", [-1, 1, 1, 1, 1, 1, 1], "Error! Kn should be at least 0; now it is -1. Nothing was changed."],
    [W, "rdface.SetPropByCoord", [NaN, 1, 1, 1, 1, {}, {}, {}], "Error! Kn should be at least 0; now it is nan. Nothing was changed."],
    [W, "rdface.SetPropByCoord", [-1, 1, 1, 1, 1, {}, {}, {}], "Error! Kn should be at least 0; now it is -1. Nothing was changed."],
    [W, "rdface.ApplyRadialVelocity", [-5, 1, {}, {}, 1, {}, {}], "\"IDNo\" should only be equal or larger than 1."],
    [W, "rdface.ApplyRadialVelocity", [1, 99999, {}, {}, 1, {}, {}], "\"nType\" should only be 1 (cylinder mode) or 2 (sphere mode)."],
    [W, "link.SetPropByGroup", [NaN, 1, 1, 1, 1, 1], "Error! SectionArea should be larger than 0; now it is nan. Nothing was changed."],
    [W, "link.SetPropByGroup", [-1, 1, 1, 1, 1, 1], "Error! SectionArea should be larger than 0; now it is -1. Nothing was changed."],
    [W, "bar.BindLandauSource", [99999, 1, 1], "Error!"],
    [W, "bar.SetLengthAndWidthByID", [NaN, 1, 1, 1, 1, 1], "For a rectangular bar section, both widths of the section should be greater than 0, please check!"],
    [W, "bar.SetPropByCoord", [{}, NaN, 1, 1, 1, 1, 1], "Error! bar.SetPropByCoord needs 11 values in its list; 1 was given. Nothing was changed."],
    [W, "bar.SetPropByGroup", [{}, 99999, 1], "Error! bar.SetPropByGroup needs 11 values in its list; 1 was given. Nothing was changed."],
    [W, "bar.SetPropByID", [{}, 99999, 1, 1, 1], "Error! bar.SetPropByID needs 11 values in its list; 1 was given. Nothing was changed."],
    [W, "poresp.SetPropByCoord", [NaN, 1, 1, 1, {}, 1, 1, 1, 1, 1, 1, 1], "Error! FDensity should be at least 0; now it is nan. Nothing was changed."],
    [W, "poresp.SetPropByCoord", [-1, 1, 1, 1, {}, 1, 1, 1, 1, 1, 1, 1], "Error! FDensity should be at least 0; now it is -1. Nothing was changed."],
    [W, "poresp.SetPropByGroup", [NaN, 1, 1, 1, {}, 1, 1], "Error! FDensity should be at least 0; now it is nan. Nothing was changed."],
    [W, "poresp.SetPropByGroup", [-1, 1, 1, 1, {}, 1, 1], "Error! FDensity should be at least 0; now it is -1. Nothing was changed."],
    [W, "poresp.SetPropByCoordAndGroup", [NaN, 1, 1, 1, {}, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! FDensity should be at least 0; now it is nan. Nothing was changed."],
    [W, "poresp.SetPropByCoordAndGroup", [-1, 1, 1, 1, {}, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! FDensity should be at least 0; now it is -1. Nothing was changed."],
    [W, "poresp.SetSinglePropByCoord", ["NoSuchName", 1, 1, 1, 1, 1, 1, 1], "Pore seepage properties set one by one: there is no material property NoSuchName!"],
    [W, "poresp.SetSinglePropByCoord", ["x", NaN, 1, 1, 1, 1, 1, 1], "Pore seepage properties set one by one: there is no material property x!"],
    [W, "poresp.ApplyConditionBySphere", [{}, NaN, {}, 1, 1, 1, 1, 1, true], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.ApplyConditionBySphere", [{}, -1, {}, 1, 1, 1, 1, 1, true], "Only \"pp\", \"flux\" \"source\" could be fixed. Now the type is \"[object Object]\""],
    [W, "poresp.ApplyConditionByCoordAndGroup", [{}, NaN, {}, 1, 1, 1, 1, 1, 1, 1, 1, true], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.ApplyConditionBySel", [{}, NaN, 1, 1, 1], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.ApplyConditionBySel", [{}, -1, 1, 1, 1], "Only \"pp\", \"flow\" could be applied by selection. Now the type is \"[object Object]\""],
    [W, "poresp.ApplyBoundCondition", [{}, NaN, {}, {}, 1], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.ApplyBoundCondition", [{}, -1, {}, {}, 1], "Error! The direction of the boundary faces must not be zero."],
    [W, "poresp.ApplyConditionByPlane", [{}, NaN, {}, 1, {}, true], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.ApplyConditionByPlane", [{}, -1, {}, 1, {}, true], "Only \"pp\", \"flux\" \"source\" could be fixed. Now the type is \"[object Object]\""],
    [W, "poresp.ApplyConditionByCylinder", [{}, NaN, {}, 1, 1, 1, 1, 1, 1, 1, 1, true], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.ApplyConditionByCylinder", [{}, -1, {}, 1, 1, 1, 1, 1, 1, 1, 1, true], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "poresp.InitConditionBySphere", [{}, NaN, {}, 1, 1, 1, 1, 1, true], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.InitConditionBySphere", [{}, -1, {}, 1, 1, 1, 1, 1, true], "Only \"pp\", \"sat\" could be initialized. Now the type is\"[object Object]\""],
    [W, "poresp.InitConditionByCoordAndGroup", [{}, NaN, {}, 1, 1, 1, 1, 1, 1, 1, 1, true], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.InitConditionByPlane", [{}, NaN, {}, 1, {}, true], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.InitConditionByPlane", [{}, -1, {}, 1, {}, true], "Only \"pp\", \"sat\" could be initialized. Now the type is\"[object Object]\""],
    [W, "poresp.InitConditionByCylinder", [{}, NaN, {}, 1, 1, 1, 1, 1, 1, 1, 1, true], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.InitConditionByCylinder", [{}, -1, {}, 1, 1, 1, 1, 1, 1, 1, 1, true], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "poresp.InitConditionBySel", [{}, NaN, 1, 1, 1], "Error! fValue should be a finite number; now it is nan. Nothing was changed."],
    [W, "poresp.InitConditionBySel", [{}, -1, 1, 1, 1], "Only \"pp\", \"sat\" could be initialized. Now the type is\"[object Object]\""],
    [W, "fracsp.InitConditionByCylinder", [{}, NaN, {}, 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "fracsp.InitConditionByCylinder", [{}, 1, {}, -1, 1, 1, 1, 1, 1, 1, 1], "Initialization operation of fracture seepage model can only initialize node pressure \"pp\" and node saturation \"sat\", now the type is \"[object Object]\""],
    [W, "fracsp.InitConditionByGroup", [{}, NaN, {}, 1, 1], "Initialization operation of fracture seepage model can only initialize node pressure \"pp\" and node saturation \"sat\", now the type is \"[object Object]\""],
    [W, "fracsp.InitConditionByPlane", [{}, NaN, {}, 1, {}, 1], "Initialization operation of fracture seepage model can only initialize node pressure \"pp\" and node saturation \"sat\", now the type is \"[object Object]\""],
    [W, "fracsp.InitConditionByPlane", [{}, 1, {}, 0, {}, 1], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "fracsp.ApplyConditionByCoord", [{}, NaN, {}, 1, 1, 1, 1, 1, 1], "Only pressure \"pp\", boundary flux \"flux\", point source \"source\" can be fixed, now the name is \"[object Object]\""],
    [W, "fracsp.ApplyConditionByCylinder", [{}, NaN, {}, 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "fracsp.ApplyConditionByCylinder", [{}, 1, {}, NaN, 1, 1, 1, 1, 1, 1, 1], "Only pressure \"pp\", boundary flux \"flux\", point source \"source\" can be fixed, now the name is \"[object Object]\""],
    [W, "fracsp.ApplyConditionByGroup", [{}, NaN, {}, 1, 1], "Only pressure \"pp\", boundary flux \"flux\", point source \"source\" can be fixed, now the name is \"[object Object]\""],
    [W, "fracsp.ApplyConditionByPlane", [{}, NaN, {}, 1, {}, 1], "Only pressure \"pp\", boundary flux \"flux\", point source \"source\" can be fixed, now the name is \"[object Object]\""],
    [W, "fracsp.ApplyConditionByPlane", [{}, 1, {}, 0, {}, 1], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "fracsp.SetJetProp", [NaN, {}], "Error! The number of viscosity point is less than 1 or each viscosity point doesn't contain 2 components."],
    [W, "fracsp.BindJetProp", [99999, 1, 1, 1, 1, 1, 1], "JetProp ID 99999 is invalid, smaller than 1 or larger than the maximum ID number."],
    [W, "fracsp.BindJetProp", [-5, 1, 1, 1, 1, 1, 1], "Error. Jet property ID should be larger than 0."],
    [W, "fracsp.SetJetBoreHoleProp", [-5, 1, 1, 1, 1, 1, 1, 1], "Error. Jet property ID should be larger than 0."],
    [W, "fracsp.SetJetBoreHoleProp", [1, 99999, 1, 1, 1, 1, 1, 1], "Error. nComputeOption should only be 0 or 1."],
    [W, "fracsp.BindJetBoreHolePropByCylinder", [-5, {}, {}, {}, {}, {}, {}, {}, {}], "Error. Jet property ID should be larger than 0."],
    [W, "fracsp.SetPropByCylinder", [NaN, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! The two axis points of the cylinder should differ; now both are (1, 1, 1). Nothing was changed."],
    [W, "fracsp.SetPropByPlane", [1, 1, 1, 1, 0, {}, 1], "Error! fArrayNormal[3] should not be the zero vector; now it is (0, 0, 0). Nothing was changed."],
    [W, "fracsp.SetSinglePropBySat", ["x", 1, -1, 1], "Error! Prop name for fracture seepage isn't valid. "],
    [W, "fracsp.SetLvRongProp", [NaN, 1, 1, 1, {}, {}], "Error. When setting LvRong property, \"fz1\" and \"fz2\" with same value."],
    [W, "fracsp.SetLvRongProp", [-1, 1, 1, 1, {}, {}], "Error. When setting LvRong property, \"frad\" should be larger than 0."],
    [W, "fracsp.AdjustWidth", [NaN, 1, 1, 1, 1, 1, 1], "Error. When adjusting width, two input coords with same value."],
    [W, "fracsp.AdjustWidth", [-1, 1, 1, 1, 1, 1, 1], "Error. When adjusting width, \"fAverWidth\" should be larger than 0."],
    [W, "heatcd.SetPropByCoord", [NaN, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! Density should be larger than 0; now it is nan. Nothing was changed."],
    [W, "heatcd.SetPropByCoord", [-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! Density should be larger than 0; now it is -1. Nothing was changed."],
    [W, "heatcd.SetPropByGroup", [NaN, 1, 1, 1, 1, 1], "Error! Density should be larger than 0; now it is nan. Nothing was changed."],
    [W, "heatcd.SetPropByGroup", [-1, 1, 1, 1, 1, 1], "Error! Density should be larger than 0; now it is -1. Nothing was changed."],
    [W, "trff.SetMat", [-1, 1, 1, 1, 1, 1, {}], "The material value of trans face should be equal or larger than 0.0;"],
    [W, "trff.SetMatByCoord", [-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "The material value of trans face should be equal or larger than 0.0;"],
    // Commands that find nothing to act on: a node selection where faces are needed, fracture
    // seepage switched off.
    [S, "kelmor.CrtIFaceBySel", [], "Only face type is allowed for creating interface, please check!"],
    [S, "kelmor.CrtBoundIFaceBySel", [], "Only face type is allowed for creating interface, please check!"],
    [S, "kelmor.SetQuietBoundBySel", [], "Only face type is allowed for non-reflection boundaries, please check!"],
    [B, "fracsp.ElemConnection", [], "Error! Fracture seepage model option \"Config_FracSeepage\" should be opened first."],
    // Creators given a kind, size or count they do not make, and shapes of no extent.
    [B, "sabulo.SingleCreate", [1, 7, 0.1, 5, 0, 0], "Error! The particle type should be 1 (disc) or 2 (sphere); now it is 7."],
    [B, "sabulo.SingleCreate", [1, 2, 0, 5, 0, 0], "Error! The particle radius should be larger than 0; now it is 0."],
    [B, "sabulo.LineCreate", [1, 7, 3, 5, 0, 0, 6, 0, 0], "Error! The particle type should be 1 (disc) or 2 (sphere); now it is 7."],
    [B, "sabulo.CircleCreate", [1, 2, 0, 8, [5, 0, 0], [0, 0, 1], 0.5], "Error! The particle radius should be larger than 0; now it is 0."],
    [B, "sabulo.RegularCreateByCoord", [1, 7, 0.1, 5, 6, 0, 1, 0, 1], "Error! The particle type should be 1 (disc) or 2 (sphere); now it is 7."],
    [B, "sabulo.CrossCreateByCoord", [1, 2, -1, 5, 6, 0, 1, 0, 1], "Error! The particle radius should be larger than 0; now it is -1."],
    [B, "sabulo.CreateByCoord", [5, 1, 7, 0.05, 0.1, 0, [5, 6], [0, 1], [0, 1]], "Error! The particle type should be 1 (disc) or 2 (sphere); now it is 7."],
    [B, "sabulo.CreateByCoord", [5, 1, 2, 0.2, 0.1, 0, [5, 6], [0, 1], [0, 1]], "Error! The smallest particle radius should not exceed the largest one."],
    [B, "sabulo.AdvCreateByCoord", [5, 1, 2, "nosuch", 0.05, 0.1, 0, [5, 6], [0, 1], [0, 1]], "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern. Now the type is \"nosuch\""],
    [B, "sabulo.CreateByCylinder", [5, 1, 7, 0.05, 0.1, 0, [5, 0, 0], [5, 0, 1], 0, 0.5], "Error! The particle type should be 1 (disc) or 2 (sphere); now it is 7."],
    [B, "sabulo.RegularCreateByCylinder", [1, 7, 0.1, [5, 0, 0], [5, 0, 1], 0, 0.5], "Error! The particle type should be 1 (disc) or 2 (sphere); now it is 7."],
    [B, "sabulo.CrossCreateByCylinder", [1, 2, 0, [5, 0, 0], [5, 0, 1], 0, 0.5], "Error! The particle radius should be larger than 0; now it is 0."],
    [B, "bar.CreateByCoord", ["blot", [0, 0, 3], [1, 0, 3], 0], "The bar segment number should be greater than or equal to 1, now it is 0"],
    [B, "bar.CreateByCoord", ["blot", [0, 0, 3], [0, 0, 3], 2], "The two end points of the bar coincide; the bar length is 0!"],
    [B, "bar.CreateByDir", ["blot", [0, 0, 3], [0, 0, 0], 1, 2], "The direction or the length of the bar is 0!"],
    [B, "link.CreateByCoord", [[0, 0, 0], [0, 0, 0], 1], "Failed to run \"link.CreateByCoord(<>)\"."],
    [B, "rdface.Create", [3, 1, 4, [[0, 0, 2], [1, 0, 2], [1, 1, 2], [0, 1, 2]]], "Creating a rigid face: the type can only be 1 (segment) or 2 (plane), please check!"],
    [B, "rdface.Create", [1, 1, 3, [[0, 0, 2], [1, 0, 2], [1, 1, 2]]], "Creating a rigid face: type 1 (segment) needs exactly 2 nodes, please check!"],
    [E, "kelmor.GenBrick3D", [1, 1, 1, 0, 2, 2, 1], "\"iNoX\", \"iNoY\", \"iNoZ\" and \"iGroup\"in Brick3D should be greater than zero, please check."],
    [E, "kelmor.GenBrick3D", [-1, 1, 1, 2, 2, 2, 1], "in Brick3D should be greater than zero, please check."],
    [E, "kelmor.GenBrick2D", [1, 1, 0, 2, 1], "\"iNoX\", \"iNoY\" and \"iGroup\"in Brick2D should be greater than zero, please check."],
    [E, "kelmor.GenCircle", [1, 0.5, 0, 8, 1], "Fail to generate circle.\r\n\"fRadOut\" in Circle should be greater than zero and \"fRadIn\", please check."],
    [E, "kelmor.GenCylinder", [1, 0.5, 1, 0, 8, 2, 1], "Fail to generate cylinder.\r\n\"fRadOut\" in Circle should be greater than zero and \"fRadIn\", please check."],
    // Names no list holds, switches that are off, values no range takes.
    [B, "dyna.RunUDFCmd", ["NoSuchName"], "Fail to run dyna.RunUDFCmd(<cmdName>);"],
    [B, "kelmor.SetIMatReductionByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}], "Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";"],
    [B, "kelmor.SetIMatReductionByGroupInterface", ["NoSuchName", {}, {}, {}], "Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";"],
    [B, "kelmor.SetISsdmMatByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strDistribution argument. choose \"uniform\",\"weibull\";"],
    [B, "kelmor.SetISsdmMatByGroupInterface", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strDistribution argument. choose \"uniform\",\"weibull\";"],
    [B, "kelmor.SetIModelByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}], "Invalid strModelName argument. You can choose \"linear\",\"brittleMC\",\"idealMC\",\"SSMC\",\"SSDM\",\"SRBMC\",\"EPSFM\",\"FracE\",\"ETSFM\",\"IndiFS\",\"RSFM\",\"HydroSupport\",\"Custom\";"],
    [B, "kelmor.SetIModelByGroup", ["NoSuchName", {}, {}], "Invalid strModelName argument. You can choose \"linear\",\"brittleMC\",\"idealMC\",\"SSMC\",\"SSDM\",\"SRBMC\",\"EPSFM\",\"FracE\",\"ETSFM\",\"IndiFS\",\"RSFM\",\"HydroSupport\",\"Custom\";"],
    [B, "kelmor.SetIModelByGroupInterface", ["NoSuchName", {}, {}], "Invalid strModelName argument. You can choose \"linear\",\"brittleMC\",\"idealMC\",\"SSMC\",\"SSDM\",\"SRBMC\",\"EPSFM\",\"FracE\",\"ETSFM\",\"IndiFS\",\"RSFM\",\"HydroSupport\",\"Custom\";"],
    [B, "kelmor.SetIModelByLine", ["NoSuchName", {}, {}, {}], "Invalid strModelName argument. You can choose \"linear\",\"brittleMC\",\"idealMC\",\"SSMC\",\"SSDM\",\"SRBMC\",\"EPSFM\",\"FracE\",\"ETSFM\",\"IndiFS\",\"RSFM\",\"HydroSupport\",\"Custom\";"],
    [B, "kelmor.AdvRandomizeIMatByCoord", ["NoSuchName", "NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";"],
    [B, "kelmor.AdvRandomizeIMatByGroupInterface", ["NoSuchName", "NoSuchName", {}, {}, {}, {}], "Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";"],
    [B, "kelmor.RandomizeIMat", ["NoSuchName", {}, {}], "Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";"],
    [B, "kelmor.RandomizeIMatByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strProperty argument. choose \"kn\",\"kt\",\"friction\",\"cohesion\",\"tension\";"],
    [B, "kelmor.SetCreepMat", [99999, {}, {}, {}, {}], "invalid maxwell viscosity argument"],
    [B, "kelmor.SetModelByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}], "Invalid strModelName argument. You can choose \"none\",\"linear\",\"DP\",\"MC\",\"SoftenMC\",\"burger\",\"FEP\",\"Joint\",\"TransIso\",\"Landau\",\"JWL\",\"SRSoftenMC\",\"Air\",\"TransJoint\",\"HJC\",\"JH2\",\"TCK\",\"KUS\",\"Young\",\"MR\",\"SJRock\",\"SatRock\",\"Custom\";"],
    [B, "kelmor.SetModelByCylinder", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strModelName argument. You can choose \"none\",\"linear\",\"DP\",\"MC\",\"SoftenMC\",\"burger\",\"FEP\",\"Joint\",\"TransIso\",\"Landau\",\"JWL\",\"SRSoftenMC\",\"Air\",\"TransJoint\",\"HJC\",\"JH2\",\"TCK\",\"KUS\",\"Young\",\"MR\",\"SJRock\",\"SatRock\",\"Custom\";"],
    [B, "kelmor.SetModelByPlaneAndGroup", ["NoSuchName", {}, {}, {}, {}], "Invalid strModelName argument. You can choose \"none\",\"linear\",\"DP\",\"MC\",\"SoftenMC\",\"burger\",\"FEP\",\"Joint\",\"TransIso\",\"Landau\",\"JWL\",\"SRSoftenMC\",\"Air\",\"TransJoint\",\"HJC\",\"JH2\",\"TCK\",\"KUS\",\"Young\",\"MR\",\"SJRock\",\"SatRock\",\"Custom\";"],
    [B, "kelmor.SetModelByGroupAndCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strModelName argument. You can choose \"none\",\"linear\",\"DP\",\"MC\",\"SoftenMC\",\"burger\",\"FEP\",\"Joint\",\"TransIso\",\"Landau\",\"JWL\",\"SRSoftenMC\",\"Air\",\"TransJoint\",\"HJC\",\"JH2\",\"TCK\",\"KUS\",\"Young\",\"MR\",\"SJRock\",\"SatRock\",\"Custom\";"],
    [B, "kelmor.SetTransIsoMat", [99999, {}, {}, {}, {}, {}], "invalid normal Elastic modulus argument"],
    [B, "kelmor.RandomizeMatByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strProperty argument. choose \"cohesion\",\"tension\",\"friction\",\"dilation\";"],
    [B, "kelmor.RandomizeMatByGroup", ["NoSuchName", {}, {}, {}], "Invalid strProperty argument. choose \"cohesion\",\"tension\",\"friction\",\"dilation\";"],
    [B, "kelmor.FixVAuto", [{}], "invalid fTol argument;"],
    [B, "kelmor.FixVBySel", [99999, 99999, 99999, {}, {}, {}], "invalid xVluae argument;"],
    [B, "kelmor.ApplyConditionBySel", ["NoSuchName", {}, {}, {}], "Invalid strCondition argument. choose \"velocity\",\"force\",\"face_force\";"],
    [B, "kelmor.ApplyConditionBySphere", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strCondition argument. choose \"velocity\",\"force\",\"face_force\";"],
    [B, "kelmor.ApplyConditionByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strCondition argument. choose \"velocity\",\"force\",\"face_force\";"],
    [B, "kelmor.ApplyConditionByGroupAndCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strCondition argument. choose \"velocity\",\"force\",\"face_force\";"],
    [B, "kelmor.ApplyConditionByCylinder", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strCondition argument. choose \"velocity\",\"force\",\"face_force\";"],
    [B, "kelmor.ApplyConditionByPlane", ["NoSuchName", {}, {}, {}, {}, {}, {}], "Invalid strCondition argument. choose \"velocity\",\"force\",\"face_force\";"],
    [B, "kelmor.InitConditionByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}, {}, {}], "Invalid strCondition argument. choose \"velocity\",\"fpp\",\"displace\",\"stress\",\"tstress\";"],
    [B, "kelmor.InitConditionByGroup", ["NoSuchName", {}, {}, {}, {}], "Invalid strCondition argument. choose \"velocity\",\"fpp\",\"displace\",\"stress\",\"tstress\";"],
    [B, "kelmor.InitConditionBySel", ["NoSuchName", {}, {}], "Invalid strCondition argument. choose \"velocity\",\"fpp\",\"displace\",\"stress\",\"tstress\";"],
    [B, "kelmor.SetRayleighDamp", [{}, {}], "invalid local damp k value argument"],
    [B, "kelmor.SetRayleighDampByCoord", [{}, {}, {}, {}, {}, {}, {}, {}], "invalid local damp k value argument"],
    [B, "kelmor.SetRayleighDampByGroup", [{}, {}, {}, {}], "invalid local damp k value argument"],
    [B, "kelmor.ExportIntDataByTable", ["NoSuchName", "NoSuchName"], "Table name error. Couldn't find table with the name \"NoSuchName\". "],
    [B, "kelmor.ExportResultDataByLine", ["NoSuchName", {}, {}, 99999], "Error! \"NoSuchName\" is not a node quantity that can be read now; no line data is written."],
    [B, "kelmor.CalElemForceByStiffMatrix", [99999, {}], "Error! The number of displacement vector dismatchs with the elment type or each displacement vector doesn't contain 3 components."],
    [B, "kelmor.CalElemForceByFVM", [99999, {}], "Error! The number of displacement vector dismatchs with the elment type or each displacement vector doesn't contain 3 components."],
    [B, "kelmor.CalElemForce", [99999], "Element id error."],
    [B, "sabulo.CreateFromBlock", [99999, 99999, 99999], "The type of particles created from blocks can only be 1 or 2: 1 -- from the block centres, 2 -- from the nodes!"],
    [B, "sabulo.FixV", ["NoSuchName", 99999, "NoSuchName", 1, 1], "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";"],
    [B, "sabulo.FixRotaV", ["NoSuchName", 99999, "NoSuchName", 1, 1], "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";"],
    [B, "sabulo.AdvFixV", ["NoSuchName", 99999, {}, "NoSuchName", 1, 1], "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";"],
    [B, "sabulo.FreeV", ["NoSuchName", "NoSuchName", 1, 1], "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";"],
    [B, "sabulo.FreeRotaV", ["NoSuchName", "NoSuchName", 1, 1], "Invalid RegDir argument, you can select from \"x\",\"y\",\"z\";"],
    [B, "pfly.ExportGroundTargetInfo", [1, {}, {}, {}, {}, {}, {}], "Error. Two components of \"fx[2]\" are the same."],
    [B, "mpm.DrawBackGrid", [99999, 99999, 99999], "The value of RGB could only be from 0 to 255;"],
    [B, "pcmm.SetModelByCoord", ["NoSuchName", {}, {}, {}, {}, {}, {}], "Invalid strModelName argument. You can choose \"linear\",\"DP\",\"MC\",\"SoftenMC\",\"ViscMC\",\"Fluid\",\"JC\",\"JWL\",\"Air\",\"Young\";"],
    [B, "link.CreateByCoord", [{}, {}, 99999], "Failed to run \"link.CreateByCoord(<>)\"."],
    [B, "bar.SetModelByGroup", ["NoSuchName", {}, {}], "Invalid ModelType argument, should be 1 ~ 3, or one of \"none\", \"linear\", \"failure\""],
    [B, "poresp.SetSinglePropByCoordAndGroup", ["NoSuchName", 1, 1, 1, 1, 1, 1, 1, 99999, 99999], "Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first."],
    [B, "poresp.SetLangmuirPropByCoord", [1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! Pore seepage model option \"Config_PoreSeepage\" should be opened first."],
    [B, "poresp.ApplyDynaConditionByCoord", [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}], "When appling dynamic boundary for pore seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "poresp.ApplyDynaBoundCondition", [{}, {}, {}, {}, {}, {}, {}], "When appling dynamic boundary for pore seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "poresp.ApplyDynaConditionByCylinder", [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}], "When appling dynamic boundary for pore seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "poresp.ApplyDynaConditionBySphere", [{}, {}, {}, {}, {}, {}, {}, {}, {}], "When appling dynamic boundary for pore seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "fracsp.ApplyDynaConditionByCoord", [{}, {}, {}, {}, {}, {}, {}, {}, {}], "When appling dynamic boundary for fracture seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "fracsp.ApplyDynaConditionByLine", [{}, {}, {}, {}, {}, {}, {}, {}, {}], "When appling dynamic boundary for fracture seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "fracsp.ApplyDynaConditionByCylinder", [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}], "When appling dynamic boundary for fracture seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "fracsp.ApplyDynaConditionBySphere", [{}, {}, {}, {}, {}, {}, {}, {}], "When appling dynamic boundary for fracture seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "fracsp.ApplyDynaConditionByGroup", [{}, {}, {}, {}, {}], "When appling dynamic boundary for fracture seepage model, only \"pp\", \"flux\", \"source\" is allowed."],
    [B, "fracsp.ExportGrid", ["NoSuchName", {}], "Invalid FileType argument, should be 1, or one of \"ansys\" "],
    [B, "fracsp.CreateGridFromBlock", [99999], "The type of a fracture seepage grid made from blocks can only be 1-all block boundary faces or 2-only the real fracture joint faces; now the number is 99999"],
    [B, "fracsp.SetDynViscByCoord", [1, 1, 1, 1, 1, 1, 1], "Error! Fracture seepage model option \"Config_FracSeepage\" should be opened first."],
    [B, "fracsp.SetPropByCoord", [1, 1, 1, 1, 1, 1, 1, 1, 1, 1], "Error! Fracture seepage model option \"Config_FracSeepage\" should be opened first."],
    [B, "fracsp.SetPropByGroup", [1, 1, 1, 1, 99999, 99999], "Error! Fracture seepage model option \"Config_FracSeepage\" should be opened first."],
    [B, "fracsp.SetPropByInterCoh", [1, 1, 1, 1, 1, 1], "Error! Fracture seepage model option \"Config_FracSeepage\" should be opened first."],
    [B, "fracsp.SetPropByInterFri", [1, 1, 1, 1, 1, 1], "Error! Fracture seepage model option \"Config_FracSeepage\" should be opened first."],
    [B, "fracsp.SetSinglePropByCoord", ["NoSuchName", 1, 1, 1, 1, 1, 1, 1], "Error! Prop name for fracture seepage isn't valid. "],
    [B, "fracsp.SetSinglePropByInterFri", ["NoSuchName", 1, 1, 1], "Error! Prop name for fracture seepage isn't valid. "],
    [B, "fracsp.RandomizeWidthByGroup", ["NoSuchName", {}, {}, {}], "Invalid strDistribution argument. choose \"uniform\",\"normal\",\"weibull\";"],
];
rows.forEach(function (row) {
    row[0]();
    var before = state();
    var parts = row[1].split("."), object = this[parts[0]];
    var r = outcome(function () { return object[parts[1]].apply(object, row[2]); });
    var same = state() === before;
    var what = row[1] + "(" + JSON.stringify(row[2]).slice(1, -1) + ")";
    if (typeof row[3] === "string") {
        check(r.raised, what + " raises, not " + JSON.stringify(r.value));
        check(r.message.indexOf(row[3]) >= 0, what + ": " + JSON.stringify(r.message) + " without " + JSON.stringify(row[3]));
    } else {
        check(!r.raised && r.value === row[3].value, what + " returns " + row[3].value + ", not " + JSON.stringify(r));
    }
    check(same, what + " changes nothing");
});

// ---- The runtime's result store: a variable it does not hold, a file that is no result stream ----
blocks();
before = state();
var steps = result.GetStepNum();
expectThrows(function () { DelVar(99); }, "CVarset bound exceeded.\r\n");
expectThrows(function () { DelVar(-1); }, "CVarset bound exceeded.\r\n");
kelmor.ExportIntInfo("not_a_stream.msr");
expectThrows(function () { result.import("not_a_stream.msr"); }, "Failed to load the result file.\r\n");
check(state() === before && result.GetStepNum() === steps, "the refused runtime calls change nothing");
print("binding refusals ok");
