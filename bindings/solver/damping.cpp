// Local and Rayleigh damping by model, box and group range. Boxes are half-open and passed as
// given; group ranges are closed, in the order given.
#include <string>

#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/conditions/damping_settings.h"

using namespace bkit;

namespace kelmor {

namespace {

const std::string kLocalText = "invalid local damp value argument\r\n";
const std::string kStiffText = "invalid local damp k value argument\r\n";
const std::string kMassText = "invalid local damp m value argument\r\n";

// x0, x1, y0, y1, z0, z1 from `first` on.
bool ReadBox(const Call& call, int first, double b[6]) {
    return call.Read({Num(first, "x0", b[0]), Num(first + 1, "x1", b[1]), Num(first + 2, "y0", b[2]),
                      Num(first + 3, "y1", b[3]), Num(first + 4, "z0", b[4]), Num(first + 5, "z1", b[5])});
}

// A local damping coefficient takes a share of the unbalanced force: 0 to 1.
bool CheckLocalDamp(double value) {
    return CheckPhysical({{Physical::Fraction, "value", value}});
}

// Rayleigh coefficients (or a damping ratio and a frequency) below 0 feed energy in: at least 0.
bool CheckRayleighDamp(double k, double m) {
    return CheckPhysical({{Physical::NonNegative, "damp_k", k}, {Physical::NonNegative, "damp_m", m}});
}

// iGroupLow, iGroupUp from `first` on; one text for every refusal of each.
bool ReadGroups(const Call& call, int first, int32_t& low, int32_t& up) {
    return call.Read({Int1(first, "iGroupLow", low), Int1(first + 1, "iGroupUp", up)});
}

}  // namespace

BKIT_HANDLER(SetLocalDamp) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({1}, "Usage: kelmor.SetLocalDamp(value);\r\n")) return nullptr;
    double value;
    if (!call.Read(NumT(0, kLocalText, value)) || !CheckLocalDamp(value)) return nullptr;
    Local_Damp(value);
    return nullptr;
}

BKIT_HANDLER(SetLocalDampByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: kelmor.SetLocalDampByCoord(value, x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    double value, b[6];
    if (!call.Read(NumT(0, kLocalText, value)) || !ReadBox(call, 1, b) || !CheckLocalDamp(value))
        return nullptr;
    Local_Damp(value, b[0], b[1], b[2], b[3], b[4], b[5]);
    return nullptr;
}

BKIT_HANDLER(SetLocalDampByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({3}, "Usage: kelmor.SetLocalDampByGroup(value, iGroupLow, iGroupUp);\r\n"))
        return nullptr;
    double value;
    int32_t low, up;
    if (!call.Read(NumT(0, kLocalText, value)) || !ReadGroups(call, 1, low, up) || !CheckLocalDamp(value))
        return nullptr;
    Local_Damp(value, low, up);
    return nullptr;
}

BKIT_HANDLER(SetRayleighDamp) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.SetRayleighDamp(damp_k, damp_m);\r\n"))
        return nullptr;
    double k, m;
    if (!call.Read({NumT(0, kStiffText, k), NumT(1, kMassText, m)}) || !CheckRayleighDamp(k, m))
        return nullptr;
    Rayleigh_Damp(k, m);
    return nullptr;
}

BKIT_HANDLER(SetRayleighDampByCoord) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({8}, "Usage: kelmor.SetRayleighDampByCoord(damp_k, damp_m, x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    double k, m, b[6];
    if (!call.Read({NumT(0, kStiffText, k), NumT(1, kMassText, m)}) || !ReadBox(call, 2, b) ||
        !CheckRayleighDamp(k, m))
        return nullptr;
    Rayleigh_Damp(k, m, b[0], b[1], b[2], b[3], b[4], b[5]);
    return nullptr;
}

BKIT_HANDLER(SetRayleighDampByGroup) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: kelmor.SetRayleighDampByGroup(damp_k, damp_m, iGroupLow, iGroupUp);\r\n"))
        return nullptr;
    double k, m;
    int32_t low, up;
    if (!call.Read({NumT(0, kStiffText, k), NumT(1, kMassText, m)}) || !ReadGroups(call, 2, low, up) ||
        !CheckRayleighDamp(k, m))
        return nullptr;
    Rayleigh_Damp(k, m, low, up);
    return nullptr;
}

}  // namespace kelmor
