/*
 * Turns a monitor keyword into one number for the whole model. The keyword table decides what is
 * accepted and also supplies the list of names shown on a refusal. Accepted words are then
 * dispatched by exact name or prefix: unbalance ratios are read from the solver state, block and
 * pore fluid sums are gathered by walking the element or node list, and spring, particle and
 * fracture-seepage values come through hooks. The sums are not cached, so each request costs a
 * full walk.
 */
#include "kernel/output/global_monitors.h"

#include <algorithm>
#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/accepted_names.h"
#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/output/monitors.h"
#include "platform/numbers.h"

namespace {

// A new word needs an entry here and a branch in Global_Get_Monitor_Value that its name reaches;
// with the entry alone it is accepted but yields 0.
const char* const Global_Words[] = {"gv_solid_unbal",
                                    "gv_fluid_unbal",
                                    "gv_anchor_unbal",
                                    "gv_spring_broken_ratio",
                                    "gv_spring_crack_ratio",
                                    "gv_spring_strong_damage_ratio",
                                    "gv_spring_weak_damage_ratio",
                                    "gv_spring_equiv_crack_ratio",
                                    "gv_block_broken_ratio",
                                    "gv_block_crack_ratio",
                                    "gv_block_equiv_frac_volume",
                                    "gv_block_strong_damage_ratio",
                                    "gv_block_weak_damage_ratio",
                                    "gv_block_equiv_crack_ratio",
                                    "gv_sbr_now",
                                    "gv_bbr_now",
                                    "gv_ball_unbal",
                                    "gv_ball_failure_num",
                                    "gv_ball_tensile_failure_num",
                                    "gv_ball_shear_failure_num",
                                    "gv_ball_tensile_damage",
                                    "gv_ball_shear_damage",
                                    "gv_ball_combined_damage",
                                    "gv_block_strain_energy",
                                    "gv_block_kinetic_energy",
                                    "gv_block_gravity_energy",
                                    "gv_contact_strain_energy",
                                    "gv_fluid_total_mass",
                                    "gv_fluid_saturation_volume",
                                    "gv_fracsp_total_mass",
                                    "gv_fracsp_eff_rad"};

// numerator / denominator, 0 for an empty denominator.
double Ratio(double num, double den) {
    return den != 0.0 ? num / den : 0.0;
}

double Element_Damage(const BlockElement* e) {
    if (e->MatCold().Cohesion0 > 0.0 && e->MatCold().Tension0 > 0.0)
        return 1.0 - (e->Cohesion / e->MatCold().Cohesion0) * (e->Tension / e->MatCold().Tension0);
    return 1.0;
}

bool Live(const BlockElement* e) {
    return e->IfUsed == 1;
}

// The volume of elements not in use enters the denominator but never the numerator. With a broken
// live element of volume 2, an intact one of 3 and an unused one of 5, the broken ratio is 2 / 10
// = 0.2.
double Block_Term(const std::string& k) {
    double num = 0.0, den = 0.0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        const double V = e->Volume;
        den += V;
        if (!Live(e)) continue;
        const double De = Element_Damage(e);
        // Only the equivalent sums use the clamped damage, so a negative value cannot reduce them.
        // The strong and weak counts compare the raw value, and they overlap: damage 0.95 counts
        // in both.
        const double clamped = std::clamp(De, 0.0, 1.0);
        if (k == "gv_block_broken_ratio" && e->FailIter >= 0)
            num += V;
        else if (k == "gv_block_crack_ratio" && (e->Cohesion < 1e-12 || e->Tension < 1e-12))
            num += V;
        else if ((k == "gv_block_equiv_frac_volume" || k == "gv_block_equiv_crack_ratio"))
            num += clamped * V;
        else if (k == "gv_block_strong_damage_ratio" && De >= 0.9)
            num += V;
        else if (k == "gv_block_weak_damage_ratio" && De >= 0.1)
            num += V;
        else if (k == "gv_bbr_now" && (e->State == 1 || e->State == 2))
            num += V;
    }
    // The equivalent volume is returned in volume units, while the other words are divided by the
    // total volume.
    return k == "gv_block_equiv_frac_volume" ? num : Ratio(num, den);
}

double Strain_Energy() {
    double sum = 0.0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        // Skipped elements never reach the divisions by the moduli below.
        if (!Live(e) || e->Model == 0) continue;
        const double E = e->Young, nu = e->Poisson, G = e->Shear, V = e->Volume;
        const double* s = e->Stress;
        // Normal strains are recovered from the current stress by isotropic Hooke's law, so
        // plastic strain adds nothing. For stress (10, 0, 0), E = 100 and nu = 0.25, exx is 0.1
        // and the normal part of the energy is 0.5 * V * 1.
        const double exx = (s[0] - nu * (s[1] + s[2])) / E;
        const double eyy = (s[1] - nu * (s[2] + s[0])) / E;
        const double ezz = (s[2] - nu * (s[1] + s[0])) / E;
        sum += 0.5 * V * (s[0] * exx + s[1] * eyy + s[2] * ezz) +
               V * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]) / (4 * G);
    }
    return sum;
}

