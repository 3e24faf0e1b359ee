// One step of the material point method: particles to cells, transfer to the grid, the cell
// stress kernels of modes 1 to 3, the node motion, the particles from the grid and the clearing.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "kernel/core/divergence.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/target_clones.h"
#include "kernel/core/team_size.h"
#include "kernel/core/user_law.h"
#include "kernel/mpm/mpm_laws.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/growth_watch.h"
#include "kernel/particles/pp_laws.h"

namespace {

// Mass, virtual mass, damping, external force, momentum, then the mass and momentum of the
// particles that fix each component.
constexpr int kTransferValues = 15;
// With this many moving nodes or fewer, MPM_Update_Grid_Nodes asks for its sums without the
// parallel flag.
constexpr long kParallelMin = 32;

// The points' growth test (GrowthWatch) on their velocity increments from the grid.
GrowthWatch Point_Growth;

// The passes take their dt from here, so the corner increments that strain the particles and the
// motion that moves them belong to the same step.
double Step_Length() {
    return If_Virtural_Mass ? Virtural_Step : Time_Step;
}

// Natural coordinates of a point in a cell and the shape functions of its corners.
void Shape_At(const MPMSolver& s, const MPMGridCell& c, const double* x, double N[8]) {
    // Corner 0 must be the corner with the lowest coordinates: x = c0 maps to -1 and x = c0 + h to
    // 1. With c0 = 4, h = 2 and x = 4.5 the result is 2 * 0.5 / 2 - 1 = -0.5. For a square only
    // N[0] to N[3] are filled, so callers may read no further than Corners().
    const double* c0 = s.Nodes[static_cast<std::size_t>(c.Nodes[0])].Coord;
    const double h = s.CellLength;
    double xi[3];
    for (int a = 0; a < 3; ++a) xi[a] = 2.0 * (x[a] - c0[a]) / h - 1.0;
    if (s.GridType == 3)
        MPM_Shape_Hex8(xi, N);
    else
        MPM_Shape_Quad4(xi, N);
}

// The faces of a cell: count, corner positions, normal and size.
struct FaceSet {
    // Faces_Of fills this struct by position, so the order count, nodes, size, hex must stay as it
    // is. The pointer from corners() leads to a row of four entries for a cube but two for a
    // square, and nodes is the limit for reading it.
    int count, nodes;
    double size;
    const int* corners(int f) const { return hex ? MPM_Hex_Face[f] : MPM_Quad_Edge[f]; }
    const double* normal(int f) const { return hex ? MPM_Hex_Normal[f] : MPM_Quad_Normal[f]; }
    bool hex;
};
FaceSet Faces_Of(const MPMSolver& s) {
    const double h = s.CellLength;
    // The size of a face is its area h * h for a cube and the edge length h for a square, which
    // amounts to unit thickness in z.
    return s.GridType == 3 ? FaceSet{6, 4, h * h, true} : FaceSet{4, 2, h, false};
}

// Mean displacement-increment gradient of a cell over its faces.
void Face_Gradient(const MPMSolver& s, const MPMGridCell& c, double L[9]) {
    // Divergence theorem: the mean gradient is the sum over the faces of mean increment times
    // outward normal times face size, divided by the cell size. L[3 * a + b] is the change of
    // component a along axis b. Example: a square with h = 2 and Size 4 has w = 2 / (4 * 2) =
    // 0.25; if corners 1 and 2 move 0.1 in x, the right edge gives L[0] = 2 * 0.25 * 0.1 = 0.05,
    // which is 0.1 over the width 2, and the top and bottom edges cancel.
    const FaceSet f = Faces_Of(s);
    std::fill(L, L + 9, 0.0);
    for (int k = 0; k < f.count; ++k) {
        const double w = f.size / (c.Size * f.nodes);
        const double* n = f.normal(k);
        for (int q = 0; q < f.nodes; ++q) {
            const double* du = s.Nodes[static_cast<std::size_t>(c.Nodes[f.corners(k)[q]])].DeltDisp;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) L[3 * a + b] += w * du[a] * n[b];
        }
    }
}

// The symmetric part of L in the order xx, yy, zz, xy, yz, zx, the same order the stresses use.
// Shears are tensor components, half the engineering value: L[1] = 0.02 with L[3] = 0 gives de[3]
// = 0.01. The rotation is lost here, so the laws are handed L as well.
void Strain_Increment(const double L[9], double de[6]) {
    de[0] = L[0];
    de[1] = L[4];
    de[2] = L[8];
    de[3] = (L[1] + L[3]) / 2;
    de[4] = (L[5] + L[7]) / 2;
    de[5] = (L[2] + L[6]) / 2;
}

