// Static conditions (velocity, force, face force), gravity and initial conditions, with values
// that vary linearly in space.
#include "kernel/conditions/static_conditions.h"

#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/conditions/gravity.h"
#include "kernel/conditions/initial_conditions.h"

using namespace bkit;

namespace kelmor {

namespace {

// The lengths in these texts, 3 and 9, repeat the lengths given to List beside them. A change to
// one must be made in the other, or the script user is told a wrong array size.
const std::string kVarText = "invalid fArrayVar[3] argument.\n";
const std::string kGradText = "invalid fArrayGrad[9] argument.\n";
const std::string kNormalText = "invalid bIfNormal argument.\r\n";

// Reads the condition name (argument 0) and tests it against its group at once.
bool ReadApplyName(const Call& call, std::string& name) {
    // A wrong type and an unknown word get different texts: the first comes from Str, the second
    // from the Fail below. The word is compared without regard to case but not rewritten, so
    // "Force" passes and reaches the kernel call as "Force".
    if (!call.Read(Str(0, "Invalid strCondition argument.\r\n", name))) return false;
    if (EqualsNoCase(name, "velocity") || EqualsNoCase(name, "force") || EqualsNoCase(name, "face_force"))
        return true;
    Fail("Invalid strCondition argument. choose \"velocity\",\"force\",\"face_force\";\r\n");
    return false;
}

// Works like ReadApplyName with a different set of words. Only "velocity" is accepted by both, so
// "force" is refused here and "stress" is refused there. The loop ends at the first match; falling
// out of it means that no word matched.
bool ReadInitName(const Call& call, std::string& name) {
    if (!call.Read(Str(0, "Invalid strCondition argument\r\n", name))) return false;
    for (const char* n : {"velocity", "fpp", "displace", "stress", "tstress"})
        if (EqualsNoCase(name, n)) return true;
    // The words in this text are written out by hand, apart from the loop's list above, so a new
    // condition name has to be added in both places.
    Fail(
        "Invalid strCondition argument. choose "
        "\"velocity\",\"fpp\",\"displace\",\"stress\",\"tstress\";\r\n");
    return false;
}

}  // namespace

// The Apply handlers read the condition name first, and || stops the chain there if it is refused,
// so a bad name is reported before a bad number. The numeric locals start without values; they may
// be used only after the whole chain has passed, which is why every refusal returns before the
// kernel call.
BKIT_HANDLER(ApplyConditionBySel) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({4},
                                     "Usage: kelmor.ApplyConditionBySel( <strCondition, fArrayVar[3], "
                                     "fArrayGrad[9], ifNormal> );\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9];
    bool ifNormal = false;
    if (!ReadApplyName(call, name) ||
        !call.Read({List(1, kVarText, var, 3), List(2, kGradText, grad, 9), Bool(3, kNormalText, ifNormal)}))
        return nullptr;
    ApplyBySel(name.c_str(), var[0], var[1], var[2], grad, ifNormal);
    return nullptr;
}

BKIT_HANDLER(ApplyConditionBySphere) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {9},
            "Usage: kelmor.ApplyConditionBySphere(strCondition, fArrayVar[3], fArrayGrad[9], fcx, fcy, "
            "fcz, frad1, frad2, ifNormal);\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9], centre[3], r1, r2;
    bool ifNormal = false;
    // The index inside each reader, not its place in the list, ties it to a script argument. The
    // gradient is argument 2 but is listed after the radii, so moving an entry does not change
    // which argument it reads, while changing its index does.
    if (!ReadApplyName(call, name) ||
        !call.Read({List(1, kVarText, var, 3), Num(3, "fcx", centre[0]), Num(4, "fcy", centre[1]),
                    Num(5, "fcz", centre[2]), Num(6, "frad1", r1), Num(7, "frad2", r2),
                    List(2, kGradText, grad, 9), Bool(8, kNormalText, ifNormal)}))
        return nullptr;
    // The centre goes over as one array, while the three values of var are passed singly. The
    // gradient follows the region's numbers here, unlike in the script call, where it comes before
    // them.
    apply(name.c_str(), var[0], var[1], var[2], centre, r1, r2, grad, ifNormal);
    return nullptr;
}

