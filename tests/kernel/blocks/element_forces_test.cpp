#include "kernel/blocks/element_forces.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_node_sums.h"
#include "kernel/blocks/law_table.h"
#include "kernel/blocks/nodal_averages.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/mesh_builder.h"

namespace {

constexpr double kE = 1e9, kNu = 0.25, kRho = 2000.0;

class ElementForces : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        omp_set_num_threads(2);  // tiny meshes: spare a loaded machine many spinning workers
        Stop_Cal = 0;
        Out_Range_Stop = 0;
        Iter_Now = 5;
    }
    void TearDown() override {
        ResetSettingsToLoad();
        Stop_Cal = 0;
        Out_Range_Stop = 0;
        Replace_Constitutive_Law_Slot_For_Test(Model_Custom, nullptr);
        UbiJointMat_Table.clear();
    }

    // Unit cube hexahedron, unit tetrahedron or unit square, with linear elastic material.
    // Empties the model first.
    BlockElement* Make(int type, int model = Model_Linear) {
        mesh.reset();
        mesh = std::make_unique<testmesh::MeshBuilder>();
        switch (type) {
            case ElemType_Hex:
                for (double z : {0.0, 1.0}) {
                    mesh->Node(0, 0, z);
                    mesh->Node(1, 0, z);
                    mesh->Node(1, 1, z);
                    mesh->Node(0, 1, z);
                }
                elem = mesh->Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
                break;
            case ElemType_Tet:
                mesh->Node(0, 0, 0);
                mesh->Node(1, 0, 0);
                mesh->Node(0, 1, 0);
                mesh->Node(0, 0, 1);
                elem = mesh->Element(ElemType_Tet, {1, 2, 3, 4});
                break;
            default:
                mesh->Node(0, 0);
                mesh->Node(1, 0);
                mesh->Node(1, 1);
                mesh->Node(0, 1);
                elem = mesh->Element(ElemType_Quad, {1, 2, 3, 4});
                break;
        }
        mesh->Finish();
        testmesh::MeshBuilder::Elastic(kE, kNu, kRho, model);
        return elem;
    }

    void Set_Stress(const double s[6]) {
        for (int i = 0; i < 6; ++i) elem->Stress[i] = s[i];
        for (int c = 0; c < elem->TotalSubCell; ++c)
            for (int i = 0; i < 6; ++i) elem->SubCells[c].Stress[i] = s[i];
    }
    void Set_DeltDisp(double ux, double uy, double uz) {
        for (BlockNode* n : Node_Vector) n->DeltDisp()[0] = ux, n->DeltDisp()[1] = uy, n->DeltDisp()[2] = uz;
    }
    double Max_Node_Force() const {
        double m = 0.0;
        for (BlockNode* n : Node_Vector)
            for (double f : n->InternalForce()) m = std::max(m, std::fabs(f));
        return m;
    }
    void Clear_Node_Forces() {
        for (BlockNode* n : Node_Vector)
            for (double& f : n->InternalForce()) f = 0.0;
    }

    std::unique_ptr<testmesh::MeshBuilder> mesh;
    BlockElement* elem = nullptr;
};

// A box of hexahedra above the parallel threshold, every third one Mohr-Coulomb with a strength
// that the field exceeds in places, under a smooth displacement-increment field; two cycles of
// the element force pass on a team of `threads`.
struct Box_Pass {
    std::vector<double> Exact;   // element tensors, states and sub-cell stresses; nodal averages
    std::vector<double> Forces;  // node forces
    int Failed = 0, Elements = 0;
    long Slot_Stride = 0;  // doubles per element in a team's force slots
};

enum class Box_Cells { Hexahedra, Tetrahedra, Both };