// Tractions of a uniform stress on the cell's faces into the corner forces.
void Face_Forces(const MPMSolver& s, const double S[6], double force[24]) {
    // Adds to force, so the caller supplies zeroed or partly summed values. The equal split over a
    // face's corners mirrors the weights of Face_Gradient, which makes the work of the corner
    // forces equal Size times stress times gradient. Example: S[0] = 10 on a square with h = 2
    // gives share 1, so corners 1 and 2 get +10 in x and corners 0 and 3 get -10; the cell as a
    // whole gets no net force.
    const FaceSet f = Faces_Of(s);
    for (int k = 0; k < f.count; ++k) {
        const double* n = f.normal(k);
        const double t[3] = {S[0] * n[0] + S[3] * n[1] + S[5] * n[2], S[3] * n[0] + S[1] * n[1] + S[4] * n[2],
                             S[5] * n[0] + S[4] * n[1] + S[2] * n[2]};
        const double share = f.size / f.nodes;
        for (int q = 0; q < f.nodes; ++q)
            for (int a = 0; a < 3; ++a) force[3 * f.corners(k)[q] + a] += share * t[a];
    }
}

// Particles of active cell a.
struct CellRange {
    // Half-open range into CellParticles, holding zero-based indices into Balls. It is valid only
    // until that vector is rebuilt.
    const int32_t* begin;
    const int32_t* end;
};
CellRange Particles_Of(const MPMSolver& s, std::size_t a) {
    const int32_t* p = s.CellParticles.data();
    // Reading entry a + 1 means ParticleStart has to hold one entry more than there are active
    // cells.
    return {p + s.ParticleStart[a], p + s.ParticleStart[a + 1]};
}

// Damps corner velocity patterns that a single mean gradient per cell cannot see, since they leave
// the face averages unchanged. It reads the nodes' Mass and Velocity, so it has to run after the
// transfer and before the node motion.
void MPM_Hourglass_Control(const MPMSolver& s, const MPMGridCell& c, const MPMMaterialBlock& m,
                           double force[24]) {
    const int corners = s.Corners();
    double mass = 0.0;
    for (int q = 0; q < corners; ++q) {
        const MPMGridNode& n = s.Nodes[static_cast<std::size_t>(c.Nodes[q])];
        // A node's mass is split evenly over the cells that contain it, empty ones included: a
        // node of mass 8 in 4 cells gives 2 to this cell.
        mass += n.Mass / n.CellCount;
    }
    const double rho = mass / c.Size;
    const double E = m.Slot[Mat_Young], nu = m.Slot[Mat_Poisson];
    const double lambda = E * nu / ((1 + nu) * (1 - 2 * nu));
    // The negated tests also turn away NaN. A Poisson ratio of 0 makes lambda 0, so such a
    // material gets no hourglass force.
    if (!(rho > 0.0) || !(lambda > 0.0)) return;
    // Density times a wave speed times an area gives a force per unit velocity. For a cube of
    // volume h^3 the power 2/3 yields h^2, the area of a face.
    const double q =
        0.25 * HourGlass_Damp_Factor * rho * std::sqrt(lambda / rho) * std::pow(c.Size, 2.0 / 3.0);
    static constexpr double kQuad[4] = {1, -1, 1, -1};
    static constexpr double kHex[4][8] = {{1, -1, 1, -1, 1, -1, 1, -1},
                                          {1, 1, -1, -1, -1, -1, 1, 1},
                                          {1, -1, -1, 1, -1, 1, 1, -1},
                                          {-1, 1, -1, 1, 1, -1, 1, -1}};
    const int bases = s.GridType == 3 ? 4 : 1;
    for (int j = 0; j < bases; ++j) {
        const double* G = s.GridType == 3 ? kHex[j] : kQuad;
        for (int a = 0; a < 3; ++a) {
            // Projection of the corner velocities on the pattern. Velocities 1, -1, 1, -1 on a
            // square give h = 4, while a uniform velocity gives 0 because the signs of each
            // pattern sum to 0. The result goes into the internal force, which the node motion
            // subtracts, so a positive q slows the pattern down.
            double h = 0.0;
            for (int k = 0; k < corners; ++k)
                h += s.Nodes[static_cast<std::size_t>(c.Nodes[k])].Velocity[a] * G[k];
            for (int k = 0; k < corners; ++k) force[3 * k + a] += q * h * G[k];
        }
    }
}

// Mode 1: one face gradient per cell, the mass-weighted mean stress as face tractions.
bool MPM_Stress_Mode1(const MPMSolver& s, std::size_t a, double force[24]) {
    const MPMGridCell& c = s.Cells[static_cast<std::size_t>(s.ActiveCells[a])];
    double L[9], de[6];
    Face_Gradient(s, c, L);
    Strain_Increment(L, de);
    const CellRange r = Particles_Of(s, a);
    // The mass has to be summed before the main loop because the weights need the total: masses 2
    // and 6 weigh 0.25 and 0.75.
    double total = 0.0;
    for (const int32_t* p = r.begin; p != r.end; ++p) total += Balls[static_cast<std::size_t>(*p)].Mass;
    double S[6] = {};
    for (const int32_t* p = r.begin; p != r.end; ++p) {
        double viscous[6];
        // The particles of the cell share L and de, but each runs its own law. The stress is read
        // only after the call, so what the call writes to the particle enters the mean. A false
        // return leaves the rest of the cell's particles without an update.
        if (!MPM_Update_Particle_Material(s, L, de, *p, viscous)) return false;
        const Ball& b = Balls[static_cast<std::size_t>(*p)];
        const double w = b.Mass / total;
        for (int i = 0; i < 6; ++i) S[i] += w * (b.Cold().Stress[i] + viscous[i]);
    }
    Face_Forces(s, S, force);
    MPM_Hourglass_Control(s, c, MPMMaterialBlock{}, force);
    return true;
}

