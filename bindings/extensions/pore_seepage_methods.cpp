// The `poresp` methods: pore-seepage properties, conditions, time-table conditions, node values
// and single passes. Each handler reads its arguments in its check order, calls one kernel
// function and returns its result.
#include <string>
#include <vector>

#include "bindings/extensions/fasmor_methods.h"
#include "bindings/extensions/region_conditions.h"
#include "bindings/extensions/seepage_calls.h"
#include "kernel/seepage/fluid_dyna_bound.h"
#include "kernel/seepage/pore_seepage.h"

namespace poresp {

namespace {

using seepcalls::kDensity;
using seepcalls::kGrad;
using seepcalls::kStrVar;
using seepcalls::kVName;
using seepcalls::Read_Box;
// Shared by the three property setters through Read_Props, so they report a bad K list in the same
// words.
const char* const kArrayK = "invalid fArrayK[3] argument.\n";
// This one is constexpr, unlike its neighbours, because Pore_Target uses it to initialise a
// constexpr member. A pointer that is merely const cannot be used in a constant expression.
constexpr const char* kBoundary = "invalid bBoundary argument.\r\n";
// Handed to seepcalls::Read_Dyna_Head as the text for the condition word, so the list of words in
// it has to agree with what that reader accepts for this model.
const char* const kDynaWord =
    "When appling dynamic boundary for pore seepage model, only \"pp\", \"flux\", \"source\" is allowed.\n";
const char* const kDynaFail = "Fail to apply dynamic bound for pore seepage.\n";

// The six fluid properties of the property setters.
struct Props {
    // No member has an initial value. The setters declare a Props and pass it to Read_Props, and
    // may use it only when that returns true.
    double density, bulk, sat, porosity, K[3], biot;
};

// Fills slots 0 to 5. Slot 4 is itself a list of three numbers, so six arguments carry eight
// values. Whatever a setter takes in addition starts at slot 6, which is why the callers read
// their box or group from there.
bool Read_Props(const bkit::Call& call, Props& p) {
    return call.Read({bkit::NumT(0, kDensity, p.density), bkit::Num(1, "fBulk", p.bulk),
                      bkit::Num(2, "fSatruation", p.sat), bkit::Num(3, "fPorosity", p.porosity),
                      bkit::List(4, kArrayK, p.K, 3), bkit::Num(5, "fBiotCoeff", p.biot)});
}

// Reads two neighbouring slots and keeps the order the script gave: no swap is made here, so 9 and
// 3 are passed on as 9 and 3.
bool Read_Group_Range(const bkit::Call& call, int first, int32_t& low, int32_t& high) {
    return call.Read({bkit::Grp(first, "iGroupLow", low), bkit::Grp(first + 1, "iGroupUp", high)});
}

// The condition methods by region share their reading; Apply or Initial is the kernel call.
using fasmor::Cond;

// The kernel calls of the shared region forms.
struct Pore_Target {
    // The shared region templates take this text from their target type, so their message for a
    // bad flag is the same as the one used by the handlers written out here.
    static constexpr const char* kBoundaryText = kBoundary;
    template <class... A>
    static void Apply(A... a) {
        // The argument list picks the Fluid_Apply overload, so one forwarder serves boxes, planes
        // and cylinders. The parameters are taken by value, which turns arrays into pointers: the
        // coordinates are not copied, and the caller's arrays must live until the call returns.
        Fluid_Apply(a...);
    }
    template <class... A>
    static void Initial(A... a) {
        // Forwards in the same way as Apply. Both members must accept the same argument lists,
        // since a shared form chooses between them only by the Cond value.
        Fluid_Initial(a...);
    }
};

// Serves both ApplyConditionBySphere and InitConditionBySphere. Everything up to the kernel call
// is common, and `cond` decides only which function receives the values. The accepted count of
// nine is fixed here, so both usage texts must go on listing nine arguments.
JsValueRef Sphere(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({9}, usage)) return nullptr;
    std::string type;
    double value, grad[3], c[3], r1, r2;
    bool boundary;
    // The list is in check order, not slot order: the gradient in slot 2 is named before the value
    // in slot 1. Moving entries would change which bad argument is dealt with first.
    if (!call.Read({bkit::Txt(0, kStrVar, type), bkit::List(2, kGrad, grad, 3), bkit::Num(1, "fValue", value),
                    bkit::Num(3, "fcx", c[0]), bkit::Num(4, "fcy", c[1]), bkit::Num(5, "fcz", c[2]),
                    bkit::Num(6, "frad1", r1), bkit::Num(7, "frad2", r2),
                    bkit::Bool(8, kBoundary, boundary)}) ||
        !fasmor::Finite_Condition(value, grad))
        return nullptr;
    // Both calls take identical arguments. A change to one argument list has to be made in the
    // other too, or the two conditions would drift apart.
    if (cond == Cond::Apply)
        Fluid_Apply(type.c_str(), value, c, r1, r2, grad, boundary);
    else
        Fluid_Initial(type.c_str(), value, c, r1, r2, grad, boundary);
    return nullptr;
}

// The reading and checking are done by the shared box form; Pore_Target contributes the kernel
// functions and the boundary text. A change to the accepted arguments belongs in that template and
// touches its other users as well.
JsValueRef Coord(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    return fasmor::Box_Condition<Pore_Target>(argv, argc, cond, usage);
}

// A box form with a group range added, written out here rather than taken from the shared
// templates. The twelve slots are three for the condition, six for the box, two for the groups and
// one for the boundary flag.
JsValueRef Coord_Group(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({12}, usage)) return nullptr;
    std::string type;
    double value, grad[3], x[2], y[2], z[2];
    int32_t low, high;
    bool boundary;
    // The reads are chained with ||, so the first one that fails ends the handler before the
    // kernel is called. Read_Box starts at slot 3 and covers six numbers, which puts the groups at
    // 9 and 10 and the flag at 11. The finite check comes last because it needs both the value and
    // the gradient.
    if (!call.Read(
            {bkit::Txt(0, kStrVar, type), bkit::List(2, kGrad, grad, 3), bkit::Num(1, "fValue", value)}) ||
        !Read_Box(call, 3, x, y, z) || !Read_Group_Range(call, 9, low, high) ||
        !call.Read(bkit::Bool(11, kBoundary, boundary)) || !fasmor::Finite_Condition(value, grad))
        return nullptr;
    if (cond == Cond::Apply)
        Fluid_Apply(type.c_str(), value, x, y, z, low, high, grad, boundary);
    else
        Fluid_Initial(type.c_str(), value, x, y, z, low, high, grad, boundary);
    return nullptr;
}

