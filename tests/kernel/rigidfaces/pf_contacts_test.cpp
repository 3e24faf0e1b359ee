// Particle-rigid-face contact records: what the search creates (face, vertex and edge contacts,
// their weights, frame and initial flag), what the renewal keeps or removes, and the particle
// sums of the "rg_p" monitor values.
#include "kernel/rigidfaces/pf_contacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/core/kernel_fixture.h"
#include "kernel/core/settings.h"
#include "kernel/particles/ball.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_monitors.h"

namespace {

class PFContacts : public FreshKernel {
protected:
    static int Ball_At(int type, double r, double x, double y, double z) {
        const double c[3] = {x, y, z};
        Balls.push_back(Ball_Make(c, r, type, 1));
        return static_cast<int>(Balls.size()) - 1;
    }
    static void Square(double z, bool up = true) {
        std::vector<Vec3> v = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
        if (!up) std::swap(v[1], v[3]);
        RigidFace_Add_Face(Rigid_Face_Set, 2, 1, v);
    }
    static const std::vector<PFContact>& Records(int i) {
        return Balls[static_cast<std::size_t>(i)].PFContacts;
    }
};

TEST_F(PFContacts, SearchMakesFaceVertexAndEdgeContacts) {
    Square(0.0);
    RigidFace_Add_Face(Rigid_Face_Set, 1, 2, {{3, 0, 0}, {4, 0, 0}});
    const double tol = Contact_Detect_Tol;
    const int inside = Ball_At(2, 0.1, 0.25, 0.5, 0.1 + tol);  // at the reach exactly
    const int below = Ball_At(2, 0.1, 0.5, 0.5, -0.05);
    const int edge = Ball_At(2, 0.1, 0.5, -0.09, 0.0);   // beside the edge y = 0
    const int corner = Ball_At(1, 0.1, 4.05, 0.0, 0.0);  // beyond the segment's end
    const int off = Ball_At(2, 0.1, 0.5, 0.5, 0.3);
    const int dead = Ball_At(2, 0.1, 0.5, 0.5, 0.05);
    Balls[static_cast<std::size_t>(dead)].Model = 0;
    ASSERT_EQ(RigidFace_Find_PF_Contact(Rigid_Face_Set), 0);
    ASSERT_EQ(Records(inside).size(), 1u);
    const PFContact& f = Records(inside)[0];
    EXPECT_EQ(f.ContactType, 1);
    EXPECT_EQ(f.NeighbourID, 0);
    EXPECT_EQ(f.IfIniContact, 1);
    EXPECT_NEAR(f.WeightValue[0] + f.WeightValue[1] + f.WeightValue[2], 1.0, 1e-12);
    EXPECT_EQ(f.LocalCoordSystem[8], 1.0);
    ASSERT_EQ(Records(below).size(), 1u);
    EXPECT_EQ(Records(below)[0].LocalCoordSystem[8], -1.0);  // the frame turned to the particle
    ASSERT_EQ(Records(edge).size(), 1u);
    EXPECT_EQ(Records(edge)[0].ContactType, 3);
    EXPECT_NEAR(Records(edge)[0].WeightValue[0], 0.5, 1e-9);
    ASSERT_EQ(Records(corner).size(), 1u);
    EXPECT_EQ(Records(corner)[0].ContactType, 2);
    EXPECT_EQ(Records(corner)[0].NeighbourID, 1);
    EXPECT_EQ(Records(corner)[0].WeightValue[0], 1.0);
    EXPECT_EQ(Records(corner)[0].NodeLocalID[0], 1);
    EXPECT_TRUE(Records(off).empty());
    EXPECT_TRUE(Records(dead).empty());
    // A second pass adds nothing; after the step's first search new records are not initial.
    ASSERT_EQ(RigidFace_Find_PF_Contact(Rigid_Face_Set), 0);
    EXPECT_EQ(Records(inside).size(), 1u);
    Balls[static_cast<std::size_t>(off)].Centroid[2] = 0.05;
    DEM_Find_PF_Contact();
    ASSERT_EQ(Records(off).size(), 1u);
    EXPECT_EQ(Records(off)[0].IfIniContact, 0);
    // Without the advanced search a particle beside a face gets nothing.
    If_Search_PBContact_Adavance = 0;
    const int beside = Ball_At(2, 0.1, 1.05, 0.5, 0.0);
    RigidFace_Find_PF_Contact(Rigid_Face_Set);
    EXPECT_TRUE(Records(beside).empty());
}

TEST_F(PFContacts, RenewalKeepsHoldingRecordsAndRemovesTheOthers) {
    Square(0.0);
    Rigid_Face_Set.FirstPFSearchPending = 0;
    const int a = Ball_At(2, 0.1, 0.25, 0.5, 0.1);
    const int b = Ball_At(2, 0.1, 0.5, 0.5, 0.1);
    RigidFace_Find_PF_Contact(Rigid_Face_Set);
    ASSERT_EQ(Records(a).size(), 1u);
    Balls[static_cast<std::size_t>(a)].Centroid[0] = 0.75;  // still over the face: new weights
    Balls[static_cast<std::size_t>(b)].Centroid[2] = 0.5;   // lifted off
    const int32_t k0 = Records(a)[0].NodeLocalID[0];
    RigidFace_Update_PF_Contact(Rigid_Face_Set);
    ASSERT_EQ(Records(a).size(), 1u);
    EXPECT_NE(Records(a)[0].NodeLocalID[0], k0);  // another fan triangle of the face
    EXPECT_TRUE(Records(b).empty());
    // A bonded initial contact that has not failed stays wherever its particle goes; one without
    // a bond strength is renewed as an ordinary contact.
    Rigid_Face_Set.FirstPFSearchPending = 1;
    Ball& bb = Balls[static_cast<std::size_t>(b)];
    for (const double cohesion : {1e3, 0.0}) {
        bb.Cohesion = cohesion;
        bb.Tension = 0.0;
        bb.Centroid[2] = 0.1;
        RigidFace_Find_PF_Contact(Rigid_Face_Set);
        ASSERT_EQ(Records(b).size(), 1u);
        EXPECT_EQ(Records(b)[0].IfIniContact, 1);
        bb.Centroid[2] = 5.0;
        RigidFace_Update_PF_Contact(Rigid_Face_Set);
        EXPECT_EQ(Records(b).size(), cohesion > 0.0 ? 1u : 0u) << cohesion;
        if (Records(b).empty()) break;
        bb.PFContacts[0].InitialFailureType = 1;
        RigidFace_Update_PF_Contact(Rigid_Face_Set);
        EXPECT_TRUE(Records(b).empty());
    }
    // A face switched off loses its records.
    Rigid_Face_Set.Faces[0].Model = 0;
    RigidFace_Update_PF_Contact(Rigid_Face_Set);
    EXPECT_TRUE(Records(a).empty());
}

TEST_F(PFContacts, MonitorSumsOfParticleForces) {
    Square(0.0);
    const int a = Ball_At(2, 0.1, 0.5, 0.5, 0.1);
    const int b = Ball_At(2, 0.1, 0.25, 0.5, 0.1);
    const int c = Ball_At(2, 0.1, 0.75, 0.5, 0.1);
    RigidFace_Find_PF_Contact(Rigid_Face_Set);
    Balls[static_cast<std::size_t>(a)].PFContacts[0].GlobalForce[0] = 3.0;
    Balls[static_cast<std::size_t>(b)].PFContacts[0].GlobalForce[0] = -3.0;
    Balls[static_cast<std::size_t>(b)].PFContacts[0].GlobalForce[1] = 4.0;
    Balls[static_cast<std::size_t>(c)].PFContacts[0].GlobalForce[1] = 100.0;
    Balls[static_cast<std::size_t>(c)].Model = 0;  // does not count
    RigidFace_Monitor_Sums_Stale();
    const RigidFaceSet& set = Rigid_Face_Set;
    EXPECT_EQ(RigidFace_Get_Monitor_Value(set, 1, 1, 0, "rg_pxForce"), 0.0);
    EXPECT_EQ(RigidFace_Get_Monitor_Value(set, 1, 1, 0, "rg_pyForce"), 4.0);
    EXPECT_EQ(RigidFace_Get_Monitor_Value(set, 1, 1, 0, "rg_pmagForce"), 8.0);
    EXPECT_EQ(RigidFace_Get_Monitor_Value(set, 2, 3, 0, "rg_pmagForce"), 0.0);
}

}  // namespace