BKIT_HANDLER(ApplyConditionByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({10},
                    "Usage: kelmor.ApplyConditionByCoord(strCondition, fArrayVar[3], fArrayGrad[9], x0, x1, "
                    "y0, y1, z0, z1,  ifNormal);\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9], x0, x1, y0, y1, z0, z1;
    bool ifNormal = false;
    if (!ReadApplyName(call, name) ||
        !call.Read({List(1, kVarText, var, 3), Num(3, "x0", x0), Num(4, "x1", x1), Num(5, "y0", y0),
                    Num(6, "y1", y1), Num(7, "z0", z0), Num(8, "z1", z1), List(2, kGradText, grad, 9),
                    Bool(9, kNormalText, ifNormal)}))
        return nullptr;
    // The six bounds are passed as plain doubles in low and high pairs per axis, in the same order
    // as the script arguments. They share one type, so a swapped pair would still compile.
    apply(name.c_str(), var[0], var[1], var[2], x0, x1, y0, y1, z0, z1, grad, ifNormal);
    return nullptr;
}

BKIT_HANDLER(ApplyConditionByGroupAndCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({12},
                    "Usage: kelmor.ApplyConditionByGroupAndCoord(strCondition, fArrayVar[3], fArrayGrad[9], "
                    "GroupL, GroupU, x0, x1, y0, y1, z0, z1,  ifNormal);\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9], x[2], y[2], z[2];
    int32_t low, up;
    bool ifNormal = false;
    // The two group numbers are arguments 3 and 4, which moves the box to arguments 5 to 10 and
    // the normal flag to 11. IntT is given two complete texts per group number, where Int, as used
    // in InitConditionByGroup, is given only the argument's name.
    if (!ReadApplyName(call, name) ||
        !call.Read({List(1, kVarText, var, 3),
                    IntT(3, "invalid GroupL argument.", MustBeIntegerText("GroupL"), low),
                    IntT(4, "invalid GroupU argument.", MustBeIntegerText("GroupU"), up), Num(5, "x0", x[0]),
                    Num(6, "x1", x[1]), Num(7, "y0", y[0]), Num(8, "y1", y[1]), Num(9, "z0", z[0]),
                    Num(10, "z1", z[1]), List(2, kGradText, grad, 9), Bool(11, kNormalText, ifNormal)}))
        return nullptr;
    // This kernel function takes the box as one two-value array per axis, for example x = {x0,
    // x1}, instead of the six separate numbers used by ApplyConditionByCoord.
    apply_byGrpAndCoord(name.c_str(), var[0], var[1], var[2], low, up, x, y, z, grad, ifNormal);
    return nullptr;
}

BKIT_HANDLER(ApplyConditionByCylinder) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {12},
            "Usage: kelmor.ApplyConditionByCylinder(strCondition, fArrayVar[3], fArrayGrad[9], x0, y0, "
            "z0, x1, y1, z1, fRad1, fRad2, ifNormal);\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9], x0, y0, z0, x1, y1, z1, r1, r2;
    bool ifNormal = false;
    // The end points are refused with the box texts, in box order.
    if (!ReadApplyName(call, name) ||
        !call.Read({List(1, kVarText, var, 3), List(2, kGradText, grad, 9), Num(3, "x0", x0),
                    Num(4, "x1", y0), Num(5, "y0", z0), Num(6, "y1", x1), Num(7, "z0", y1), Num(8, "z1", z1),
                    Num(9, "fRad1", r1), Num(10, "fRad2", r2), Bool(11, kNormalText, ifNormal)}))
        return nullptr;
    // The variables hold the right coordinates even though the names in the refusals differ. With
    // arguments 3 to 8 equal to 0, 0, 0, 0, 0, 5 the axis runs from {0, 0, 0} to {0, 0, 5}. If
    // argument 4 is not a number, it is y0 that could not be filled, but the text names x1.
    const double p1[3] = {x0, y0, z0}, p2[3] = {x1, y1, z1};
    // The axis needs both end points, so it can be tested only after the read; the kernel is not
    // called when it is refused.
    if (!CheckCylinderAxis(p1, p2)) return nullptr;
    apply(name.c_str(), var[0], var[1], var[2], x0, y0, z0, x1, y1, z1, r1, r2, grad, ifNormal);
    return nullptr;
}

BKIT_HANDLER(ApplyConditionByPlane) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7},
                    "Usage: kelmor.ApplyConditionByPlane(strCondition, fArrayVar[3], fArrayGrad[9], "
                    "fArrayNormal[3], fArrayOrigin[3],  fTolerance, ifNormal);\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9], normal[3], origin[3], tol;
    bool ifNormal = false;
    // The normal is tested last because the test needs the three values that List stores. A zero
    // vector gives no direction and so defines no plane.
    if (!ReadApplyName(call, name) ||
        !call.Read({List(1, kVarText, var, 3), List(3, "invalid fArrayNormal[3] argument.\n", normal, 3),
                    List(4, "invalid fArrayOrigin[3] argument.\n", origin, 3), List(2, kGradText, grad, 9),
                    Num(5, "fTolerance", tol), Bool(6, kNormalText, ifNormal)}) ||
        !CheckNonZeroVector("fArrayNormal[3]", normal))
        return nullptr;
    // Normal comes before origin here, as in this command's script arguments, but the plane
    // commands for fixing and freeing velocities take origin first in the script. Both are arrays
    // of three doubles, so the compiler would not notice them being exchanged.
    apply(name.c_str(), var[0], var[1], var[2], normal, origin, grad, tol, ifNormal);
    return nullptr;
}

