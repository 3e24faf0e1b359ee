// The `mpm` methods (background grid, its drawing, failure condition, model and moduli of the
// material points, one step) and the `pcmm` methods (model, moduli and non-reflecting edges of
// PCMM particles).
#include "bindings/extensions/mpm_methods.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "bindings/kit/binding_kit.h"
#include "bindings/kit/finite_arguments.h"
#include "kernel/mpm/mpm_solver.h"
#include "kernel/particles/pcmm_setters.h"

namespace {

// Checks script arguments for the mpm and pcmm objects and passes them to the material point and
// particle kernels. The objects share this table of model names and codes, plus the readers for a
// model name and for K, G, V with a group range; the namespaces mpmobj and pcmm keep their equally
// named handlers apart. Handlers read and check before the kernel call, so a rejected argument
// changes nothing there. Where a kernel result is checked, it goes to bkit::Refused with a
// message, except in SetFailCond, which tests for -1 itself. Two method tables at the end publish
// the handlers.
struct ModelName {
    const char* name;
    int32_t code;
    // True if pcmm accepts the name as well; mpm accepts every row whatever this says.
    bool pcmm;
};

// The code is stored rather than taken from the row position, since the numbering jumps from 15 to
// 1024. A new row also needs its name in kMpmNames, and in kPcmmNames if its flag is true, because
// those texts are written by hand.
const ModelName kModels[] = {
    {"linear", 1, true}, {"DP", 2, true},       {"MC", 3, true},     {"SoftenMC", 4, true},
    {"ViscMC", 5, true}, {"Fluid", 6, true},    {"JC", 7, true},     {"JWL", 8, true},
    {"Air", 9, true},    {"Landau", 10, false}, {"HJC", 11, false},  {"JH2", 12, false},
    {"TCK", 13, false},  {"KUS", 14, false},    {"Young", 15, true}, {"Custom", 1024, false},
};

const char* const kPcmmNames =
    "Invalid strModelName argument. You can choose "
    "\"linear\",\"DP\",\"MC\",\"SoftenMC\",\"ViscMC\",\"Fluid\",\"JC\",\"JWL\",\"Air\",\"Young\";\r\n";
const char* const kMpmNames =
    "Invalid strModelName argument. You can choose "
    "\"linear\",\"DP\",\"MC\",\"SoftenMC\",\"ViscMC\",\"Fluid\",\"JC\",\"JWL\",\"Air\",\"Landau\",\"HJC\","
    "\"JH2\","
    "\"TCK\",\"KUS\",\"Young\",\"Custom\";\r\n";

// The model code of argument 0, compared without case in table order; false after raising.
bool Model_Code(const bkit::Call& call, bool pcmm, int32_t& code) {
    std::string name;
    if (!call.Read(bkit::Str(0, "Invalid strModelName argument.\r\n", name))) return false;
    // The flag filters rows only for pcmm. For example "landau" gives code 10 through mpm, but
    // through pcmm its row is skipped, the loop runs out and the shorter list of names is raised.
    for (const ModelName& m : kModels)
        if ((m.pcmm || !pcmm) && bkit::EqualsNoCase(name, m.name)) {
            code = m.code;
            return true;
        }
    bkit::Fail(pcmm ? kPcmmNames : kMpmNames);
    return false;
}

// first is the index of x0, so the same reader serves a box after a model name (first 1, arguments
// 1 to 6) and a box alone (first 0, arguments 0 to 5).
bool Read_Box(const bkit::Call& call, int first, double x[2], double y[2], double z[2]) {
    return call.Read({bkit::Num(first, "x0", x[0]), bkit::Num(first + 1, "x1", x[1]),
                      bkit::Num(first + 2, "y0", y[0]), bkit::Num(first + 3, "y1", y[1]),
                      bkit::Num(first + 4, "z0", z[0]), bkit::Num(first + 5, "z1", z[1])});
}

bool Read_KGV(const bkit::Call& call, double& K, double& G, double& V, int32_t& low, int32_t& up) {
    // Moduli or a viscosity that are no finite number would be stored and spread through the step.
    return call.Read({bkit::Num(0, "K", K), bkit::Num(1, "G", G), bkit::Num(2, "V", V),
                      bkit::Grp(3, "groupLow", low), bkit::Grp(4, "groupUp", up)}) &&
           bkit::Finite("K", &K) && bkit::Finite("G", &G) && bkit::Finite("V", &V);
}

}  // namespace

