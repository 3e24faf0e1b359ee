// The `rdface` methods: each converts its arguments in the method's order, raises the argument's
// text on the first refusal and hands the values to the kernel's rigid-face calls.
#include "bindings/extensions/rdface_methods.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "bindings/kit/binding_kit.h"
#include "bindings/kit/finite_arguments.h"
#include "bindings/kit/physical_values.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_import.h"
#include "kernel/rigidfaces/rigid_face_values.h"

namespace rdface {

namespace {

// These texts are raised unchanged, so their wording, spacing and line endings are part of what a
// script sees. The three box texts belong to Read_Box and reach every method that takes a
// coordinate box.
const char* const kX = "invalid x[2] argument.\n";
const char* const kY = "invalid y[2] argument.\n";
const char* const kZ = "invalid z[2] argument.\n";
// Shared by Get_Value and Set_Value, so the element and node calls refuse a bad value name with
// the same words.
const char* const kName = "Invalid msValueName argument\r\n";

// An integer whose refusals all carry its conversion text.
bkit::Arg One(int i, const char* name, int32_t& out) {
    return bkit::Int1(i, name, out);
}

// Reads three consecutive two-number arrays starting at position `first`. SetPropByCoord passes 5,
// so x, y and z come from positions 5, 6 and 7. On false the arrays may be partly or wholly unset
// and must not be used.
bool Read_Box(const bkit::Call& call, int first, double x[2], double y[2], double z[2]) {
    return call.Read(
        {bkit::List(first, kX, x, 2), bkit::List(first + 1, kY, y, 2), bkit::List(first + 2, kZ, z, 2)});
}

// Fills p from positions 0 to 4 in the fixed order Kn, Ks, cohesion, tension, friction.
// Physical_Props and the kernel calls index p by that same order, so a change here has to be made
// in all of them. This step only converts; the ranges are checked later.
bool Read_Props(const bkit::Call& call, double p[5]) {
    return call.Read({bkit::Num(0, "Kn", p[0]), bkit::Num(1, "Ks", p[1]), bkit::Num(2, "cohesion", p[2]),
                      bkit::NumT(3, "invalid tension  argument\r\n", p[3]), bkit::Num(4, "friction", p[4])});
}

// After every argument is read, before the kernel call.
bool Physical_Props(const double p[5]) {
    // Kept apart from Read_Props so that a conversion refusal of a later argument wins over a
    // range refusal. With Kn = -1 and an unreadable groupup, the script sees the groupup text;
    // once groupup is readable, it sees the one for Kn. Tension and cohesion share the lower bound
    // of the stiffnesses, while friction is checked as an angle.
    return bkit::CheckPhysical({{bkit::Physical::NonNegative, "Kn", p[0]},
                                {bkit::Physical::NonNegative, "Ks", p[1]},
                                {bkit::Physical::NonNegative, "cohesion", p[2]},
                                {bkit::Physical::NonNegative, "tension", p[3]},
                                {bkit::Physical::Angle, "friction", p[4]}});
}

// A face or node number of the value calls: an integer, 0 or more.
bool Read_Index(const bkit::Call& call, const char* name, int32_t& out) {
    // `out` is tested only after a successful conversion, so it is never examined unset. An index
    // of 0 passes and -1 raises the text built from `name`. No upper bound is tested here; an
    // index beyond the model is left to the kernel call.
    if (!call.Read(bkit::Int(0, name, out))) return false;
    if (out >= 0) return true;
    bkit::Fail(std::string(name) + " argument must be positive.\r\n");
    return false;
}

// The optional component: read only when it is the argument at `position` of exactly
// position + 1 arguments, else 1.
bool Read_Flag(const bkit::Call& call, int position, int32_t& flag) {
    // The default is set first because the read is skipped for any other argument count. With
    // position 2, three arguments read the third as the flag, while two or four arguments leave it
    // at 1. The result is false only when a flag was present and refused.
    flag = 1;
    return call.Size() != position + 1 || call.Read(bkit::Int(position, "iflag", flag));
}

}  // namespace

// Takes a node count and a flat list of coordinates, and checks that the list covers the count
// before the kernel gets a bare pointer that carries no length.
BKIT_HANDLER(Create) {
    bkit::Call call(argv, argc);
    // Enter and the count test come before any argument is touched, a pattern every handler here
    // follows. AtLeast lets surplus arguments through, and they are simply not read; handlers
    // using Count accept only the listed numbers of arguments.
    if (!call.Enter() || !call.AtLeast(4, "Usage: rdface.Create(itype,igroup,TotalPoint,fCoord[][3]);\r\n"))
        return nullptr;
    int32_t type, group, count;
    std::vector<double> coords;
    const char* const bad = "invalid fCoord[][3] argument.\n";
    // The coordinates are gathered into a vector because their number is known only from the
    // script's array. That length is compared with TotalPoint once all four arguments are
    // converted.
    if (!call.Read({bkit::IntT(0, "invalid itype argument.", "invalid itype argument.", type),
                    bkit::IntT(1, "invalid igroup argument.", "invalid igroup argument.", group),
                    bkit::IntT(2, "invalid TotalPoint argument.", "invalid TotalPoint argument.", count),
                    bkit::Open(3, bad, coords)}))
        return nullptr;
    // The kernel reads three numbers per node.
    if (count > 0 && coords.size() < 3 * static_cast<std::size_t>(count)) return bkit::Fail(bad);
    // The vector owns the coordinates and lives until the handler returns, so the pointer is valid
    // for the length of this call. The method has no value to give back, so nullptr is returned
    // whether or not the kernel refused.
    bkit::Refused(RigidFaceCreate(type, group, count, coords.data()), "Failed to run rdface.Create.\r\n");
    return nullptr;
}

// Resolves the file type first, since the dialog filter and extension depend on it, then obtains a
// path from the argument or the dialog, and finally runs the import. It ends in one of three ways:
// true, a raised refusal, or no value when the dialog was cancelled.
BKIT_HANDLER(Import) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({1, 2}, "Usage: rdface.Import(importType [,FileName]);\r\n"))
        return nullptr;
    static const char* const words[] = {"ansys", "gid"};
    int32_t type = 0;
    // The choice accepts either a word from the list or a number from 1 to 2, and writes the
    // result through the pointer to `type`. Type 1 is the ANSYS form and 2 the GiD form, which the
    // filter and extension below rely on.
    bkit::WordChoice choice{words, 2, 1, 2, &type};
    // The value's kind is looked up first because numbers and strings are read alike but refused
    // with slightly different texts. Any other kind, such as an object or a boolean, is refused
    // without an attempt to convert it.
    const JsValueType kind = call.TypeOf(0);
    if (kind == JsNumber) {
        if (!call.Read(bkit::Word(0,
                                  "Invalid FileType argument, should be 1-2, or one of \"ansys\",  "
                                  "\"Ansys\", \"gid\", \"GiD\" \r\n",
                                  choice)))
            return nullptr;
    } else if (kind == JsString) {
        if (!call.Read(bkit::Word(0,
                                  "Invalid FileType argument, should be 1~2, or one of \"ansys\",  "
                                  "\"Ansys\", \"gid\", \"GiD\"  \r\n",
                                  choice)))
            return nullptr;
    } else {
        return bkit::Fail("Invalid FileType argument\r\n");
    }
    std::string path;
    bool cancelled = false;
    bkit::PathChoice file;
    // Filter text in the usual Windows dialog form: description and pattern pairs split by a bar,
    // closed by two bars.
    file.filter = type == 1 ? "ANSYS Qarn File (*.dat)|*.dat|All Files (*.*)|*.*||"
                            : "GiD Mesh File (*.msh)|*.msh|All Files (*.*)|*.*||";
    file.extension = type == 1 ? "dat" : "msh";
    // `file` only points at `path` and `cancelled`, so both locals must outlive the read that
    // fills them.
    file.out = &path;
    file.cancelled = &cancelled;
    if (call.Size() == 2) {
        if (!call.Read(bkit::FilePath(1, "invalid filename argument\r\n", file))) return nullptr;
    } else {
        // Without a name: the same dialog as for an empty one.
        JsValueRef args[2] = {argv[0], nullptr};
        if (JsPointerToString(u"", 0, &args[1]) != JsNoError)
            return bkit::Fail("invalid filename argument\r\n");
        // A second Call is built over a two-slot array whose slot 0 is the receiver, as in argv.
        // Position 0 therefore means args[1], the empty name made above, although the file name is
        // position 1 in the script's own call.
        if (!bkit::Call(args, 2).Read(bkit::FilePath(0, "invalid filename argument\r\n", file)))
            return nullptr;
    }
    // Tested before the import because a cancelled dialog is not an error: nothing is raised and
    // the kernel is not called.
    if (cancelled) return nullptr;
    // True once the file is read; a refused file raises the kernel's reason.
    if (RigidFaceImport(type, path.c_str()) != 0)
        return bkit::Refused(-1, "Failed to run rdface.Import.\r\n"), nullptr;
    // Unlike the methods that set model, properties or conditions, a successful import returns a
    // value, so a script can tell it from a cancelled dialog.
    return bkit::Boolean(true);
}

