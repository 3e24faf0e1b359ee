// The rigid-face block of the state dump: saved face state comes back into the existing faces;
// a file that does not fit the current faces is refused and changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/core/clear_all.h"
#include "kernel/core/state_dump.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_values.h"
#include "kernel/setup/setup_fixture.h"
#include "kernel/solver/state_files.h"

namespace {

// Saves the global face set to a file and restores it into faces that already exist, checking what
// comes back and what a refused restore leaves alone. The faces must be created before restore is
// called, since the file only fills their state. Each test builds its faces afresh, saves,
// disturbs or replaces them, then restores and compares.
class RigidFaceDump : public SetupKernel {
protected:
    static RigidFace& Face(std::size_t i) { return Rigid_Face_Set.Faces.at(i); }
    static void Square(double size) {
        const std::vector<double> sq{0, 0, 0, size, 0, 0, size, size, 0, 0, size, 0};
        ASSERT_EQ(RigidFaceCreate(2, 3, 4, sq.data()), 0);
    }
};

TEST_F(RigidFaceDump, RestoreBringsBackTheSavedFaceState) {
    Square(1.0);
    const double v[3] = {0.0, 0.0, 2.0};
    RigidFaceApplyVelocityByGroup(v, 3, 3);
    // The group velocity of 2.0 along z times the step of 0.5 lifts the square from z = 0 to z =
    // 1.0, the height expected after the restore.
    API_RigidFace_Solver();  // moves by Virtural_Step 0.5
    VertexContact& c = Face(0).VertexContacts[2];
    c.ElementIndex = 4;
    c.ElementFaceIndex = 1;
    c.Weights[3] = 0.25;
    c.Force[1] = -8.0;
    c.InContact = 1;
    c.RelDisp[2] = 1e-4;
    const std::string path = (dir_ / "state.sav").string();
    ASSERT_EQ(save(path.c_str()), 0);

    // A second step takes the face to z = 2.0, and the model and contact are reset too, so the
    // checks below pass only if restore really rewrites them.
    API_RigidFace_Solver();
    RigidFaceSetModelByGroup(0, 3, 3);
    Face(0).VertexContacts[2] = VertexContact{};
    ASSERT_EQ(restore(path.c_str()), 0);
    EXPECT_EQ(Face(0).Model, 1);
    EXPECT_EQ(Face(0).Vertices[1][2], 1.0);
    EXPECT_EQ(Face(0).VertexDisplacement[3][2], 1.0);
    EXPECT_EQ(Face(0).VertexVelocity[0][2], 2.0);
    EXPECT_EQ(Face(0).Centroid[2], 1.0);
    const VertexContact& r = Face(0).VertexContacts[2];
    EXPECT_EQ(r.ElementIndex, 4);
    EXPECT_EQ(r.ElementFaceIndex, 1);
    EXPECT_EQ(r.Weights[3], 0.25);
    EXPECT_EQ(r.Force[1], -8.0);
    EXPECT_EQ(r.InContact, 1);
    EXPECT_EQ(r.RelDisp[2], 1e-4);
    EXPECT_FALSE(Rigid_Face_Set.SearchCells.empty());
}

TEST_F(RigidFaceDump, FileForLargerFacesIsRefusedAndChangesNothing) {
    Square(1.0);
    const std::string path = (dir_ / "state.sav").string();
    ASSERT_EQ(save(path.c_str()), 0);
    delete_all_dynamic_memory();
    const std::vector<double> tri{0, 0, 5, 1, 0, 5, 0, 1, 5};
    ASSERT_EQ(RigidFaceCreate(2, 1, 3, tri.data()), 0);
    host.ClearRecords();
    EXPECT_EQ(restore(path.c_str()), -1);
    // The message counts faces from 1, so face 1 is index 0.
    EXPECT_NE(Last_Message().find("rigid face 1 lists 4 vertex contacts"), std::string::npos)
        << Last_Message();
    EXPECT_EQ(Face(0).Vertices[0][2], 5.0);
    EXPECT_EQ(Face(0).Group, 1);
}

}  // namespace
