/*
 * Exercises the constitutive corrections on a single hand-filled element, and the sub-cell
 * geometry on small meshes. The corrections read material values from the element and their modes
 * from global settings, change the stress in place, and report yielding through FailCounters and
 * the element's plastic strain or joint states. The geometry test stretches the current
 * coordinates and compares the renewed volumes and face vectors with values computed directly from
 * the nodes.
 */
#include "kernel/blocks/constitutive_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"

namespace {

// Provides an element that belongs to no mesh. The tests change global settings such as
// Solid_Cal_Mode and K_G_Degrad_With_Strain, so the settings are reset after a test as well as
// before it.
class ConstitutiveModels : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToLoad();
        e.Model = Model_MC;
        // Serves as the divisor when plastic strain is shared among sub-cells.
        e.TotalSubCell = 10;
        e.Young = 1e10;
        e.Poisson = 0.25;
        // Gives a bulk modulus of 6.667e9 and, on the next line, a shear modulus of 4e9. The
        // current and initial values start equal, so degradation and softening can be measured
        // against the initial ones.
        e.Bulk = e.MatCold().Bulk0 = e.Young / (3 * (1 - 2 * e.Poisson));
        e.Shear = e.MatCold().Shear0 = e.Young / (2 * (1 + e.Poisson));
        e.Cohesion = e.MatCold().Cohesion0 = 1e6;
        e.FrictionAngle = 30;
        e.DilationAngle = 0;
        e.Tension = e.MatCold().Tension0 = 5e5;
    }
    void TearDown() override { ResetSettingsToLoad(); }
    BlockElement e;
};

TEST_F(ConstitutiveModels, PlasticStrainSharedBySubCellsOrWhole) {
    struct Case {
        int mode;
        double divisor;  // 0: not recorded
    };
    for (Case c : {Case{1, 10.0}, Case{2, 1.0}}) {
        SCOPED_TRACE(c.mode);
        Solid_Cal_Mode = c.mode;
        for (double& p : e.PlasticStrain) p = 0.0;
        // The pull of 1e6 is twice the tensile strength of 5e5, so the correction has to count a
        // tension failure.
        double strain[6] = {}, stress[6] = {1e6, 0, 0, 0, 0, 0}, before[6] = {1e6, 0, 0, 0, 0, 0};
        FailCounters n;
        Plastic_Correct_MC(&e, strain, stress, n);
        EXPECT_EQ(n.tension, 1);
        double dep[6];
        // The expected strain is rebuilt from the stress lost in the correction. Mode 1 records a
        // tenth of it, since one sub-cell of ten contributes, and mode 2 records it whole.
        Plastic_Strain_From_Stress_Drop(before, stress, e.Young, e.Poisson, e.Shear, dep);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(e.PlasticStrain[i], dep[i] / c.divisor, 1e-18);
        EXPECT_GT(e.PlasticStrain[0], 0.0);
    }
    // Any other mode records none.
    Solid_Cal_Mode = 3;
    for (double& p : e.PlasticStrain) p = 0.0;
    double strain[6] = {}, stress[6] = {1e6, 1e6, 1e6, 0, 0, 0};
    FailCounters n;
    Plastic_Correct_DP(&e, strain, stress, n);
    // The failure is still counted, so a zero plastic strain below comes from the mode and not
    // from an elastic step.
    EXPECT_EQ(n.tension, 1);
    for (double p : e.PlasticStrain) EXPECT_EQ(p, 0.0);
}