// Assigns a model number to the faces selected by a coordinate box.
BKIT_HANDLER(SetModelByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({4}, "Usage: rdface.SetModelByCoord(imodel,x[2],y[2],z[2]);\r\n"))
        return nullptr;
    double x[2], y[2], z[2];
    int32_t model;
    // The box at positions 1 to 3 is read before imodel at position 0. If both are bad, the script
    // sees the box's refusal, so swapping the two reads would change the message.
    if (!Read_Box(call, 1, x, y, z) || !call.Read(bkit::Int(0, "imodel", model))) return nullptr;
    bkit::Refused(RigidFaceSetModelByCoord(model, x, y, z), "Failed to run rdface.SetModelByCoord.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetModelByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(3, "Usage: rdface.SetModelByGroup(imodel,grouplow,groupup);\r\n"))
        return nullptr;
    int32_t model, low, up;
    // The group bounds are handed on in the order given, without sorting.
    if (!call.Read({bkit::Int(0, "imodel", model), One(1, "grouplow", low), One(2, "groupup", up)}))
        return nullptr;
    bkit::Refused(RigidFaceSetModelByGroup(model, low, up), "Failed to run rdface.SetModelByGroup.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetPropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(
            7, "Usage: rdface.SetPropByGroup(Kn, Ks, cohesion, tension, friction,grouplow, groupup);\r\n"))
        return nullptr;
    double p[5];
    int32_t low, up;
    // The order of the three steps decides which refusal appears: property conversions, then group
    // conversions, then physical ranges. Since || stops at the first failure, Physical_Props sees
    // p only when all five numbers were filled.
    if (!Read_Props(call, p) || !call.Read({bkit::Int(5, "grouplow", low), One(6, "groupup", up)}) ||
        !Physical_Props(p))
        return nullptr;
    bkit::Refused(RigidFaceSetPropByGroup(p[0], p[1], p[2], p[3], p[4], low, up),
                  "Failed to run rdface.SetPropByGroup.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetPropByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(
            8, "Usage: rdface.SetPropByCoord(Kn, Ks, cohesion, tension, friction, x[2], y[2], z[2]);\r\n"))
        return nullptr;
    double p[5], x[2], y[2], z[2];
    // Same order as in SetPropByGroup, with the box in place of the groups: it starts at position
    // 5, right after the five properties.
    if (!Read_Props(call, p) || !Read_Box(call, 5, x, y, z) || !Physical_Props(p)) return nullptr;
    bkit::Refused(RigidFaceSetPropByCoord(p[0], p[1], p[2], p[3], p[4], x, y, z),
                  "Failed to run rdface.SetPropByCoord.\r\n");
    return nullptr;
}