// The AVX2 build of mode 2 keeps every product and sum apart, as the baseline build does: no
// fused multiply-adds, so both give the bits of the scalar operations.
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")

// Mode 2: a gradient per particle from the shape-function derivatives at its position. The
// cell's corner increments are read once for all its particles.
template <bool Hex>
[[gnu::always_inline]] inline bool Stress_Mode2_Of(const MPMSolver& s, std::size_t a, double force[24]) {
    // Compile-time sizes give the unrolled loops fixed bounds. With dims = 2 the z column of L
    // stays 0, so a square has no strain from changes along z.
    constexpr int corners = Hex ? 8 : 4, dims = Hex ? 3 : 2;
    const MPMGridCell& c = s.Cells[static_cast<std::size_t>(s.ActiveCells[a])];
    const double h = s.CellLength, half = h / 2.0;
    const double volume = Hex ? h * h * h : h * h;
    const double* c0 = s.Nodes[static_cast<std::size_t>(c.Nodes[0])].Coord;
    double du[corners][3];
#pragma GCC unroll 8
    for (int k = 0; k < corners; ++k)
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) du[k][i] = s.Nodes[static_cast<std::size_t>(c.Nodes[k])].DeltDisp[i];
    const CellRange r = Particles_Of(s, a);
    double total = 0.0;
    for (const int32_t* p = r.begin; p != r.end; ++p) total += Balls[static_cast<std::size_t>(*p)].Mass;
    for (const int32_t* p = r.begin; p != r.end; ++p) {
        const Ball& b = Balls[static_cast<std::size_t>(*p)];
        double xi[3];
        // The position is still that of the transfer, because the particles move only in
        // MPM_Update_Particles.
        for (int k = 0; k < 3; ++k) xi[k] = 2.0 * (b.Centroid[k] - c0[k]) / h - 1.0;
        double dN[24] = {};  // by x, then y, then z, each over the corners
        if constexpr (Hex)
            MPM_Shape_Hex8_Deriv(xi, dN);
        else
            MPM_Shape_Quad4_Deriv(xi, dN);
#pragma GCC unroll 24
        // Chain rule: a natural coordinate runs over 2 while x runs over h, so a derivative by x
        // is the natural one divided by h / 2. With h = 4 a value of -0.5 becomes -0.25.
        for (int k = 0; k < dims * corners; ++k) dN[k] /= half;
        double L[9] = {}, de[6];
#pragma GCC unroll 8
        for (int k = 0; k < corners; ++k)
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i)
#pragma GCC unroll 3
                for (int j = 0; j < dims; ++j) L[3 * i + j] += dN[j * corners + k] * du[k][i];
        Strain_Increment(L, de);
        double viscous[6];
        if (!MPM_Update_Particle_Material(s, L, de, *p, viscous)) return false;
        // The cell's full volume is shared out by mass, however few particles it holds: with h = 2
        // a cube has volume 8, and masses 1 and 3 stand for 2 and 6 of it.
        const double w = b.Mass / total * volume;
        const double* stress = b.Cold().Stress;
        double S[6];
        for (int i = 0; i < 6; ++i) S[i] = stress[i] + viscous[i];
        // The six components are spread to the full symmetric tensor so that its product with the
        // shape gradient can be a plain double loop.
        const double T[3][3] = {{S[0], S[3], S[5]}, {S[3], S[1], S[4]}, {S[5], S[4], S[2]}};
#pragma GCC unroll 8
        for (int k = 0; k < corners; ++k)
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i) {
                double sum = 0.0;
#pragma GCC unroll 3
                for (int j = 0; j < dims; ++j) sum += T[i][j] * dN[j * corners + k];
                // The integral of stress times shape gradient with the particle as its sample
                // point. The sign agrees with Face_Forces: tension pushes the corner values
                // outward, and the node motion subtracts them.
                force[3 * k + i] += w * sum;
            }
    }
    return true;
}

KELMOR_AVX2_CLONES bool Stress_Mode2_Hex(const MPMSolver& s, std::size_t a, double force[24]) {
    return Stress_Mode2_Of<true>(s, a, force);
}

KELMOR_AVX2_CLONES bool Stress_Mode2_Quad(const MPMSolver& s, std::size_t a, double force[24]) {
    return Stress_Mode2_Of<false>(s, a, force);
}

#pragma GCC pop_options

bool MPM_Stress_Mode2(const MPMSolver& s, std::size_t a, double force[24]) {
    return s.GridType == 3 ? Stress_Mode2_Hex(s, a, force) : Stress_Mode2_Quad(s, a, force);
}

