// The FEM-DEM evolvement against the block model alone:
//  - a cantilever of triangles (2 x 0.5, fixed at x = 0, end load P) with a particle on every
//    node and intact elements deflects as the same beam of blocks: the elements carry the load,
//    the bonded edge contacts (factor 0) carry nothing;
//  - an element without strength is removed and its nodes lose it;
//  - the contact stiffness from tetrahedra has the units of a stiffness: a bar scaled by 10 has
//    ten times the contact stiffness and the same modulus sum kn L^2 / V;
//  - a quadrilateral model is refused with its text and -1;
//  - the tolerance calibration finds a tolerance that gives a square lattice of discs (gap
//    0.01, diagonal gap 0.083) its mean of 3.6 neighbours, and stops at once when it is met.
#include "kernel/particles/femdem_evolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "block_mesh.h"
#include "particle_fixture.h"

namespace {

constexpr double H = 0.25, Length = 2.0, P = 1e4;
constexpr int NX = 8, NY = 2;

// The beam of triangles, its left end fixed, the load P shared by the right-end nodes.
std::unique_ptr<testmesh::MeshBuilder> Beam() {
    auto mesh = std::make_unique<testmesh::MeshBuilder>();
    auto id = [](int i, int j) { return 1 + i + (NX + 1) * j; };
    for (int j = 0; j <= NY; ++j)
        for (int i = 0; i <= NX; ++i) mesh->Node(i * H, j * H, 0);
    for (int j = 0; j < NY; ++j)
        for (int i = 0; i < NX; ++i) {
            mesh->Element(ElemType_Triangle, {id(i, j), id(i + 1, j), id(i + 1, j + 1)});
            mesh->Element(ElemType_Triangle, {id(i, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    mesh->Finish();
    testmesh::MeshBuilder::Elastic(1e10, 0.25, 100.0);
    for (BlockElement* e : Elem_Vector) {
        e->Tension = e->MatCold().Tension0 = 1e6;
        e->Cohesion = e->MatCold().Cohesion0 = 1e6;
        e->FrictionAngle = e->MatCold().FrictionAngle0 = 30;
    }
    for (BlockNode* n : Node_Vector) {
        n->LocalDamp() = 0.8;
        if (n->Coord()[0] < 1e-9) n->IfFixVel()[0] = n->IfFixVel()[1] = 1;
        if (n->Coord()[0] > Length - 1e-9) n->AppliedForce()[1] = -P / (NY + 1);
        n->IfFixVel()[2] = 1;
    }
    return mesh;
}

double Tip(bool particles) {
    double sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < Node_Vector.size(); ++i) {
        if (Node_Vector[i]->Coord0[0] < Length - 1e-9) continue;
        sum += particles ? Balls[i].Displace[1] : Node_Vector[i]->Displace()[1];
        ++count;
    }
    return sum / count;
}

void Cycles(bool blocks, int cycles) {
    for (int k = 0; k < cycles; ++k) {
        kelmor::Kernel_Modules().RunCycle(blocks, false, false);
        ++Iter_Now;
        Time_Now += Time_Step;
    }
}

TEST(FemDemEvolve, IntactBeamDeflectsAsTheBlocks) {
    partfix::Reset();
    Time_Step = 2e-6;
    double blocksTip = 0.0;
    {
        auto mesh = Beam();
        Cycles(true, 20000);
        blocksTip = Tip(false);
    }
    partfix::Reset();
    Time_Step = 2e-6;
    auto mesh = Beam();
    // Radii that bond every edge, the diagonals too (0.354 <= 2 x 0.18 + 10 x tol).
    for (BlockNode* n : Node_Vector) partfix::Add(1, 0.18, n->Coord()[0], n->Coord()[1], 0);
    partfix::Material(100.0, 1e10, 0.25, 1e6, 1e6, 30, 0.8, 0.0);
    Particle_Renew_Interval = 0;
    If_Cal_FEM_DEM_Evolvement = 1;
    Mechanic_Cal = 0;
    ASSERT_EQ(Ball_Cal_PP_Stiff_From_Elem(), 0);
    EXPECT_EQ(Balls[0].Mass, Node_Vector[0]->Mass());
    EXPECT_EQ(Balls.back().AppliedForce[1], -P / (NY + 1));
    ASSERT_FALSE(Balls[0].PP().empty());
    for (const PPContact& c : Balls[0].PP()) EXPECT_FALSE(c.Elems().empty());
    Cycles(false, 20000);
    const double tip = Tip(true);
    // Euler-Bernoulli with shear is about P L^3 / (3 E I) = 1.4e-4 m for this beam: a real bend.
    EXPECT_GT(-blocksTip, 5e-5);
    EXPECT_NEAR(tip / blocksTip, 1.0, 0.01);
    for (const PPContact& c : Balls[3].PP())
        if (c.IfIniContact == 1) {
            EXPECT_EQ(c.EvolveFactor, 0.0);
        }
    If_Cal_FEM_DEM_Evolvement = 0;
    Mechanic_Cal = 1;
}

TEST(FemDemEvolve, ElementWithoutStrengthIsRemoved) {
    partfix::Reset();
    auto mesh = Beam();
    for (BlockNode* n : Node_Vector) partfix::Add(1, 0.5 * H, n->Coord()[0], n->Coord()[1], 0);
    partfix::Material(100.0, 1e10, 0.25, 1e6, 1e6, 30, 0.8, 0.0);
    ASSERT_EQ(Ball_Cal_PP_Stiff_From_Elem(), 0);
    ASSERT_EQ(Node_Vector[9]->Id, 10);
    // Square (0, 0): elements 0 and 1; square (0, 1): elements 16 and 17. Elements 1 and 16
    // share the edge of nodes 10 and 11.
    BlockElement* e = Elem_Vector[16];
    e->Cohesion = 0.5e6;  // half its cohesion: damage 1/2
    Elem_Vector[1]->Tension = 0.0;
    const int32_t before = Node_Vector[9]->NeighborElemCount();
    DEM_Cal_PB_Contact_Evolve();
    EXPECT_NEAR(e->ForceFactor, 0.5, 1e-12);
    EXPECT_EQ(Elem_Vector[1]->Model, 0);
    EXPECT_EQ(Elem_Vector[1]->ForceFactor, 0.0);
    EXPECT_EQ(Node_Vector[9]->NeighborElemCount(), before - 1);
    EXPECT_EQ(Elem_Vector[0]->ForceFactor, 1.0);
    // The contact on the shared edge takes the mean damage (1 + 1/2) / 2.
    bool found = false;
    for (const PPContact& c : Balls[9].PP())
        if (c.NeighbourID == 10) {
            found = true;
            EXPECT_EQ(c.Elems().size(), 2u);
            EXPECT_NEAR(c.EvolveFactor, 0.75, 1e-12);
        }
    EXPECT_TRUE(found);
}

// Sum of kn (n . x)^2 L^2 over the contacts, per unit volume: a modulus along x.
double Modulus_Sum(double h) {
    partfix::Reset();
    auto mesh = physmesh::Box(4, 1, 1, h, true);
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    for (BlockNode* n : Node_Vector) partfix::Add(2, 0.5 * h, n->Coord()[0], n->Coord()[1], n->Coord()[2]);
    partfix::Material(2500.0, 1e9, 0.25, 0, 0, 30, 0.8, 0.0);
    If_PPContact_Stiff_From_Elem = 1;
    EXPECT_EQ(Ball_Cal_PP_Stiff_From_Elem(), 0);
    double sum = 0.0;
    for (std::size_t i = 0; i < Balls.size(); ++i)
        for (const PPContact& c : Balls[i].PP()) {
            const Ball& o = Balls[static_cast<std::size_t>(c.NeighbourID)];
            const double dx = Balls[i].Centroid[0] - o.Centroid[0];
            sum += c.Kn * dx * dx;
        }
    If_PPContact_Stiff_From_Elem = 0;
    return sum / (4.0 * h * h * h);
}

TEST(FemDemEvolve, TetrahedralStiffnessScalesAsAStiffness) {
    const double one = Modulus_Sum(1.0), ten = Modulus_Sum(10.0);
    EXPECT_GT(one, 0.0);
    EXPECT_NEAR(ten / one, 1.0, 0.01);
}

TEST(FemDemEvolve, QuadrilateralsAreRefused) {
    partfix::Reset();
    auto mesh = std::make_unique<testmesh::MeshBuilder>();
    mesh->Node(0, 0);
    mesh->Node(1, 0);
    mesh->Node(1, 1);
    mesh->Node(0, 1);
    mesh->Element(ElemType_Quad, {1, 2, 3, 4});
    mesh->Finish();
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    for (BlockNode* n : Node_Vector) partfix::Add(1, 0.5, n->Coord()[0], n->Coord()[1], 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ball_Cal_PP_Stiff_From_Elem(), -1);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find(
            "Particle stiffness from the elements applies only to triangles and tetrahedra; please check the "
            "element types!"),
        std::string::npos);
    EXPECT_EQ(Stop_Cal, 1);
    Stop_Cal = 0;
    // Unpaired particles and nodes are refused before anything changes.
    Balls.pop_back();
    EXPECT_EQ(Ball_Cal_PP_Stiff_From_Elem(), -1);
    EXPECT_EQ(DEM_Cal_PB_Contact_Evolve(), 0);
    Stop_Cal = 0;
}

TEST(FemDemEvolve, CalibrationMeetsTheMeanNeighbourCount) {
    partfix::Reset();
    const double r = 0.1, spacing = 2 * r + 0.01;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) partfix::Add(1, r, spacing * i, spacing * j, 0);
    partfix::Material(2500.0, 1e9, 0.25, 0, 0, 30, 0.8, 0.0);
    Contact_Detect_Tol = 0.001;  // no neighbour within reach
    const double mean = 2.0 * 2 * 10 * 9 / 100.0;
    testing::internal::CaptureStdout();
    DEM_Calibrate_Contact_Tol(mean);
    const std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_GE(Contact_Detect_Tol, 0.01);
    EXPECT_LT(Contact_Detect_Tol, 2 * r * (std::sqrt(2.0) - 1));
    std::size_t contacts = 0;
    for (const Ball& b : Balls) contacts += b.PP().size();
    EXPECT_EQ(contacts, 360u);
    EXPECT_NE(lines.find("Particle contact tolerance, iteration 2:"), std::string::npos) << lines;
    // Met: one search, the tolerance kept.
    const double tol = Contact_Detect_Tol;
    testing::internal::CaptureStdout();
    DEM_Calibrate_Contact_Tol(mean);
    const std::string again = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Contact_Detect_Tol, tol);
    EXPECT_EQ(again.find("iteration 2:"), std::string::npos);
    EXPECT_NE(again.find("iteration 1:"), std::string::npos);
}

}  // namespace