// The node forces start each cycle from zero, or from values of mixed magnitudes of their own
// (what other passes added before the element pass), so that a sum taken in another order shows.
Box_Pass Box_Pass_On(int threads, Box_Cells cells = Box_Cells::Hexahedra, bool startForces = false) {
    testmesh::MeshBuilder box;
    if (cells != Box_Cells::Tetrahedra) box.Hex_Box(8, 6, 6);
    if (cells != Box_Cells::Hexahedra) box.Tet_Box(6, 4, 4);
    box.Finish();
    testmesh::MeshBuilder::Elastic(kE, kNu, kRho, Model_Linear);
    EXPECT_GT(static_cast<long>(Elem_Vector.size()), Elem_Force_Parallel_Min);
    for (std::size_t i = 0; i < Elem_Vector.size(); i += 3) {
        BlockElement* e = Elem_Vector[i];
        e->Model = Model_MC;
        e->Cohesion = 3e4;
        e->FrictionAngle = 30;
        e->Tension = 2e4;
    }
    for (BlockNode* n : Node_Vector) {
        const double* x = n->Coord();
        n->DeltDisp()[0] = 2e-4 * std::sin(0.7 * x[1] + 0.3 * x[2]);
        n->DeltDisp()[1] = 1e-4 * std::cos(0.5 * x[0]);
        n->DeltDisp()[2] = -1.5e-4 * std::sin(0.4 * x[0] + 0.6 * x[1]);
    }
    omp_set_num_threads(threads);
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (std::size_t j = 0; j < Node_Vector.size(); ++j)
            for (int c = 0; c < 3; ++c)
                Node_Vector[j]->InternalForce()[c] =
                    startForces
                        ? std::ldexp(1.0 + 0.37 * static_cast<double>(c), static_cast<int>(j % 29) - 14)
                        : 0.0;
        Cal_Block_Force();
    }
    Box_Pass out;
    out.Slot_Stride = Element_Force_Slots(static_cast<long>(Elem_Vector.size())).Stride;
    for (const BlockElement* e : Elem_Vector) {
        out.Exact.insert(out.Exact.end(), e->Stress, e->Stress + 6);
        out.Exact.insert(out.Exact.end(), e->Strain, e->Strain + 6);
        out.Exact.insert(out.Exact.end(), e->PlasticStrain, e->PlasticStrain + 6);
        out.Exact.push_back(e->State);
        out.Exact.push_back(e->FailIter);
        for (int32_t c = 0; c < e->TotalSubCell; ++c)
            out.Exact.insert(out.Exact.end(), e->SubCells[c].Stress, e->SubCells[c].Stress + 6);
        out.Failed += e->FailIter >= 0;
    }
    out.Elements = static_cast<int>(Elem_Vector.size());
    for (const BlockNode* n : Node_Vector) {
        out.Exact.insert(out.Exact.end(), Node_Averages(n).Stress, Node_Averages(n).Stress + 6);
        out.Exact.insert(out.Exact.end(), Node_Averages(n).PlasticStrain, Node_Averages(n).PlasticStrain + 6);
        out.Forces.insert(out.Forces.end(), n->InternalForce(), n->InternalForce() + 3);
    }
    return out;
}

// The pass and its nodal averages are shared out over the team in chunks; whichever thread
// takes an element or a node, the element and nodal values are one thread's, bit for bit, and
// the node forces (atomic sums on a team) are one thread's up to the order of the additions.
TEST_F(ElementForces, TeamsGiveTheOneThreadPass) {
    const Box_Pass one = Box_Pass_On(1);
    ASSERT_GT(one.Failed, 0);
    ASSERT_LT(one.Failed, one.Elements);
    double largest = 0.0;
    for (double f : one.Forces) largest = std::max(largest, std::fabs(f));
    ASSERT_GT(largest, 0.0);
    for (int threads : {3, 5}) {
        SCOPED_TRACE(threads);
        const Box_Pass team = Box_Pass_On(threads);
        ASSERT_EQ(team.Exact.size(), one.Exact.size());
        EXPECT_EQ(std::memcmp(team.Exact.data(), one.Exact.data(), one.Exact.size() * sizeof(double)), 0);
        ASSERT_EQ(team.Forces.size(), one.Forces.size());
        for (std::size_t i = 0; i < one.Forces.size(); ++i)
            EXPECT_NEAR(team.Forces[i], one.Forces[i], 1e-12 * largest);
    }
}

