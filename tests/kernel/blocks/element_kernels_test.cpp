/*
 * Checks two ways of getting an element's nodal forces from given displacements, one by FVM and
 * one by a stiffness matrix, against each other and against cases whose answer is zero. Each test
 * builds a one-element mesh in the global node and element vectors, assigns elastic constants,
 * runs the kernels and reads the results back from the nodes and the element. The matrix kernel
 * yields force only after Cal_Element_StiffnessMatrix has run, and elements are addressed by
 * position starting at 1.
 */
#include "kernel/blocks/element_kernels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/element_matrices.h"
#include "kernel/blocks/law_table.h"
#include "kernel/core/settings.h"
#include "kernel/mesh_builder.h"

namespace {

class ElementKernels : public ::testing::Test {
protected:
    void SetUp() override { ResetSettingsToLoad(); }
    void TearDown() override { ResetSettingsToLoad(); }
    // Nodes keep their forces between kernel calls, so a test clears them before a run whose
    // result it wants to see alone.
    static void Clear_Forces() {
        for (BlockNode* n : Node_Vector)
            for (double& f : n->InternalForce()) f = 0.0;
    }
    // Returns a copy, flattened node by node, so one kernel's result survives the next
    // Clear_Forces.
    static std::vector<double> Forces() {
        std::vector<double> out;
        for (BlockNode* n : Node_Vector)
            for (double f : n->InternalForce()) out.push_back(f);
        return out;
    }
};

// A constant-strain triangle in plane strain: the FVM force and K u agree.
TEST_F(ElementKernels, TriangleFVMAndStiffnessForcesAgree) {
    testmesh::MeshBuilder mesh;
    mesh.Node(0, 0), mesh.Node(2, 0.3), mesh.Node(0.5, 1.7);
    mesh.Element(ElemType_Triangle, {1, 2, 3});
    mesh.Finish();
    testmesh::MeshBuilder::Elastic(3e9, 0.3, 2000, Model_MC);
    // Three components per node even in the plane, so each third value, the z displacement, is
    // zero.
    const double disp[9] = {1e-3, -2e-4, 0, 3e-4, 5e-4, 0, -4e-4, 1e-3, 0};
    Clear_Forces();
    ASSERT_EQ(Stoneva_CalEachElemForceByFVM(1, disp), 0);
    const std::vector<double> fvm = Forces();
    Clear_Forces();
    EXPECT_EQ(Stoneva_CalEachElemForceByStiffMatrix(1, disp), 0);  // no matrix yet: no force
    for (double f : Forces()) EXPECT_EQ(f, 0.0);
    Cal_Element_StiffnessMatrix();
    ASSERT_EQ(Stoneva_CalEachElemForceByStiffMatrix(1, disp), 0);
    const std::vector<double> stiff = Forces();
    double scale = 0.0;
    for (double f : fvm) scale = std::max(scale, std::fabs(f));
    // With all forces zero the tolerance below would be zero too and the comparison would pass
    // without testing anything.
    ASSERT_GT(scale, 0.0);
    for (std::size_t i = 0; i < fvm.size(); ++i) EXPECT_NEAR(fvm[i], stiff[i], 1e-10 * scale) << i;
    // The FVM stress ignores the model: elastic in plane strain.
    const BlockElement* e = Elem_Vector[0];
    // Plane strain has no z strain, but it does have a z stress: lambda * (ex + ey), with lambda =
    // K - 2G/3.
    EXPECT_NEAR(e->Stress[2], (e->Bulk - 2 * e->Shear / 3) * (e->Strain[0] + e->Strain[1]), 1e-6);
}

TEST_F(ElementKernels, TetrahedronFVMAndStiffnessForcesAgree) {
    testmesh::MeshBuilder mesh;
    mesh.Node(0, 0, 0), mesh.Node(1, 0, 0), mesh.Node(0, 1.2, 0), mesh.Node(0.1, 0.2, 0.9);
    mesh.Element(ElemType_Tet, {1, 2, 3, 4});
    mesh.Finish();
    testmesh::MeshBuilder::Elastic(3e9, 0.3, 2000, Model_MC);
    const double disp[12] = {1e-3, -2e-4, 1e-4, 3e-4, 5e-4, -1e-4, -4e-4, 1e-3, 2e-4, 1e-4, 1e-4, -6e-4};
    Clear_Forces();
    Stoneva_CalEachElemForceByFVM(1, disp);
    const std::vector<double> fvm = Forces();
    Clear_Forces();
    Cal_Element_StiffnessMatrix();
    Stoneva_CalEachElemForceByStiffMatrix(1, disp);
    const std::vector<double> stiff = Forces();
    double scale = 0.0;
    for (double f : fvm) scale = std::max(scale, std::fabs(f));
    for (std::size_t i = 0; i < fvm.size(); ++i) EXPECT_NEAR(fvm[i], stiff[i], 1e-10 * scale) << i;
}

TEST_F(ElementKernels, RigidTranslationGivesNoForce) {
    testmesh::MeshBuilder mesh;
    for (double z : {0.0, 1.0})
        for (double y : {0.0, 1.0})
            for (double x : {0.0, 1.0}) mesh.Node(x, y, z);
    // The loops number x fastest, so nodes 3 and 4 trade places here to walk round each face:
    // (0,0), (1,0), (1,1), (0,1).
    mesh.Element(ElemType_Hex, {1, 2, 4, 3, 5, 6, 8, 7});
    mesh.Finish();
    testmesh::MeshBuilder::Elastic(3e9, 0.3, 2000, Model_MC);
    Cal_Element_StiffnessMatrix();
    double disp[24];
    for (int a = 0; a < 8; ++a) disp[3 * a] = 0.01, disp[3 * a + 1] = -0.02, disp[3 * a + 2] = 0.03;
    for (int mode : {1, 2}) {
        Solid_Cal_Mode = mode;
        Clear_Forces();
        Stoneva_CalEachElemForceByFVM(1, disp);
        Stoneva_CalEachElemForceByStiffMatrix(1, disp);
        // Terms near 3e9 * 0.03 = 9e7 must cancel, which leaves rounding of about 1e-8, well under
        // 1e-6.
        for (double f : Forces()) EXPECT_NEAR(f, 0.0, 1e-6) << mode;
        for (double s : Elem_Vector[0]->Stress) EXPECT_NEAR(s, 0.0, 1e-6);
    }
}

TEST_F(ElementKernels, BadPositionAndModelZero) {
    testmesh::MeshBuilder mesh;
    mesh.Node(0, 0), mesh.Node(1, 0), mesh.Node(0, 1);
    mesh.Element(ElemType_Triangle, {1, 2, 3});
    mesh.Finish();
    testmesh::MeshBuilder::Elastic(3e9, 0.3, 2000, Model_MC);
    const double disp[9] = {1e-3, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Stoneva_CalEachElemForceByFVM(0, disp), -1);
    EXPECT_EQ(Stoneva_CalEachElemForceByFVM(2, disp), -1);
    EXPECT_EQ(Stoneva_CalEachElemForceByStiffMatrix(0, disp), -1);
    EXPECT_EQ(Stoneva_CalEachElemForceByStiffMatrix(2, disp), -1);
    BlockElement* e = Elem_Vector[0];
    // Built while the model is still set, so the zero force below comes from Model_None and not
    // from a missing matrix.
    Cal_Element_StiffnessMatrix();
    e->Model = Model_None;
    // A marker value: the matrix kernel leaves the old stress in place for Model_None, while the
    // FVM kernel overwrites it with zeros.
    for (double& s : e->Stress) s = 5.0;
    Clear_Forces();
    Stoneva_CalEachElemForceByStiffMatrix(1, disp);
    for (double f : Forces()) EXPECT_EQ(f, 0.0);
    EXPECT_EQ(e->Stress[0], 5.0);
    Stoneva_CalEachElemForceByFVM(1, disp);
    for (double s : e->Stress) EXPECT_EQ(s, 0.0);
    for (double f : Forces()) EXPECT_EQ(f, 0.0);
}

}  // namespace
