// Rigid faces in the host model: their vertices after the block nodes, one host element per face
// (a segment two-node, a triangle or quadrilateral as it is, a larger polygon fanned from its
// first vertex), their groups, and their rows of the published results.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/hostlink/document_fixture.h"
#include "kernel/hostlink/mesh_upload.h"
#include "kernel/hostlink/result_publication.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_creation.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "runtime/model/elements.h"

namespace {

class RigidFaceUpload : public BoundDocument {
protected:
    // Two quads, then a segment (group 7), a triangle, a quadrilateral and a hexagon (group 4);
    // the hexagon is switched off.
    void Faces() {
        Quads(2, 1);
        RigidFaceSet& set = Rigid_Face_Set;
        RigidFace_Add_Face(set, 1, 7, {{0, 0, 0}, {1, 0, 0}});
        RigidFace_Add_Face(set, 2, 4, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
        RigidFace_Add_Face(set, 2, 4, {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}});
        std::vector<Vec3> hexagon;
        for (int k = 0; k < 6; ++k) hexagon.push_back({double(k), double(k * k), 3.0});
        RigidFace_Add_Face(set, 2, 4, hexagon);
        set.Faces[3].Model = 0;
    }
    static unsigned Node(DemV::CElem* e, int k) { return e->GetNode(k); }
};

TEST_F(RigidFaceUpload, FacesFormTheirRunAfterTheSolidsAndBeforeTheParticles) {
    Faces();
    const double c[3] = {10, 0, 0};
    Ball_SingleCreat(4, 1, 0.25, c);
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    DemV::ZOzi& m = doc->m_dem;
    const unsigned t = static_cast<unsigned>(Node_Vector.size());
    ASSERT_EQ(m.m_aNodes.size(), t + 15u + 1u);
    EXPECT_EQ(m.m_aNodes[t + 2].z, 1.0);    // the triangle's first vertex
    EXPECT_EQ(m.m_aNodes[t + 13].y, 16.0);  // the hexagon's fifth vertex
    EXPECT_EQ(m.m_aNodes[t + 15].x, 10.0);  // the particle after the vertices
    EXPECT_EQ(HostRunCount[kelmor::RunRigidFace], 1u + 1u + 1u + 4u);
    EXPECT_EQ(kelmor::Host_Run_First(kelmor::RunRigidFace), 2u);
    ASSERT_EQ(m.m_aElems.size(), 2u + 7u + 1u);
    auto* seg = dynamic_cast<DemV::CElemBar2*>(m.m_aElems[2]);
    auto* tri = dynamic_cast<DemV::CElemTri3*>(m.m_aElems[3]);
    auto* quad = dynamic_cast<DemV::CElemQuad4*>(m.m_aElems[4]);
    ASSERT_TRUE(seg && tri && quad);
    EXPECT_EQ(Node(seg, 0), t);
    EXPECT_EQ(Node(seg, 1), t + 1);
    EXPECT_EQ(Node(tri, 2), t + 4);
    EXPECT_EQ(Node(quad, 3), t + 8);
    for (unsigned k = 0; k < 4; ++k) {  // fan (0, k + 1, k + 2) of the hexagon at t + 9
        auto* fan = dynamic_cast<DemV::CElemTri3*>(m.m_aElems[5 + k]);
        ASSERT_NE(fan, nullptr);
        EXPECT_EQ(Node(fan, 0), t + 9);
        EXPECT_EQ(Node(fan, 1), t + 9 + k + 1);
        EXPECT_EQ(Node(fan, 2), t + 9 + k + 2);
        EXPECT_EQ(fan->m_bLive, 0);
    }
    EXPECT_EQ(quad->m_bLive, 1);
    EXPECT_EQ(m.GetTagInfo(seg->m_iTag).m_strName, "RigidFace");
    auto* particles = dynamic_cast<DemV::CElemParN*>(m.m_aElems[9]);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->m_nNode[0], t + 15);
    // Groups: the quads' 1, then 4 and 7, sorted.
    ASSERT_EQ(m.m_aGroups.size(), 3u);
    EXPECT_EQ(m.m_aGroups[2].m_strName, "7");
    EXPECT_EQ(seg->m_iGroup, 2);
    EXPECT_EQ(dynamic_cast<DemV::CElem*>(m.m_aElems[8])->m_iGroup, 1);
    Balls.clear();
}

TEST_F(RigidFaceUpload, FaceRowsPublishVertexDisplacementsAndTheModel) {
    Faces();
    ASSERT_EQ(Set_Mesh_To_Host(), 0);
    for (std::size_t f = 0; f < Rigid_Face_Set.Faces.size(); ++f)
        for (std::size_t k = 0; k < Rigid_Face_Set.Faces[f].Vertices.size(); ++k)
            Rigid_Face_Set.Faces[f].VertexDisplacement[k] = {double(f), double(k), 0.5};
    Set_ResultData_To_Host(0, 1, 0.0);
    UniRst::CVarSet* snap = doc->m_pResultSvr->GetNewestSnapshot();
    ASSERT_NE(snap, nullptr);
    auto index = [&](const std::string& name) {
        for (std::uint64_t i = 0; i < snap->GetSize(); ++i)
            if (snap->GetVar(i)->GetName() == name) return static_cast<int>(i);
        return -1;
    };
    auto value = [&](const char* name, int row, int comp, int slot) {
        return snap->GetRecord(index(name), row)->GetDouble(comp, slot);
    };
    EXPECT_EQ(value("RDispShow", 2, 1, 1), 1.0);  // segment, vertex 1
    EXPECT_EQ(value("RDispShow", 4, 0, 3), 2.0);  // quadrilateral (face 2), vertex 3
    EXPECT_EQ(value("RDispShow", 4, 2, 3), 0.5);
    EXPECT_EQ(value("RDispShow", 7, 1, 1), 3.0);  // third fan triangle: vertex 3 of the hexagon
    EXPECT_EQ(value("RDispShow", 7, 1, 2), 4.0);
    EXPECT_EQ(value("RDispShow", 8, 0, 0), 3.0);
    EXPECT_EQ(value("Availability", 3, 0, 0), 1.0);
    EXPECT_EQ(value("Availability", 5, 0, 0), 0.0);
    EXPECT_EQ(value("Availability", 8, 0, 0), 0.0);
}

}  // namespace