// Works like Coord, with the plane form doing the reading. Its usage texts list the normal and
// origin as arrays of three, so a call has six arguments in all.
JsValueRef Plane(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    return fasmor::Plane_Condition<Pore_Target>(argv, argc, cond, usage);
}

// The cylinder form takes its two axis points as six separate numbers, followed by two radii and
// the flag, twelve arguments with the three of the condition.
JsValueRef Cylinder(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    return fasmor::Cylinder_Condition<Pore_Target>(argv, argc, cond, usage);
}

// Acts on a selection instead of a region given in the call, so there are no coordinates and no
// boundary flag. The gradient comes as three separate numbers in slots 2 to 4, not as the list the
// region methods use.
JsValueRef Selection(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({5}, usage)) return nullptr;
    std::string type;
    double value, grad[3];
    if (!call.Read({bkit::Txt(0, kStrVar, type), bkit::Num(1, "fValue", value),
                    bkit::Num(2, "fGradX", grad[0]), bkit::Num(3, "fGradY", grad[1]),
                    bkit::Num(4, "fGradZ", grad[2])}) ||
        !fasmor::Finite_Condition(value, grad))
        return nullptr;
    // Unlike the calls by region above, the selection calls have a result to look at, so both go
    // through bkit::Refused. They share one text that does not say which of the two methods was
    // called.
    if (cond == Cond::Apply)
        bkit::Refused(Fluid_Apply_By_Selection(type.c_str(), value, grad),
                      "The poresp call was refused.\r\n");
    else
        bkit::Refused(Fluid_Initial_By_Selection(type.c_str(), value, grad),
                      "The poresp call was refused.\r\n");
    return nullptr;
}

