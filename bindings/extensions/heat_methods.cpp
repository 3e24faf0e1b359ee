// The `heatcd` methods: heat properties, conditions and initial temperatures by region, node
// values and the heat step with its passes.
#include <string>

#include "bindings/extensions/fasmor_methods.h"
#include "bindings/extensions/region_conditions.h"
#include "bindings/extensions/seepage_calls.h"
#include "kernel/seepage/heat_conduction.h"

namespace heatcd {

namespace {

// Turns script calls on heatcd into kernel temperature calls. The six condition handlers differ
// only in region shape, mode and usage text: each goes through Coord, Cylinder or Plane to a
// shared fasmor template, with Heat_Target naming the kernel functions. The two property setters
// check the argument count, read everything into locals and only then call Temperature_prop, so a
// failed read changes no property. The node value and solver handlers hand a kernel function's
// address and their messages to the seepcalls helpers.
constexpr const char* kBoundary = "invalid boundary argument.\r\n";

using fasmor::Cond;

// The kernel calls of the shared region forms.
struct Heat_Target {
    // Everything in this struct is static because it is passed as a template argument and no
    // object of it is made here.
    static constexpr const char* kBoundaryText = kBoundary;
    // Takes any argument list, so the types passed pick the Temperature_Apply overload. Arguments
    // come by value: an array decays to a pointer to the caller's storage, while a scalar is a
    // copy, so a kernel function could not write a scalar back through this call.
    template <class... A>
    static void Apply(A... a) {
        Temperature_Apply(a...);
    }
    template <class... A>
    static void Initial(A... a) {
        Temperature_Initial(a...);
    }
};

// Shared by the Apply and Init handlers for boxes, so a change to the argument form here affects
// both. Only the mode and the usage text tell the two apart.
JsValueRef Coord(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    return fasmor::Box_Condition<Heat_Target>(argv, argc, cond, usage);
}

JsValueRef Cylinder(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    return fasmor::Cylinder_Condition<Heat_Target>(argv, argc, cond, usage);
}

JsValueRef Plane(JsValueRef* argv, unsigned short argc, Cond cond, const char* usage) {
    return fasmor::Plane_Condition<Heat_Target>(argv, argc, cond, usage);
}

// The five properties of the property setters, in argument order.
bool Read_Props(const bkit::Call& call, double p[5]) {
    // The indices are fixed at 0 to 4, so a setter that uses this must put the five properties
    // first and its region from argument 5 on. NumT is given a whole message, Num only the
    // argument's name.
    return call.Read({bkit::NumT(0, "invalid fDensity  argument\r\n", p[0]),
                      bkit::NumT(1, "invalid fInitTemp  argument\r\n", p[1]),
                      bkit::Num(2, "fHeatTransCoeff", p[2]), bkit::Num(3, "fSpecificHeat", p[3]),
                      bkit::Num(4, "fBulkExpansionCoeff", p[4])});
}

}  // namespace

BKIT_HANDLER(ApplyConditionByCoord) {
    return Coord(
        argv, argc, Cond::Apply,
        "Usage: heatcd.ApplyConditionByCoord(<strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, z0, z1, "
        "ifBoundary>);\n");
}

BKIT_HANDLER(ApplyConditionByCylinder) {
    return Cylinder(
        argv, argc, Cond::Apply,
        "Usage: heatcd.ApplyConditionByCylinder(<strVar, fValue, fArrayGrad[3], x0, y0, z0, x1, y1, z1, "
        "fRad1, fRad2, ifBoundary>);\n");
}

BKIT_HANDLER(ApplyConditionByPlane) {
    return Plane(argv, argc, Cond::Apply,
                 "Usage: heatcd.ApplyConditionByPlane(<strVar, fValue, fArrayGrad[3], fArrayNormal[3], "
                 "fArrayOrigin[3], ifBoundary>);\n");
}

BKIT_HANDLER(SetNodeValue) {
    return seepcalls::Set_Node_Value(argv, argc, &SetThermalNodeValue,
                                     "Usage: heatcd.SetNodeValue(iNode, strValueName, fValue);\n",
                                     "Failed to run heatcd.SetNodeValue.\r\n");
}

BKIT_HANDLER(GetNodeValue) {
    return seepcalls::Get_Node_Value(argv, argc, &GetThermalNodeValue,
                                     "Usage: heatcd.GetNodeValue(iNode, strValueName);\n",
                                     "Failed to get the heat node value.\r\n");
}

BKIT_HANDLER(SetPropByCoord) {
    bkit::Call call(argv, argc);
    // Eleven arguments are the five properties plus six box limits.
    if (!call.Enter() ||
        !call.Count({11},
                    "Usage: heatcd.SetPropByCoord(<fDensity, fInitTemp, fHeatTransCoeff, fSpecificHeat, "
                    "fBulkExpansionCoeff, x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    double p[5], x[2], y[2], z[2];
    // The arrays have no initial values, so the kernel call must stay behind this return. The box
    // starts at argument 5, right after the properties, and is read only if they were.
    if (!Read_Props(call, p) || !seepcalls::Read_Box(call, 5, x, y, z)) return nullptr;
    Temperature_prop(p[0], p[1], p[2], p[3], p[4], x, y, z);
    // Success returns nullptr just as the early exits do, so the return value does not tell them
    // apart.
    return nullptr;
}

BKIT_HANDLER(SetPropByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6},
                    "Usage: heatcd.SetPropByGroup(<fDensity, fInitTemp, fHeatTransCoeff, fSpecificHeat, "
                    "fBulkExpansionCoeff, iGroup>);\n"))
        return nullptr;
    double p[5];
    int32_t group;
    if (!Read_Props(call, p) || !call.Read(bkit::Grp(5, "iGroup", group))) return nullptr;
    // The last argument selects the overload: one group number here, three coordinate pairs in
    // SetPropByCoord. It is a single group, not a range with two bounds.
    Temperature_prop(p[0], p[1], p[2], p[3], p[4], group);
    return nullptr;
}

