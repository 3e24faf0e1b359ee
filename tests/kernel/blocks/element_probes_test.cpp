// Single-element force probes: the finite-volume probe's stress for a uniform strain is Hooke's,
// and the stiffness-matrix probe gives no force for a rigid translation and balanced forces for
// a stretch.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_kernels.h"
#include "kernel/blocks/element_matrices.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/mesh_builder.h"
#include "kernel/setup/setup_fixture.h"

namespace {

class ElementProbes : public SetupKernel {
protected:
    void SetUp() override {
        SetupKernel::SetUp();
        mesh_.Hex_Box(1, 1, 1);
        mesh_.Finish();
        testmesh::MeshBuilder::Elastic(1e9, 0.25, 2000);
        elem_ = Elem_List.first;
    }
    // u = strain . x at every node.
    void Block_Of(const double strain[3][3], double block[24]) const {
        for (int k = 0; k < 24; ++k) block[k] = 0.0;
        for (int32_t a = 0; a < elem_->TotalVertex; ++a)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) block[3 * a + i] += strain[i][j] * elem_->Nodes[a]->Coord()[j];
    }
    static double Node_Force_Sum(int axis) {
        double sum = 0.0;
        for (BlockNode* n = Node_List.first; n; n = n->Next) sum += n->InternalForce()[axis];
        return sum;
    }
    testmesh::MeshBuilder mesh_;
    BlockElement* elem_ = nullptr;
};

TEST_F(ElementProbes, FiniteVolumeStressOfAUniformStrainIsHookes) {
    const double e = 1e-4, g = 2e-4;
    const double strain[3][3] = {{e, g, 0}, {g, 0, 0}, {0, 0, 0}};  // tensor shear g
    double block[24];
    Block_Of(strain, block);
    for (int mode : {1, 2}) {
        Solid_Cal_Mode = mode;
        ASSERT_EQ(Stoneva_CalEachElemForceByFVM(1, block), 0);
        const double K = elem_->Bulk, G = elem_->Shear;
        EXPECT_NEAR(elem_->Stress[0], (K + 4.0 * G / 3.0) * e, 1e-6 * K * e) << "mode " << mode;
        EXPECT_NEAR(elem_->Stress[1], (K - 2.0 * G / 3.0) * e, 1e-6 * K * e) << "mode " << mode;
        EXPECT_NEAR(elem_->Stress[3], 2.0 * G * g, 1e-6 * G * g) << "mode " << mode;
        // The element's forces are internal: they add up to zero.
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(Node_Force_Sum(a), 0.0, 1e-6 * K * e);
    }
    Solid_Cal_Mode = 1;
    EXPECT_EQ(Stoneva_CalEachElemForceByFVM(0, block), -1);
    EXPECT_EQ(Stoneva_CalEachElemForceByFVM(2, block), -1);
}

TEST_F(ElementProbes, StiffnessMatrixGivesNoForceForARigidTranslation) {
    Cal_Element_StiffnessMatrix();
    double block[24] = {};
    for (int32_t a = 0; a < elem_->TotalVertex; ++a) block[3 * a] = 0.01;
    ASSERT_EQ(Stoneva_CalEachElemForceByStiffMatrix(1, block), 0);
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(n->InternalForce()[a], 0.0, 1e-3);
    // A stretch along x pushes the nodes of each end apart, in balance.
    const double stretch[3][3] = {{1e-4, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    Block_Of(stretch, block);
    ASSERT_EQ(Stoneva_CalEachElemForceByStiffMatrix(1, block), 0);
    EXPECT_NEAR(Node_Force_Sum(0), 0.0, 1e-3);
    double far = 0.0;
    for (BlockNode* n = Node_List.first; n; n = n->Next)
        if (n->Coord()[0] > 0.5) far += n->InternalForce()[0];
    EXPECT_GT(std::fabs(far), 1e3);
    EXPECT_EQ(Stoneva_CalEachElemForceByStiffMatrix(0, block), -1);
}

}  // namespace
