// Named tables, local coordinate systems and random values of `dyna`.
#include <cstdint>
#include <string>
#include <vector>

#include "bindings/control/dyna_methods.h"
#include "bindings/kit/binding_kit.h"
#include "kernel/core/named_tables.h"
#include "kernel/setup/random_values.h"

using namespace bkit;

namespace dyna {

namespace {

const char* const kDistributionText =
    "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.\r\n";

bool IsDistribution(const std::string& name) {
    return name == "uniform" || name == "normal" || name == "weibull";
}

}  // namespace

BKIT_HANDLER(CreateTable) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: dyna.CreateTable(IdNo,sTname,TotalCoordNo, mafCoord[][3]);\r\n"))
        return nullptr;
    int32_t id = 0, count = 0;
    std::string name;
    std::vector<double> coords;
    if (!call.Read(Int(0, "IdNo", id))) return nullptr;
    if (id < 0) return Fail("iball argument must be positive.\r\n");
    if (!call.Read({Str(1, "Invalid strModelName argument.\r\n", name), Int(2, "TotalCoordNo", count),
                    Open(3, "invalid fCoord[][3] argument.\n", coords)}))
        return nullptr;
    // The kernel reads three values per point: refuse a negative count or a short list.
    if (count < 0) return Fail("TotalCoordNo argument must not be negative.\r\n");
    if (coords.size() < 3 * static_cast<std::size_t>(count))
        return Fail("fCoord[][3] argument holds fewer than 3 x TotalCoordNo values.\r\n");
    if (Creat_Table(static_cast<uint64_t>(id), name.c_str(), count, coords.data()) == -1)
        return Fail("Failed to create parameter.\r\n");
    return nullptr;
}

BKIT_HANDLER(CreateLocalCoordSys) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: dyna.CreateLocalCoordSys(IdNo,OriginCoord,NormDir, TanDir1);\r\n"))
        return nullptr;
    int32_t id = 0;
    double origin[3], normal[3], tangent[3];
    if (!call.Read({Int(0, "IdNo", id), List(1, "invalid origin[3] argument.\n", origin, 3),
                    List(2, "invalid normal[3] argument.\n", normal, 3),
                    List(3, "invalid afFire_Pos[3] argument.\n", tangent, 3)}))
        return nullptr;
    Creat_LocalCoordSystem(id, origin, normal, tangent);  // a refusal is the kernel's message box
    return nullptr;
}

BKIT_HANDLER(GenRandomValue) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: dyna.GenRandomValue(<sType, fPra1, fPra2>);\r\n"))
        return nullptr;
    std::string type;
    double p1 = 0.0, p2 = 0.0;
    if (!call.Read(Str(0, "Invalid sType argument\r\n", type))) return nullptr;
    if (!IsDistribution(type)) return Fail(kDistributionText);
    if (!call.Read({Num(1, "fPra1", p1), Num(2, "fPra2", p2)})) return nullptr;
    return Number(random_value_generator(type.c_str(), p1, p2));
}

}  // namespace dyna