// A team's force slots take three doubles per node of the largest element type in the model;
// the node sums from them are the one-thread pass's, bit for bit, for tetrahedra alone and for
// tetrahedra beside hexahedra.
TEST_F(ElementForces, TeamSlotsAreSizedByTheElementTypes) {
    const struct {
        Box_Cells Cells;
        long Stride;
    } cases[] = {{Box_Cells::Tetrahedra, 12}, {Box_Cells::Both, 24}, {Box_Cells::Hexahedra, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stride);
        const Box_Pass one = Box_Pass_On(1, c.Cells);
        ASSERT_GT(one.Failed, 0);
        for (int threads : {2, 5}) {
            SCOPED_TRACE(threads);
            const Box_Pass team = Box_Pass_On(threads, c.Cells);
            EXPECT_EQ(team.Slot_Stride, c.Stride);
            ASSERT_EQ(team.Exact.size(), one.Exact.size());
            EXPECT_EQ(std::memcmp(team.Exact.data(), one.Exact.data(), one.Exact.size() * sizeof(double)), 0);
            ASSERT_EQ(team.Forces.size(), one.Forces.size());
            EXPECT_EQ(std::memcmp(team.Forces.data(), one.Forces.data(), one.Forces.size() * sizeof(double)),
                      0);
        }
    }
}

// A team adds the forces on a part's own nodes as its owner walks the part, and keeps those of
// chunks that another thread took (or that its owner took after one) for after the loop; on
// every team size that the free cores leave, down to one thread (which adds straight, without
// the parts), the node sums are those of one thread in element order, bit for bit, onto node
// forces that other passes left.
TEST_F(ElementForces, TeamNodeSumsDoNotDependOnWhichThreadTookAChunk) {
    struct Free_Threads {
        ~Free_Threads() { kelmor::Team_Free_Threads = kelmor::Team_Unlimited; }
    } restore;
    for (const Box_Cells cells : {Box_Cells::Hexahedra, Box_Cells::Both}) {
        SCOPED_TRACE(cells == Box_Cells::Both ? "tetrahedra beside hexahedra" : "hexahedra");
        const Box_Pass one = Box_Pass_On(1, cells, true);
        for (const int free : {1, 2, 3, 5}) {
            SCOPED_TRACE(free);
            kelmor::Team_Free_Threads = free;
            const Box_Pass team = Box_Pass_On(5, cells, true);
            ASSERT_EQ(team.Exact.size(), one.Exact.size());
            EXPECT_EQ(std::memcmp(team.Exact.data(), one.Exact.data(), one.Exact.size() * sizeof(double)), 0);
            ASSERT_EQ(team.Forces.size(), one.Forces.size());
            EXPECT_EQ(std::memcmp(team.Forces.data(), one.Forces.data(), one.Forces.size() * sizeof(double)),
                      0);
        }
    }
}

TEST_F(ElementForces, RigidTranslationGivesNoStrainAndNoForce) {
    for (int mode : {1, 2}) {
        for (int type : {ElemType_Hex, ElemType_Tet, ElemType_Quad}) {
            SCOPED_TRACE(mode * 10 + type);
            Make(type);
            Solid_Cal_Mode = mode;
            Set_DeltDisp(0.1, -0.2, 0.3);
            Cal_Block_Force();
            for (double d : elem->DeltStrain) EXPECT_NEAR(d, 0.0, 1e-15);
            EXPECT_LT(Max_Node_Force(), 1e-5);
        }
    }
}

