// Local and Rayleigh damping coefficients.
#include "kernel/conditions/damping_settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/core/settings.h"

namespace {

using testmesh::MeshBuilder;

// Two hexahedra in a row and one node that belongs to neither, to show which nodes and elements
// each damping command reaches.
class DampingSettings : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        testmesh::Hex_Grid(mesh, 2, 1, 1);
        // Far from the grid and used by no element.
        loose = mesh.Node(9, 9, 9);
        testmesh::Finish_Elastic(mesh);
        host.ClearRecords();
    }
    MeshBuilder mesh;
    BlockNode* loose = nullptr;
};

TEST_F(DampingSettings, LocalDampOnNodesWithElementsAndByGroup) {
    Local_Damp(0.0);
    EXPECT_EQ(mesh.node(1)->LocalDamp(), 0.0);
    EXPECT_EQ(loose->LocalDamp(), 0.8) << "a node without elements keeps its value";
    Elem_Vector[1]->Group = 4;
    // Groups 3 to 5 take in the second element only. Node 1 belongs to the first element alone and
    // keeps 0.0.
    Local_Damp(0.5, 3, 5);
    EXPECT_EQ(mesh.node(1)->LocalDamp(), 0.0);
    EXPECT_EQ(mesh.node(2)->LocalDamp(), 0.5);  // shared with the group-4 element
    EXPECT_EQ(mesh.node(3)->LocalDamp(), 0.5);
}

TEST_F(DampingSettings, RayleighCoefficientsFromRatioAndFrequency) {
    RDamp_Input_Option = 2;
    // With input option 2 the arguments are the damping ratio and the frequency in hertz. For 5 Hz
    // omega is 10 pi, giving beta = 0.05 / omega and alpha = 0.05 omega.
    Rayleigh_Damp(0.05, 5.0);
    for (BlockElement* e : Elem_Vector) {
        EXPECT_NEAR(e->RayleighDampK, 0.05 / (10 * M_PI), 1e-15);
        EXPECT_NEAR(e->RayleighDampM, 0.05 * 10 * M_PI, 1e-12);
    }
    // The damping ratio xi = (alpha / omega + beta omega) / 2 equals 0.05 at 5 Hz.
    const double w = 10 * M_PI;
    EXPECT_NEAR(0.5 * (Elem_Vector[0]->RayleighDampM / w + Elem_Vector[0]->RayleighDampK * w), 0.05, 1e-15);

    // A zero frequency would divide by zero in beta, so the call is refused with a message; NaN is
    // refused likewise.
    Rayleigh_Damp(0.05, 0.0);
    EXPECT_NE(host.Messages().size(), 0u);
    EXPECT_NEAR(Elem_Vector[0]->RayleighDampK, 0.05 / (10 * M_PI), 1e-15) << "a refusal changes nothing";
    Rayleigh_Damp(0.05, std::nan(""));
    EXPECT_EQ(host.Messages().size(), 2u);
}

TEST_F(DampingSettings, RayleighByGroupAndLiveElementsOnly) {
    Elem_Vector[0]->Group = 2;
    Elem_Vector[1]->Group = 3;
    // Groups 3 to 2 form an empty range, which is not sorted, so neither element is touched.
    Rayleigh_Damp(0.1, 0.2, 3, 2);
    EXPECT_EQ(Elem_Vector[0]->RayleighDampK, -1.0);  // unset after the mesh set-up
    Rayleigh_Damp(0.1, 0.2, 3, 3);
    EXPECT_EQ(Elem_Vector[1]->RayleighDampK, 0.1);
    EXPECT_EQ(Elem_Vector[1]->RayleighDampM, 0.2);
    Elem_Vector[0]->IfUsed = 0;
    Rayleigh_Damp(0.3, 0.4);
    EXPECT_EQ(Elem_Vector[0]->RayleighDampK, -1.0);
    Elem_Vector[0]->IfUsed = 1;
}

}  // namespace
