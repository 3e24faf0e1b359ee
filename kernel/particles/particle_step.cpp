#include "kernel/particles/particle_step.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/node_step_sums.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/fragment_flight.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_conditions.h"
#include "kernel/particles/particle_dyna_conditions.h"
#include "kernel/particles/particle_motion.h"
#include "kernel/particles/particle_pore_coupling.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pcmm_elements.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/particles/pp_forces.h"
#include "platform/numbers.h"

namespace {

// Says once a run that the particles' contacts lowered the kernel's step.
bool Step_Lowered_Said = false;

bool Renewal_Cycle() {
    return Particle_Renew_Interval >= 1 && Iter_Now != 0 && Iter_Now % Particle_Renew_Interval == 0;
}

// Plain particles also renew their contacts once a particle has moved half the contact tolerance
// since the last search: two particles closing on each other then cannot pass from beyond the
// tolerance into overlap unseen, which would start their contact deep in overlap and throw them
// apart with energy they never had.
bool Travel_Renewal() {
    return Particle_Cal_Type == 1 && MaxMoveSinceSearch > 0.5 * Contact_Detect_Tol;
}

bool Selected(const double* x) {
    const double* box = Particle_Out_Box;
    const bool inside = x[0] >= box[0] && x[0] <= box[1] && x[1] >= box[2] && x[1] <= box[3] &&
                        x[2] >= box[4] && x[2] <= box[5];
    return Particle_Out_Inside == 0 ? !inside : inside;
}

// The particle stress and strain of a plain cycle, formed when first read.
void Post_Process() {
    Mark_Particle_Stress_Pending(If_Cal_FEM_DEM_Evolvement != 1);
}

void Plain_Step() {
    if (If_Particle_Cal_Rolling == 1) {
        const bool springs = If_Particle_Cal_Torsion_Spring == 1;
        if (springs)
            DEM_Cal_PP_Contact_Rolling_Springs();
        else
            DEM_Cal_PP_Contact_Rolling();
        DEM_PB_Contact_Step();
        kelmor::Call_Hook<kelmor::Hook::DEM_Cal_PF_Contact>();
        if (springs) DEM_Cal_Rotation_Spring_Rest();
        if (If_Par_Quiet_Bound == 1) DEM_Cal_Quiet_Bound();
        DEM_Cal_Movement_Rotation();
    } else {
        DEM_Cal_PP_Contact();
        DEM_PB_Contact_Step();
        kelmor::Call_Hook<kelmor::Hook::DEM_Cal_PF_Contact>();
        if (If_Par_Quiet_Bound == 1) DEM_Cal_Quiet_Bound();
        DEM_Cal_Movement();
    }
    Post_Process();
}

bool Particles_On() {
    return If_Cal_Particle == 1;
}

void Particle_Cycle_Step() {
    DEM_Solver();
}

bool Unset(double v) {
    return v == -1.0 || std::isnan(v);
}

}  // namespace