// Mode 3: the cell as one constant-stress element with the averaged particle state.
// The cell's state as the means of its particles' values; the cell takes the law of its first
// particle.
void MPM_Cell_Average_Mode3(MPMSolver& s, std::size_t a) {
    MPMGridCell& c = s.Cells[static_cast<std::size_t>(s.ActiveCells[a])];
    MPMCellState& st = s.CellStates[a];
    // CellStates keeps its storage from step to step, so the old values have to be wiped before
    // the means are added up.
    st = MPMCellState{};
    double* m = st.Material.Slot;
    const CellRange r = Particles_Of(s, a);
    // Plain means by particle count, not by mass as in mode 1. An active cell holds at least one
    // particle, so n is never 0.
    const double n = static_cast<double>(r.end - r.begin);
    double bulk = 0.0, shear = 0.0, visc = 0.0;
    for (const int32_t* p = r.begin; p != r.end; ++p) {
        const Ball& b = Balls[static_cast<std::size_t>(*p)];
        m[Mat_Young] += b.Young / n;
        m[Mat_Poisson] += b.Poisson / n;
        m[Mat_Cohesion] += b.Cohesion / n;
        m[Mat_Friction] += b.FrictionAngle / n;
        m[Mat_Tension] += b.Tension / n;
        m[Mat_ViscDamp] += b.ViscDamp / n;
        m[Mat_LocalDamp] += b.LocalDamp / n;
        bulk += b.Cold().BulkModulus / n;
        shear += b.Cold().ShearModulus / n;
        visc += b.Cold().Viscosity / n;
        for (int i = 0; i < 6; ++i) {
            st.Strain[i] += b.Cold().Strain[i] / n;
            st.Stress[i] += b.Cold().Stress[i] / n;
            st.PlasticStrain[i] += b.Cold().ContState[i] / n;
        }
        for (int i = 0; i < 3; ++i) st.FailFlags[i] += b.Cold().ContAux[i] / n;
    }
    c.Model = Balls[static_cast<std::size_t>(*r.begin)].Cold().PcmmModel;
    const double E = m[Mat_Young], nu = m[Mat_Poisson];
    // A mean modulus below 0 counts as not given and is derived from Young's modulus and Poisson's
    // ratio: E = 10 and nu = 0.25 give K = 10 / 1.5 = 6.67 and G = 10 / 2.5 = 4. A negative
    // viscosity leaves the slot at 0.
    m[Mat_Bulk] = bulk >= 0.0 ? bulk : E / (3.0 * (1.0 - 2.0 * nu));
    m[Mat_Shear] = shear >= 0.0 ? shear : E / (2.0 * (1.0 + nu));
    if (visc >= 0.0) m[Mat_Viscosity] = visc;
}

