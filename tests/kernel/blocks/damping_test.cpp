/*
 * Checks the conversion of damping input into the two Rayleigh coefficients, and the node forces
 * that the damping pass adds. The cell tests put a simple velocity field on one unit cube or
 * square, run the pass and compare the node forces with tractions worked out by hand. The team
 * test runs a whole box on several thread counts and asks for identical bits. Settings, nodes and
 * elements are global, so each setup resets the settings before it chooses its own and builds its
 * mesh.
 */
#include "kernel/blocks/damping.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/mesh_builder.h"

namespace {

using testmesh::MeshBuilder;

// Mode 2 turns a ratio and a frequency into K = xi / omega and M = xi omega. For 0.05 at 2 Hz
// omega is 12.57, so K is about 0.00398 and M about 0.628; each part then supplies half of the
// ratio at that frequency.
TEST(RayleighCoefficients, RatioAndFrequencyGiveThatRatioAtThatFrequency) {
    const double xi = 0.05, f = 2.0;
    double K = 0.0, M = 0.0;
    ASSERT_TRUE(Rayleigh_Damp_Coefficients(2, xi, f, &K, &M));
    const double omega = 2.0 * std::numbers::pi * f;
    EXPECT_NEAR(K, xi / omega, 1e-15);
    EXPECT_NEAR(M, xi * omega, 1e-15);
    // Modal damping ratio of Rayleigh damping: alpha / (2 w) + beta w / 2, least at w = sqrt(alpha/beta).
    auto ratio = [&](double w) { return M / (2.0 * w) + K * w / 2.0; };
    EXPECT_NEAR(ratio(omega), xi, 1e-15);
    EXPECT_NEAR(std::sqrt(M / K), omega, 1e-12);
    EXPECT_GT(ratio(0.5 * omega), xi);
    EXPECT_GT(ratio(2.0 * omega), xi);

    // Mode 1 passes the two numbers through as K and M. Mode 3 is refused and must leave the
    // outputs as they were, hence the 0.3 still expected in K.
    ASSERT_TRUE(Rayleigh_Damp_Coefficients(1, 0.3, 0.7, &K, &M));
    EXPECT_EQ(K, 0.3);
    EXPECT_EQ(M, 0.7);
    EXPECT_FALSE(Rayleigh_Damp_Coefficients(3, 1.0, 1.0, &K, &M));
    EXPECT_EQ(K, 0.3);
}

struct Field {
    const char* name;
    int mode;     // Solid_Cal_Mode
    bool planar;  // unit square quadrilateral instead of the unit cube hexahedron
};

// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the bytes of the struct.
void PrintTo(const Field& f, std::ostream* os) {
    *os << f.name;
}

// One elastic unit cell per test, with both coefficients at zero so that a test switches on just
// the part it examines. K and G hold the element's moduli for the expected stresses.
class RayleighDampTest : public ::testing::TestWithParam<Field> {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        If_Cal_Rayleigh = 1;
        Solid_Cal_Mode = GetParam().mode;
        // The first four corners go round the square at z = 0, so the quadrilateral can use nodes
        // 1 to 4 of the same list. Element lists count nodes from 1, while elem->Nodes counts from
        // 0.
        const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (const auto& p : c) mesh.Node(p[0], p[1], p[2]);
        if (GetParam().planar)
            elem = mesh.Element(ElemType_Quad, {1, 2, 3, 4});
        else
            elem = mesh.Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
        mesh.Finish();
        MeshBuilder::Elastic(1e9, 0.25, 2500.0);
        elem->RayleighDampK = 0.0;
        elem->RayleighDampM = 0.0;
        // Read after the material is set: E = 1e9 and a Poisson ratio of 0.25 give K = 6.67e8 and
        // G = 4e8.
        K = elem->Bulk;
        G = elem->Shear;
    }
    // Share of a unit face per node: 1/4 of a square face, 1/2 of a unit edge.
    double Share() const { return GetParam().planar ? 0.5 : 0.25; }

    MeshBuilder mesh;
    BlockElement* elem = nullptr;
    double K = 0.0, G = 0.0;
};

// The velocity rate x has one strain rate, along x, which also equals the trace. On the cube sxx =
// 1.2e9 x 1e-3 x 0.2 = 2.4e5, so a node takes 6e4 in x, outward on either face; syy = 8e4 comes
// from the lateral constraint.
TEST_P(RayleighDampTest, UniformStretchingGivesTheViscousStressOnTheFaces) {
    const double beta = 1e-3, rate = 0.2;
    elem->RayleighDampK = beta;
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        elem->Nodes[i]->Velocity()[0] = rate * elem->Nodes[i]->Coord()[0];
    Cal_Rayleigh_Damp();
    const double sxx = (K + 4.0 * G / 3.0) * beta * rate;
    const double syy = (K - 2.0 * G / 3.0) * beta * rate;
    for (int32_t i = 0; i < elem->TotalVertex; ++i) {
        const BlockNode* n = elem->Nodes[i];
        const double sx = n->Coord()[0] > 0.5 ? 1.0 : -1.0;
        const double sy = n->Coord()[1] > 0.5 ? 1.0 : -1.0;
        EXPECT_NEAR(n->InternalForce()[0], sx * sxx * Share(), 1e-9 * sxx) << "node " << n->Id;
        EXPECT_NEAR(n->InternalForce()[1], sy * syy * Share(), 1e-9 * sxx) << "node " << n->Id;
    }
}