BKIT_HANDLER(ApplyVelocityByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(3, "Usage: rdface.ApplyVelocityByGroup(FixV[3],grouplow,groupup);\r\n"))
        return nullptr;
    double v[3];
    int32_t low, up;
    // The velocity is one array argument, so the group bounds sit at positions 1 and 2, not 3 and
    // 4.
    if (!call.Read({bkit::List(0, "invalid FixV[3] argument.\n", v, 3), One(1, "grouplow", low),
                    One(2, "groupup", up)}))
        return nullptr;
    bkit::Refused(RigidFaceApplyVelocityByGroup(v, low, up),
                  "Failed to run rdface.ApplyVelocityByGroup.\r\n");
    return nullptr;
}

BKIT_HANDLER(ApplyVelocityByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(4, "Usage: rdface.ApplyVelocityByCoord(FixV[3], x[2],y[2],z[2]);\r\n"))
        return nullptr;
    double v[3], x[2], y[2], z[2];
    // The velocity array takes position 0, so the box starts at 1.
    if (!call.Read(bkit::List(0, "invalid FixV[3] argument.\n", v, 3)) || !Read_Box(call, 1, x, y, z))
        return nullptr;
    bkit::Refused(RigidFaceApplyVelocityByCoord(v, x, y, z),
                  "Failed to run rdface.ApplyVelocityByCoord.\r\n");
    return nullptr;
}