// Averages the particles, runs one law on the means and writes the result back to the particles.
// The laws change st in place, so the order of the steps below matters.
bool MPM_Cell_Stress_Mode3(MPMSolver& s, std::size_t a, double force[24]) {
    MPM_Cell_Average_Mode3(s, a);
    MPMGridCell& c = s.Cells[static_cast<std::size_t>(s.ActiveCells[a])];
    MPMCellState& st = s.CellStates[a];
    double* m = st.Material.Slot;
    const CellRange r = Particles_Of(s, a);
    double L[9], de[6], viscous[6] = {};
    Face_Gradient(s, c, L);
    Strain_Increment(L, de);
    // The plastic laws correct the stress that the elastic law has just advanced, so the elastic
    // call comes first. A model without a case here keeps the averaged strain and stress.
    switch (c.Model) {
        case MPM_Linear:
            MPM_Law_Elastic(L, de, st.Strain, st.Stress, st.Material);
            break;
        case MPM_DP:
            MPM_Law_Elastic(L, de, st.Strain, st.Stress, st.Material);
            MPM_Law_DP(st.Stress, st.PlasticStrain, st.Material);
            break;
        case MPM_MC:
            MPM_Law_Elastic(L, de, st.Strain, st.Stress, st.Material);
            MPM_Law_MC(st.Stress, st.PlasticStrain, st.Material);
            break;
        case MPM_SoftenMC:
            MPM_Law_Elastic(L, de, st.Strain, st.Stress, st.Material);
            MPM_Law_SoftenMC(st.Stress, st.PlasticStrain, st.Material);
            break;
        case MPM_ViscMC:
            MPM_Law_ElasticViscous(L, de, st.Strain, st.Stress, viscous, st.Material);
            MPM_Law_MC(st.Stress, st.PlasticStrain, st.Material);
            break;
        case MPM_Fluid:
            // Both shear slots are cleared before the law runs, so a shear modulus averaged from
            // the particles cannot give the fluid shear stiffness.
            m[Mat_Shear] = 0.0;
            m[Mat_ShearCopy] = 0.0;
            MPM_Law_ElasticViscous(L, de, st.Strain, st.Stress, viscous, st.Material);
            if (st.Stress[0] + st.Stress[1] + st.Stress[2] > s.Settings.FluidTension)
                for (int i = 0; i < 3; ++i) st.Stress[i] = s.Settings.FluidTension;
            break;
        case MPM_Custom: {
            if (!UserLaw_Loaded()) return false;
            std::vector<int32_t> ids(r.begin, r.end);
            // The user law receives particle numbers counted from 1, while the cell lists count
            // from 0.
            for (int32_t& id : ids) ++id;
            UserLaw_MPM_Call(Step_Length(), ids, L, de, st.Strain, st.Stress, st.PlasticStrain, st.FailFlags);
            // One flag at 1 or more fails the whole cell: its particles lose cohesion and tension
            // together.
            if (st.FailFlags[0] >= 1.0 || st.FailFlags[1] >= 1.0 || st.FailFlags[2] >= 1.0) {
                for (const int32_t* p = r.begin; p != r.end; ++p) {
                    Ball& b = Balls[static_cast<std::size_t>(*p)];
                    b.Cohesion = b.Tension = 0.0;
                    b.FailType = 1;
                }
                Renew_PP_Law_Values();
            }
            break;
        }
        default:
            break;
    }
    // The first particle's group stands for the whole cell in the group range of the failure
    // condition.
    const int32_t group = Balls[static_cast<std::size_t>(*r.begin)].Group;
    if (MPM_Failure_Test(s, st.Strain, st.PlasticStrain, st.Stress, group) == 1) {
        for (const int32_t* p = r.begin; p != r.end; ++p) {
            Ball& b = Balls[static_cast<std::size_t>(*p)];
            b.Cohesion = b.Tension = 0.0;
            b.FailType = 1;
            b.Model = 0;
        }
        Renew_PP_Law_Values();
        // The cell's own copy has to follow the particles, and the flags set to 1 here reach them
        // through the copy at the end.
        m[Mat_Cohesion] = m[Mat_Tension] = 0.0;
        std::fill(st.FailFlags, st.FailFlags + 3, 1.0);
    }
    double S[6];
    // The viscous part acts on the corner forces only. The stress copied back to the particles
    // leaves it out, so it does not build up from step to step.
    for (int i = 0; i < 6; ++i) S[i] = st.Stress[i] + viscous[i];
    Face_Forces(s, S, force);
    MPM_Hourglass_Control(s, c, st.Material, force);
    // The particles leave the step with identical strain, stress, plastic strain and flags, so
    // differences within a cell are evened out.
    for (const int32_t* p = r.begin; p != r.end; ++p) {
        Ball& b = Balls[static_cast<std::size_t>(*p)];
        std::copy(st.Strain, st.Strain + 6, b.Cold().Strain);
        std::copy(st.Stress, st.Stress + 6, b.Cold().Stress);
        std::copy(st.PlasticStrain, st.PlasticStrain + 6, b.Cold().ContState);
        std::copy(st.FailFlags, st.FailFlags + 3, b.Cold().ContAux);
    }
    return true;
}

void Diverged() {
    Kernel_Report_Divergence();
}

}  // namespace

void MPM_Divergence_Reset() {
    Point_Growth.Reset();
}

