// The update of one material point by its model code, the failure test and the pre-check of
// the material numbers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/blocks/stress_update.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/user_law.h"
#include "kernel/mpm/mpm_laws.h"
#include "kernel/mpm/mpm_solver.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pp_laws.h"
#include "kernel/setup/material_tables.h"
#include "platform/numbers.h"

namespace {

double Step_Length() {
    return If_Virtural_Mass ? Virtural_Step : Time_Step;
}

// Zero strengths carry over to later steps, because the material block is rebuilt from the
// particle on each update. The friction angle is kept, so a failed particle still resists shear
// under pressure in the frictional laws.
void Fail_Particle(Ball& p) {
    p.Cohesion = 0.0;
    p.Tension = 0.0;
    p.FailType = 1;
    Renew_PP_Law_Values();
}

// The tables a model code reads, as (table size, entry number) pairs; false when one of them
// has no entry for the particle.
bool Has_Entries(const Ball& p, const char** table) {
    // Entry numbers start at 1 and index the table directly, so slot 0 is never accepted: a table
    // of size 3 offers entries 1 and 2. The lower bound is tested first, so a negative number
    // cannot turn into a huge unsigned one.
    auto in = [](std::size_t size, int32_t n) { return n >= 1 && static_cast<std::size_t>(n) < size; };
    switch (p.Cold().PcmmModel) {
        case MPM_JC:
            // The comma expression stores the table's name and then yields false, so the name is
            // written only when an entry is lacking.
            if (!in(JCMat_Table.size(), p.Cold().JCMatNo)) return *table = "Johnson-Cook", false;
            if (!in(MGMat_Table.size(), p.Cold().MGMatNo)) return *table = "Mie-Grueneisen", false;
            return true;
        case MPM_JWL:
            return in(JWLSource_Table.size(), p.Cold().JWLMatNo) || (*table = "JWL source", false);
        case MPM_Air:
            return in(AirMat_Table.size(), p.Cold().AirMatNo) || (*table = "air", false);
        case MPM_Landau:
            return in(LandauSource_Table.size(), p.Cold().LandauMatNo) || (*table = "Landau source", false);
        case MPM_HJC:
            return in(HJCMat_Table.size(), p.Cold().HJCMatNo) || (*table = "HJC", false);
        case MPM_JH2:
            return in(JH2Mat_Table.size(), p.Cold().JH2MatNo) || (*table = "JH2", false);
        case MPM_TCK:
        case MPM_KUS:
            return in(TCKUSMat_Table.size(), p.Cold().TCKUSMatNo) || (*table = "TCK-KUS", false);
        // The remaining models take their constants from the particle itself and need no table.
        default:
            return true;
    }
}

}  // namespace

// Gives a snapshot by value: a law can be run on an altered block without touching the particle,
// as the fluid model does with its shear modulus. FrictionAngle goes in as stored, and the laws
// treat it as a tangent.
MPMMaterialBlock MPM_Particle_Block(const Ball& p) {
    MPMMaterialBlock m;
    double* s = m.Slot;
    const BallCold& c = p.Cold();
    s[Mat_Young] = p.Young;
    s[Mat_Poisson] = p.Poisson;
    s[Mat_Cohesion] = p.Cohesion;
    s[Mat_Friction] = p.FrictionAngle;
    s[Mat_Tension] = p.Tension;
    s[Mat_Bulk] = c.BulkModulus;
    s[Mat_Shear] = c.ShearModulus;
    s[Mat_TensionCopy] = p.Tension;
    s[Mat_CohesionCopy] = p.Cohesion;
    s[Mat_BulkCopy] = c.BulkModulus;
    s[Mat_ShearCopy] = c.ShearModulus;
    s[Mat_ViscDamp] = p.ViscDamp;
    s[Mat_LocalDamp] = p.LocalDamp;
    s[Mat_Viscosity] = c.Viscosity;
    return m;
}