// The velocity g y has the tensor shear rate g / 2, so the stress is 2 G beta g / 2 = 8e4. The
// stress is symmetric, so the x faces carry an equal traction along y, although no node moves that
// way.
TEST_P(RayleighDampTest, SimpleShearGivesShearTraction) {
    const double beta = 2e-3, g = 0.1;
    elem->RayleighDampK = beta;
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        elem->Nodes[i]->Velocity()[0] = g * elem->Nodes[i]->Coord()[1];
    Cal_Rayleigh_Damp();
    const double sxy = G * beta * g;
    for (int32_t i = 0; i < elem->TotalVertex; ++i) {
        const BlockNode* n = elem->Nodes[i];
        const double sy = n->Coord()[1] > 0.5 ? 1.0 : -1.0;
        const double sx = n->Coord()[0] > 0.5 ? 1.0 : -1.0;
        EXPECT_NEAR(n->InternalForce()[0], sy * sxy * Share(), 1e-9 * sxy);
        EXPECT_NEAR(n->InternalForce()[1], sx * sxy * Share(), 1e-9 * sxy);
        EXPECT_NEAR(n->InternalForce()[2], 0.0, 1e-9 * sxy);
    }
}

// The stiffness coefficient is deliberately not zero: a uniform velocity has no gradient, so that
// part must vanish by itself. The mass part is shared equally among the nodes; on the cube 0.3 x
// 2500 / 8 = 93.75 per unit of velocity.
TEST_P(RayleighDampTest, RigidTranslationFeelsOnlyTheMassPart) {
    const double alpha = 0.3;
    elem->RayleighDampK = 1e-2;
    elem->RayleighDampM = alpha;
    const double v[3] = {0.5, -0.25, 0.125};
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        for (int j = 0; j < 3; ++j) elem->Nodes[i]->Velocity()[j] = v[j];
    Cal_Rayleigh_Damp();
    const double share = alpha * elem->Density * elem->Volume / elem->TotalVertex;
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(elem->Nodes[i]->InternalForce()[j], share * v[j], 1e-9 * share);
}

// Coefficients left at the reset's mark are no coefficients: a rigid translation of such an
// element feels no force (at -1 the mass part pushed along the motion, feeding energy in).
TEST_P(RayleighDampTest, CoefficientsNotSetAddNothing) {
    Reset_All_Element_Material();
    ASSERT_EQ(elem->RayleighDampM, Rayleigh_Not_Set);
    // The reset wiped the material too. Without a model the element would be skipped and the zero
    // forces would say nothing about the coefficients.
    MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        elem->Nodes[i]->Velocity()[0] = 1.0 + elem->Nodes[i]->Coord()[0];
    // A mark in either coefficient silences the other as well. The velocity 1 + x both translates
    // and stretches the cell, so a mass part or a stiffness part acting alone would show.
    for (auto [k, m] : {std::pair{Rayleigh_Not_Set, Rayleigh_Not_Set}, std::pair{1e-2, Rayleigh_Not_Set},
                        std::pair{Rayleigh_Not_Set, 0.3}}) {
        elem->RayleighDampK = k;
        elem->RayleighDampM = m;
        Cal_Rayleigh_Damp();
        for (BlockNode* n : Node_Vector)
            for (double f : n->InternalForce()) EXPECT_EQ(f, 0.0) << "K " << k << ", M " << m;
    }
}

// Each pass is stopped by one condition alone, which is why the switch and the model are restored
// before the next one. The forces are not cleared in between, so the single check at the end
// covers all four passes.
TEST_P(RayleighDampTest, SwitchedOffOrZeroCoefficientsOrNoModelAddNothing) {
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        elem->Nodes[i]->Velocity()[0] = elem->Nodes[i]->Coord()[0];
    Cal_Rayleigh_Damp();  // both coefficients 0
    If_Cal_Rayleigh = 0;
    elem->RayleighDampK = elem->RayleighDampM = 1.0;
    Cal_Rayleigh_Damp();
    If_Cal_Rayleigh = 1;
    elem->Model = 0;
    Cal_Rayleigh_Damp();
    elem->Model = 1;
    elem->IfRigid = 1;
    Cal_Rayleigh_Damp();
    for (BlockNode* n : Node_Vector)
        for (double f : n->InternalForce()) EXPECT_EQ(f, 0.0);
}