extern "C" {

void DEM_Check_Out_Of_Range() {
    if (Particle_Out_Kill <= 0) return;
    if (ParticleOutMass < 1e-20) ParticleOutStopPending = 0;
    const int32_t count = static_cast<int32_t>(Balls.size());
    Ball* balls = Balls.data();
    double added = 0.0;
    double sums[1] = {};
    kelmor::Ordered_Static_Sums(
        static_cast<long>(count), count > Particle_Parallel_Min, sums, [&](long each, double* part) {
            const int32_t i = static_cast<int32_t>(each);
            Ball& b = balls[i];
            if (!Ball_Is_Live(b) || !Selected(b.Centroid)) return;
            if (Particle_Out_Kill == 1) b.Model = 0;
            // A particle's mass enters the sum once, however many cycles it stays
            // selected.
            if (Particle_Out_Stop_Cal && b.Group >= Particle_Out_Stop_Group_From &&
                b.Group <= Particle_Out_Stop_Group_To && !b.Cold().OutOfRangeCounted) {
                b.Cold().OutOfRangeCounted = 1;
                part[0] += b.Mass;
            }
        });
    added += sums[0];
    ParticleOutMass += added;
    if (added > 0.0 && ParticleOutMass > Particle_Out_Stop_Par) ParticleOutStopPending = 1;
    if (ParticleOutStopPending == 1) {
        Out_Range_Stop = 1;
        ParticleOutMass = 0.0;
    }
}

void DEM_Solver() {
    if (Balls.empty()) return;
    // A plain step replaces pending stresses nobody read; the other kinds write their own.
    if (Particle_Cal_Type == 1)
        Drop_Pending_Particle_Stress();
    else
        Settle_Particle_Stress();
    DEM_Check_Out_Of_Range();
    if (Particle_Cal_Type < 3) {
        // Plain particles (1) and PCMM (2); other values below 3 stop after the boundaries.
        // A search for the particles' travel keeps the block grid of the last regular renewal.
        const bool regular = Renewal_Cycle();
        const bool renew = regular || Travel_Renewal();
        if (renew) DEM_Cell_Mapping();
        if (regular && (Total_Spring_Num == 0 || Mechanic_Cal == 0) && Total_Block_Num > 0)
            ResetElemCellKernel();
        DEM_Cal_DynaBound();
        if (Particle_Cal_Type == 1) {
            if (renew) {
                DEM_Find_Contact_All();
                Renew_Particle_Time_Step();
            }
            Plain_Step();
        } else if (Particle_Cal_Type == 2) {
            // The PCMM force pass renews its own particle contacts and elements.
            if (Renewal_Cycle()) {
                DEM_Find_PB_Contact();
                kelmor::Call_Hook<kelmor::Hook::DEM_Find_PF_Contact>();
            }
            DEM_PCMM_Cal_Force();
            DEM_Cal_PB_Contact();
            kelmor::Call_Hook<kelmor::Hook::DEM_Cal_PF_Contact>();
            DEM_Cal_Movement();
        }
    } else if (Particle_Cal_Type == 3) {
        DEM_PFLY_Collect_Active();
        DEM_PFLY_Record_Target_Hits();
    } else if (Particle_Cal_Type == 4) {
        // The material points: the block and face contacts load them, the background grid moves them.
        if (Renewal_Cycle()) {
            if (Total_Spring_Num == 0 || Mechanic_Cal == 0) ResetElemCellKernel();
            DEM_Find_PB_Contact();
            kelmor::Call_Hook<kelmor::Hook::DEM_Find_PF_Contact>();
        }
        DEM_Cal_DynaBound();
        if (!Elem_Vector.empty()) DEM_Cal_PB_Contact();
        kelmor::Call_Hook<kelmor::Hook::DEM_Cal_PF_Contact>();
        kelmor::Call_Hook<kelmor::Hook::MPM_Step>();
    }
    if (Par_PoreSp_Couple_Option > 0 && Config_PoreSeepage == 1 && Mechanic_Cal == 0)
        Ball_PoreSeepage_Couple();
}

double API_ParticleSolver() {
    if (Particles_On()) DEM_Solver();
    return Particle_Unbal_Ratio;
}

double API_DEM_Cal_Movement() {
    if (!Particles_On()) return Particle_Unbal_Ratio;
    if (If_Particle_Cal_Rolling == 1)
        DEM_Cal_Movement_Rotation();
    else
        DEM_Cal_Movement();
    return Particle_Unbal_Ratio;
}

int API_DEM_CellMapping() {
    if (Particles_On()) DEM_Cell_Mapping();
    return 0;
}

int API_DEM_PostProcess() {
    if (!Particles_On()) return 0;
    if (Particle_Cal_Type == 1) {
        Post_Process();
        Settle_Particle_Stress();
    }
    DEM_Check_Out_Of_Range();
    return 0;
}

int API_DEM_Find_ContactAll() {
    if (Particles_On()) DEM_Find_Contact_All();
    return 0;
}

int API_DEM_Find_PP_Contact() {
    if (Particles_On()) DEM_Find_PP_Contact();
    return 0;
}

int API_DEM_Cal_PP_Contact() {
    if (!Particles_On()) return 0;
    if (If_Particle_Cal_Rolling == 1)
        DEM_Cal_PP_Contact_Rolling();
    else
        DEM_Cal_PP_Contact();
    return 0;
}

int API_DEM_Cal_Rotation_Spring() {
    if (Particles_On() && If_Particle_Cal_Rolling == 1 && If_Particle_Cal_Torsion_Spring == 1)
        DEM_Cal_Rotation_Spring();
    return 0;
}

}  // extern "C"