// Reads and checks its arguments in stages, so a bad IDNo or nType is reported before the later
// arguments are converted at all.
BKIT_HANDLER(ApplyRadialVelocity) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: rdface.ApplyRadialVelocity(IDNo, nType, fOrigin[3], fNormal[3], fVel, GroupLow, "
                    "GroupUp);\r\n"))
        return nullptr;
    int32_t id, type, low, up;
    double origin[3], normal[3], speed;
    if (!call.Read(One(0, "IDNo", id))) return nullptr;
    // The number must start at 1, so 0 is refused here as well as negative numbers.
    if (id < 1) return bkit::Fail("\"IDNo\" should only be equal or larger than 1.\r\n");
    if (!call.Read(One(1, "nType", type))) return nullptr;
    if (type != 1 && type != 2)
        return bkit::Fail("\"nType\" should only be 1 (cylinder mode) or 2 (sphere mode).\r\n");
    // The finite test follows the conversions in the same condition, so `speed` is set by the time
    // its address is passed.
    if (!call.Read({bkit::List(2, "invalid fOrigin[3] argument.\n", origin, 3),
                    bkit::List(3, "invalid fNormal[3] argument.\n", normal, 3),
                    bkit::NumT(4, "invalid fVel argument.\r\n", speed), One(5, "grouplow", low),
                    One(6, "groupup", up)}) ||
        !bkit::Finite("fVel", &speed))
        return nullptr;
    // The bounds are sorted, so a script may give them in either order: 9 and 3 reach the kernel
    // as 3 and 9. The call's result, if it has one, is not examined here.
    RigidFaceApplyRadialVelocity(id, type, origin, normal, speed, std::min(low, up), std::max(low, up));
    return nullptr;
}

BKIT_HANDLER(ApplyRotateCondition) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(8,
                      "Usage: rdface.ApplyRotateCondition(IDNo, fOrigin[3], fNormal[3], RotaVel, AxialVel, "
                      "GlobVel[3], GroupLow, GroupUp);\r\n"))
        return nullptr;
    int32_t id, low, up;
    double origin[3], normal[3], turns, axial, global[3];
    // All eight arguments are converted before the two speeds are tested for being finite. An
    // unreadable groupup is thus reported ahead of an infinite RotaVel.
    if (!call.Read({One(0, "IDNo", id), bkit::List(1, "invalid fOrigin[3] argument.\n", origin, 3),
                    bkit::List(2, "invalid fNormal[3] argument.\n", normal, 3),
                    bkit::NumT(3, "invalid RotaVel argument.\r\n", turns),
                    bkit::NumT(4, "invalid AxialVel argument.\r\n", axial),
                    bkit::List(5, "invalid GlobVel[3] argument.\n", global, 3), One(6, "grouplow", low),
                    One(7, "groupup", up)}) ||
        !bkit::Finite("RotaVel", &turns) || !bkit::Finite("AxialVel", &axial))
        return nullptr;
    bkit::Refused(RigidFaceApplyRotateCondition(id, origin, normal, turns, axial, global, low, up),
                  "Failed to run rdface.ApplyRotateCondition.\r\n");
    return nullptr;
}