// The time-table word, table and gradient, read first by every time-table method.
bool Read_Dyna_Head(const bkit::Call& call, int32_t& kind, bkit::PairTable& table, double grad[3]) {
    // A time-table method has no single value, so a constant 0.0 fills that place and the outcome
    // of the finite check depends on the gradient alone. The check runs after the reader has
    // succeeded, because `grad` is not filled before that.
    return seepcalls::Read_Dyna_Head(call, kind, table, grad, kDynaWord) &&
           fasmor::Finite_Condition(0.0, grad);
}

// Turns the result of a time-table kernel call into the handler's return. Only a negative result
// is a failure; 0 and positive results are treated alike and give the script no value.
JsValueRef Dyna_Result(int result) {
    if (result < 0) return bkit::Fail(kDynaFail);
    return nullptr;
}

using seepcalls::Run;
using seepcalls::Run_Ratio;

}  // namespace

// Slots 0 to 5 hold the properties and 6 to 11 the box, twelve in all. The kernel is reached only
// when both reads succeed.
BKIT_HANDLER(SetPropByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({12},
                    "Usage: poresp.SetPropByCoord(fDensity, fBulk, fSatruation, fPorosity, fArrayK, "
                    "fBiotCoeff,x0, x1, y0, y1, z0, z1);\n"))
        return nullptr;
    Props p;
    double x[2], y[2], z[2];
    if (!Read_Props(call, p) || !Read_Box(call, 6, x, y, z)) return nullptr;
    // This overload wants the six box limits as separate numbers, whereas the one used by
    // SetPropByCoordAndGroup takes the x, y and z pairs as arrays.
    Fluid_prop(p.density, p.bulk, p.sat, p.porosity, p.K, p.biot, x[0], x[1], y[0], y[1], z[0], z[1]);
    return nullptr;
}

BKIT_HANDLER(SetPropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({7},
                                     "Usage: poresp.SetPropByGroup(fDensity, fBulk, fSatruation, fPorosity, "
                                     "fArrayK, fBiotCoeff, iGroup);\n"))
        return nullptr;
    Props p;
    int32_t group;
    if (!Read_Props(call, p) || !call.Read(bkit::Grp(6, "iGroup", group))) return nullptr;
    // The cast passes the group as a double. Every int32_t value fits a double exactly, so group 7
    // arrives as 7.0 with nothing lost.
    Fluid_prop(p.density, p.bulk, p.sat, p.porosity, p.K, p.biot, static_cast<double>(group));
    return nullptr;
}

BKIT_HANDLER(SetPropByCoordAndGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({14},
                    "Usage: poresp.SetPropByCoordAndGroup(fDensity, fBulk, fSatruation, fPorosity, fArrayK, "
                    "fBiotCoeff,x0, x1, y0, y1, z0, z1, iGroupLow, iGroupUp);\n"))
        return nullptr;
    Props p;
    double x[2], y[2], z[2];
    int32_t low, high;
    // The three readers cover slots 0 to 5, 6 to 11 and 12 to 13, which adds up to the fourteen
    // arguments counted above.
    if (!Read_Props(call, p) || !Read_Box(call, 6, x, y, z) || !Read_Group_Range(call, 12, low, high))
        return nullptr;
    Fluid_prop(p.density, p.bulk, p.sat, p.porosity, p.K, p.biot, x, y, z, low, high);
    return nullptr;
}

// Sets one property chosen by name. The name is not checked against a list here; it goes to the
// kernel as the script wrote it. The box follows the name and value, so it starts at slot 2.
BKIT_HANDLER(SetSinglePropByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: poresp.SetSinglePropByCoord(strVName, fValue, x0, x1, y0, y1, z0, z1);\n"))
        return nullptr;
    std::string name;
    double value, x[2], y[2], z[2];
    if (!call.Read({bkit::Str(0, kVName, name), bkit::Num(1, "fValue", value)}) ||
        !Read_Box(call, 2, x, y, z))
        return nullptr;
    Fluid_prop_single(name.c_str(), value, x[0], x[1], y[0], y[1], z[0], z[1]);
    return nullptr;
}

