// Every method of the kernel's script objects refuses a bad call with a script error and leaves
// the model as it was. The methods are found at run time, so that none escapes: each one is
// called with far too many arguments, with none (where its usage names some) and with objects
// where its arguments are expected, and the table below adds, per method, the calls that the
// kernel refuses (an element, node, bar or face that does not exist, an unknown value name,
// table, law or file). Methods that answer a refusal by their value are listed with that value.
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

// Methods that take a least count of arguments and do not look at those past the ones they
// read (further arguments are ignored), and methods whose counts their usage texts do not show.
var OPEN_COUNT = {};
["dyna.ImportGrid", "kelmor.ImportGrid", "dyna.ExportMoitorFilePost", "dyna.ExportSortedDataByCoord", "dyna.ExportSortedDataByGroup", "kelmor.GetElemID",
 "kelmor.GetNodeID", "kelmor.GetSpringID", "kelmor.GetFaceID", "kelmor.GetElemValue", "kelmor.GetSpringValue",
 "kelmor.SetElemValue", "kelmor.SetNodeValue", "kelmor.SetSpringValue", "kelmor.ApplyDynaSinVarByCylinder",
 "kelmor.ApplyDynaLineVarByCylinder", "kelmor.ApplyDynaVarFromFileByCylinder", "kelmor.ApplyDynaSinVarByGCD",
 "kelmor.ApplyDynaLineVarByGCD", "kelmor.ApplyRotateCondition", "rdface.Create", "rdface.SetModelByGroup",
 "rdface.SetPropByGroup", "rdface.SetPropByCoord", "rdface.ApplyVelocityByGroup", "rdface.ApplyVelocityByCoord",
 "rdface.ApplyRotateCondition", "rdface.ApplyServoCondition", "rdface.GetElemValue", "rdface.SetElemValue",
 "rdface.GetNodeValue", "rdface.SetNodeValue", "sabulo.FreeVByPlane"].forEach(function (m) {
    OPEN_COUNT[m] = "a least count: further arguments are ignored";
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
// [setup, "object.Method", arguments, the text the error holds, or {value, why} for a method that
// answers a refusal by its value].
var B = blocks, F = fields, R = faces;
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
    [B, "kelmor.ImportGrid", ["gmsh", "nosuch.msh"], "Fail to import grid."],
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