BKIT_HANDLER(ApplyServoCondition) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.AtLeast(
            7,
            "Usage: rdface.ApplyServoCondition(IfServoControl, ControlType, ControlValue,  fEquiMass,  "
            "AdjustRange[2],  LocalCoordSystemID, RotateApplyID);\r\n"))
        return nullptr;
    std::string type;
    bool on = false;
    double value, mass, range[2];
    int32_t system, rotation;
    // The control type at position 1 is read ahead of the switch at position 0, so its refusal
    // comes first when both are bad.
    if (!call.Read(bkit::Str(1, "Invalid cmd argument\r\n", type))) return nullptr;
    // The kind is tested explicitly so that 1, 0 or "true" is refused with this text instead of
    // reaching the conversion below.
    if (call.TypeOf(0) != JsBoolean) return bkit::Fail("IfServoControl argument must be bool.\r\n");
    if (!call.Read({bkit::Bool(0, "invalid IfServoControl argument.\r\n", on),
                    bkit::NumT(2, "invalid ControlValue argument.\r\n", value),
                    bkit::NumT(3, "invalid fEquiMass argument.\r\n", mass),
                    bkit::List(4, "invalid AdjustRange[2] argument.\n", range, 2),
                    bkit::IntT(5, "invalid LocalCoordSystemID argument.\r\n",
                               "LocalCoordSystemID argument must be inter.\r\n", system),
                    bkit::IntT(6, "invalid RotateApplyID argument.\r\n",
                               "RotateApplyID argument must be inter.\r\n", rotation)}) ||
        !bkit::Finite("ControlValue", &value) || !bkit::Finite("fEquiMass", &mass))
        return nullptr;
    // The kernel takes the switch as an integer, hence the 1 or 0. The type's characters belong to
    // the local string and stay valid through the call.
    bkit::Refused(
        RigidFaceApplyServoCondition(on ? 1 : 0, type.c_str(), value, mass, range, system, rotation),
        "Failed to run rdface.ApplyServoCondition.\r\n");
    return nullptr;
}

BKIT_HANDLER(ApplyBeltVelocity) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5}, "Usage: rdface.ApplyBeltVelocity(<fXVel, fYVel, fZVel, groupLow, groupUp>);\r\n"))
        return nullptr;
    double v[3];
    int32_t low, up;
    // The three components are separate arguments but land in one array, so v, v + 1 and v + 2
    // each point at a single number for the finite tests, which also name the component that
    // failed.
    if (!call.Read({bkit::NumT(0, "invalid fXVel argument.\r\n", v[0]),
                    bkit::NumT(1, "invalid fYVel argument.\r\n", v[1]),
                    bkit::NumT(2, "invalid fZVel argument.\r\n", v[2]), One(3, "groupLow", low),
                    One(4, "groupUp", up)}) ||
        !bkit::Finite("fXVel", v) || !bkit::Finite("fYVel", v + 1) || !bkit::Finite("fZVel", v + 2))
        return nullptr;
    // Sorted as in ApplyRadialVelocity, so reversed group bounds select the same range.
    RigidFaceSetBeltVelocity(v[0], v[1], v[2], std::min(low, up), std::max(low, up));
    return nullptr;
}

namespace {

using Getter = int32_t (*)(int32_t, const char*, int32_t, double*);
using Setter = int32_t (*)(int32_t, const char*, int32_t, double);

// Common body of the element and node getters. The caller supplies the name of the index used in
// refusals, the usage text and the kernel function, which writes its answer through a pointer and
// reports success as 0.
JsValueRef Get_Value(JsValueRef* argv, unsigned short argc, const char* index, const char* usage,
                     Getter get) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(2, usage)) return nullptr;
    int32_t item, flag;
    std::string name;
    // The index is converted and range-checked before the name is read, and the flag comes last,
    // so refusals follow the argument order.
    if (!Read_Index(call, index, item) || !call.Read(bkit::Str(1, kName, name)) || !Read_Flag(call, 2, flag))
        return nullptr;
    double value = 0.0;
    // A nonzero result raises instead of returning `value`, because the initial 0.0 would look
    // like a genuine reading to the script.
    if (get(item, name.c_str(), flag, &value) != 0)
        return bkit::FailWithReason("Failed to get parameter.\r\n");
    return bkit::Number(value);
}