// Node forces of a unit cell under uniform stress: each face's traction shared equally by its
// nodes (edges of 2 nodes in 2-D, squares of 4 in 3-D), whatever the sub-cell decomposition.
TEST_F(ElementForces, UniformStressGivesTheForcesOfOneIntegration) {
    const double s[6] = {-3e6, 1e6, -2e6, 5e5, -4e5, 2e5};
    struct Case {
        int type, mode;
    };
    for (Case c :
         {Case{ElemType_Hex, 1}, Case{ElemType_Hex, 2}, Case{ElemType_Quad, 1}, Case{ElemType_Quad, 2}}) {
        SCOPED_TRACE(c.type * 10 + c.mode);
        Make(c.type);
        Solid_Cal_Mode = c.mode;
        Set_Stress(s);
        Cal_Block_Force();
        const bool planar = c.type == ElemType_Quad;
        const double share = planar ? 0.5 : 0.25;
        for (BlockNode* n : Node_Vector) {
            const double sx = n->Coord()[0] > 0.5 ? 1 : -1, sy = n->Coord()[1] > 0.5 ? 1 : -1;
            const double sz = planar ? 0.0 : (n->Coord()[2] > 0.5 ? 1 : -1);
            const double expected[3] = {share * (sx * s[0] + sy * s[3] + sz * s[5]),
                                        share * (sx * s[3] + sy * s[1] + sz * s[4]),
                                        share * (sx * s[5] + sy * s[4] + sz * s[2])};
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(n->InternalForce()[i], expected[i], 1e-6 * 3e6);
        }
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(elem->Stress[i], s[i], 1e-9 * 3e6);
    }
}

TEST_F(ElementForces, PorePressureActsAsAnIsotropicTension) {
    struct Case {
        const char* name;
        uint8_t seepage;
        double biot;
        double effective;  // share of the pore pressure that acts
    };
    for (Case c : {Case{"seepage off", 0, 0.5, 1.0}, Case{"seepage on, Biot 0.5", 1, 0.5, 0.5}}) {
        SCOPED_TRACE(c.name);
        Config_PoreSeepage = c.seepage;
        Make(ElemType_Hex);
        for (BlockNode* n : Node_Vector) {
            n->PoreP() = 2e5;
            if (n->PoreData) n->PoreData->BiotC = c.biot;
        }
        Cal_Block_Force();
        for (BlockNode* n : Node_Vector) {
            const double sx = n->Coord()[0] > 0.5 ? 1 : -1;
            EXPECT_NEAR(n->InternalForce()[0], -0.25 * sx * 2e5 * c.effective, 1e-6);
        }
    }
}

TEST_F(ElementForces, SkippedElementsAddNothing) {
    const double s[6] = {1e6, 1e6, 1e6, 0, 0, 0};
    struct Case {
        const char* name;
        uint8_t used, rigid;
        int model;
    };
    for (Case c : {Case{"rigid", 1, 1, Model_Linear}, Case{"unused", 0, 0, Model_Linear},
                   Case{"no model", 1, 0, Model_None}}) {
        SCOPED_TRACE(c.name);
        Make(ElemType_Hex, c.model);
        elem->IfUsed = c.used;
        elem->IfRigid = c.rigid;
        Set_Stress(s);
        elem->Strain[0] = 1e-3;
        Set_DeltDisp(0, 0, 0);
        Node_Vector[6]->DeltDisp()[0] = 1e-3;
        Cal_Block_Force();
        EXPECT_EQ(Max_Node_Force(), 0.0);
        if (c.model == Model_None) {
            EXPECT_EQ(elem->Stress[0], 0.0);
            EXPECT_EQ(elem->Strain[0], 0.0);
            EXPECT_EQ(elem->SubCells[3].Stress[0], 0.0);
        } else {
            EXPECT_EQ(elem->Stress[0], 1e6);
        }
    }
}

TEST_F(ElementForces, SingleElementExport) {
    Make(ElemType_Hex);
    EXPECT_EQ(Stoneva_CalEachElemForce(0), -1);
    EXPECT_EQ(Stoneva_CalEachElemForce(2), -1);
    const double s[6] = {1e6, 0, 0, 0, 0, 0};
    Set_Stress(s);
    elem->IfRigid = 1;
    EXPECT_EQ(Stoneva_CalEachElemForce(1), 0);
    EXPECT_EQ(Max_Node_Force(), 0.0);
    elem->IfRigid = 0;
    EXPECT_EQ(Stoneva_CalEachElemForce(1), 0);
    EXPECT_NEAR(Max_Node_Force(), 0.25e6, 1e-6);
}