// The virtual mass of a particle with a viscous dashpot: VMass = Kn (2.5 Kt with rolling, when
// larger) makes Virtural_Step 1 the bound 2 / sqrt(4 Kn / m) of its own stiffness; the dashpot of
// a pair of equal particles (ratio zeta sqrt(2)) lowers that bound by f = sqrt(1 + 2 zeta^2) -
// zeta sqrt(2), which m = Kn / f^2 makes up. 0 without a dashpot.
static double Damped_Virtual_Mass(const Ball& b) {
    const double zeta = b.ViscDamp > 0.0 && std::isfinite(b.ViscDamp) ? b.ViscDamp : 0.0;
    if (zeta == 0.0) return 0.0;
    double k = b.Kn;
    if (If_Particle_Cal_Rolling == 1 && 2.5 * b.Kt > k) k = 2.5 * b.Kt;
    const double z = 1.4142135623730951 * zeta;
    const double f = std::sqrt(1.0 + z * z) - z;
    return k > 0.0 ? k / (f * f) : 0.0;
}

int Particle_Pre_Check() {
    Particle_Divergence_Reset();
    Step_Lowered_Said = false;
    Particle_Cell_Run_Start();
    if (Balls.empty() || !Particles_On()) return 0;
    if (Particle_Cal_Type == 3) return Flight_Pre_Check();
    if (Particle_Cal_Type == 2 && Pcmm_Pre_Check() != 0) return -1;
    if (Particle_Cal_Type < 1 || Particle_Cal_Type > 4) {
        Kernel_MessageBox(tovrix::FormatC(
            "Error! Particle calculation type %d is not available in this version; please set "
            "Particle_Cal_Type to 1 to 4.",
            Particle_Cal_Type));
        return -1;
    }
    if (Particle_Cal_Type == 4 && kelmor::Call_Hook<kelmor::Hook::MPM_Pre_Check>() != 0) return -1;
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        if (!Ball_Is_Live(b)) continue;
        const char* missing = nullptr;
        if (Unset(b.Mass) || !(b.Mass > 0.0))
            missing = "mass";
        else if (Unset(b.Kn) || Unset(b.Kt))
            missing = "contact stiffness";
        else if (Unset(b.LocalDamp))
            missing = "local damping";
        if (missing) {
            Kernel_MessageBox(tovrix::FormatC(
                "Error! The %s of particle %d has not been set; please assign the particle material first.",
                missing, static_cast<int>(i + 1)));
            return -1;
        }
    }
    if (If_Virtural_Mass == 1 && Particle_Cal_Type == 1)
        for (Ball& b : Balls)
            if (Ball_Is_Live(b)) b.VMass = std::fmax(b.VMass, Damped_Virtual_Mass(b));
    return 0;
}

