// The region forms shared by the pore and heat condition methods (box, cylinder, plane): the
// arguments read in the methods' order with the texts of the kit, then the target's apply or
// initial call for the region. A target is a struct with the boundary argument's text and two
// static functions, Apply and Initial, that forward to its kernel calls.
#pragma once

#include <string>

#include "bindings/kit/binding_kit.h"
#include "bindings/kit/physical_values.h"

namespace fasmor {

enum class Cond { Apply, Initial };

inline constexpr const char* kStrVarText = "invalid strVar argument.\n";
inline constexpr const char* kGradText = "invalid fArrayGrad[3] argument.\n";

// A condition's value and gradient are finite numbers; else the refusal is shown and false.
inline bool Finite_Condition(double value, const double grad[3]) {
    return bkit::CheckPhysical({{bkit::Physical::Finite, "fValue", value},
                                {bkit::Physical::Finite, "fArrayGrad[0]", grad[0]},
                                {bkit::Physical::Finite, "fArrayGrad[1]", grad[1]},
                                {bkit::Physical::Finite, "fArrayGrad[2]", grad[2]}});
}

template <class Target, class... Args>
void Run_Condition(Cond cond, Args... args) {
    if (cond == Cond::Apply)
        Target::Apply(args...);
    else
        Target::Initial(args...);
}

// (strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, z0, z1, boundary)
template <class Target>
JsValueRef Box_Condition(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({10}, usage)) return nullptr;
    std::string type;
    double value, grad[3], x[2], y[2], z[2];
    bool boundary;
    if (!call.Read({bkit::Txt(0, kStrVarText, type), bkit::List(2, kGradText, grad, 3),
                    bkit::Num(1, "fValue", value), bkit::Num(3, "x0", x[0]), bkit::Num(4, "x1", x[1]),
                    bkit::Num(5, "y0", y[0]), bkit::Num(6, "y1", y[1]), bkit::Num(7, "z0", z[0]),
                    bkit::Num(8, "z1", z[1]), bkit::Bool(9, Target::kBoundaryText, boundary)}))
        return nullptr;
    if (!Finite_Condition(value, grad)) return nullptr;
    Run_Condition<Target>(cond, type.c_str(), value, x, y, z, grad, boundary);
    return nullptr;
}

// (strVar, fValue, fArrayGrad[3], x0, y0, z0, x1, y1, z1, fRad1, fRad2, boundary)
template <class Target>
JsValueRef Cylinder_Condition(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({12}, usage)) return nullptr;
    std::string type;
    double value, grad[3], p[6], r1, r2;
    bool boundary;
    if (!call.Read({bkit::Txt(0, kStrVarText, type), bkit::List(2, kGradText, grad, 3),
                    bkit::Num(1, "fValue", value), bkit::Num(3, "x0", p[0]), bkit::Num(4, "y0", p[1]),
                    bkit::Num(5, "z0", p[2]), bkit::Num(6, "x1", p[3]), bkit::Num(7, "y1", p[4]),
                    bkit::Num(8, "z1", p[5]), bkit::Num(9, "fRad1", r1), bkit::Num(10, "fRad2", r2),
                    bkit::Bool(11, Target::kBoundaryText, boundary)}))
        return nullptr;
    if (!Finite_Condition(value, grad) || !bkit::CheckCylinderAxis(p, p + 3)) return nullptr;
    Run_Condition<Target>(cond, type.c_str(), value, p[0], p[1], p[2], p[3], p[4], p[5], r1, r2, grad,
                          boundary);
    return nullptr;
}

// (strVar, fValue, fArrayGrad[3], fArrayNormal[3], fArrayOrigin[3], boundary)
template <class Target>
JsValueRef Plane_Condition(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, usage)) return nullptr;
    std::string type;
    double value, grad[3], normal[3], origin[3];
    bool boundary;
    if (!call.Read({bkit::Txt(0, kStrVarText, type),
                    bkit::List(3, "invalid fArrayNormal[3] argument.\n", normal, 3),
                    bkit::List(4, "invalid fArrayOrigin[3] argument.\n", origin, 3),
                    bkit::List(2, kGradText, grad, 3), bkit::Num(1, "fValue", value),
                    bkit::Bool(5, Target::kBoundaryText, boundary)}))
        return nullptr;
    if (!Finite_Condition(value, grad) || !bkit::CheckNonZeroVector("fArrayNormal[3]", normal))
        return nullptr;
    Run_Condition<Target>(cond, type.c_str(), value, normal, origin, grad, boundary);
    return nullptr;
}

}  // namespace fasmor