BKIT_HANDLER(SetSinglePropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: poresp.SetSinglePropByGroup(strVName, fValue, iGroup);\n"))
        return nullptr;
    std::string name;
    double value;
    int32_t group;
    if (!call.Read(
            {bkit::Str(0, kVName, name), bkit::Num(1, "fValue", value), bkit::Grp(2, "iGroup", group)}))
        return nullptr;
    // The group is passed as a double, as in SetPropByGroup, so this call has just three
    // arguments: name, value and group.
    Fluid_prop_single(name.c_str(), value, static_cast<double>(group));
    return nullptr;
}

BKIT_HANDLER(SetSinglePropByCoordAndGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({10},
                                     "Usage: poresp.SetSinglePropByCoordAndGroup(strVName, fValue, x0, x1, "
                                     "y0, y1, z0, z1, iGroupLow, iGroupUp);\n"))
        return nullptr;
    std::string name;
    double value, x[2], y[2], z[2];
    int32_t low, high;
    // The name and value are read first, then the box from slot 2 and the groups from slot 8: 2 +
    // 6 + 2 makes the ten arguments counted.
    if (!call.Read({bkit::Str(0, kVName, name), bkit::Num(1, "fValue", value)}) ||
        !Read_Box(call, 2, x, y, z) || !Read_Group_Range(call, 8, low, high))
        return nullptr;
    Fluid_prop_single(name.c_str(), value, x, y, z, low, high);
    return nullptr;
}

// The four Langmuir values of the two Langmuir methods.
static bool Read_Langmuir(const bkit::Call& call, double v[4]) {
    // Uses slots 0 to 3, so both Langmuir methods read their region from slot 4 on. The order in
    // `v` is the order the kernel call expects.
    return call.Read({bkit::Num(0, "fLGaa", v[0]), bkit::Num(1, "fLGbb", v[1]),
                      bkit::Num(2, "fLGSolidDens", v[2]), bkit::Num(3, "fLGKlinFactor", v[3])});
}

BKIT_HANDLER(SetLangmuirPropByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({10},
                                     "Usage: poresp.SetLangmuirPropByCoord(fLGaa, fLGbb, fLGSolidDens, "
                                     "fLGKlinFactor, x0, x1, y0, y1, z0, z1);\n"))
        return nullptr;
    double v[4], x[2], y[2], z[2];
    // Only the region differs between the two Langmuir methods: a box in slots 4 to 9 here, a
    // group range in slots 4 and 5 in SetLangmuirPropByGroup.
    if (!Read_Langmuir(call, v) || !Read_Box(call, 4, x, y, z)) return nullptr;
    Fluid_GasLangmuirPraApply(v[0], v[1], v[2], v[3], x, y, z);
    return nullptr;
}

BKIT_HANDLER(SetLangmuirPropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({6},
                                     "Usage: poresp.SetLangmuirPropByGroup(fLGaa, fLGbb, fLGSolidDens, "
                                     "fLGKlinFactor, iGourpL, iGroupUp);\n"))
        return nullptr;
    double v[4];
    int32_t low, high;
    if (!Read_Langmuir(call, v) || !Read_Group_Range(call, 4, low, high)) return nullptr;
    // The same kernel name as for the box; two integers in place of three arrays select the
    // overload for groups.
    Fluid_GasLangmuirPraApply(v[0], v[1], v[2], v[3], low, high);
    return nullptr;
}

// The handlers by region add nothing but the choice of Cond and their own usage text. The count is
// checked in the helper, so changing a usage text alone does not change what a call accepts.
BKIT_HANDLER(ApplyConditionBySphere) {
    return Sphere(
        argv, argc, Cond::Apply,
        "Usage: poresp.ApplyConditionBySphere(strVar, fValue, fArrayGrad[3], fcx, fcy, fcz, frad1, frad2, "
        "bBoundary);\n");
}

BKIT_HANDLER(ApplyConditionByCoord) {
    return Coord(argv, argc, Cond::Apply,
                 "Usage: poresp.ApplyConditionByCoord(strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, z0, z1, "
                 "bBoundary);\n");
}