TEST_F(ElementForces, OutOfRangeKillAndStopMass) {
    // Box far from the element: it lies outside.
    const double box[6] = {10, 11, 10, 11, 10, 11};
    for (int kill : {2, 1}) {
        SCOPED_TRACE(kill);
        Make(ElemType_Hex);
        Elem_Out_Kill = kill;
        for (int i = 0; i < 6; ++i) Elem_Out_Box[i] = box[i];
        Elem_Out_Inside = 0;
        const double s[6] = {1e6, 0, 0, 0, 0, 0};
        Set_Stress(s);
        Cal_Block_Force();
        EXPECT_EQ(elem->Model, kill == 1 ? Model_None : Model_Linear);
        EXPECT_EQ(elem->Stress[0], kill == 1 ? 0.0 : 1e6);
        EXPECT_EQ(elem->SubCells[0].Stress[0], kill == 1 ? 0.0 : 1e6);
    }

    // Inside mode with a mass threshold passed by the element in its second pass.
    Make(ElemType_Hex);
    Elem_Out_Kill = 2;
    const double around[6] = {-1, 2, -1, 2, -1, 2};
    for (int i = 0; i < 6; ++i) Elem_Out_Box[i] = around[i];
    Elem_Out_Inside = 1;
    Elem_Out_Stop_Cal = 1;
    Elem_Out_Stop_Group_From = 0;
    Elem_Out_Stop_Group_To = 0;
    Elem_Out_Stop_Par = 1.5 * kRho;  // unit volume: one pass adds kRho
    Cal_Block_Force();
    EXPECT_EQ(Out_Range_Stop, 0);
    EXPECT_DOUBLE_EQ(Out_Range_Mass, kRho);
    Cal_Block_Force();
    EXPECT_EQ(Out_Range_Stop, 1);
    EXPECT_EQ(Out_Range_Mass, 0.0);
    EXPECT_EQ(elem->Model, Model_Linear);
}

TEST_F(ElementForces, UserLawMissingStopsWithoutForces) {
    Make(ElemType_Hex, Model_Custom);
    const double s[6] = {1e6, 0, 0, 0, 0, 0};
    Set_Stress(s);
    Cal_Block_Force();
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(Max_Node_Force(), 0.0);
}

TEST_F(ElementForces, UserLawStatusCountsAsFailure) {
    Make(ElemType_Hex, Model_Custom);
    Replace_Constitutive_Law_Slot_For_Test(Model_Custom, [](StressPoint& p) {
        p.Status = 2;
        p.PlasticStrainOut[0] = 1.0;
    });
    Cal_Block_Force();
    EXPECT_EQ(Stop_Cal, 0);
    EXPECT_EQ(elem->State, 1);
    EXPECT_EQ(elem->FailIter, 5);
    EXPECT_NEAR(elem->PlasticStrain[0], 1.0, 1e-12);  // sum of 10 sub-cells / 10
}

