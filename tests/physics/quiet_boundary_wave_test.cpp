// A 1-D P wave down an elastic column of hexahedra on lateral rollers (uniaxial strain, no
// gravity), driven by a short velocity pulse at the top and watched at mid-height.
//
// The pulse travels at c = sqrt((K + 4G/3) / rho) with unchanged particle velocity and the
// stress sigma_zz = rho c v_z of a downward wave. At the base, a velocity wave meeting a
// termination of impedance Z_b is reflected with the ratio (Z - Z_b) / (Z + Z_b), Z = rho c:
// - a fixed base (Z_b infinite) reflects it with its sign reversed at full amplitude (-1);
// - a quiet base, a dashpot of rho c per unit area on the normal (Z_b = Z), absorbs it (0).
// The explicit grid leaves a small reflection at the dashpot and a small change of the peak
// over the path: the tolerances are 5 % of the incident amplitude for the absorption, the full
// reversal and the incident amplitude and stress. The dashpot acts on the velocity of the
// previous step: on the lumped base node (mass rho H A / 2 per area share A) it removes the
// fraction rho c A dt / m = 2 c dt / H of the velocity per step, which tends to the explicit
// limit 2 as the Courant number c dt / H nears 1 (at the kernel's own step, Courant 0.9, the
// dashpot overshoots and the column reflects more than 10 %). The run takes Courant 0.5, where the
// discrete reflection of a pulse of 20 cells is about 2 %.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "block_mesh.h"
#include "kernel/conditions/quiet_bounds.h"
#include "kernel/core/kernel_reset.h"
#include "kernel/core/settings.h"
#include "kernel/solver/solve_drivers.h"
#include "kernel/solver/time_step.h"

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Rho = 2000.0, Young = 1e8, Nu = 0.25, H = 1.0, V0 = 0.01;
constexpr int Cells = 60;          // column height Cells * H
constexpr int Station = 30;        // monitor height in cells
constexpr double PulseCells = 20;  // pulse length c T in cells
constexpr double Courant = 0.5;    // c dt / H

struct Record {
    double c = 0.0, dt = 0.0, pulse = 0.0;
    std::vector<double> time, velocity, stress;  // station velocity, stress of the cell below
};

enum class Base { Fixed, Quiet };

Record Run_Column(Base base) {
    Kelmor_ResetToLoadState();
    physmesh::Use_Test_Threads();
    Iter_Now = 0;
    Time_Now = 0.0;
    If_Virtural_Mass = 0;
    auto mesh = physmesh::Box(1, 1, Cells, H);
    testmesh::MeshBuilder::Elastic(Young, Nu, Rho);

    Record r;
    const BlockElement* e0 = Elem_Vector.front();
    r.c = std::sqrt((e0->Bulk + 4.0 * e0->Shear / 3.0) / Rho);
    for (BlockNode* n : Node_Vector) n->LocalDamp() = 0.0;  // undamped: the step of the elastic grid
    EXPECT_EQ(Cal_TimeStep(1.0), 0);
    // Courant 0.5 rather than the kernel's 0.9 (see the head of the file).
    EXPECT_LT(Courant * H / r.c, Time_Step);
    Time_Step = Courant * H / r.c;
    r.dt = Time_Step;
    r.pulse = PulseCells * H / r.c;

    const double top = Cells * H, station = Station * H;
    std::vector<BlockNode*> topNodes, stationNodes;
    for (BlockNode* n : Node_Vector) {
        n->LocalDamp() = 0.0;
        n->IfFixVel()[0] = n->IfFixVel()[1] = 1;  // rollers: uniaxial strain
        const double z = n->Coord0[2];
        if (std::fabs(z - top) < 1e-9) {
            n->IfFixVel()[2] = 1;
            topNodes.push_back(n);
        }
        if (std::fabs(z - station) < 1e-9) stationNodes.push_back(n);
        if (z < 1e-9 && base == Base::Fixed) n->IfFixVel()[2] = 1;
    }
    EXPECT_EQ(topNodes.size(), 4u);
    EXPECT_EQ(stationNodes.size(), 4u);
    if (base == Base::Quiet) {
        no_reflection(true, true, true, -1, 2, -1, 2, -0.1 * H, 0.1 * H);  // the base face
        EXPECT_EQ(If_Quiet_Bound, 1);
    }
    const BlockElement* below = nullptr;
    for (const BlockElement* e : Elem_Vector)
        if (std::fabs(e->Centroid[2] - (station - 0.5 * H)) < 1e-9) below = e;
    EXPECT_NE(below, nullptr);
    if (!below) return r;

    // Until the wave that the top sends back after the base reflection reaches the station.
    const double end = (3 * top - station) / r.c - r.pulse;
    while (Time_Now < end) {
        const double t = Time_Now + 0.5 * r.dt;  // the pulse over this cycle's step
        const double s = t < r.pulse ? std::sin(Pi * t / r.pulse) : 0.0;
        for (BlockNode* n : topNodes) n->FixedVel()[2] = -V0 * s * s;  // downward, compressive
        Dyna_Solver();
        double v = 0.0;
        for (const BlockNode* n : stationNodes) v += n->Velocity()[2] / 4.0;
        r.time.push_back(Time_Now);
        r.velocity.push_back(v);
        r.stress.push_back(below->Stress[2]);
    }
    mesh.reset();
    Kelmor_ResetToLoadState();
    return r;
}