int MPM_Failure_Test(const MPMSolver& s, const double strain[6], const double plasticStrain[6],
                     const double stress[6], int32_t group) {
    (void)stress;
    // The group range includes both ends. A condition type other than 1 or 2, or fewer than two
    // limits, switches the test off.
    if (group < s.FailGroupLow || group > s.FailGroupUp) return 0;
    const double* T = s.FailCondType == 1 ? plasticStrain : s.FailCondType == 2 ? strain : nullptr;
    if (!T || s.FailParams.size() < 2) return 0;
    const double m = (T[0] + T[1] + T[2]) / 3.0;
    const double e = std::sqrt((T[0] - m) * (T[0] - m) + (T[1] - m) * (T[1] - m) + (T[2] - m) * (T[2] - m) +
                               2.0 * (T[3] * T[3] + T[4] * T[4] + T[5] * T[5]));
    double values[3] = {0, 0, 0};
    Cal_Principal_Values(T, values);
    // Reaching either limit is enough, and equality counts. A pure shear of 0.01 gives e = 0.0141
    // and fails against a first limit of 0.014. A first limit of 0 would fail every particle in
    // the group range, since e is never negative.
    return values[2] >= s.FailParams[1] || e >= s.FailParams[0] ? 1 : 0;
}

bool MPM_Update_Particle_Material(const MPMSolver& s, const double L[9], const double de[6], int32_t index,
                                  double viscous[6]) {
    Ball& p = Balls[static_cast<std::size_t>(index)];
    BallCold& c = p.Cold();
    // Most models never write this array, and the viscous law skips it at zero viscosity, so
    // clearing it keeps a previous particle's values out.
    for (int i = 0; i < 6; ++i) viscous[i] = 0.0;
    // Taken before the law runs, so a failure found in this step lowers the strengths only from
    // the next update on.
    const MPMMaterialBlock block = MPM_Particle_Block(p);
    const char* missing = nullptr;
    // A model without its table entry runs no law (the run pre-check refuses such particles).
    switch (Has_Entries(p, &missing) ? c.PcmmModel : 0) {
        case MPM_Linear:
            MPM_Law_Elastic(L, de, c.Strain, c.Stress, block);
            break;
        case MPM_DP:
            // The trial must come first: the correction returns the stress it finds and books the
            // drop as plastic strain.
            MPM_Law_Elastic(L, de, c.Strain, c.Stress, block);
            MPM_Law_DP(c.Stress, c.ContState, block);
            break;
        case MPM_MC:
            MPM_Law_Elastic(L, de, c.Strain, c.Stress, block);
            MPM_Law_MC(c.Stress, c.ContState, block);
            break;
        case MPM_SoftenMC:
            MPM_Law_Elastic(L, de, c.Strain, c.Stress, block);
            MPM_Law_SoftenMC(c.Stress, c.ContState, block);
            break;
        case MPM_ViscMC:
            // The viscous part is handed back separately, so the Mohr-Coulomb return sees the
            // elastic stress alone.
            MPM_Law_ElasticViscous(L, de, c.Strain, c.Stress, viscous, block);
            MPM_Law_MC(c.Stress, c.ContState, block);
            break;
        case MPM_Fluid: {
            MPMMaterialBlock fluid = block;
            // Without shear modulus the elastic step reduces to the bulk modulus times the
            // volumetric strain, equal in all three directions. Viscosity stays in the block and
            // supplies the shear resistance.
            fluid.Slot[Mat_Shear] = 0.0;
            fluid.Slot[Mat_ShearCopy] = 0.0;
            MPM_Law_ElasticViscous(L, de, c.Strain, c.Stress, viscous, fluid);
            if (c.Stress[0] + c.Stress[1] + c.Stress[2] > s.Settings.FluidTension)
                for (int i = 0; i < 3; ++i) c.Stress[i] = s.Settings.FluidTension;
            break;
        }
        case MPM_JC:
            MPM_Law_JC(de, p);
            break;
        case MPM_JWL:
        case MPM_Landau: {
            const bool jwl = c.PcmmModel == MPM_JWL;
            const double begin = jwl ? JWLSource_Table[static_cast<std::size_t>(c.JWLMatNo)].BeginTime
                                     : LandauSource_Table[static_cast<std::size_t>(c.LandauMatNo)].BeginTime;
            // Same arrival test as inside the laws. Testing here also skips their burn-out step,
            // so a particle the front has not reached is not switched off by it.
            if (MPM_Arrival_Time(p, c.PcmmModel) + begin < Time_Now) {
                if (jwl)
                    MPM_Law_JWL(de, p);
                else
                    MPM_Law_Landau(de, p);
            }
            break;
        }
        case MPM_Air:
            MPM_Law_Air(de, p);
            break;
        case MPM_HJC:
            MPM_Law_HJC(de, p);
            break;
        case MPM_JH2:
            MPM_Law_JH2(de, p);
            break;
        case MPM_TCK:
        case MPM_KUS:
            MPM_Law_TCK_KUS(L, de, p);
            break;
        case MPM_Young:
            MPM_Law_Young(L, de, p);
            break;
        case MPM_Custom: {
            // Leaves before the failure test, with the particle unchanged and viscous already
            // zeroed.
            if (!UserLaw_Loaded()) return false;
            // The user law receives particle numbers counted from 1, while Balls is indexed from
            // 0.
            const std::vector<int32_t> ids{index + 1};
            double grad[9], inc[6];
            // The inputs are const here, so the user law gets copies and cannot alter the caller's
            // arrays.
            std::copy(L, L + 9, grad);
            std::copy(de, de + 6, inc);
            UserLaw_MPM_Call(Step_Length(), ids, grad, inc, c.Strain, c.Stress, c.ContState, c.ContAux);
            // The user law reports failure by raising one of the first three auxiliary values to
            // 1. This path removes the strengths but leaves Model as it is, unlike the failure
            // test below.
            if (c.ContAux[0] >= 1.0 || c.ContAux[1] >= 1.0 || c.ContAux[2] >= 1.0) Fail_Particle(p);
            break;
        }
        default:
            break;
    }
    // Runs on the strains just updated, and also for particles whose model ran no law.
    if (MPM_Failure_Test(s, c.Strain, c.ContState, c.Stress, p.Group) == 1) {
        Fail_Particle(p);
        p.Model = 0;
    }
    return true;
}