BKIT_HANDLER(ApplyConditionByCoordAndGroup) {
    return Coord_Group(
        argv, argc, Cond::Apply,
        "Usage: poresp.ApplyConditionByCoordAndGroup(strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, "
        "z0, z1, iGroupLow, iGroupUp, bBoundary);\n");
}

BKIT_HANDLER(ApplyConditionBySel) {
    return Selection(argv, argc, Cond::Apply,
                     "Usage: poresp.ApplyConditionBySel(<strVar, fValue, fGradX, fGradY, fGradZ>);\n");
}

// Takes a direction and a tolerance in place of a region, and so no boundary flag. The normal is
// one list of three in slot 3, while ApplyDynaBoundCondition expects its direction as three
// separate numbers.
BKIT_HANDLER(ApplyBoundCondition) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: poresp.ApplyBoundCondition(strVar, fValue, afGrad[3], afNormal[3], fTol);\n"))
        return nullptr;
    std::string type;
    double value, grad[3], normal[3], tol;
    if (!call.Read({bkit::Txt(0, kStrVar, type), bkit::List(2, kGrad, grad, 3),
                    bkit::List(3, "invalid fNormal[3] argument.\n", normal, 3), bkit::Num(1, "fValue", value),
                    bkit::Num(4, "fTol", tol)}) ||
        !fasmor::Finite_Condition(value, grad))
        return nullptr;
    // The kernel's result is examined here, unlike in the region methods of the Fluid_Apply
    // family, so a refusal gets its own message.
    bkit::Refused(Fluid_Bound_Apply(type.c_str(), value, grad, normal, tol),
                  "Failed to run poresp.ApplyBoundCondition.\r\n");
    return nullptr;
}

BKIT_HANDLER(ApplyDynaConditionByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({10},
                                     "Usage: poresp.ApplyDynaConditionByCoord(strVar, afvalues[n][2], "
                                     "fArrayGrad[3], x0, x1, y0, y1, z0, z1, bBoundary);\n"))
        return nullptr;
    int32_t kind = 0;
    bkit::PairTable table;
    double grad[3], x[2], y[2], z[2];
    bool boundary;
    // The head takes slots 0 to 2 and the box 3 to 8, which leaves slot 9 for the flag. All three
    // steps must succeed before the table is used.
    if (!Read_Dyna_Head(call, kind, table, grad) || !Read_Box(call, 3, x, y, z) ||
        !call.Read(bkit::Bool(9, kBoundary, boundary)))
        return nullptr;
    // The n pairs of the script's table are handed over as two separate sequences, times and
    // values, in which entries at the same index belong together.
    return Dyna_Result(Fluid_Dyna_Apply_By_Coord(kind, table.times, table.values, grad, boundary, x, y, z));
}

BKIT_HANDLER(ApplyDynaBoundCondition) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({7},
                                     "Usage: poresp.ApplyDynaBoundCondition(strVar, afvalues[n][2], "
                                     "fArrayGrad[3], fDirX, fDirY, fDirZ, fTol);\n"))
        return nullptr;
    int32_t kind = 0;
    bkit::PairTable table;
    double grad[3], dir[3], tol;
    // The direction fills slots 3 to 5 and the tolerance slot 6. With the three slots of the head,
    // this makes the seven arguments counted above.
    if (!Read_Dyna_Head(call, kind, table, grad) ||
        !call.Read({bkit::Num(3, "fDirX", dir[0]), bkit::Num(4, "fDirY", dir[1]),
                    bkit::Num(5, "fDirZ", dir[2]), bkit::Num(6, "fTol", tol)}))
        return nullptr;
    return Dyna_Result(Fluid_Bound_Dyna_Apply(kind, table.times, table.values, grad, dir, tol));
}

