// The kernel's mesh upload makes its pyramids of the plug-in's pyramid class once the plug-in is
// loaded (here: linked), with the kernel's node order.
#include <gtest/gtest.h>

#include "kernel/hostlink/document_fixture.h"
#include "kernel/hostlink/mesh_upload.h"
#include "meshing/mesh/pyramid.h"

namespace {

using PyramidUpload = BoundDocument;

TEST_F(PyramidUpload, KernelPyramidsReachTheModelAsPluginPyramids) {
    mesh = std::make_unique<testmesh::MeshBuilder>();
    for (const auto& p : {std::array<double, 3>{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}})
        mesh->Node(p[0], p[1], p[2]);
    mesh->Element(6, {1, 2, 3, 4, 5});
    mesh->Finish();
    testmesh::MeshBuilder::Elastic(1e9, 0.25, 2500.0);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    ASSERT_EQ(doc->m_dem.m_aElems.size(), 1u);
    auto* pyramid = dynamic_cast<DemV::CUdePyra5*>(doc->m_dem.m_aElems[0]);
    ASSERT_NE(pyramid, nullptr);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(pyramid->m_nNode[k], unsigned(Elem_Vector[0]->NodeIds[k] - 1));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