namespace {

double Series_Stiffness(double a, double b) {
    return 1.0 / (1.0 / a + 1.0 / b);
}

// The stiffness of a particle's contacts with block faces, edges and nodes: its own, or the global
// contact material's when that is in use (as the block contact passes take them).
double Block_Contact_Kn(const Ball& b) {
    return If_Contact_Use_GlobMat == 1 ? GlobMat_Kn : b.Kn;
}

double Block_Contact_Kt(const Ball& b) {
    return If_Contact_Use_GlobMat == 1 ? GlobMat_Kt : b.Kt;
}

constexpr double Sqrt2 = 1.4142135623730951;

// A particle's viscous damping ratio as the contact passes take it: 0 when unset or not above 0.
double Damping_Ratio(double zeta) {
    return zeta > 0.0 && std::isfinite(zeta) ? zeta : 0.0;
}

// What a particle's block contacts add at the block nodes they load, for the nodal bound of the
// block step and the virtual masses: k w_j (1 + sum w) on node j of a contact with the weights w
// (the larger of its normal and shear stiffness k), as a contact spring adds at its target nodes,
// and its viscous dashpot 2 zeta sqrt(m kn) shared the same way.
void Particle_Node_Sums(NodeStepSums& sums) {
    if (If_Cal_Particle != 1 || Particle_Cal_Type == 3) return;
    for (const Ball& b : Balls) {
        if (!Ball_Is_Live(b)) continue;
        const double k = std::fmax(Block_Contact_Kn(b), Block_Contact_Kt(b));
        const double zeta = Damping_Ratio(b.ViscDamp);
        const double kn = Block_Contact_Kn(b);
        const double c = zeta > 0.0 && kn > 0.0 && b.Mass > 0.0 ? 2.0 * zeta * std::sqrt(b.Mass * kn) : 0.0;
        auto add = [&](const BlockNode* n, double share) {
            sums.AddStiffness(n, k * share);
            if (c > 0.0) sums.AddDashpot(n, c * share);
        };
        for (const PBContact& contact : b.PBContacts) {
            const BlockElement* e = PB_Element(contact.NeighbourID);
            if (!e || e->Model == 0 || contact.NeighbourFaceID < 0 || contact.NeighbourFaceID >= e->TotalFace)
                continue;
            const ElemFace& face = e->Faces[contact.NeighbourFaceID];
            const int32_t count = std::min<int32_t>(face.NodeCount, 4);
            double weights = 0.0;
            for (int32_t j = 0; j < count; ++j) weights += std::fabs(contact.WeightValue[j]);
            for (int32_t j = 0; j < count; ++j)
                add(e->Nodes[face.Nodes[j]], std::fabs(contact.WeightValue[j]) * (1.0 + weights));
        }
        for (const PBNContact& contact : b.PBNContacts) add(PB_Node(contact.Node), 2.0);
        for (const PBEContact& contact : b.PBEContacts) {
            const double weights = std::fabs(contact.WeightValue[0]) + std::fabs(contact.WeightValue[1]);
            add(PB_Node(contact.NodeA), std::fabs(contact.WeightValue[0]) * (1.0 + weights));
            add(PB_Node(contact.NodeB), std::fabs(contact.WeightValue[1]) * (1.0 + weights));
        }
    }
}

// The damped step of the central difference for the undamped bound lambda and the damping ratio
// z of the odd-even mode: 2 / sqrt(lambda) (sqrt(1 + z^2) - z), the step of m >= k dt^2 / 4 +
// c dt / 2 for one degree of freedom (Damped_Node_Step).
double Damped_Step(double lambda, double z) {
    const double undamped = 2.0 / std::sqrt(lambda);
    return z > 0.0 ? undamped * (std::sqrt(1.0 + z * z) - z) : undamped;
}

// The critical step of particle i with mass m (the motion's) over the contacts it carries now, by
// the energy bound of the central difference: each contact's stiffness acts on the difference of
// its two ends, and (a - b)^2 <= 2 a^2 + 2 b^2, so lambda_max <= max over particles of S / m for
// the row sum S of its contacts: 2 (kn + kt) for a particle contact (kn, kt its law's, the two
// particles' in series), kn + kt against a rigid face or block; with rolling the contact point's
// rotation adds to its slip, doubling the shear term, and the rotation row, against the
// rotational inertia m x InertiaFactor, takes 4 kt r^2 (2 kt r^2 on a face or block) and twice a
// bond's moment stiffness. A contact's viscous dashpot, c = 2 zeta sqrt(m' kn) on the normal
// relative speed (m' the pair's mean mass, zeta the pair's mean ratio), damps the pair's own
// motion, of reduced mass mu, with the ratio c / (2 sqrt(mu kn)) = zeta sqrt(m' / mu): zeta
// sqrt(2) for two equal particles, zeta against a rigid face, and, the face's mass unknown, zeta
// sqrt(2) against a block. The most damped contact gives the ratio of Damped_Step; HUGE_VAL
// without contacts.
double Contact_Critical_Step(const Ball* balls, const Ball& b, double m, bool virtualMass) {
    const bool rolling = If_Particle_Cal_Rolling == 1;
    const bool springs = rolling && If_Particle_Cal_Torsion_Spring == 1;
    const double shear = rolling ? 2.0 : 1.0;
    const double r2 = b.Rad * b.Rad;
    const double zeta = Damping_Ratio(b.ViscDamp);
    double T = 0.0, R = 0.0, z = 0.0;
    // Material points keep the particle contacts they were made with, but no pass loads them.
    const bool points = Particle_Cal_Type == 4;
    for (const PPContact& c : b.PP()) {
        if (points) break;
        const Ball& o = balls[c.NeighbourID];
        if (!Ball_Is_Live(o)) continue;
        const bool own = c.IfIniContact == 1;
        const double kn = own && c.Kn != -1.0 ? c.Kn : Series_Stiffness(b.Kn, o.Kn);
        const double kt = own && c.Kt != -1.0 ? c.Kt : Series_Stiffness(b.Kt, o.Kt);
        T += 2.0 * (kn + shear * kt);
        const double pairZeta = 0.5 * (b.ViscDamp + o.ViscDamp);
        const double other = virtualMass ? o.VMass : o.Mass;
        if (pairZeta > 0.0 && other > 0.0) {
            // zeta sqrt(m' / mu) with m' = (m + o) / 2 and mu = m o / (m + o)
            const double ratio = pairZeta * (m + other) / std::sqrt(2.0 * m * other);
            if (ratio > z) z = ratio;
        }
        if (!rolling) continue;
        R += 4.0 * kt * r2;
        if (springs && own && c.RotaSpringFailType == 0) {
            const double r = 0.5 * (b.Rad + o.Rad);
            const double A = b.Type == 2 ? Pi * r * r : 2.0 * r;
            const double I = 0.5 * (b.In_I + o.In_I);
            const double kb = I * Series_Stiffness(b.Kn, o.Kn) / A;
            const double kr = 2.0 * I * Series_Stiffness(b.Kt, o.Kt) / A;
            R += 2.0 * std::fmax(kb, kr);
        }
    }
    // A rigid face holds still; a block face, edge or node moves with its nodes, whose weights sum to
    // 1, and (a - sum w_j b_j)^2 <= 2 (a^2 + sum w_j b_j^2) doubles the particle's share.
    const double kn = Block_Contact_Kn(b), kt = Block_Contact_Kt(b);
    const double faces = static_cast<double>(b.PFContacts.size());
    const double blocks =
        static_cast<double>(b.PBContacts.size() + b.PBNContacts.size() + b.PBEContacts.size());
    T += faces * (b.Kn + shear * b.Kt) + 2.0 * blocks * (kn + shear * kt);
    if (faces > 0.0 && zeta > z) z = zeta;
    if (blocks > 0.0 && Sqrt2 * zeta > z) z = Sqrt2 * zeta;
    if (rolling) R += faces * 2.0 * b.Kt * r2 + 2.0 * blocks * 2.0 * kt * r2;
    double lambda = T / m;
    if (rolling && b.InertiaFactor > 0.0) lambda = std::fmax(lambda, R / (m * b.InertiaFactor));
    if (!(lambda > 0.0)) return HUGE_VAL;
    return Damped_Step(lambda, z);
}

// The rotation of a particle with rolling on its own stiffness: four times the row of one face
// contact (2 kt r^2 against m x InertiaFactor), as 4 Kn bounds its translation in 0.9 sqrt(m / Kn).
double Rolling_Plain_Lambda(const Ball& b, double m) {
    if (!(b.InertiaFactor > 0.0) || !(b.Kt > 0.0)) return 0.0;
    return 4.0 * 2.0 * b.Kt * b.Rad * b.Rad / (m * b.InertiaFactor);
}

// A particle's bound on its own stiffness: 0.9 sqrt(m / Kn), the step of 4 Kn on m; with rolling
// also the rotation of Rolling_Plain_Lambda; with a viscous dashpot the damped step of a pair of
// equal particles (ratio zeta sqrt(2), Contact_Critical_Step).
double Own_Stiffness_Step(const Ball& b, double m) {
    const double zeta = Damping_Ratio(b.ViscDamp);
    const bool rolling = If_Particle_Cal_Rolling == 1;
    if (zeta == 0.0 && !rolling) return 0.9 * std::sqrt(m / b.Kn);
    const double lambda = std::fmax(4.0 * b.Kn / m, rolling ? Rolling_Plain_Lambda(b, m) : 0.0);
    return 0.9 * Damped_Step(lambda, Sqrt2 * zeta);
}

}  // namespace