BKIT_HANDLER(ApplyDynaConditionByCylinder) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({12},
                    "Usage: poresp.ApplyDynaConditionByCylinder(strVar, afvalues[n][2], "
                    "fArrayGrad[3], fX0, fY0, fZ0, fX1, fY1, fZ1, fRad1, fRad2, bBoundary);\n"))
        return nullptr;
    int32_t kind = 0;
    bkit::PairTable table;
    double grad[3], p1[3], p2[3], r1, r2;
    bool boundary;
    // The axis check stands last in the chain because it compares the two end points, which are
    // filled only once the read before it has succeeded.
    if (!Read_Dyna_Head(call, kind, table, grad) ||
        !call.Read({bkit::Num(3, "fX0", p1[0]), bkit::Num(4, "fY0", p1[1]), bkit::Num(5, "fZ0", p1[2]),
                    bkit::Num(6, "fX1", p2[0]), bkit::Num(7, "fY1", p2[1]), bkit::Num(8, "fZ1", p2[2]),
                    bkit::Num(9, "fRad1", r1), bkit::Num(10, "fRad2", r2),
                    bkit::Bool(11, kBoundary, boundary)}) ||
        !bkit::CheckCylinderAxis(p1, p2))
        return nullptr;
    // The script may give the radii in either order: 5 and 2 reach the kernel as 2 and 5. The swap
    // has to come before the call below, which passes r1 as the smaller one.
    if (r1 > r2) std::swap(r1, r2);
    return Dyna_Result(
        Fluid_Dyna_Apply_By_Cylinder(kind, table.times, table.values, grad, boundary, r1, r2, p1, p2));
}

BKIT_HANDLER(ApplyDynaConditionBySphere) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({9},
                                     "Usage: poresp.ApplyDynaConditionBySphere(strVar, afvalues[n][2], "
                                     "fArrayGrad[3], fCx, fCy, fCz, fRad1, fRad2, bBoundary);\n"))
        return nullptr;
    int32_t kind = 0;
    bkit::PairTable table;
    double grad[3], c[3], r1, r2;
    bool boundary;
    if (!Read_Dyna_Head(call, kind, table, grad) ||
        !call.Read({bkit::Num(3, "fCx", c[0]), bkit::Num(4, "fCy", c[1]), bkit::Num(5, "fCz", c[2]),
                    bkit::Num(6, "fRad1", r1), bkit::Num(7, "fRad2", r2),
                    bkit::Bool(8, kBoundary, boundary)}))
        return nullptr;
    // The radii are ordered as in the cylinder method. The kernel function also takes them ahead
    // of the centre, although the script gives the centre first.
    if (r1 > r2) std::swap(r1, r2);
    return Dyna_Result(
        Fluid_Dyna_Apply_By_Sphere(kind, table.times, table.values, grad, boundary, r1, r2, c));
}

BKIT_HANDLER(ApplyConditionByPlane) {
    return Plane(argv, argc, Cond::Apply,
                 "Usage: poresp.ApplyConditionByPlane(strVar, fValue,  fArrayGrad[3], fArrayNormal[3], "
                 "fArrayOrigin[3], bBoundary);\n");
}

BKIT_HANDLER(ApplyConditionByCylinder) {
    return Cylinder(
        argv, argc, Cond::Apply,
        "Usage: poresp.ApplyConditionByCylinder(strVar, fValue, fArrayGrad[3], x0, y0, z0, x1, y1, z1, "
        "fRad1, fRad2, bBoundary);\n");
}

// The Init methods repeat the Apply ones argument for argument and differ only in passing
// Cond::Initial, which leads to Fluid_Initial instead of Fluid_Apply.
BKIT_HANDLER(InitConditionBySphere) {
    return Sphere(
        argv, argc, Cond::Initial,
        "Usage: poresp.InitConditionBySphere(strVar, fValue, fArrayGrad[3], fcx, fcy, fcz, frad1, frad2, "
        "bBoundary);\n");
}

BKIT_HANDLER(InitConditionByCoord) {
    return Coord(argv, argc, Cond::Initial,
                 "Usage: poresp.InitConditionByCoord(strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, z0, z1, "
                 "bBoundary);\n");
}

BKIT_HANDLER(InitConditionByCoordAndGroup) {
    return Coord_Group(
        argv, argc, Cond::Initial,
        "Usage: poresp.InitConditionByCoordAndGroup(strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, "
        "z0, z1, iGroupLow, iGroupUp, bBoundary);\n");
}