int MPM_Pre_Check() {
    // A missing grid matters only when at least one live particle exists, so an empty model
    // passes.
    if (MPM.Cells.empty() &&
        std::any_of(Balls.begin(), Balls.end(), [](const Ball& p) { return Ball_Is_Live(p); })) {
        Kernel_MessageBox(
            Kernel_Tr("Error! The material points have no background grid to move on (Particle_Cal_Type 4); "
                      "set it with "
                      "mpm.SetBackGrid(iType, fLength, afMinCoord[3], aiNoDiv[3]) first. A model of plain "
                      "particles needs dyna.Set(\"Particle_Cal_Type 1\"): dyna.Clear() keeps the particle "
                      "kind of the model before.",
                      "错误! 物质点没有背景网格（Particle_Cal_Type 4）；请先用mpm.SetBackGrid(iType, "
                      "fLength, afMinCoord[3], "
                      "aiNoDiv[3])设置背景网格。普通颗粒模型需要dyna.Set(\"Particle_Cal_Type 1\")："
                      "dyna.Clear()保留之前模型的颗粒计算类型。"));
        return -1;
    }
    for (const Ball& p : Balls) {
        // Particles that are not live may carry unbound material numbers without stopping the run.
        if (!Ball_Is_Live(p)) continue;
        const char* table = nullptr;
        if (Has_Entries(p, &table)) continue;
        Kernel_MessageBox(tovrix::FormatC(
            "Error! The material points of group %d use MPM model %d, but no %s material has been bound to "
            "them; please bind one first.",
            p.Group, p.Cold().PcmmModel, table));
        // Stops at the first particle without an entry, so several unbound groups are reported one
        // per attempt.
        return -1;
    }
    return 0;
}
