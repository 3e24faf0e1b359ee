// The springs' terms of the global monitor values: broken, cracked and damaged shares of the
// spring area, the share broken now, and the strain energy of the linked springs. Each is one
// scan of the spring list, read only.
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/modules.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/output/global_monitors.h"

namespace {

enum class Share { Broken, Crack, StrongDamage, WeakDamage, EquivCrack, BrokenNow };

// Half the spring's share of its face area.
double Spring_Area(const ContactSpring* s) {
    return s->NodeArea ? 0.5 * *s->NodeArea : 0.0;
}

// 1 - (c / c0) (t / t0), 1 without both initial strengths; not clamped.
double Spring_Damage(const ContactSpring* s) {
    if (s->CohesionInit > 0.0 && s->TensionInit > 0.0)
        return 1.0 - (s->Cohesion / s->CohesionInit) * (s->Tension / s->TensionInit);
    return 1.0;
}

// Explosive and air elements (Landau, JWL, air): their springs' failures are not rock breakage.
bool On_Explosive(const ContactSpring* s) {
    const int32_t m = s->Elem ? s->Elem->Model : 0;
    return m == 9 || m == 10 || m == 12;
}

// Weighted numerator of one share for an active spring of area a.
double Share_Term(Share share, const ContactSpring* s, double a) {
    const bool broken = s->BrokenIter >= 0;
    switch (share) {
        case Share::Broken:
            return broken && !On_Explosive(s) ? a : 0.0;
        case Share::Crack:
            return s->CrackIter >= 0 && !On_Explosive(s) ? a : 0.0;
        case Share::StrongDamage:
            return broken && Spring_Damage(s) >= 0.9 ? a : 0.0;
        case Share::WeakDamage:
            return broken && Spring_Damage(s) >= 0.1 ? a : 0.0;
        case Share::EquivCrack:
            return broken ? Spring_Damage(s) * a : 0.0;
        case Share::BrokenNow:
            return s->BrokenTypeNow > 0 ? a : 0.0;
    }
    return 0.0;
}

// Numerator over the active springs / the area of all springs; 0 without spring area.
double Area_Share(Share share) {
    double num = 0.0, den = 0.0;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        const double a = Spring_Area(s);
        den += a;
        if (s->Active == 1) num += Share_Term(share, s, a);
    }
    return den != 0.0 ? num / den : 0.0;
}

// 0.5 (s1² + s2²) / Ks + 0.5 n² / Kn over the active linked springs, the force taken in the
// target face's frame.
double Contact_Strain_Energy() {
    double sum = 0.0;
    for (const ContactSpring* s = Spring_List.first; s; s = s->Next) {
        if (s->Active != 1 || s->InContact != 1 || !s->TargetElem || s->TargetFace < 0 ||
            s->TargetFace >= s->TargetElem->TotalFace)
            continue;
        double local[3];
        Mat3_Mul_Vec(&s->TargetElem->Faces[s->TargetFace].Frame()[0][0], s->Force, local);
        sum += 0.5 * local[0] * local[0] / s->Ks + 0.5 * local[1] * local[1] / s->Ks +
               0.5 * local[2] * local[2] / s->Kn;
    }
    return sum;
}

double Spring_Global_Value(const std::string& k) {
    if (k == "gv_spring_broken_ratio") return Area_Share(Share::Broken);
    if (k == "gv_spring_crack_ratio") return Area_Share(Share::Crack);
    if (k == "gv_spring_strong_damage_ratio") return Area_Share(Share::StrongDamage);
    if (k == "gv_spring_weak_damage_ratio") return Area_Share(Share::WeakDamage);
    if (k == "gv_spring_equiv_crack_ratio") return Area_Share(Share::EquivCrack);
    if (k == "gv_sbr_now") return Area_Share(Share::BrokenNow);
    if (k == "gv_contact_strain_energy") return Contact_Strain_Energy();
    return 0.0;
}

}  // namespace

KELMOR_MODULE(spring_global_values) {
    modules.SetHook<kelmor::Hook::Spring_Global_Value>(&Spring_Global_Value);
}
