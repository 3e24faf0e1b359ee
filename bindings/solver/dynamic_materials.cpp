// The numbered material tables of the dynamic and rock models (Johnson-Cook, Mie-Grueneisen,
// JH2, HJC, MR, saturated rock, TCK-KUS, ubiquitous joints, transverse isotropy, creep) with
// their bindings to element groups, and the joint sets of the statistical rock mass.
#include <cstdio>
#include <string>
#include <vector>

#include "bindings/kit/material_table_args.h"
#include "bindings/kit/physical_values.h"
#include "bindings/solver/kelmor_methods.h"
#include "kernel/blocks/statistical_rock_mass.h"
#include "kernel/hostlink/host_link.h"
#include "kernel/setup/material_tables.h"

using namespace bkit;

namespace kelmor {

namespace {

// SetSJRockMat falls back on this range when a call names no group, so its joint sets then go to
// group ids from -100000000 to 100000000. An id outside these two bounds would not be covered by
// such a call.
constexpr int kAllGroupsLow = -100000000;
constexpr int kAllGroupsUp = 100000000;

}  // namespace

// The handlers that parse their own arguments follow the order seen here: Enter, then Count, then
// Read, then one kernel call. Count must come before Read because the readers address arguments by
// fixed position. The handler returns nullptr after a refusal and after success alike, so the
// return value alone does not tell the two apart.
BKIT_HANDLER(SetCreepMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({5},
                                     "Usage: kelmor.SetCreepMat(iNumber, fMaxwellViscosity, "
                                     "fMaxwellShearModulus, fKelvinViscosity, fKelvinShearModulus);\n"))
        return nullptr;
    int32_t number = 0;
    // Left without values on purpose of the flow below: Read fills them, and they are used only
    // once it has returned true. A use placed before that test would read indeterminate doubles.
    double mv, mg, kv, kg;
    // The first number in each reader is the position in the script call, counted from 0. Adding
    // an argument means changing the count, the usage text and these positions together. NumT
    // takes a complete refusal text, while Num, used further down, takes just the argument name.
    if (!call.Read({Int1(0, "iNumber", number), NumT(1, "invalid maxwell viscosity argument\r\n", mv),
                    NumT(2, "invalid maxwell shear modulus argument\r\n", mg),
                    NumT(3, "invalid kelvin viscosity argument\r\n", kv),
                    NumT(4, "invalid kelvin shear modulus argument\r\n", kg)}))
        return nullptr;
    // Viscosity comes before shear modulus in both pairs, Maxwell first and Kelvin second. All
    // four are doubles, so a swapped pair would compile without complaint.
    Set_Creep_Prop(number, mv, mg, kv, kg);
    return nullptr;
}

// No Call is built here: argv and argc go on untouched and DefineJCMat does the reading. The
// handler's own contribution is the usage text, which lists eleven arguments and has to stay in
// step with what that helper reads.
BKIT_HANDLER(SetJCMat) {
    return DefineJCMat(
        argv, argc,
        "Usage: kelmor.SetJCMat(iNumber,fA, fB, fn, fC, fm, fTb, fTm, fHc, fChr, bIfChangeTemp);\n");
}

BKIT_HANDLER(SetMGMat) {
    return DefineMGMat(argv, argc, "Usage: kelmor.SetMGMat(iNumber,fdensity, fC, fLamuda, fGama, fa);\n");
}

// The normal is a single list argument, so six script arguments become eight kernel values: the
// number, two modulus and ratio pairs, and three components of the normal. The pair for the normal
// direction goes first, the transverse pair second.
BKIT_HANDLER(SetTransIsoMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({6}, "Usage: kelmor.SetTransIsoMat(iNumber, E1, u1, E2, u2, fArrayNormal[3]);\n"))
        return nullptr;
    int32_t number = 0;
    double e1, u1, e2, u2, normal[3];
    if (!call.Read({Int1(0, "iNumber", number), NumT(1, "invalid normal Elastic modulus argument\r\n", e1),
                    NumT(2, "invalid normal Poisson's ratio argument\r\n", u1),
                    NumT(3, "invalid transverse Elastic modulus argument\r\n", e2),
                    NumT(4, "invalid transverse Poisson's ratio argument\r\n", u2),
                    List(5, "invalid fArrayNormal[3] argument.\n", normal, 3)}))
        return nullptr;
    Set_Block_TransIso_Prop(number, e1, u1, e2, u2, normal[0], normal[1], normal[2]);
    return nullptr;
}