BKIT_HANDLER(ApplyGravity) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: kelmor.ApplyGravity();\n")) return nullptr;
    Apply_Gravity();
    return nullptr;
}

BKIT_HANDLER(InitConditionByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {9},
            "Usage: kelmor.InitConditionByCoord(strCondition, fArrayVar[3], fArrayGrad[9], x0, x1, y0, "
            "y1, z0, z1);\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9], x0, x1, y0, y1, z0, z1;
    // Here the list follows the script order, with the gradient straight after var. There is no
    // normal flag among the initial conditions, so the upper z bound, argument 8, is the last one.
    if (!ReadInitName(call, name) || !call.Read({List(1, kVarText, var, 3), List(2, kGradText, grad, 9),
                                                 Num(3, "x0", x0), Num(4, "x1", x1), Num(5, "y0", y0),
                                                 Num(6, "y1", y1), Num(7, "z0", z0), Num(8, "z1", z1)}))
        return nullptr;
    // The words "grad" and "range" and the axis letters are arguments of the kernel call, each
    // placed directly before the values it labels. They have to keep these positions when the call
    // is edited.
    initial(name.c_str(), var[0], var[1], var[2], "grad", grad, "range", 'x', x0, x1, 'y', y0, y1, 'z', z0,
            z1);
    return nullptr;
}

BKIT_HANDLER(InitConditionByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count(
            {5},
            "Usage: kelmor.InitConditionByGroup(strCondition, fArrayVar[3], fArrayGrad[9], iGroupLow, "
            "iGroupUp);\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9];
    int32_t low, up;
    if (!ReadInitName(call, name) || !call.Read({List(1, kVarText, var, 3), List(2, kGradText, grad, 9),
                                                 Int(3, "iGroupLow", low), Int(4, "iGroupUp", up)}))
        return nullptr;
    // The same kernel name as in InitConditionByCoord is used without the label words: the
    // gradient array and two integers select the group form.
    initial(name.c_str(), var[0], var[1], var[2], grad, low, up);
    return nullptr;
}

BKIT_HANDLER(InitConditionBySel) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: kelmor.InitConditionBySel(<strCondition, fArrayVar[3], fArrayGrad[9]>);\n"))
        return nullptr;
    std::string name;
    double var[3], grad[9];
    if (!ReadInitName(call, name) || !call.Read({List(1, kVarText, var, 3), List(2, kGradText, grad, 9)}))
        return nullptr;
    // No region is passed, because the command's name and arguments leave the choice to the
    // current selection. The three arguments are therefore all that is read.
    initial_by_sel(name.c_str(), var[0], var[1], var[2], grad);
    return nullptr;
}

}  // namespace kelmor