TEST_F(ConstitutiveModels, SecantStepOnlyWhileDegradingAndNeverFailed) {
    const double L[9] = {};
    const double de[6] = {1e-4, 0, 0, 0, 0, 0};
    struct Case {
        uint8_t degrade;
        int failIter;
        bool secant;
    };
    for (Case c : {Case{0, -1, false}, Case{1, -1, true}, Case{1, 3, false}}) {
        K_G_Degrad_With_Strain.On = c.degrade;
        e.FailIter = c.failIter;
        // The starting stress of 7 is a marker: an incremental step adds to it, while a secant
        // step replaces it with the stress of the total strain.
        double strain[6] = {}, stress[6] = {7, 7, 7, 7, 7, 7}, dsig[6];
        Elastic_Step(L, de, dsig, strain, stress, &e);
        // Gives (6.667e9 + 5.333e9) * 1e-4 = 1.2e6. The strain starts at zero, so the total strain
        // equals this one increment and both kinds of step share the figure.
        const double hooke = (e.Bulk + 4 * e.Shear / 3) * 1e-4;
        EXPECT_NEAR(stress[0], hooke + (c.secant ? 0.0 : 7.0), 1e-6);
        EXPECT_NEAR(stress[3], c.secant ? 0.0 : 7.0, 1e-9);
    }
}

TEST_F(ConstitutiveModels, DegradationOnlyInsideTheGroupRange) {
    // The last two numbers are the group range, 2 to 3 with the upper end included: group 1 stays
    // untouched and group 3 degrades.
    K_G_Degrad_With_Strain = {1, 0.0, 0.01, 0.2, 0.0, 0.01, 0.5, 2, 3};
    for (double& s : e.Strain) s = 0.0;
    e.Strain[0] = e.Strain[1] = e.Strain[2] = 0.01 / 3;  // end of the volumetric window
    e.Group = 1;
    Degrade_K_G_With_Strain(&e);
    EXPECT_DOUBLE_EQ(e.Bulk, e.MatCold().Bulk0);
    e.Group = 3;
    Degrade_K_G_With_Strain(&e);
    // The volumetric strain of 0.01 is at the end of its window, where a fraction of 0.2 is left:
    // 6.667e9 falls to about 1.333e9.
    EXPECT_NEAR(e.Bulk, 0.2 * e.MatCold().Bulk0, 1e-3 * e.MatCold().Bulk0);
    // Young's modulus has to be renewed along with the shear modulus, or the elastic constants
    // would contradict each other.
    EXPECT_NEAR(e.Young, 2 * e.Shear * (1 + e.Poisson), 1.0);
}

TEST_F(ConstitutiveModels, SofteningByModelCode) {
    e.PlasticStrain[0] = 0.005;  // half the default critical tensile strain 0.01
    e.Model = Model_MC;
    Block_Soften_Strength(&e);
    EXPECT_EQ(e.Tension, 5e5);
    e.Model = Model_SoftenMC;
    Block_Soften_Strength(&e);
    // Half of the critical strain is used up, so half of the strength remains: 5e5 * (1 - 0.005 /
    // 0.01) = 2.5e5.
    EXPECT_NEAR(e.Tension, 2.5e5, 1e-6);
    EXPECT_LT(e.Cohesion, 1e6);
}

TEST_F(ConstitutiveModels, JointSetsUseTheirTableEntries) {
    UbiJointMat weak;
    weak.Cohesion = 0;
    weak.Friction = 10;
    // An identity frame lines the joint up with the global axes, so stress[2] acts as its normal
    // stress and stress[5] as a shear on it.
    weak.Frame[0][0] = weak.Frame[1][1] = weak.Frame[2][2] = 1;
    UbiJointMat_Table.assign(3, weak);
    Ensure_Elem_Cold(&e).UbiJointMatNos = {2, 7, -1};  // 7 and -1 have no record and are passed over
    // The states run parallel to UbiJointMatNos, one per joint set, so the two must have the same
    // length.
    Ensure_Elem_Cold(&e).JointSetStates = {0, 0, 0};
    double stress[6] = {0, 0, -1e6, 0, 0, 5e5};
    FailCounters n;
    UbJoint_Plastic_Correct(&e, stress, n);
    EXPECT_EQ(Elem_Cold(&e).JointSetStates[0], 2);
    EXPECT_EQ(Elem_Cold(&e).JointSetStates[1], 0);
    EXPECT_EQ(n.shear, 1);
    // Without cohesion the joint carries 1e6 * tan(10°), about 1.763e5. The applied 5e5 exceeds
    // that, so it slips and the shear is cut back to this value.
    EXPECT_NEAR(std::fabs(stress[5]), -stress[2] * std::tan(10 * M_PI / 180), 1e-3);
    UbiJointMat_Table.clear();
}