BKIT_HANDLER(InitConditionByPlane) {
    return Plane(argv, argc, Cond::Initial,
                 "Usage: poresp.InitConditionByPlane(strVar, fValue, fArrayGrad[3], fArrayNormal[3], "
                 "fArrayOrigin[3], bBoundary);\n");
}

BKIT_HANDLER(InitConditionByCylinder) {
    return Cylinder(
        argv, argc, Cond::Initial,
        "Usage: poresp.InitConditionByCylinder(strVar, fValue, fArrayGrad[3], x0, y0, z0, x1, y1, z1, "
        "fRad1, fRad2, bBoundary);\n");
}

// Ends in Fluid_Initial_By_Selection, whose result is checked, so this is the one Init method here
// that can report a refusal from the kernel within this source.
BKIT_HANDLER(InitConditionBySel) {
    return Selection(argv, argc, Cond::Initial,
                     "Usage: poresp.InitConditionBySel(<strVar, fValue, fGradX, fGradY, fGradZ>);\n");
}

// The shared helper does the reading and calls the kernel function given by address. This handler
// supplies only what is particular to pore seepage: the function, the usage and the failure text.
BKIT_HANDLER(SetNodeValue) {
    return seepcalls::Set_Node_Value(argv, argc, &SetPoreSeepageNodeValue,
                                     "Usage: poresp.SetNodeValue(iNode, strValueName, fValue);\n",
                                     "Failed to set the pore seepage node value.\r\n");
}

// Counterpart of SetNodeValue, with the node and value name as its only arguments; the value is
// the helper's return and is passed straight back to the script.
BKIT_HANDLER(GetNodeValue) {
    return seepcalls::Get_Node_Value(argv, argc, &GetPoreSeepageNodeValue,
                                     "Usage: poresp.GetNodeValue(<iNode, strValueName>);\n",
                                     "Failed to get the pore seepage node value.\r\n");
}

// The single passes take no script arguments. Solver and the three CalNode methods go through
// Run_Ratio, and the remaining five passes through Run, so a new pass has to use the helper that
// fits its kernel function.
BKIT_HANDLER(Solver) {
    return Run_Ratio(argv, argc, &API_PoreSeepageSolver, "Usage: poresp.Solver();\n");
}
BKIT_HANDLER(CalNodeSatAndPresLiquid) {
    return Run_Ratio(argv, argc, &API_PoreSeepageCalNodeSatAndPresLiquid,
                     "Usage: poresp.CalNodeSatAndPresLiquid();\n");
}
BKIT_HANDLER(CalNodeSatAndPresLiquidBiot) {
    return Run_Ratio(argv, argc, &API_PoreSeepageCalNodeSatAndPresLiquidBiot,
                     "Usage: poresp.CalNodeSatAndPresLiquidBiot();\n");
}
BKIT_HANDLER(CalNodePressGas) {
    return Run_Ratio(argv, argc, &API_PoreSeepageCalNodePressGas, "Usage: poresp.CalNodePressGas();\n");
}
// From here on the passes use Run. Each handler starts exactly one kernel pass and does not call
// another first, so a script that wants several passes decides their order itself.
BKIT_HANDLER(CalElemFlowDarcy) {
    return Run(argv, argc, &API_PoreSeepageCalElemFlowDarcy, "Usage: poresp.CalElemFlowDarcy();\n");
}
BKIT_HANDLER(CalContactFlowTransfer) {
    return Run(argv, argc, &API_PoreSeepageCalContactFlowTransfer,
               "Usage: poresp.CalContactFlowTransfer();\n");
}
BKIT_HANDLER(AddBoundPresToSolid) {
    return Run(argv, argc, &API_PoreSeepageAddBoundPresToSolid, "Usage: poresp.AddBoundPresToSolid();\n");
}
BKIT_HANDLER(CalAbsorbanceAndErosion) {
    return Run(argv, argc, &API_PoreSeepageCalAbsorbanceAndErosion,
               "Usage: poresp.CalAbsorbanceAndErosion();\n");
}
BKIT_HANDLER(CalDynaBound) {
    return Run(argv, argc, &API_PoreSeepageCalDynaBound, "Usage: poresp.CalDynaBound();\n");
}

}  // namespace poresp