BKIT_HANDLER(SetUbiJointMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({5},
                    "Usage: kelmor.SetUbiJointMat(iNumber, friction, cohesion, tension, fArrayNormal[3]);\n"))
        return nullptr;
    int32_t number = 0;
    double friction, cohesion, tension, normal[3];
    // The || chain runs the physical check only after Read has succeeded, so it never looks at
    // unset doubles. Friction is tested as an angle, cohesion and tension as non-negative values.
    // With a cohesion of -1 the handler returns before the kernel table is touched.
    if (!call.Read({Int1(0, "iNumber", number), Num(1, "friction", friction), Num(2, "cohesion", cohesion),
                    Num(3, "tension", tension), List(4, "invalid fArrayNormal[3] argument.\n", normal, 3)}) ||
        !CheckPhysical({{Physical::Angle, "friction", friction},
                        {Physical::NonNegative, "cohesion", cohesion},
                        {Physical::NonNegative, "tension", tension}}))
        return nullptr;
    Set_Block_Joint_Prop(number, friction, cohesion, tension, normal[0], normal[1], normal[2]);
    return nullptr;
}

// The model takes its parameters as one flat list, so the script passes two arguments whatever the
// length of that list. The order inside the list goes to the kernel as given; no single value is
// examined in this handler.
BKIT_HANDLER(SetJH2Mat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.SetJH2Mat(iNumber,afPara[17]);\n")) return nullptr;
    int32_t number = 0;
    std::vector<double> values;
    // JH2_Param_Count goes both to the reader and to the kernel call below, which keeps the two
    // lengths equal. The 17 in the texts is typed by hand and would have to follow a change of
    // that constant.
    if (!ReadParameterList(call, JH2_Param_Count, "The ID of JH2 Mat should be larger than 0.\n",
                           "invalid afPara[17] argument.\n",
                           "Error! The number of JH2 material parameters should be 17.", number, values))
        return nullptr;
    Set_JH2_Prop(number, values.data(), JH2_Param_Count);
    return nullptr;
}

BKIT_HANDLER(SetHJCMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.SetHJCMat(iNumber,afPara[18]);\n")) return nullptr;
    int32_t number = 0;
    std::vector<double> values;
    if (!ReadParameterList(call, HJC_Param_Count, "The ID of HJC Mat should be larger than 0.\n",
                           "invalid afPara[18] argument.\n",
                           "Error! The number of HJC material parameters should be 18.", number, values))
        return nullptr;
    // The kernel gets a bare pointer plus a count. The pointer belongs to the local vector and is
    // valid only until this handler returns.
    Set_HJC_Prop(number, values.data(), HJC_Param_Count);
    return nullptr;
}

// Reading and storing are left to DefineTCKUSMat, as with the other Define helpers. One table
// entry serves the TCK-KUS pair, and BindTCKUSMat is the matching binding.
BKIT_HANDLER(SetTCKUSMat) {
    return DefineTCKUSMat(argv, argc,
                          "Usage: kelmor.SetTCKUSMat(<iNumber, fKIC, fLimStrRatio, fk, fm, fSita>);\n");
}

// Same two-argument form as SetJH2Mat and SetHJCMat, with its own count constant and its own
// kernel table.
BKIT_HANDLER(SetMRMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.SetMRMat(iNumber,afPara[11]);\n")) return nullptr;
    int32_t number = 0;
    std::vector<double> values;
    if (!ReadParameterList(call, MR_Param_Count, "The ID of MR Mat should be larger than 0.\n",
                           "invalid afPara[11] argument.\n",
                           "Error! The number of MR material parameters should be 11.", number, values))
        return nullptr;
    Set_MR_Prop(number, values.data(), MR_Param_Count);
    return nullptr;
}

BKIT_HANDLER(SetSatRockMat) {
    Call call(argv, argc);
    if (!call.Enter() || !call.Count({2}, "Usage: kelmor.SetSatRockMat(iNumber,afPara[24]);\n"))
        return nullptr;
    int32_t number = 0;
    std::vector<double> values;
    if (!ReadParameterList(call, SatRock_Param_Count, "The ID of MR Mat should be larger than 0.\n",
                           "invalid afPara[24] argument.\n",
                           "Error! The number of MR material parameters should be 25.", number, values))
        return nullptr;
    Set_SatRock_Prop(number, values.data(), SatRock_Param_Count);
    return nullptr;
}