// Renewed sub-cells of a stretched element: volumes scale, normals stay outward and unit.
TEST(SubCellGeometry, RenewalFollowsTheCurrentCoordinates) {
    for (int type : {ElemType_Hex, ElemType_Quad}) {
        SCOPED_TRACE(type);
        auto mesh = std::make_unique<testmesh::MeshBuilder>();
        BlockElement* el;
        if (type == ElemType_Hex) {
            for (double z : {0.0, 1.0}) {
                mesh->Node(0, 0, z);
                mesh->Node(1, 0, z);
                mesh->Node(1, 1, z);
                mesh->Node(0, 1, z);
            }
            el = mesh->Element(ElemType_Hex, {1, 2, 3, 4, 5, 6, 7, 8});
        } else {
            mesh->Node(0, 0);
            mesh->Node(1, 0);
            mesh->Node(1, 1);
            mesh->Node(0, 1);
            el = mesh->Element(ElemType_Quad, {1, 2, 3, 4});
        }
        mesh->Finish();
        double before[Max_Elem_SubCell];
        for (int s = 0; s < el->TotalSubCell; ++s) before[s] = SubCell_Geoms(el)[s].Volume;
        // Only the current x coordinates are stretched. Volumes, or areas for the quad, grow
        // threefold, while Volume0 has to keep the undeformed value.
        for (BlockNode* n : Node_Vector) n->Coord()[0] *= 3.0;
        const int dim = type == ElemType_Hex ? 3 : 2;
        for (int s = 0; s < el->TotalSubCell; ++s) {
            if (type == ElemType_Hex)
                Renew_SubCell_Geometry_Tet(el, s);
            else
                Renew_SubCell_Geometry_Tri(el, s);
            const ElemSubCell& c = el->SubCells[s];
            const SubCellGeom& g = SubCell_Geoms(el)[s];
            EXPECT_NEAR(g.Volume, 3.0 * before[s], 1e-12);
            EXPECT_DOUBLE_EQ(g.Volume0, before[s]);
            // Every face vector of the stretched cell (a tetrahedron's derived face 3 too) has
            // the face's area (edge length) as length and points outward, from the opposite
            // vertex towards the face.
            for (int f = 0; f <= dim; ++f) {
                double nf[3];
                Face_Vector(g, dim, f, nf);
                // The face's own nodes come first and the opposite vertex sits at index dim: entry
                // 3 for a tetrahedron, entry 2 for a triangle.
                const SubCellFaceNodes faceNodes = SubCell_Face_Nodes(c, dim, f);
                const double* opp = el->Nodes[faceNodes[dim]]->Coord();
                const double* on = el->Nodes[faceNodes[0]]->Coord();
                const double* on1 = el->Nodes[faceNodes[1]]->Coord();
                double a[3], area;
                for (int i = 0; i < 3; ++i) a[i] = on1[i] - on[i];
                if (dim == 3) {
                    const double* on2 = el->Nodes[faceNodes[2]]->Coord();
                    double b[3], n[3];
                    for (int i = 0; i < 3; ++i) b[i] = on2[i] - on[i];
                    // The cross product of two edges has twice the triangle's area as its length,
                    // hence the division by 2 below.
                    n[0] = a[1] * b[2] - a[2] * b[1], n[1] = a[2] * b[0] - a[0] * b[2],
                    n[2] = a[0] * b[1] - a[1] * b[0];
                    area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2.0;
                } else {
                    area = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
                }
                EXPECT_NEAR(std::sqrt(nf[0] * nf[0] + nf[1] * nf[1] + nf[2] * nf[2]), area, 1e-12);
                // The vector from the opposite vertex to a point on the face leaves the cell, so a
                // positive product with the face vector means that it points outward.
                const double d =
                    (on[0] - opp[0]) * nf[0] + (on[1] - opp[1]) * nf[1] + (on[2] - opp[2]) * nf[2];
                EXPECT_GT(d, 0.0);
            }
        }
    }
}

}  // namespace