BKIT_HANDLER(InitConditionByCoord) {
    return Coord(argv, argc, Cond::Initial,
                 "Usage: heatcd.InitConditionByCoord(strVar, fValue, fArrayGrad[3], x0, x1, y0, y1, z0, z1, "
                 "ifBoundary);\n");
}

BKIT_HANDLER(InitConditionByCylinder) {
    return Cylinder(
        argv, argc, Cond::Initial,
        "Usage: heatcd.InitConditionByCylinder(<strVar, fValue, fArrayGrad[3], x0, y0, z0, x1, y1, z1, "
        "fRad1, fRad2, ifBoundary>);\n");
}

BKIT_HANDLER(InitConditionByPlane) {
    return Plane(argv, argc, Cond::Initial,
                 "Usage: heatcd.InitConditionByPlane(<strVar, fValue, fArrayGrad[3], fArrayNormal[3], "
                 "fArrayOrigin[3], ifBoundary>);\n");
}

BKIT_HANDLER(Solver) {
    return seepcalls::Run_Ratio(argv, argc, &API_ThermalSolver, "Usage: heatcd.Solver();\n",
                                "Failed to run heatcd.Solver.\r\n");
}

// Runs through Run_Ratio as Solver does, while the two heat transfer passes below use Run. Keep
// each kernel function with its helper when adding or moving a pass.
BKIT_HANDLER(CalNodeTemperature) {
    return seepcalls::Run_Ratio(argv, argc, &API_CalNodeTemperature, "Usage: heatcd.CalNodeTemperature();\n",
                                "Failed to run heatcd.CalNodeTemperature.\r\n");
}

BKIT_HANDLER(CalElemHeatTransfer) {
    return seepcalls::Run(argv, argc, &API_ElemHeatTransfer, "Usage: heatcd.CalElemHeatTransfer();\n",
                          "Failed to run heatcd.CalElemHeatTransfer.\r\n");
}

BKIT_HANDLER(CalContactHeatTransfer) {
    return seepcalls::Run(argv, argc, &API_ContactHeatTransfer, "Usage: heatcd.CalContactHeatTransfer();\n",
                          "Failed to run heatcd.CalContactHeatTransfer.\r\n");
}

}  // namespace heatcd