namespace mpmobj {

BKIT_HANDLER(SetBackGrid) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({4}, "Usage: mpm.SetBackGrid(< iType, fLength, afMinCoord[3], aiNoDiv[3] >);\r\n"))
        return nullptr;
    int32_t type = 0;
    double length = 0.0, corner[3] = {0, 0, 0};
    int32_t div[3] = {0, 0, 0};
    if (!call.Read(bkit::Grp(0, "iType", type))) return nullptr;
    // The type is also the number of axes checked below, so it has to be known to be 2 or 3 before
    // the divisions are looked at.
    if (type != 2 && type != 3) return bkit::Fail("Dim type of MPM could only be 2 or 3.\r\n");
    if (!call.Read(bkit::Num(1, "fLength", length))) return nullptr;
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
    // a test for length <= 0.0 would let NaN through.
    if (!(length > 0.0))
        return bkit::Fail("\"fLength\" of back group grid in MPM should be larger than 0.0.\r\n");
    if (!call.Read({bkit::List(2, "invalid afMinCoord[3] argument.\n", corner, 3),
                    bkit::IntList(3, "invalid aiNoDiv[3] argument.\n", div, 3)}))
        return nullptr;
    // Only the axes in use are checked, so a 2D grid may give any third division, even 0 or a
    // negative one.
    for (int a = 0; a < type; ++a)
        if (div[a] < 1)
            return bkit::Fail(" Back ground grid division number in MPM should be larger than 0.\r\n");
    // Both lists must still have three entries in 2D, but the third is overwritten. With type 2,
    // corner [1, 1, 5] and divisions [10, 20, 4] reach the kernel as [1, 1, 0] and [10, 20, 0].
    if (type == 2) {
        div[2] = 0;
        corner[2] = 0.0;
    }
    bkit::Refused(MPM_Set_Background_Grid(type, length, corner, div), "Failed to run mpm.SetBackGrid.\r\n");
    return nullptr;
}

BKIT_HANDLER(DrawBackGrid) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: mpm.DrawBackGrid(<iRed, iGreen, iBlue>);\r\n"))
        return nullptr;
    int32_t rgb[3];
    if (!call.Read(
            {bkit::Grp(0, "iRed", rgb[0]), bkit::Grp(1, "iGreen", rgb[1]), bkit::Grp(2, "iBlue", rgb[2])}))
        return nullptr;
    // All three channels are checked before anything is drawn; 0 and 255 are both accepted.
    for (int32_t c : rgb)
        if (c < 0 || c > 255) return bkit::Fail("The value of RGB could only be from 0 to 255;\r\n");
    bkit::Refused(MPM_DrawBackGroundGrid(rgb), "Failed to run mpm.DrawBackGrid.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetFailCond) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({1, 2, 3, 4}, "Usage: mpm.SetFailCond(<sType [, aPara[] [,iGrp [,jGrp]] ]>);\r\n"))
        return nullptr;
    std::string name;
    if (!call.Read(bkit::Str(0, "Invalid sType argument\r\n", name))) return nullptr;
    // The position in this list is the type number handed to the kernel: none 0, PlaStrain 1,
    // TotStrain 2. Reordering the names would change what a script's word selects.
    static const char* const kTypes[] = {"none", "PlaStrain", "TotStrain"};
    int32_t type = -1;
    for (int32_t k = 0; k < 3; ++k)
        if (bkit::EqualsNoCase(name, kTypes[k])) type = k;
    if (type < 0)
        return bkit::Fail(
            "Invalid failure condition argument, should be one of \"none\", \"PlaStrain\" or \"TotStrain\" "
            "\r\n");
    // Stays empty when the script gives only the type, and is passed to the kernel that way.
    std::vector<double> params;
    if (call.Size() >= 2 && !call.Read(bkit::Open(1, "invalid aPara argument.\n", params))) return nullptr;
    // Without a group argument the condition covers every group number from -100000000 to
    // 100000000.
    int32_t low = -100000000, up = 100000000;
    if (call.Size() >= 3) {
        if (!call.Read(bkit::Grp(2, "iGrp", low))) return nullptr;
        // A single group makes a range of one: iGrp 4 alone gives 4 to 4.
        up = low;
    }
    if (call.Size() == 4) {
        int32_t j = 0;
        if (!call.Read(bkit::Grp(3, "jGrp", j))) return nullptr;
        // up still holds iGrp when both lines run, so the groups may come in either order. With 5
        // then 2, low becomes 2 and up stays 5; with 2 then 5, low is 2 and up becomes 5.
        low = std::min(up, j);
        up = std::max(up, j);
    }
    if (MPM_Set_Failure_Condition(type, params, low, up) == -1)
        return bkit::FailWithReason("Fail to run mpm.SetFailCond().");
    return nullptr;
}

BKIT_HANDLER(SetModelByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: mpm.SetModelByGroup(strModelName,groupLow,groupUp);\r\n"))
        return nullptr;
    int32_t code = 0, low = 0, up = 0;
    // false admits the whole table, including the models that pcmm refuses. The name is resolved
    // first, so the groups are read only for a known model.
    if (!Model_Code(call, false, code) ||
        !call.Read({bkit::Grp(1, "grouplow", low), bkit::Grp(2, "GroupUp", up)}))
        return nullptr;
    bkit::Refused(MPM_Set_Model(code, low, up), "Failed to run mpm.SetModelByGroup.\r\n");
    return nullptr;
}