// Common body of the element and node setters. It mirrors Get_Value but takes the new value at
// position 2, which moves the optional flag to position 3.
JsValueRef Set_Value(JsValueRef* argv, unsigned short argc, const char* usage, Setter set) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.AtLeast(3, usage)) return nullptr;
    int32_t item, flag;
    std::string name;
    double value;
    if (!Read_Index(call, "ielem", item) ||
        !call.Read({bkit::Str(1, kName, name), bkit::NumT(2, "invalid fValue argument\r\n", value)}) ||
        !Read_Flag(call, 3, flag))
        return nullptr;
    // The kernel setter takes the flag before the value, the reverse of the script's argument
    // order.
    bkit::Refused(set(item, name.c_str(), flag, value), "Failed to set parameter.\r\n");
    return nullptr;
}

}  // namespace

BKIT_HANDLER(GetElemValue) {
    return Get_Value(argv, argc, "ispring", "Usage: rdface.GetElemValue(ispring,msValueName[,iflag]);\r\n",
                     &RigidFaceGetElementValue);
}

BKIT_HANDLER(SetElemValue) {
    return Set_Value(argv, argc, "Usage: rdface.SetElemValue(ielem,msValueName,fValue[,iflag]);\r\n",
                     &RigidFaceSetElementValue);
}

BKIT_HANDLER(GetNodeValue) {
    return Get_Value(argv, argc, "inode", "Usage: rdface.GetNodeValue(inode,msValueName[,iflag]);\r\n",
                     &RigidFaceGetNodeValue);
}

BKIT_HANDLER(SetNodeValue) {
    return Set_Value(argv, argc, "Usage: rdface.SetNodeValue(ielem,msValueName,fValue[,flag]);\r\n",
                     &RigidFaceSetNodeValue);
}

// Accepts no arguments at all: even one extra raises the usage text and the solver does not run.
BKIT_HANDLER(Solver) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: rdface.Solver();\r\n")) return nullptr;
    bkit::Refused(API_RigidFace_Solver(), "Failed to run rdface.Solver.\r\n");
    return nullptr;
}

}  // namespace rdface

// Pairs each script-visible name with its handler, so a new method needs a row here to be
// reachable. A const at namespace scope would normally be private to its source file; the extern
// declaration in the included header is what lets other files link to this table.
const CFuncInfo kRdfaceMethods[] = {
    {u"Create", bkit::Refusing<rdface::Create>},
    {u"Import", bkit::Refusing<rdface::Import>},
    {u"SetModelByCoord", bkit::Refusing<rdface::SetModelByCoord>},
    {u"SetModelByGroup", bkit::Refusing<rdface::SetModelByGroup>},
    {u"SetPropByGroup", bkit::Refusing<rdface::SetPropByGroup>},
    {u"SetPropByCoord", bkit::Refusing<rdface::SetPropByCoord>},
    {u"ApplyVelocityByGroup", bkit::Refusing<rdface::ApplyVelocityByGroup>},
    {u"ApplyVelocityByCoord", bkit::Refusing<rdface::ApplyVelocityByCoord>},
    {u"ApplyRadialVelocity", bkit::Refusing<rdface::ApplyRadialVelocity>},
    {u"ApplyRotateCondition", bkit::Refusing<rdface::ApplyRotateCondition>},
    {u"ApplyServoCondition", bkit::Refusing<rdface::ApplyServoCondition>},
    {u"ApplyBeltVelocity", bkit::Refusing<rdface::ApplyBeltVelocity>},
    {u"GetElemValue", bkit::Refusing<rdface::GetElemValue>},
    {u"SetElemValue", bkit::Refusing<rdface::SetElemValue>},
    {u"GetNodeValue", bkit::Refusing<rdface::GetNodeValue>},
    {u"SetNodeValue", bkit::Refusing<rdface::SetNodeValue>},
    {u"Solver", bkit::Refusing<rdface::Solver>},
};
// Taken from the array itself, so it follows when rows are added or removed. It is a compile-time
// constant, so it is already set when any static initialiser in the program reads it.
const std::size_t kRdfaceMethodCount = std::size(kRdfaceMethods);