double Particle_Stable_Step(double step, bool virtualMass) {
    const Ball* balls = Balls.data();
    // Material points touch no other point: the grid's term bounds them, their block and face
    // contacts here.
    const bool points = Particle_Cal_Type == 4;
    for (const Ball& b : Balls) {
        const double m = virtualMass ? b.VMass : b.Mass;
        if (!Ball_Is_Live(b) || !(m > 0.0) || !(b.Kn > 0.0)) continue;
        if (!points) {
            const double t = Own_Stiffness_Step(b, m);
            if (t < step) step = t;
        }
        // A particle with several contacts: their stiffness together.
        const double c = 0.9 * Contact_Critical_Step(balls, b, m, virtualMass);
        if (c < step) step = c;
    }
    return step;
}

void Renew_Particle_Time_Step() {
    if (!Particles_On() || Balls.empty() || !kelmor::Call_Hook<kelmor::Hook::Time_Step_Is_Kernel_Made>())
        return;
    const double before = Time_Step;
    if (!kelmor::Call_Hook<kelmor::Hook::Lower_Kernel_Time_Step>(Particle_Stable_Step(HUGE_VAL, false)) ||
        Step_Lowered_Said)
        return;
    Step_Lowered_Said = true;
    Message_Buffer += tovrix::FormatC(
        Kernel_Tr(
            "The time step is lowered from %e s to %e s: the particles' contacts found in the run "
            "stiffen them together beyond the step computed before.\r\n",
            "时步由 %e 秒降为 %e 秒：计算中新出现的颗粒接触使颗粒的总刚度超出此前计算时步所允许的范围。\r\n"),
        before, Time_Step);
    Flush_Message_To_Host();
}

double Particle_Time_Step_Term(double step) {
    if (!Particles_On()) return step;
    return Particle_Stable_Step(step, false);
}

KELMOR_MODULE(particle_step) {
    modules.SetCycleStep(kelmor::CycleSlot::Particles, &Particle_Cycle_Step, &Particles_On);
    modules.SetPreCheck(kelmor::PreCheckSlot::Particles, &Particle_Pre_Check);
    modules.SetTimeStepTerm(kelmor::TimeStepSlot::Particles, &Particle_Time_Step_Term);
    modules.SetHook<kelmor::Hook::TimeStep_Particle_Node_Sums>(&Particle_Node_Sums);
}