double Node_Term(const std::string& k) {
    double sum = 0.0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next) {
        // Nodes that belong to no element are left out of all four sums.
        if (n->NeighborElems.empty()) continue;
        if (k == "gv_block_kinetic_energy") {
            // The kinetic energy follows the mass chosen by the virtual mass switch; the gravity
            // term below uses Mass() in either case.
            const double m = If_Virtural_Mass ? n->VMass() : n->Mass();
            const double* v = n->Velocity();
            sum += 0.5 * m * (v[1] * v[1] + v[0] * v[0] + v[2] * v[2]);
        } else if (k == "gv_block_gravity_energy") {
            double dot = 0.0;
            // Energy is measured from the initial position: with gravity -10 along z, a node that
            // sank by 2 gives -10 * 2 = -20 per unit mass.
            for (int i = 0; i < 3; ++i) dot += Gravity[i] * (n->Coord0[i] - n->Coord()[i]);
            sum += n->Mass() * dot;
        } else if (k == "gv_fluid_total_mass") {
            const NodePoreData p = n->PoreData ? *n->PoreData : NodePoreData{};
            sum += p.FDensity * std::clamp(p.Sat, 0.0, 1.0) * n->NodeVolume * p.Porosity;
            // The fluid the solid absorbed (absorption option 1 keeps its volume per node).
            if (If_Cal_AbsorbErosion && static_cast<int>(AbsorbErosion_Par[0]) == 1)
                sum += p.FDensity * p.SatDurTime;
        } else if (k == "gv_fluid_saturation_volume") {
            // A node counts with its whole volume or not at all; at saturation 0.99 it adds
            // nothing.
            if (n->PoreData && n->PoreData->Sat >= 1.0) sum += n->NodeVolume;
        }
    }
    return sum;
}

}  // namespace

bool Is_Global_Monitor_Keyword(const std::string& k) {
    return std::find(std::begin(Global_Words), std::end(Global_Words), k) != std::end(Global_Words);
}

// An unknown keyword raises a message box and returns 0, which is also a valid reading, so callers
// that must tell them apart should test with Is_Global_Monitor_Keyword first.
double Global_Get_Monitor_Value(const std::string& k) {
    if (!Is_Global_Monitor_Keyword(k)) {
        Kernel_MessageBox(
            tovrix::FormatC(Kernel_Tr("There is no monitor quantity %s!", "没有 %s 这样的监测信息编号!"),
                            k.c_str()) +
            Accepted_Names(Global_Monitor_Words(), k));
        return 0.0;
    }
    // These exact names come before the prefix tests because gv_ball_unbal would otherwise match
    // the gv_ball_ prefix and go to the particle hook.
    if (k == "gv_solid_unbal") return Solid_Unbal_Ratio;
    if (k == "gv_fluid_unbal") return Pore_Unbal_Ratio;
    if (k == "gv_anchor_unbal") return Bar_Unbal_Ratio;
    if (k == "gv_ball_unbal") return Particle_Unbal_Ratio;
    // rfind with position 0 is a starts-with test; the two words that lack the spring prefix are
    // named one by one.
    if (k.rfind("gv_spring_", 0) == 0 || k == "gv_sbr_now" || k == "gv_contact_strain_energy")
        return kelmor::Call_Hook<kelmor::Hook::Spring_Global_Value>(k);
    // The three energy words share the block prefix but have no case in Block_Term, which would
    // return 0 for them, so they are excluded here and handled further down.
    if (k.rfind("gv_block_", 0) == 0 && k != "gv_block_strain_energy" && k != "gv_block_kinetic_energy" &&
        k != "gv_block_gravity_energy")
        return Block_Term(k);
    if (k == "gv_bbr_now") return Block_Term(k);
    if (k == "gv_block_strain_energy") return Strain_Energy();
    if (k == "gv_block_kinetic_energy" || k == "gv_block_gravity_energy") return Node_Term(k);
    if (k == "gv_fluid_total_mass" || k == "gv_fluid_saturation_volume")
        return Config_PoreSeepage ? Node_Term(k) : 0.0;
    if (k.rfind("gv_ball_", 0) == 0) return kelmor::Call_Hook<kelmor::Hook::Particle_Global_Value>(k);
    // 0 with Config_FracSeepage off (a switch of the fracture-seepage model).
    if (k.rfind("gv_fracsp_", 0) == 0) return kelmor::Call_Hook<kelmor::Hook::FracSeepage_Global_Value>(k);
    return 0.0;
}

// The views point at string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> Global_Monitor_Words() {
    return {std::begin(Global_Words), std::end(Global_Words)};
}