// The element shows the means of its sub-cells' model and user states, also once a law that
// wrote them has given way to the linear model, whose step leaves them alone; an element value
// set in between is replaced by the mean at the next cycle, as for a fresh elastic element.
TEST_F(ElementForces, StateMeansFollowTheSubCellsAcrossModelChanges) {
    for (int type : {ElemType_Hex, ElemType_Tet, ElemType_Quad}) {
        SCOPED_TRACE(type);
        Make(type);
        elem->UserDefElemValue[0] = 7.0;
        Cal_Block_Force();
        EXPECT_EQ(elem->UserDefElemValue[0], 0.0);

        elem->Model = Model_Custom;
        Replace_Constitutive_Law_Slot_For_Test(Model_Custom, [](StressPoint& p) {
            p.UserState[0] = 2.0 * (p.SubCell + 1);
            p.ModelState[1] = 3.0;
        });
        Cal_Block_Force();
        const int n = elem->TotalSubCell;
        const double userMean = (n + 1.0);  // mean of 2, 4, ..., 2n
        EXPECT_NEAR(elem->UserDefElemValue[0], userMean, 1e-12);
        EXPECT_NEAR(elem->ModelStateMean[1], 3.0, 1e-12);

        elem->Model = Model_Linear;
        elem->UserDefElemValue[0] = 7.0;
        elem->ModelStateMean[1] = 0.0;
        Cal_Block_Force();
        EXPECT_NEAR(elem->UserDefElemValue[0], userMean, 1e-12);
        EXPECT_NEAR(elem->ModelStateMean[1], 3.0, 1e-12);
        Replace_Constitutive_Law_Slot_For_Test(Model_Custom, nullptr);
    }
}

TEST_F(ElementForces, CreepModelWithoutCreepStops) {
    Make(ElemType_Hex, Model_Burger);
    const double s[6] = {1e6, 0, 0, 0, 0, 0};
    Set_Stress(s);
    Node_Vector[6]->DeltDisp()[0] = 1e-3;
    Cal_Block_Force();
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_NEAR(elem->Stress[0], 1e6, 1e-6);
    EXPECT_NEAR(Max_Node_Force(), 0.25e6, 1e-6);
}

TEST_F(ElementForces, MohrCoulombFailureStateCycles) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Make(ElemType_Hex, Model_MC);
        Solid_Cal_Mode = mode;
        elem->Cohesion = 1e5;
        elem->FrictionAngle = 30;
        elem->DilationAngle = 0;
        elem->Tension = 1e5;
        // Simple shear of 1e-3 (tensor 5e-4): 2 G 5e-4 = 4e5 far above c.
        for (BlockNode* n : Node_Vector) n->DeltDisp()[0] = 1e-3 * n->Coord()[2];
        Cal_Block_Force();
        EXPECT_EQ(elem->State, 2);
        EXPECT_EQ(elem->FailIter, 5);
        EXPECT_GT(std::fabs(elem->PlasticStrain[5]), 0.0);
        Set_DeltDisp(0, 0, 0);
        Iter_Now = 6;
        Cal_Block_Force();
        EXPECT_EQ(elem->State, 8);
        EXPECT_EQ(elem->FailIter, 5);
        Iter_Now = 5;
    }
}

// A joint set with little strength inside strong rock: the joint takes the slip.
TEST_F(ElementForces, JointSetFailsBeforeTheRock) {
    Make(ElemType_Hex, Model_Joint);
    elem->Cohesion = 1e8;
    elem->FrictionAngle = 40;
    elem->Tension = 1e8;
    UbiJointMat joint;
    joint.Cohesion = 1e4;
    joint.Tension = 0;
    joint.Friction = 20;
    const double frame[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) joint.Frame[i][j] = frame[i][j];
    UbiJointMat_Table.assign(2, UbiJointMat{});
    UbiJointMat_Table[1] = joint;
    Ensure_Elem_Cold(elem).UbiJointMatNos = {1};
    Ensure_Elem_Cold(elem).JointSetStates = {0};
    UbJoint_Mode_Option = kUbJointIdeal;
    for (BlockNode* n : Node_Vector) n->DeltDisp()[0] = 1e-4 * n->Coord()[2];  // shear on the joint plane
    Cal_Block_Force();
    EXPECT_EQ(Elem_Cold(elem).JointSetStates[0], 2);
    EXPECT_EQ(elem->State, 2);
    // Ideal joints (UbJoint_Mode_Option 2 is set above): every sub-cell on cj - sn tan(phi).
    EXPECT_NEAR(std::fabs(elem->Stress[5]), 1e4 - elem->Stress[2] * std::tan(20 * M_PI / 180), 1e-3);
    EXPECT_LT(elem->Stress[2], 0.0);
    EXPECT_NEAR(elem->Stress[3], 0.0, 1e-6);
}

}  // namespace