// The Bind handlers differ only in the usage text and in the attach function whose address they
// pass on. Nothing ties the two together, so a copied handler with the old pointer would bind a
// number from another material's table.
BKIT_HANDLER(BindCreepMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindCreepMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Creep_Prop_Attach);
}
BKIT_HANDLER(BindJCMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindJCMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_Johnson_Cook_Prop_Attach);
}
BKIT_HANDLER(BindMGMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindMGMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_Mie_Grueisen_Prop_Attach);
}
BKIT_HANDLER(BindTransIsoMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindTransIsoMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_TransIso_Prop_Attach);
}
BKIT_HANDLER(BindUbiJointMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindUbiJointMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_Joint_Prop_Attach);
}
BKIT_HANDLER(BindJH2Mat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindJH2Mat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_JH2_Prop_Attach);
}
BKIT_HANDLER(BindHJCMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindHJCMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_HJC_Prop_Attach);
}
BKIT_HANDLER(BindTCKUSMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindTCKUSMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_TCK_KUS_Prop_Attach);
}
BKIT_HANDLER(BindMRMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindMRMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_MR_Prop_Attach);
}
BKIT_HANDLER(BindSatRockMat) {
    return BindTableEntry(argv, argc, "Usage: kelmor.BindSatRockMat(iNumber, iGroupLow, iGroupUp);\n",
                          &Block_SatRock_Prop_Attach);
}

// Unlike the numbered tables, this command has no separate Bind step: the joint sets and the group
// range travel in the same call. All tests on the sets come before the kernel call, so a refused
// set leaves the kernel property unset by this call.
BKIT_HANDLER(SetSJRockMat) {
    Call call(argv, argc);
    if (!call.Enter() ||
        !call.Count({2, 3, 4}, "Usage: kelmor.SetSJRockMat(nJointNo, afPara[N][6][,iGroup1 [,iGroup2]>);\n"))
        return nullptr;
    int32_t joints = 0;
    if (!call.Read(Int1(0, "nJointNo", joints))) return nullptr;
    // Zero is let through. The list in argument 1 is then not read at all and the kernel gets a
    // count of 0 with an empty vector, although Count still asks for at least two arguments.
    if (joints < 0 || joints > 3) return Fail("Error! Joint number of rock mass should be 1-3;\n");
    std::vector<double> sets;
    if (joints > 0) {
        if (!call.Read(Open(1, "invalid afPara[N][6] argument.\n", sets))) return nullptr;
        // Each set takes six values, so one to three sets mean 6, 12 or 18. Testing this first
        // makes the division below exact; 13 values would otherwise pass as two sets.
        if (sets.size() != 6 && sets.size() != 12 && sets.size() != 18)
            return Fail("Error! Joint number of rock mass should be 1-3.");
        // The announced number must agree with the list: 12 values give 12 / 6 = 2, so a call with
        // nJointNo 3 stops here.
        if (static_cast<int32_t>(sets.size() / 6) != joints)
            return Fail("Error! Joint number and material number dismatch.");
        for (int32_t i = 0; i < joints; ++i) {
            // Set i starts at value 6 * i. For i = 1 that is sets[6], and v[0] to v[5] cover
            // sets[6] to sets[11].
            const double* v = sets.data() + 6 * i;
            char line[400];
            std::snprintf(
                line, sizeof line,
                "Joint %d: dip dir: %5.5e\tdip angle:%5.5e\tjoint density:%5.5e\tjoint radius:%5.5e\tjoint "
                "con:%5.5e\tjonit fai:%5.5e\n",
                i + 1, v[0], v[1], v[2], v[3], v[4], v[5]);
            // The set is echoed before its values are tested, so the host shows the line of a
            // refused set, and those of the sets before it, ahead of the error.
            Set_String_To_Host(line);
            // Density, radius, cohesion and friction may be zero but not negative. Dip direction
            // and dip angle, v[0] and v[1], are not tested for sign.
            if (v[2] < 0.0 || v[3] < 0.0 || v[4] < 0.0 || v[5] < 0.0)
                return Fail("Joint density, radius, cohesion, friction anlge should be larger than 0.0");
        }
    }
    // Two arguments keep the full range. A third names one group and sets both ends, so 5 becomes
    // 5 to 5. With four the ends are passed as read, without being put in order.
    int32_t low = kAllGroupsLow, up = kAllGroupsUp;
    if (call.Size() == 3) {
        if (!call.Read(Int1(2, "iGroup", low))) return nullptr;
        up = low;
    } else if (call.Size() == 4) {
        if (!call.Read({Int1(2, "iGroupLow", low), Int1(3, "iGroupUp", up)})) return nullptr;
    }
    // Only -1 counts as failure; any other result ends the call normally.
    if (SetStaRockJointProperty_Vey(sets.data(), joints, low, up) == -1)
        return FailWithReason("Failed to run kelmor.SetSJRockMat();\n");
    return nullptr;
}

}  // namespace kelmor