int MPM_Transfer_To_Grid(MPMSolver& s) {
    const std::size_t active = s.ActiveCells.size();
    const int corners = s.Corners();
    // The stride leaves room for 8 corners for squares too, where the second half stays 0. Corner
    // 3 of active cell 2 starts at 2 * 120 + 3 * 15 = 285. The gathering loop below has to use the
    // same layout.
    const std::size_t stride = static_cast<std::size_t>(8 * kTransferValues);
    s.TransferSlots.assign(active * stride, 0.0);
    s.CellFix.assign(active * 3, 0);
    const bool virtualMass = If_Virtural_Mass;
    const double virtualStep = Virtural_Step;
    const long count = static_cast<long>(active);
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long a = 0; a < count; ++a) {
        const MPMGridCell& c = s.Cells[static_cast<std::size_t>(s.ActiveCells[static_cast<std::size_t>(a)])];
        double* slot = s.TransferSlots.data() + static_cast<std::size_t>(a) * stride;
        uint8_t* fix = s.CellFix.data() + static_cast<std::size_t>(a) * 3;
        const CellRange r = Particles_Of(s, static_cast<std::size_t>(a));
        double damp = 0.0;
        for (const int32_t* p = r.begin; p != r.end; ++p)
            damp += Balls[static_cast<std::size_t>(*p)].LocalDamp;
        // The damping is a plain mean written to the corners unweighted, because it is a
        // coefficient and not a quantity to be spread by the shape functions.
        damp /= static_cast<double>(r.end - r.begin);
        for (int q = 0; q < corners; ++q) slot[q * kTransferValues + 2] = damp;
        for (const int32_t* p = r.begin; p != r.end; ++p) {
            const Ball& b = Balls[static_cast<std::size_t>(*p)];
            double N[8];
            Shape_At(s, c, b.Centroid, N);
            // With virtual masses a point brings at least what its law needs on the grid.
            const double vmass = virtualMass ? MPM_Virtual_Mass(b, virtualStep) : b.VMass;
            // Momentum has to be built with the same mass that the node later divides by;
            // otherwise a uniform velocity would not come back unchanged from the grid.
            const double m = virtualMass ? vmass : b.Mass;
            double force[3], momentum[3];
            for (int k = 0; k < 3; ++k) {
                // The particle's own InternalForce enters with a minus sign. MPM_Update_Particles
                // sets it to 0 afterwards, so it is counted once.
                force[k] = b.Gravity[k] + b.AppliedForce[k] - b.InternalForce[k];
                momentum[k] = m * (b.IfFixVel[k] ? b.FixedVel[k] : b.Velocity[k]);
                // One particle with a fixed component fixes it at the corners of the whole cell,
                // whatever its shape weight there.
                if (b.IfFixVel[k]) fix[k] = 1;
            }
            for (int q = 0; q < corners; ++q) {
                double* v = slot + q * kTransferValues;
                v[0] += b.Mass * N[q];
                v[1] += vmass * N[q];
                for (int k = 0; k < 3; ++k) {
                    v[3 + k] += force[k] * N[q];
                    v[6 + k] += momentum[k] * N[q];
                    if (b.IfFixVel[k]) {
                        v[9 + k] += m * N[q];
                        v[12 + k] += momentum[k] * N[q];
                    }
                }
            }
        }
    }
    const double dt = Step_Length();
    const long nodes = static_cast<long>(s.TouchedNodes.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (long j = 0; j < nodes; ++j) {
        MPMGridNode& n = s.Nodes[static_cast<std::size_t>(s.TouchedNodes[static_cast<std::size_t>(j)])];
        int occupied = 0;
        double fixedMass[3] = {}, fixedMomentum[3] = {};
        for (int k = 0; k < n.CellCount; ++k) {
            const int32_t slotIndex = s.Cells[static_cast<std::size_t>(n.Cells[k])].ActiveSlot;
            // A cell without particles has ActiveSlot -1, which relies on MPM_Clear_Grid having
            // reset the cells of the step before. A touched node is a corner of an active cell, so
            // occupied ends at 1 or more and the division is defined.
            if (slotIndex < 0) continue;
            const double* v = s.TransferSlots.data() + static_cast<std::size_t>(slotIndex) * stride +
                              n.LocalIndex[k] * kTransferValues;
            ++occupied;
            // The sums start from the zeros left by MPM_Clear_Grid.
            n.Mass += v[0];
            n.VMass += v[1];
            n.LocalDamp += v[2];
            for (int a = 0; a < 3; ++a) {
                n.ExternalForce[a] += v[3 + a];
                n.Momentum[a] += v[6 + a];
                if (s.CellFix[static_cast<std::size_t>(slotIndex) * 3 + a]) n.IfFixVel[a] = 1;
                fixedMass[a] += v[9 + a];
                fixedMomentum[a] += v[12 + a];
            }
        }
        // The node's damping is the mean of its occupied cells' damping, so that a body's edge
        // nodes are damped as its inner ones.
        n.LocalDamp /= occupied;
        // A fixed component moves for the stress pass at the prescribed velocity of the particles
        // that fix it, mass-weighted (exactly 0 when they are held at rest); the node motion then
        // holds it.
        const double m = virtualMass ? n.VMass : n.Mass;
        // A touched node can have no mass, for example the right corners of a square whose only
        // particle lies exactly on the left edge. Its velocity and increment then stay at 0.
        if (m > 0.0)
            for (int a = 0; a < 3; ++a) {
                // Two fixing particles of mass 1 and 3, velocities 2 and 4 and weight 0.25 give
                // (0.5 + 3) / (0.25 + 0.75) = 3.5. Testing the momentum first also avoids 0 / 0 at
                // a node where the fixing particles have no weight.
                n.Velocity[a] = !n.IfFixVel[a]            ? n.Momentum[a] / m
                                : fixedMomentum[a] != 0.0 ? fixedMomentum[a] / fixedMass[a]
                                                          : 0.0;
                // The stress pass strains the cells with this increment from the velocity at the
                // start of the step. MPM_Update_Grid_Nodes replaces it later.
                n.DeltDisp[a] = n.Velocity[a] * dt;
            }
    }
    return 0;
}