// The largest-magnitude value of series in [t0, t1), signed.
double Peak(const Record& r, const std::vector<double>& series, double t0, double t1) {
    double peak = 0.0;
    for (std::size_t i = 0; i < r.time.size(); ++i)
        if (r.time[i] >= t0 && r.time[i] < t1 && std::fabs(series[i]) > std::fabs(peak)) peak = series[i];
    return peak;
}

struct Waves {
    double incident, reflected;
};

// The incident pulse passes the station around (top - station) / c + T / 2, the reflection
// around (top + station) / c + T / 2; the windows split halfway between them.
Waves Split(const Record& r) {
    const double split = Cells * H / r.c + 0.5 * r.pulse;
    return {Peak(r, r.velocity, 0.0, split), Peak(r, r.velocity, split, 1e30)};
}

TEST(QuietBoundaryWave, IncidentPulseKeepsItsAmplitudeAndImpedance) {
    const Record r = Run_Column(Base::Quiet);
    ASSERT_FALSE(r.time.empty());
    const Waves w = Split(r);
    EXPECT_NEAR(w.incident, -V0, 0.05 * V0);
    // sigma_zz = rho c v_z behind a downward front: compressive for the downward pulse.
    const double split = Cells * H / r.c + 0.5 * r.pulse;
    EXPECT_NEAR(Peak(r, r.stress, 0.0, split), -Rho * r.c * V0, 0.05 * Rho * r.c * V0);
}

TEST(QuietBoundaryWave, QuietBaseAbsorbsTheWave) {
    const Record r = Run_Column(Base::Quiet);
    ASSERT_FALSE(r.time.empty());
    const Waves w = Split(r);
    ASSERT_GT(std::fabs(w.incident), 0.5 * V0);
    EXPECT_LT(std::fabs(w.reflected), 0.05 * std::fabs(w.incident))
        << "reflected " << w.reflected << " incident " << w.incident;
}

TEST(QuietBoundaryWave, FixedBaseReflectsWithReversedVelocity) {
    const Record r = Run_Column(Base::Fixed);
    ASSERT_FALSE(r.time.empty());
    const Waves w = Split(r);
    ASSERT_GT(std::fabs(w.incident), 0.5 * V0);
    EXPECT_NEAR(w.reflected / w.incident, -1.0, 0.05)
        << "reflected " << w.reflected << " incident " << w.incident;
}

}  // namespace