BKIT_HANDLER(SetKGVByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({5}, "Usage: mpm.SetKGVByGroup( K, G, V, groupLow, groupUp);\r\n"))
        return nullptr;
    double K, G, V;
    int32_t low, up;
    if (!Read_KGV(call, K, G, V, low, up)) return nullptr;
    bkit::Refused(MPM_Set_KGV_Mat(K, G, V, low, up), "Failed to run mpm.SetKGVByGroup.\r\n");
    return nullptr;
}

// Takes no arguments and makes one kernel call, so a script repeats it to advance further.
BKIT_HANDLER(Solver) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({0}, "Usage: mpm.Solver();\r\n")) return nullptr;
    bkit::Refused(API_MPMSolver(), "Failed to run mpm.Solver.\r\n");
    return nullptr;
}

}  // namespace mpmobj

namespace pcmm {

BKIT_HANDLER(SetModelByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({3}, "Usage: pcmm.SetModelByGroup(strModelName,groupLow,groupUp);\r\n"))
        return nullptr;
    int32_t code = 0, low = 0, up = 0;
    // true limits the choice to the rows flagged for pcmm, so Custom, for instance, is refused
    // here though mpm takes it.
    if (!Model_Code(call, true, code) ||
        !call.Read({bkit::Grp(1, "grouplow", low), bkit::Grp(2, "GroupUp", up)}))
        return nullptr;
    Ball_PSEM_Set_Model(code, low, up);
    return nullptr;
}

BKIT_HANDLER(SetModelByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({7}, "Usage: pcmm.SetModelByCoord(strModelName, x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    int32_t code = 0;
    double x[2], y[2], z[2];
    if (!Model_Code(call, true, code) || !Read_Box(call, 1, x, y, z)) return nullptr;
    // The same kernel name as in SetModelByGroup; the three coordinate arrays select the box
    // overload instead of the group range.
    Ball_PSEM_Set_Model(code, x, y, z);
    return nullptr;
}

BKIT_HANDLER(SetKGVByGroup) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({5}, "Usage: pcmm.SetKGVByGroup( K, G, V, groupLow, groupUp);\r\n"))
        return nullptr;
    double K, G, V;
    int32_t low, up;
    if (!Read_KGV(call, K, G, V, low, up)) return nullptr;
    bkit::Refused(Ball_PSEM_Set_Prop(K, G, V, low, up), "Failed to run pcmm.SetKGVByGroup.\r\n");
    return nullptr;
}

// The usage line writes the method as a script calls it (pcmm.Name), as every other one does.
BKIT_HANDLER(ApplyQuietBoundByCoord) {
    bkit::Call call(argv, argc);
    if (!call.Enter() || !call.Count({6}, "Usage: pcmm.ApplyQuietBoundByCoord(x0, x1, y0, y1, z0, z1);\r\n"))
        return nullptr;
    double x[2], y[2], z[2];
    // No name or property comes before the box here, so it starts at argument 0.
    if (!Read_Box(call, 0, x, y, z)) return nullptr;
    bkit::Refused(Ball_PSEM_Apply_No_Reflection(x, y, z), "Failed to run pcmm.ApplyQuietBoundByCoord.\r\n");
    return nullptr;
}

}  // namespace pcmm

// The qualified names matter: SetModelByGroup and SetKGVByGroup exist in both namespaces, and a
// row naming the wrong one would still compile but drive the other kernel.
const CFuncInfo kMpmMethods[] = {
    {u"SetBackGrid", bkit::Refusing<mpmobj::SetBackGrid>},
    {u"DrawBackGrid", bkit::Refusing<mpmobj::DrawBackGrid>},
    {u"SetFailCond", bkit::Refusing<mpmobj::SetFailCond>},
    {u"SetModelByGroup", bkit::Refusing<mpmobj::SetModelByGroup>},
    {u"SetKGVByGroup", bkit::Refusing<mpmobj::SetKGVByGroup>},
    {u"Solver", bkit::Refusing<mpmobj::Solver>},
};
const std::size_t kMpmMethodCount = std::size(kMpmMethods);

const CFuncInfo kPcmmMethods[] = {
    {u"SetModelByGroup", bkit::Refusing<pcmm::SetModelByGroup>},
    {u"SetModelByCoord", bkit::Refusing<pcmm::SetModelByCoord>},
    {u"SetKGVByGroup", bkit::Refusing<pcmm::SetKGVByGroup>},
    {u"ApplyQuietBoundByCoord", bkit::Refusing<pcmm::ApplyQuietBoundByCoord>},
};
// Each table has its own count taken from its own array, so rows can be added to one without
// touching the other.
const std::size_t kPcmmMethodCount = std::size(kPcmmMethods);