int MPM_Update_Stress(MPMSolver& s) {
    const std::size_t active = s.ActiveCells.size();
    if (active == 0) return 0;
    const int mode = s.Settings.CalMode;
    // With another mode no corner forces are formed, and the nodes move under the external forces
    // alone.
    if (mode < 1 || mode > 3) return 0;
    s.ForceSlots.assign(active * 24, 0.0);
    if (mode == 3) s.CellStates.resize(active);
    // Workers only raise the flag. The message is shown once, after the loop, however many cells
    // lack the law.
    std::atomic<bool> missingLaw{false};
    const long count = static_cast<long>(active);
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long a = 0; a < count; ++a) {
        failure.Guard([&] {
            double* force = s.ForceSlots.data() + static_cast<std::size_t>(a) * 24;
            const std::size_t cell = static_cast<std::size_t>(a);
            const bool done = mode == 1   ? MPM_Stress_Mode1(s, cell, force)
                              : mode == 2 ? MPM_Stress_Mode2(s, cell, force)
                                          : MPM_Cell_Stress_Mode3(s, cell, force);
            if (!done) {
                // Mode 2 may have added the forces of earlier particles before one failed, so the
                // cell's slot is cleared and contributes nothing.
                std::fill(force, force + 24, 0.0);
                missingLaw.store(true, std::memory_order_relaxed);
            }
        });
    }
    failure.Rethrow();
    if (missingLaw.load()) {
        Kernel_MessageBox(Kernel_Tr(UserLaw_Not_Loaded_Text));
        // This function still finishes its sums, and MPM_Solver goes on to the remaining passes of
        // this step.
        Stop_Cal = 1;
    }
    const long nodes = static_cast<long>(s.TouchedNodes.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(nodes), kelmor::Team_Medium_Items))
    for (long j = 0; j < nodes; ++j) {
        MPMGridNode& n = s.Nodes[static_cast<std::size_t>(s.TouchedNodes[static_cast<std::size_t>(j)])];
        for (int k = 0; k < n.CellCount; ++k) {
            const int32_t slotIndex = s.Cells[static_cast<std::size_t>(n.Cells[k])].ActiveSlot;
            if (slotIndex < 0) continue;
            const double* f =
                s.ForceSlots.data() + static_cast<std::size_t>(slotIndex) * 24 + 3 * n.LocalIndex[k];
            for (int a = 0; a < 3; ++a) n.InternalForce[a] += f[a];
        }
    }
    return 0;
}

int MPM_Update_Grid_Nodes(MPMSolver& s) {
    std::vector<int32_t> moving;
    moving.reserve(s.TouchedNodes.size());
    // Massless nodes are left out because the motion divides by the mass. Their acceleration stays
    // 0, so the particles gain nothing from them.
    for (int32_t j : s.TouchedNodes)
        if (s.Nodes[static_cast<std::size_t>(j)].Mass > 0.0) moving.push_back(j);
    if (moving.empty()) return 0;
    const double dt = Step_Length();
    const bool virtualMass = If_Virtural_Mass;
    double sums[2] = {0.0, 0.0};  // unbalanced force, external force
    const long count = static_cast<long>(moving.size());
    kelmor::Ordered_Static_Sums(count, count > kParallelMin, sums, [&](long j, double* partial) {
        MPMGridNode& n = s.Nodes[static_cast<std::size_t>(moving[static_cast<std::size_t>(j)])];
        const double m = virtualMass ? n.VMass : n.Mass;
        for (int a = 0; a < 3; ++a) {
            if (n.IfFixVel[a]) {
                // The prescribed velocity has served the stress pass and is dropped here.
                // Particles with a fixed component move by their own FixedVel, while free ones
                // nearby see a node at rest. Fixed components do not enter the unbalanced sums.
                n.Velocity[a] = n.DeltDisp[a] = n.Momentum[a] = 0.0;
                continue;
            }
            const double F = n.ExternalForce[a] - n.InternalForce[a];
            partial[0] += std::fabs(F);
            partial[1] += std::fabs(n.ExternalForce[a]);
            // Damping opposes the motion; a node at rest is not damped.
            const double v = n.Velocity[a];
            // The size follows the net force and the sign the velocity before the update. With F =
            // 10 and LocalDamp 0.8 a node moving in + gets 10 - 8 = 2, one moving in - gets 10 + 8
            // = 18.
            const double damping = v > 0.0   ? -std::fabs(F) * n.LocalDamp
                                   : v < 0.0 ? std::fabs(F) * n.LocalDamp
                                             : 0.0;
            const double A = (F + damping) / m;
            n.Acceleration[a] = A;
            // The velocity is advanced first, and the displacement then uses the new value;
            // swapping the two lines would change the time integration.
            n.Velocity[a] += A * dt;
            n.DeltDisp[a] = n.Velocity[a] * dt;
            n.Momentum[a] += A * m * dt;
        }
    });
    // Sums of 5 and 50 give 0.1. With almost no external force the divisor is the node count of
    // the whole grid, so 5 on 100 nodes gives 0.05.
    const double ratio = sums[1] < 1e-6 ? sums[0] / static_cast<double>(s.Nodes.size()) : sums[0] / sums[1];
    Particle_Unbal_Ratio = ratio;
    // NaN fails both comparisons, so it needs its own test.
    if (ratio > 1e30 || ratio < 0.0 || std::isnan(ratio)) Diverged();
    return 0;
}