// The bulk modulus is divided by 1 + beta x trace, here 0.5, so it doubles. On the cube the rate
// is -1/6 and sxx = -1.33e8 - 5.33e8 = -6.67e8.
TEST_P(RayleighDampTest, NonlinearBulkStiffensUnderFastCompression) {
    If_Bulk_Nolinear = 1;
    const double beta = 1.0, rate = -0.5 / (GetParam().planar ? 2.0 : 3.0);  // beta x trace = -0.5
    elem->RayleighDampK = beta;
    for (int32_t i = 0; i < elem->TotalVertex; ++i)
        for (int j = 0; j < (GetParam().planar ? 2 : 3); ++j)
            elem->Nodes[i]->Velocity()[j] = rate * elem->Nodes[i]->Coord()[j];
    Cal_Rayleigh_Damp();
    const double r = -0.5;
    const double sxx = 2.0 * G * beta * rate + (K / 0.5 - 2.0 * G / 3.0) * r;
    // This corner lies on the face x = 1 of both the cube and the square, so its force has the
    // sign of sxx.
    const BlockNode* far = elem->Nodes[2];  // (1, 1, 0)
    EXPECT_NEAR(far->InternalForce()[0], sxx * Share(), 1e-9 * std::fabs(sxx));
}

INSTANTIATE_TEST_SUITE_P(Kernels, RayleighDampTest,
                         ::testing::Values(Field{"hex_subcells", 1, false}, Field{"hex_whole", 2, false},
                                           Field{"quad_subcells", 1, true}, Field{"quad_whole", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The node forces of one damping pass over a box above the parallel threshold on `threads`
// threads, the teams capped at `free` threads (as the free cores cap them), from node forces of
// mixed magnitudes (what other passes left), so that a sum taken in another order shows.
std::vector<double> Damped_Box_Forces(int mode, int threads, int free) {
    ResetSettingsToLoad();
    If_Cal_Rayleigh = 1;
    Solid_Cal_Mode = mode;
    MeshBuilder box;
    box.Hex_Box(8, 6, 6);
    box.Finish();
    MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    EXPECT_GT(static_cast<long>(Elem_Vector.size()), Rayleigh_Damp_Parallel_Min);
    for (std::size_t i = 0; i < Elem_Vector.size(); ++i) {
        // Neighbours in the element order get different coefficients, 1e-3 to 1.6e-3, so forces
        // credited to the wrong element would change the sums.
        Elem_Vector[i]->RayleighDampK = 1e-3 * (1.0 + 0.1 * static_cast<double>(i % 7));
        Elem_Vector[i]->RayleighDampM = 0.5;
    }
    for (std::size_t j = 0; j < Node_Vector.size(); ++j) {
        BlockNode* n = Node_Vector[j];
        const double* x = n->Coord();
        n->Velocity()[0] = 0.2 * std::sin(0.7 * x[1] + 0.3 * x[2]);
        n->Velocity()[1] = 0.1 * std::cos(0.5 * x[0]);
        n->Velocity()[2] = -0.15 * std::sin(0.4 * x[0] + 0.6 * x[1]);
        // The starting values run from 2^-14 to 1.74 x 2^14, so rounding depends on the order of
        // the additions.
        for (int c = 0; c < 3; ++c)
            n->InternalForce()[c] = std::ldexp(1.0 + 0.37 * c, static_cast<int>(j % 29) - 14);
    }
    // The thread count and the cap are process-wide; both are put back before returning so that
    // later tests keep their own.
    const int before = omp_get_max_threads();
    omp_set_num_threads(threads);
    kelmor::Team_Free_Threads = free;
    Cal_Rayleigh_Damp();
    kelmor::Team_Free_Threads = kelmor::Team_Unlimited;
    omp_set_num_threads(before);
    std::vector<double> forces;
    for (const BlockNode* n : Node_Vector)
        forces.insert(forces.end(), n->InternalForce(), n->InternalForce() + 3);
    return forces;
}

// A team writes the forces into slots that the nodes gather in element order; a team that the
// free cores cut down, to one thread too, gives the node forces of one thread, bit for bit.
TEST(RayleighDampTeams, EveryTeamSizeGivesTheOneThreadNodeForces) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const std::vector<double> one = Damped_Box_Forces(mode, 1, kelmor::Team_Unlimited);
        ASSERT_FALSE(one.empty());
        // The second number caps the team: {3, 2} asks for three threads and may use two, while
        // {3, 1} and {5, 1} come down to one.
        const struct { int Threads, Free; } teams[] = {{3, kelmor::Team_Unlimited}, {3, 2}, {3, 1}, {5, 1}};
        for (const auto& t : teams) {
            SCOPED_TRACE(t.Threads * 100 + t.Free);
            const std::vector<double> team = Damped_Box_Forces(mode, t.Threads, t.Free);
            // The sizes must agree first, or memcmp could read past the shorter array.
            ASSERT_EQ(team.size(), one.size());
            EXPECT_EQ(std::memcmp(team.data(), one.data(), one.size() * sizeof(double)), 0);
        }
    }
    ResetSettingsToLoad();
}

}  // namespace