namespace {

// Brittle joints: once a set has failed in one sub-cell it keeps only its friction, so in the
// following cycle no sub-cell carries more than -sn tan(phi).
TEST_F(ElementForces, BrittleJointLosesCohesionAfterFirstFailure) {
    Make(ElemType_Hex, Model_Joint);
    elem->Cohesion = 1e8;
    elem->FrictionAngle = 40;
    elem->Tension = 1e8;
    UbiJointMat joint;
    joint.Cohesion = 1e4;
    joint.Friction = 20;
    joint.Frame[0][0] = joint.Frame[1][1] = joint.Frame[2][2] = 1.0;
    UbiJointMat_Table.assign(1, joint);
    Ensure_Elem_Cold(elem).UbiJointMatNos = {0};
    Ensure_Elem_Cold(elem).JointSetStates = {0};
    UbJoint_Mode_Option = kUbJointBrittle;
    for (BlockNode* n : Node_Vector) n->DeltDisp()[0] = 1e-4 * n->Coord()[2];
    Cal_Block_Force();
    EXPECT_EQ(Elem_Cold(elem).JointSetStates[0], 2);
    Cal_Block_Force();
    for (int c = 0; c < elem->TotalSubCell; ++c) {
        const ElemSubCell& cell = elem->SubCells[c];
        EXPECT_NEAR(std::fabs(cell.Stress[5]), -cell.Stress[2] * std::tan(20 * M_PI / 180), 1e-3);
    }
}

}  // namespace

namespace {

// The dispatch by model code: elastic, plastic, and models whose module is not loaded (their
// slots are empty, so the stress stays as it was).
TEST_F(ElementForces, DispatchByModelCode) {
    struct Case {
        int model;
        const char* behaviour;  // "elastic", "yields", "unchanged"
    };
    const Case cases[] = {{Model_Linear, "elastic"},    {Model_DP, "yields"},
                          {Model_MC, "yields"},         {Model_SoftenMC, "yields"},
                          {Model_Joint, "yields"},      {Model_Landau, "yields"},
                          {Model_JWL, "yields"},        {Model_SRSoftenMC, "yields"},
                          {Model_FEP, "unchanged"},     {Model_TransIso, "unchanged"},
                          {Model_Air, "unchanged"},     {Model_TransJoint, "unchanged"},
                          {Model_HJC, "unchanged"},     {Model_SJRock, "unchanged"},
                          {Model_SatRock, "unchanged"}, {77, "unchanged"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Make(ElemType_Hex, c.model);
        elem->Cohesion = elem->MatCold().Cohesion0 = 1e5;
        elem->FrictionAngle = 30;
        elem->DilationAngle = 0;
        elem->Tension = elem->MatCold().Tension0 = 1e5;
        const double s[6] = {-1e5, -1e5, -1e5, 0, 0, 0};
        Set_Stress(s);
        for (BlockNode* n : Node_Vector) n->DeltDisp()[0] = 1e-3 * n->Coord()[2];  // 2 G 5e-4 = 4e5 shear
        Cal_Block_Force();
        const std::string b = c.behaviour;
        if (b == "unchanged") {
            EXPECT_DOUBLE_EQ(elem->Stress[5], 0.0);
            EXPECT_DOUBLE_EQ(elem->Stress[0], -1e5);
        } else {
            const double G = kE / (2 * (1 + kNu));
            EXPECT_EQ(elem->State, b == "yields" ? 2 : 0);
            if (b == "elastic") {
                EXPECT_NEAR(elem->Stress[5], G * 1e-3, 1e-3);
            } else {
                EXPECT_LT(std::fabs(elem->Stress[5]), 0.9 * G * 1e-3);
            }
        }
        // Forces always follow the stress, whichever model.
        EXPECT_GT(Max_Node_Force(), 0.0);
    }
}

}  // namespace