int MPM_Update_Particles(MPMSolver& s) {
    const std::size_t active = s.ActiveCells.size();
    if (active == 0) return 0;
    const double dt = Step_Length();
    const int corners = s.Corners();
    const bool zeroVelocity = If_Set_Par_ZeroVel_Each_Step == 1;
    const long count = static_cast<long>(active);
    const double h = s.CellLength;
    Point_Growth.Prepare(Balls.size());
    std::atomic<bool> diverged{false};
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Medium_Items))
    for (long a = 0; a < count; ++a) {
        const MPMGridCell& c = s.Cells[static_cast<std::size_t>(s.ActiveCells[static_cast<std::size_t>(a)])];
        const CellRange r = Particles_Of(s, static_cast<std::size_t>(a));
        for (const int32_t* p = r.begin; p != r.end; ++p) {
            Ball& b = Balls[static_cast<std::size_t>(*p)];
            for (int k = 0; k < 3; ++k) {
                b.InternalForceShow[k] = b.InternalForce[k];
                b.InternalForce[k] = 0.0;
                b.DeltDisp[k] = 0.0;
            }
            double N[8];
            // The weights have to be taken before the loop below moves the centroid, so that they
            // match the position used in the transfer.
            Shape_At(s, c, b.Centroid, N);
            BallCold& cold = b.Cold();
            const double ev = cold.Strain[0] + cold.Strain[1] + cold.Strain[2];
            // The volume is the initial one times 1 + ev: mass 2, initial volume 0.001 and ev =
            // -0.2 give 2 / 0.0008 = 2500. The floor of 1e-6 keeps the divisor positive under
            // extreme compression.
            cold.Density = b.Mass / (std::max(1.0 + ev, 1e-6) * MPM_Initial_Volume(b));
            double increment[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < 3; ++k) {
                if (b.IfFixVel[k]) {
                    b.DeltDisp[k] = b.FixedVel[k] * dt;
                } else {
                    const double before = b.Velocity[k];
                    for (int q = 0; q < corners; ++q) {
                        const MPMGridNode& n = s.Nodes[static_cast<std::size_t>(c.Nodes[q])];
                        // The velocity gains the nodes' acceleration instead of being replaced by
                        // their velocity, so the particle keeps its own part of the motion. The
                        // displacement, in contrast, is interpolated from the node increments.
                        b.Velocity[k] += N[q] * n.Acceleration[k] * dt;
                        if (zeroVelocity) b.Velocity[k] = 0.0;
                        b.DeltDisp[k] += N[q] * n.DeltDisp[k];
                    }
                    increment[k] = b.Velocity[k] - before;
                }
                b.Displace[k] += b.DeltDisp[k];
                b.Centroid[k] += b.DeltDisp[k];
            }
            // A point that crosses more than a cell in one step, or whose velocity increment turns
            // round and grows cycle after cycle, has blown up: no stable step moves it so.
            const double travel = std::sqrt(b.DeltDisp[0] * b.DeltDisp[0] + b.DeltDisp[1] * b.DeltDisp[1] +
                                            b.DeltDisp[2] * b.DeltDisp[2]);
            const bool driven = b.IfFixVel[0] || b.IfFixVel[1] || b.IfFixVel[2];
            // The negated comparison also catches a NaN travel. Points with a fixed component are
            // exempt from the travel test, since their prescribed velocity may carry them further,
            // but the growth test still watches them. Its last argument is the velocity that
            // covers a thousandth of a cell in one step.
            if ((!driven && !(travel <= h)) ||
                Point_Growth.Observe(static_cast<std::size_t>(*p), increment, 1e-3 * h / dt))
                diverged.store(true, std::memory_order_relaxed);
        }
    }
    if (diverged.load()) Diverged();
    return 0;
}

int MPM_Clear_Grid(MPMSolver& s) {
    // Only the cells and nodes named in the lists are reset, so the cost follows the occupied part
    // of the grid. The lists therefore have to be emptied after their loops, not before.
    for (int32_t c : s.ActiveCells) s.Cells[static_cast<std::size_t>(c)].ActiveSlot = -1;
    s.ActiveCells.clear();
    for (int32_t j : s.TouchedNodes) {
        MPMGridNode& n = s.Nodes[static_cast<std::size_t>(j)];
        n.Mass = n.VMass = n.LocalDamp = 0.0;
        for (int a = 0; a < 3; ++a) {
            n.InternalForce[a] = n.Acceleration[a] = n.Velocity[a] = n.DeltDisp[a] = 0.0;
            n.Momentum[a] = n.ExternalForce[a] = 0.0;
            n.IfFixVel[a] = 0;
        }
    }
    s.TouchedNodes.clear();
    return 0;
}

// Each pass feeds the next: the cell lists, then the node velocities and increments, the internal
// forces, the accelerations and the particle motion. Clearing comes last because the particles
// still read the nodes, and the next transfer adds onto zeros.
int MPM_Solver(MPMSolver& s) {
    MPM_Map_Particle_To_Grid(s);
    MPM_Transfer_To_Grid(s);
    MPM_Update_Stress(s);
    MPM_Update_Grid_Nodes(s);
    MPM_Update_Particles(s);
    MPM_Clear_Grid(s);
    return 0;
}
