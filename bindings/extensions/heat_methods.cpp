// The `heatcd` methods: heat properties, conditions and initial temperatures by region, node
// values and the heat step with its passes.
#include <string>

#include "bindings/extensions/fasmor_methods.h"
#include "bindings/extensions/region_conditions.h"
#include "kernel/seepage/heat_conduction.h"

namespace heatcd {

namespace {

constexpr const char* kBoundary = "invalid boundary argument.\r\n";
const char* const kName = "invalid strName argument.\n";
const char* const kConvert = "invalid value argument when converting.\r\n";

using fasmor::Cond;

// The kernel calls of the shared region forms.
struct Heat_Target {
    static constexpr const char* kBoundaryText = kBoundary;
    template <class... A>
    static void Apply(A... a) {
        Temperature_Apply(a...);
    }
    template <class... A>
    static void Initial(A... a) {
        Temperature_Initial(a...);
    }
};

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
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: heatcd.SetNodeValue(iNode, strValueName, fValue);\n"))
        return nullptr;
    std::string name;
    double value;
    int32_t node;
    if (!call.Read({bkit::Txt(1, kName, name), bkit::Num(2, "fValue", value), bkit::Id(0, "iNode", node)}))
        return nullptr;
    bkit::Refused(SetThermalNodeValue(node, name.c_str(), value), "Failed to run heatcd.SetNodeValue.\r\n");
    return nullptr;
}

BKIT_HANDLER(GetNodeValue) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: heatcd.GetNodeValue(iNode, strValueName);\n"))
        return nullptr;
    std::string name;
    int32_t node;
    if (!call.Read({bkit::Txt(1, kName, name), bkit::Id(0, "iNode", node)})) return nullptr;
    double value = 0.0;
    if (GetThermalNodeValue(node, name.c_str(), &value) != 0)
        return bkit::Refused(-1, "Failed to get the heat node value.\r\n"), nullptr;
    return bkit::Number(value, kConvert);
}

BKIT_HANDLER(SetPropByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({11},
                    "Usage: heatcd.SetPropByCoord(<fDensity, fInitTemp, fHeatTransCoeff, fSpecificHeat, "
                    "fBulkExpansionCoeff, x0, x1, y0, y1, z0, z1>);\n"))
        return nullptr;
    double p[5], x[2], y[2], z[2];
    if (!Read_Props(call, p) ||
        !call.Read({bkit::Num(5, "x0", x[0]), bkit::Num(6, "x1", x[1]), bkit::Num(7, "y0", y[0]),
                    bkit::Num(8, "y1", y[1]), bkit::Num(9, "z0", z[0]), bkit::Num(10, "z1", z[1])}))
        return nullptr;
    Temperature_prop(p[0], p[1], p[2], p[3], p[4], x, y, z);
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
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: heatcd.Solver();\n")) return nullptr;
    double ratio = 0.0;
    bkit::Refused(API_ThermalSolver(&ratio), "Failed to run heatcd.Solver.\r\n");
    return bkit::Number(ratio, kConvert);
}

BKIT_HANDLER(CalNodeTemperature) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: heatcd.CalNodeTemperature();\n")) return nullptr;
    double ratio = 0.0;
    bkit::Refused(API_CalNodeTemperature(&ratio), "Failed to run heatcd.CalNodeTemperature.\r\n");
    return bkit::Number(ratio, kConvert);
}

BKIT_HANDLER(CalElemHeatTransfer) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: heatcd.CalElemHeatTransfer();\n")) return nullptr;
    bkit::Refused(API_ElemHeatTransfer(), "Failed to run heatcd.CalElemHeatTransfer.\r\n");
    return nullptr;
}

BKIT_HANDLER(CalContactHeatTransfer) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: heatcd.CalContactHeatTransfer();\n")) return nullptr;
    bkit::Refused(API_ContactHeatTransfer(), "Failed to run heatcd.CalContactHeatTransfer.\r\n");
    return nullptr;
}

}  // namespace heatcd
