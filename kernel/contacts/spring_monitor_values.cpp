// Monitor values of one contact spring by keyword: displacements, stresses on the target face,
// damage, failure flags and states, and the six user-law values; and their aggregate over the
// springs of a region monitor. Read only; an unknown keyword gives 0 (the monitor service has
// already refused it with its message).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/contacts/contact_laws.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/contacts/interface_models.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/state.h"
#include "kernel/core/value_names.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/monitors.h"
#include "kernel/output/region_monitors.h"

namespace {

enum class SpringKey {
    NormalDisp,
    ShearDisp1,
    ShearDisp2,
    NormalStress,
    ShearStress1,
    ShearStress2,
    TensileDamage,
    ShearDamage,
    Broken,
    Crack,
    BrokenTypeNow,
    BrokenTypeInit,
    Udm1,
    Udm2,
    Udm3,
    Udm4,
    Udm5,
    Udm6,
    Unknown,
};

struct KeyName {
    const char* name;
    SpringKey key;
};

constexpr KeyName Spring_Keys[] = {
    {"sp_ndis", SpringKey::NormalDisp},
    {"sp_s1dis", SpringKey::ShearDisp1},
    {"sp_s2dis", SpringKey::ShearDisp2},
    {"sp_nstress", SpringKey::NormalStress},
    {"sp_s1stress", SpringKey::ShearStress1},
    {"sp_s2stress", SpringKey::ShearStress2},
    {"sp_tensileD", SpringKey::TensileDamage},
    {"sp_shearD", SpringKey::ShearDamage},
    {"sp_broken", SpringKey::Broken},
    {"sp_crack", SpringKey::Crack},
    {"sp_BrokenTypeNow", SpringKey::BrokenTypeNow},
    {"sp_BrokenTypeInit", SpringKey::BrokenTypeInit},
    {"sp_UDM_P1", SpringKey::Udm1},
    {"sp_UDM_P2", SpringKey::Udm2},
    {"sp_UDM_P3", SpringKey::Udm3},
    {"sp_UDM_P4", SpringKey::Udm4},
    {"sp_UDM_P5", SpringKey::Udm5},
    {"sp_UDM_P6", SpringKey::Udm6},
};

SpringKey Key_Of(const std::string& keyword) {
    for (const KeyName& k : Spring_Keys)
        if (keyword == k.name) return k.key;
    return SpringKey::Unknown;
}

// (s1, s2, n) of the spring force in the target face's frame. A hydraulic support adds its
// material's pre-pressure to n and keeps the force; any other model divides by the spring
// area, half the area share. Zero without a target face or without an area.
void Target_Stress(const ContactSpring* s, double out[3]) {
    out[0] = out[1] = out[2] = 0.0;
    if (s->InContact != 1 || !s->TargetElem || s->TargetFace < 0 || s->TargetFace >= s->TargetElem->TotalFace)
        return;
    double local[3];
    Mat3_Mul_Vec(&s->TargetElem->Faces[s->TargetFace].Frame()[0][0], s->Force, local);
    if (s->Model == Interface_HydroSupport) {
        const int32_t n = s->HydroSupport;
        if (n >= 1 && static_cast<std::size_t>(n) <= HydroSupportMat.size())
            local[2] += HydroSupportMat[static_cast<std::size_t>(n - 1)].PreP;
    } else {
        const double share = s->NodeArea ? *s->NodeArea : 0.0;
        if (!(share > 0.0)) return;
        for (double& c : local) c *= 2.0 / share;
    }
    for (int k = 0; k < 3; ++k) out[k] = local[k];
}

// 1 - current / initial strength, 1 without a positive initial strength.
double Strength_Damage(double current, double initial) {
    return initial > 0.0 ? 1.0 - current / initial : 1.0;
}

double Spring_Monitor_Value(const ContactSpring* s, const std::string& keyword) {
    if (!s) return 0.0;
    const SpringKey key = Key_Of(keyword);
    switch (key) {
        case SpringKey::NormalDisp:
            return s->NormalDisp;
        case SpringKey::ShearDisp1:
            return s->ShearDisp1;
        case SpringKey::ShearDisp2:
            return s->ShearDisp2;
        case SpringKey::NormalStress:
        case SpringKey::ShearStress1:
        case SpringKey::ShearStress2: {
            double st[3];
            Target_Stress(s, st);
            return key == SpringKey::NormalStress ? st[2] : key == SpringKey::ShearStress1 ? st[0] : st[1];
        }
        // A softening-damage spring reports its integrities; without a record it has none.
        case SpringKey::TensileDamage:
            if (s->Model == Interface_SSDM) return s->Jssdm ? 1.0 - s->Jssdm->NormalIntegrity : 0.0;
            return Strength_Damage(s->Tension, s->TensionInit);
        case SpringKey::ShearDamage:
            if (s->Model == Interface_SSDM) return s->Jssdm ? 1.0 - s->Jssdm->ShearIntegrity : 0.0;
            return Strength_Damage(s->Cohesion, s->CohesionInit);
        case SpringKey::Broken:
            return s->BrokenIter > 0 ? 1.0 : 0.0;
        case SpringKey::Crack:
            return s->CrackIter > 0 ? 1.0 : 0.0;
        case SpringKey::BrokenTypeNow:
            return static_cast<double>(s->BrokenTypeNow);
        case SpringKey::BrokenTypeInit:
            return static_cast<double>(s->BrokenTypeInit);
        case SpringKey::Udm1:
        case SpringKey::Udm2:
        case SpringKey::Udm3:
        case SpringKey::Udm4:
        case SpringKey::Udm5:
        case SpringKey::Udm6:
            return s->UdmP[static_cast<int>(key) - static_cast<int>(SpringKey::Udm1)];
        case SpringKey::Unknown:
            break;
    }
    return 0.0;
}

// A group region (g1, g2) on a spring: in contact, A = own group and B = target group. The
// region stores its pair ascending, so (g, -1) and (g, 0) arrive as (-1, g) and (0, g).
bool In_Group_Pair(const ContactSpring* s, int32_t g1, int32_t g2) {
    if ((g1 == -1 || g1 == 0) && g2 > g1) std::swap(g1, g2);
    const int32_t A = s->Elem->Group;
    if (s->InContact == 1 && s->TargetElem) {
        const int32_t B = s->TargetElem->Group;
        return (A == g1 && B == g2) || (A == g2 && B == g1) || (A == B && g1 == 0 && g2 == 0) ||
               (A != B && g1 == -1 && g2 == -1) || (g2 == -1 && (g1 == A || g1 == B));
    }
    return (A == g1 && (g2 == g1 || g2 == 0)) || (g1 == 0 && g2 == 0);
}

// Mean of the keyword over the active springs of live-model elements in the region, weighted
// by their face-area shares (value type 1 with a positive weight sum), else the plain sum.
double Spring_Region_Value(const HistRegion& r) {
    const std::vector<ContactSpring*>& springs = Spring_Vector;
    const long count = static_cast<long>(springs.size());
    const int32_t g1 = values::Trunc_Int32(r.Values[0]), g2 = values::Trunc_Int32(r.Values[1]);
    // Sum, weights and weighted sum, each thread's over its static part, in thread order.
    double sums[3] = {0.0, 0.0, 0.0};
    kelmor::Ordered_Static_Sums(count, true, sums, [&](long i, double* partial) {
        const ContactSpring* s = springs[size_t(i)];
        if (s->Active != 1 || !s->Elem || s->Elem->Model == 0 || !s->Node) return;
        const bool inside =
            r.RegionType == 3 ? In_Group_Pair(s, g1, g2)
                              : HistRegion_Contains(r, r.CoordType == 1 ? s->Node->Coord0 : s->Node->Coord());
        if (!inside) return;
        const double v = Spring_Monitor_Value(s, r.Quantity);
        const double w = s->NodeArea ? *s->NodeArea : 0.0;
        partial[0] += v;
        partial[1] += w;
        partial[2] += w * v;
    });
    const double sum = sums[0], weights = sums[1], weighted = sums[2];
    return (r.ValueType == 1 && weights > 0.0) ? weighted / weights : sum;
}

}  // namespace

KELMOR_MODULE(spring_monitor_values) {
    modules.SetHook<kelmor::Hook::Spring_Monitor_Value>(&Spring_Monitor_Value);
    modules.SetHook<kelmor::Hook::Spring_Region_Value>(&Spring_Region_Value);
}
