// Rigid-face records, creation, geometry, values by name and import from mesh files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../core/listed_values.h"
#include "kernel/core/clear_all.h"
#include "kernel/core/module_settings.h"
#include "kernel/core/state.h"
#include "kernel/core/value_lists.h"
#include "kernel/rigidfaces/rigid_face.h"
#include "kernel/rigidfaces/rigid_face_import.h"
#include "kernel/rigidfaces/rigid_face_values.h"
#include "kernel/setup/setup_fixture.h"

namespace {

// Tests read records straight from the global Rigid_Face_Set by zero-based position, while the
// calls by value name number faces from 1: Face(0) here is face 1 in RigidFaceGetElementValue.
class RigidFaces : public SetupKernel {
protected:
    RigidFaces() { bindLanguage = tovrix::LANG_CHINESE; }  // the texts checked here are the Chinese ones
    // Uses at(), so a test that asks for a face that was not created gets an exception, which
    // GoogleTest reports as a failure, instead of reading past the end of the vector.
    static RigidFace& Face(std::size_t i) { return Rigid_Face_Set.Faces.at(i); }
    // The point count comes from the flat list, three numbers to a point: 12 numbers make 4
    // points. The refusal test calls RigidFaceCreate directly because it needs to choose the count
    // itself.
    static int32_t Create(int32_t type, const std::vector<double>& xyz, int32_t group = 1) {
        return RigidFaceCreate(type, group, static_cast<int32_t>(xyz.size() / 3), xyz.data());
    }
    // Reads three consecutive doubles from v, so an offset into LocalCoordSystem picks one axis: +
    // 3 is the second and + 6 the third. The tolerance is absolute, which suits the unit-sized
    // numbers used here.
    static void Expect_Vec(const double* v, double x, double y, double z) {
        EXPECT_NEAR(v[0], x, 1e-12);
        EXPECT_NEAR(v[1], y, 1e-12);
        EXPECT_NEAR(v[2], z, 1e-12);
    }
    // The corners run counter-clockwise seen from +z. Tests rely on that order for the direction
    // of the normal, and on the side of 1 for an area of 1.
    static const std::vector<double>& Unit_Square() {
        static const std::vector<double> sq{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        return sq;
    }
};

// A segment from (0,0,0) to (2,0,0) has its centroid at the midpoint x = 1 and its length, 2, as
// Extent. The first local axis runs along the segment and the third is first cross second: (1,0,0)
// x (0,0,1) = (0,-1,0).
TEST_F(RigidFaces, NewSegmentHasDefaultsAndItsGeometry) {
    ASSERT_EQ(Create(1, {0, 0, 0, 2, 0, 0}, 7), 0);
    EXPECT_NE(host.Output().find("第 1 个刚性面创建完毕! "), std::string::npos);
    ASSERT_EQ(RigidFace_Record_Count(), 1u);
    const RigidFace& f = Face(0);
    EXPECT_EQ(f.Type, 1);
    EXPECT_EQ(f.Group, 7);
    EXPECT_EQ(f.Model, 1);
    EXPECT_EQ(f.Kn, 0.0);
    EXPECT_EQ(f.FrictionAngle, 0.0);
    Expect_Vec(f.BeltVel, 0, 0, 0);
    // The per-vertex lists must match the number of points passed in. These are ASSERT checks
    // because the lines below index into the lists, which would be out of bounds if a list came
    // out short.
    ASSERT_EQ(f.VertexVelocity.size(), 2u);
    ASSERT_EQ(f.VertexDisplacement.size(), 2u);
    ASSERT_EQ(f.VertexContacts.size(), 2u);
    for (const Vec3& v : f.VertexVelocity) Expect_Vec(v.data(), 0, 0, 0);
    // The last vertex is checked, not the first, so that the "no contact" values are known to
    // reach the end of the list.
    EXPECT_EQ(f.VertexContacts[1].ElementIndex, -1);
    EXPECT_EQ(f.VertexContacts[1].ElementFaceIndex, -1);
    EXPECT_EQ(f.VertexContacts[1].InContact, 0);
    Expect_Vec(f.Centroid, 1, 0, 0);
    EXPECT_NEAR(f.Extent, 2.0, 1e-12);
    Expect_Vec(f.LocalCoordSystem, 1, 0, 0);
    Expect_Vec(f.LocalCoordSystem + 3, 0, 0, 1);
    Expect_Vec(f.LocalCoordSystem + 6, 0, -1, 0);
    // Creation alone leaves the motion flag down; applying a velocity is what raises it, as the
    // selection test below shows.
    EXPECT_EQ(Rigid_Face_Set.HasMotion, 0);
    ASSERT_EQ(Create(1, {0, 0, 0, 0, 1, 0}), 0);
    EXPECT_NE(host.Output().find("第 2 个刚性面创建完毕! "), std::string::npos);
}

// The same square is passed in both directions: counter-clockwise gives the normal (0,0,1),
// clockwise gives (0,0,-1). Reordering vertices on the way into the record would therefore flip
// the face.
TEST_F(RigidFaces, PolygonNormalFollowsVertexOrderAndExtentIsItsArea) {
    ASSERT_EQ(Create(2, Unit_Square()), 0);
    Expect_Vec(Face(0).Centroid, 0.5, 0.5, 0);
    Expect_Vec(Face(0).LocalCoordSystem + 3, 0, 1, 0);
    Expect_Vec(Face(0).LocalCoordSystem + 6, 0, 0, 1);
    EXPECT_NEAR(Face(0).Extent, 1.0, 1e-12);
    ASSERT_EQ(Create(2, {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0}), 0);
    Expect_Vec(Face(1).LocalCoordSystem + 6, 0, 0, -1);
    // A regular pentagon of circumradius 1 in the plane x + y + z = 0 area (5/2) sin 72.
    const double pi = 3.141592653589793;
    // u and w are unit vectors at right angles, and the components of each add up to 0, so they
    // span the plane x + y + z = 0. The points cos(a) u + sin(a) w then lie on a unit circle in
    // it.
    const double u[3] = {1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0};
    const double w[3] = {1 / std::sqrt(6.0), 1 / std::sqrt(6.0), -2 / std::sqrt(6.0)};
    std::vector<double> pent;
    for (int k = 0; k < 5; ++k) {
        const double a = 2 * pi * k / 5;
        for (int j = 0; j < 3; ++j) pent.push_back(std::cos(a) * u[j] + std::sin(a) * w[j]);
    }
    ASSERT_EQ(Create(2, pent), 0);
    // Five triangles from the centre, each of area sin(72 degrees) / 2, add up to about 2.378. The
    // tilted plane shows that the area is not taken from a projection on a coordinate plane.
    EXPECT_NEAR(Face(2).Extent, 2.5 * std::sin(2 * pi / 5), 1e-12);
    const double s = 1 / std::sqrt(3.0);
    const double* n = Face(2).LocalCoordSystem + 6;
    // The dot product with the unit normal (1,1,1)/sqrt(3) is 1 or -1 for a parallel vector. The
    // absolute value accepts either side, since the direction of the normal is covered by the
    // squares above.
    EXPECT_NEAR(std::fabs(n[0] * s + n[1] * s + n[2] * s), 1.0, 1e-12);
}

// One call that must be refused, with the complete text expected from Last_Message().
struct BadCreate {
    int32_t type;
    int32_t points;
    const char* message;
};

class RigidFaceCreateRefusal : public RigidFaces, public ::testing::WithParamInterface<BadCreate> {};

// A valid segment is created first, so "nothing changed" means a count that stays at 1. Its own
// creation line is then cleared from the host output, which lets the empty-output check speak for
// the refused call alone.
TEST_P(RigidFaceCreateRefusal, ShowsItsMessageAndChangesNothing) {
    const BadCreate c = GetParam();
    ASSERT_EQ(Create(1, {0, 0, 0, 1, 0, 0}), 0);
    host.ClearRecords();
    // At least one point is allocated even for a count of 0, so data() points at real storage and
    // the refusal rests on the count, not on a null pointer.
    const std::vector<double> xyz(static_cast<std::size_t>(3 * std::max(c.points, 1)), 0.5);
    EXPECT_EQ(RigidFaceCreate(c.type, 1, c.points, xyz.data()), -1);
    EXPECT_EQ(Last_Message(), c.message);
    EXPECT_EQ(RigidFace_Record_Count(), 1u);
    EXPECT_EQ(host.Output(), "");
}

// The order of the checks shows in the cases. Type 2 with 1 point breaks both the "at least 2" and
// the "at least 3" rule, and the general one is reported; with 2 points it passes that and meets
// the rule for planes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RigidFaceCreateRefusal,
    ::testing::Values(BadCreate{0, 2, "刚性面创建，类型号只能为1（线段）及2（平面），请检查!"},
                      BadCreate{3, 2, "刚性面创建，类型号只能为1（线段）及2（平面），请检查!"},
                      BadCreate{2, 1, "刚性面创建，节点数量至少为2，请检查!"},
                      BadCreate{1, 0, "刚性面创建，节点数量至少为2，请检查!"},
                      BadCreate{1, 3, "刚性面创建，当类型号为1（线段）时，节点数必须为2，请检查!"},
                      BadCreate{2, 2, "刚性面创建，当类型号为2（平面）时，节点数至少为3，请检查!"}));

// The set must be filled before it is cleared, or the emptiness checks would prove nothing: two
// faces in group 1, a velocity that raises HasMotion, and one radial and one rotation condition.
TEST_F(RigidFaces, ClearAllEmptiesTheSetAndNumbersFromOneAgain) {
    ASSERT_EQ(Create(2, Unit_Square()), 0);
    ASSERT_EQ(Create(2, Unit_Square()), 0);
    const double v[3] = {1, 0, 0}, o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    RigidFaceApplyVelocityByGroup(v, 1, 1);
    ASSERT_EQ(RigidFaceApplyRadialVelocity(2, 2, o, n, 5.0, 1, 1), 0);
    ASSERT_EQ(RigidFaceApplyRotateCondition(1, o, n, 1.0, 0.0, v, 1, 1), 0);
    Rigid_Face_Set.FirstPFSearchPending = 0;  // as after the first particle-face search
    delete_all_dynamic_memory();
    EXPECT_EQ(RigidFace_Record_Count(), 0u);
    EXPECT_TRUE(Rigid_Face_Set.SearchCells.empty());
    EXPECT_TRUE(Rigid_Face_Set.RadialConditions.empty());  // they would drive the next model's faces
    EXPECT_TRUE(Rigid_Face_Set.RotateConditions.empty());
    EXPECT_EQ(Rigid_Face_Set.HasMotion, 1);             // kept while the library is loaded
    EXPECT_EQ(Rigid_Face_Set.FirstPFSearchPending, 1);  // the next model's contacts start initial
    // The very first creation also printed number 1, so the output is cleared here. Otherwise the
    // search below could find that older line and pass without the numbering having restarted.
    host.ClearRecords();
    ASSERT_EQ(Create(2, Unit_Square()), 0);
    EXPECT_NE(host.Output().find("第 1 个刚性面创建完毕! "), std::string::npos);
}

// Three segments in groups 2, 4 and 6, set apart along x, let a range or a box pick some of them
// and leave the others as a control.
TEST_F(RigidFaces, ModelPropertyAndVelocitySelections) {
    ASSERT_EQ(Create(1, {0, 0, 0, 1, 0, 0}, 2), 0);
    ASSERT_EQ(Create(1, {5, 0, 0, 6, 0, 0}, 4), 0);
    ASSERT_EQ(Create(1, {9, 0, 0, 10, 0, 0}, 6), 0);
    // The bounds 5 and 2 are put in order first, so groups 2 and 4 become model 0 and group 6
    // keeps model 1.
    EXPECT_EQ(RigidFaceSetModelByGroup(0, 5, 2), 0);  // bounds either way
    EXPECT_EQ(Face(0).Model, 0);
    EXPECT_EQ(Face(1).Model, 0);
    EXPECT_EQ(Face(2).Model, 1);
    host.ClearRecords();
    EXPECT_EQ(RigidFaceSetModelByGroup(2, 1, 9), -1);
    EXPECT_EQ(Last_Message(), "错误！RigidFace的模型编号只有：0-空模型，1-实模型 两类，现在的编号为2!");
    // This box holds all three segments, so the -1 below comes from the model number and not from
    // an empty selection.
    const double x[2] = {-1, 20}, y[2] = {-1, 1}, z[2] = {-1, 1};
    EXPECT_EQ(RigidFaceSetModelByCoord(-1, x, y, z), -1);
    EXPECT_EQ(Face(2).Model, 1);

    // Unlike the model call, the property call does not swap its bounds: 5 to 2 matches no group.
    // It still returns 0, so a return of 0 does not prove that a face was changed.
    EXPECT_EQ(RigidFaceSetPropByGroup(1, 2, 3, 4, 5, 5, 2), 0);  // order as passed: nothing
    EXPECT_EQ(Face(1).Kn, 0.0);
    EXPECT_EQ(RigidFaceSetPropByGroup(1, 2, 3, 4, 5, 3, 4), 0);
    EXPECT_EQ(Face(1).Kn, 1.0);
    EXPECT_EQ(Face(1).Kt, 2.0);
    EXPECT_EQ(Face(1).Cohesion, 3.0);
    EXPECT_EQ(Face(1).Tension, 4.0);
    EXPECT_EQ(Face(1).FrictionAngle, 5.0);
    EXPECT_EQ(Face(0).Kn, 0.0);

    // No face has a group from 7 to 9, so the belt flag stays down; it rises once the range 6 to 6
    // matches a face.
    EXPECT_EQ(RigidFaceSetBeltVelocity(1, 2, 3, 7, 9), 0);
    EXPECT_EQ(Rigid_Face_Set.HasBelt, 0);
    EXPECT_EQ(RigidFaceSetBeltVelocity(1, 2, 3, 6, 6), 0);
    EXPECT_EQ(Rigid_Face_Set.HasBelt, 1);
    EXPECT_EQ(Face(2).BeltVel[2], 3.0);

    // A box around one end of a segment moves that end only.
    const double v[3] = {0, 1, 0};
    // Together with the y and z ranges above, this box holds the vertex at x = 0 and not the one
    // at x = 1.
    const double bx[2] = {-0.5, 0.5};
    EXPECT_EQ(RigidFaceApplyVelocityByCoord(v, bx, y, z), 0);
    EXPECT_EQ(Rigid_Face_Set.HasMotion, 1);
    EXPECT_EQ(Face(0).VertexVelocity[0][1], 1.0);
    EXPECT_EQ(Face(0).VertexVelocity[1][1], 0.0);
    // With 1.0 and 3.0 on the two vertices, the face's "Velocity" reads as their mean, 2.0.
    // Component 2 counts from 1 and so means y.
    Face(0).VertexVelocity[1][1] = 3.0;
    double value = 0.0;
    EXPECT_EQ(RigidFaceGetElementValue(1, "Velocity", 2, &value), 0);
    EXPECT_EQ(value, 2.0);
}

// iflag is the component, counted from 1, for names that hold several numbers. The single-valued
// names are read with 0.
struct ValueCase {
    const char* name;
    int32_t iflag;
    double expected;
};

class RigidFaceValue : public RigidFaces, public ::testing::WithParamInterface<ValueCase> {};

// The five properties get different values, so two names mixed up would show. The start value -99
// is expected by no case and reveals a read that reports success without writing.
TEST_P(RigidFaceValue, ReadsByName) {
    const ValueCase c = GetParam();
    ASSERT_EQ(Create(2, Unit_Square(), 3), 0);
    ASSERT_EQ(RigidFaceSetPropByGroup(10, 20, 30, 40, 50, 3, 3), 0);
    double v = -99.0;
    ASSERT_EQ(RigidFaceGetElementValue(1, c.name, c.iflag, &v), 0);
    EXPECT_NEAR(v, c.expected, 1e-12);
}

// The nine local-axis numbers run axis after axis: 9 is the z component of the normal and 5 the y
// component of the second axis, both 1 for the unit square.
INSTANTIATE_TEST_SUITE_P(Names, RigidFaceValue,
                         ::testing::Values(ValueCase{"Type", 0, 2}, ValueCase{"Group", 0, 3},
                                           ValueCase{"Model", 0, 1}, ValueCase{"Centroid", 2, 0.5},
                                           ValueCase{"LocalCoordSystem", 9, 1.0},
                                           ValueCase{"LocalCoordSystem", 5, 1.0}, ValueCase{"Kn", 0, 10},
                                           ValueCase{"Kt", 0, 20}, ValueCase{"Cohesion", 0, 30},
                                           ValueCase{"Tension", 0, 40}, ValueCase{"FrictionAngle", 0, 50},
                                           ValueCase{"TotalVertex", 0, 4}, ValueCase{"BeltVel", 3, 0.0}));

TEST_F(RigidFaces, ValueRefusalsAndSetters) {
    ASSERT_EQ(Create(2, Unit_Square()), 0);
    double v = -7.0;
    struct Refusal {
        int32_t face;
        const char* name;
        int32_t iflag;
        std::string message;
    };
    // With one face, numbers 0 and 2 lie just outside on either side. The component cases go one
    // past the limits of 3 and 9, and "kn" shows that names are matched with their case.
    const Refusal refusals[] = {
        {0, "Kn", 0, "错误! 当前刚性面单元号超出了单元总数或当前的单元号小于1! 请检查!"},
        {2, "Kn", 0, "错误! 当前刚性面单元号超出了单元总数或当前的单元号小于1! 请检查!"},
        {1, "Centroid", 4, "错误! Centroid对应的ID号只能为1至3，现在为4!"},
        {1, "LocalCoordSystem", 10, "错误! LocalCoordSystem对应的ID号只能为1至9，现在为10!"},
        {1, "kn", 0, "不包含kn这样的刚性面单元信息供输出!请检查!"},
    };
    for (const Refusal& r : refusals) {
        host.ClearRecords();
        EXPECT_EQ(RigidFaceGetElementValue(r.face, r.name, r.iflag, &v), -1) << r.name;
        // An unknown name's message lists the names taken on its next line.
        EXPECT_EQ(Last_Message().substr(0, Last_Message().find('\n')), r.message);
        // A refused read must leave the caller's variable as it was; -7 is carried through the
        // whole loop.
        EXPECT_EQ(v, -7.0);
    }
    // The value is cut towards zero, not rounded: 0.7 gives model 0, where rounding would give 1.
    EXPECT_EQ(RigidFaceSetElementValue(1, "Model", 1, 0.7), 0);
    EXPECT_EQ(Face(0).Model, 0);
    // Integer values out of range saturate; not-a-number gives 0.
    EXPECT_EQ(RigidFaceSetElementValue(1, "Group", 1, 1e300), 0);
    EXPECT_EQ(Face(0).Group, 2147483647);
    EXPECT_EQ(RigidFaceSetElementValue(1, "Group", 1, std::nan("")), 0);
    EXPECT_EQ(Face(0).Group, 0);
    // The setter by name does not apply the 0-or-1 rule of RigidFaceSetModelByGroup, so the
    // saturated minimum is stored. It is spelled as a subtraction because 2147483648 does not fit
    // in an int.
    EXPECT_EQ(RigidFaceSetElementValue(1, "Model", 1, -1e300), 0);
    EXPECT_EQ(Face(0).Model, -2147483647 - 1);
    EXPECT_EQ(RigidFaceSetElementValue(1, "Model", 1, 0.0), 0);
    EXPECT_EQ(RigidFaceSetElementValue(1, "BeltVel", 2, 4.5), 0);
    EXPECT_EQ(Face(0).BeltVel[1], 4.5);
    // Writing BeltVel by name changes the record but not the set's flag, which
    // RigidFaceSetBeltVelocity does raise.
    EXPECT_EQ(Rigid_Face_Set.HasBelt, 0);
    // These names can be read but not written. The attempted 1.0 would turn the plane into a
    // segment type, hence the check after the loop that Type is still 2.
    for (const char* fixed : {"Type", "Centroid", "TotalVertex"}) {
        host.ClearRecords();
        EXPECT_EQ(RigidFaceSetElementValue(1, fixed, 1, 1.0), -1);
        EXPECT_EQ(Last_Message(),
                  std::string("不包含") + fixed +
                      "这样的刚性面单元信息供设置!请检查!\n可用的名称：Group, Model, BeltVel, Kn, Kt, "
                      "Cohesion, Tension, FrictionAngle");
    }
    EXPECT_EQ(Face(0).Type, 2);
    EXPECT_EQ(RigidFaceSetElementValue(1, "BeltVel", 0, 1.0), -1);
    // Faces have no node values: both node calls refuse and leave the value alone.
    v = 7.0;
    EXPECT_EQ(RigidFaceGetNodeValue(3, "x", 1, &v), -1);
    EXPECT_EQ(v, 7.0);
    EXPECT_NE(Last_Message().find("Rigid faces have no node values"), std::string::npos);
    EXPECT_EQ(RigidFaceSetNodeValue(3, "x", 1, 2.0), -1);
}

// ---- import ----

TEST_F(RigidFaces, AnsysListGivesSegmentsAndTrianglesByNodePosition) {
    common.m_iLanguage = tovrix::LANG_ENGLISH;  // the download line checked here is the English one
    // Node numbers on the node lines play no part.
    const std::string path = Write("faces.txt",
                                   "4 3\n"
                                   "101 0 0 0\n"
                                   "7 1.0 0 0\n"
                                   "55 1 1 0\n"
                                   "3 0 1.0e0 0\n"
                                   "1 1 2 0 0 0 0 0 0 5\n"
                                   "2 2 3 4 4 0 0 0 0 6\n"
                                   "3 1 1 2 3 0 0 0 0 2\n");
    host.ClearRecords();
    ASSERT_EQ(RigidFaceImport(1, path.c_str()), 0);
    ASSERT_EQ(RigidFace_Record_Count(), 3u);
    EXPECT_EQ(Face(0).Type, 1);
    EXPECT_EQ(Face(0).Group, 5);
    EXPECT_EQ(Face(0).Vertices[1][0], 1.0);
    EXPECT_EQ(Face(1).Type, 2);
    EXPECT_EQ(Face(1).Group, 6);
    ASSERT_EQ(Face(1).Vertices.size(), 3u);
    EXPECT_EQ(Face(1).Vertices[2][1], 1.0);
    EXPECT_EQ(Face(1).Vertices[2][0], 0.0);
    ASSERT_EQ(Face(2).Vertices.size(), 3u);
    EXPECT_EQ(Face(2).Vertices[2][0], 1.0);
    EXPECT_NE(host.Output().find("3 rigid face elements are generated.\r\n"), std::string::npos);
    // The cells cover the new faces.
    std::size_t listed = 0;
    // A face may be listed in more than one cell, so the sum over the cells has 3 as its lower
    // bound, not its exact value.
    for (const auto& cell : Rigid_Face_Set.SearchCells) listed += cell.size();
    EXPECT_GE(listed, 3u);
}

// The header ends with 5 nodes and 2 elements. Each record takes two lines, a lone 0 parts nodes
// from elements, and the group is the seventh number of an element's first line. Words after the
// node numbers are ignored.
TEST_F(RigidFaces, GidQuadMeshGivesOneFacePerElement) {
    const std::string path = Write("faces.msh",
                                   "0 3 0 5 2\n"
                                   "1 0 0 0 0 0 0 0\n0 0 0\n"
                                   "2 0 0 0 0 0 0 0\n1 0 0\n"
                                   "3 0 0 0 0 0 0 0\n1 1 0\n"
                                   "4 0 0 0 0 0 0 0\n0 1 0\n"
                                   "5 0 0 0 0 0 0 0\n2 0 0\n"
                                   "0\n"
                                   "1 0 0 0 0 0 8 0\n1 2 3 4\n"
                                   "2 0 0 0 0 0 9 0\n2 5 3 3 trailing words\n");
    ASSERT_EQ(RigidFaceImport(2, path.c_str()), 0);
    ASSERT_EQ(RigidFace_Record_Count(), 2u);
    EXPECT_EQ(Face(0).Type, 2);
    EXPECT_EQ(Face(0).Group, 8);
    EXPECT_EQ(Face(1).Group, 9);
    EXPECT_EQ(Face(1).Vertices[1][0], 2.0);
    EXPECT_NEAR(Face(0).Extent, 1.0, 1e-12);
}

struct BadFile {
    int32_t type;
    const char* text;
    const char* message;  // exact text, or a prefix when it ends with '*'
};

class RigidFaceImportRefusal : public RigidFaces, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RigidFaceImportRefusal, ShowsItsMessageAndAppendsNothing) {
    const BadFile c = GetParam();
    ASSERT_EQ(Create(1, {0, 0, 0, 1, 0, 0}), 0);
    const std::string path = Write("bad.txt", c.text);
    host.ClearRecords();
    EXPECT_EQ(RigidFaceImport(c.type, path.c_str()), -1);
    const std::string expected = c.message;
    // Searching backwards from position 0 can match only at the start, so rfind gives 0 exactly
    // when the message begins with the text before the '*'. This spares the cases from repeating a
    // message's tail.
    if (!expected.empty() && expected.back() == '*')
        EXPECT_EQ(Last_Message().rfind(expected.substr(0, expected.size() - 1), 0), 0u) << Last_Message();
    else
        EXPECT_EQ(Last_Message(), expected);
    EXPECT_EQ(RigidFace_Record_Count(), 1u);
}

// An Ansys element of another kind (a brick) refuses the file there: the segment before it stays.
TEST_F(RigidFaces, AnsysBrickKeepsTheFacesBeforeIt) {
    // The count ends at 2: this segment plus the one imported ahead of the brick. Unlike the
    // refusals above, the import is not undone when it returns -1.
    ASSERT_EQ(Create(1, {0, 0, 0, 1, 0, 0}), 0);
    const std::string path =
        Write("brick.txt", "2 2\n1 0 0 0\n2 1 0 0\n1 1 2 0 0 0 0 0 0 1\n2 1 2 1 2 1 2 1 2 1\n");
    host.ClearRecords();
    EXPECT_EQ(RigidFaceImport(1, path.c_str()), -1);
    EXPECT_EQ(Last_Message(),
              "Error.The elements imported from Ansys is not line elements or surface elements.");
    EXPECT_EQ(RigidFace_Record_Count(), 2u);
}

// The cases cover a node number beyond the count, an element line that ends after five numbers, an
// unsupported kind in the GiD header, and an import type of 3, which is refused on the number
// itself.
INSTANTIATE_TEST_SUITE_P(
    Files, RigidFaceImportRefusal,
    ::testing::Values(
        BadFile{1, "2 1\n1 0 0 0\n2 1 0 0\n1 1 3 0 0 0 0 0 0 1\n",
                "Error. Element 1 of the Ansys file refers to node 3*"},
        BadFile{1, "2 1\n1 0 0 0\n2 1 0 0\n1 1 2 0 0\n", "Error. The file*"},
        BadFile{2, "0 4 0 0 0\n",
                "Error.The elements imported from GiD is not line elements or surface elements."},
        BadFile{2, "0 1 0 1 1\n1 0 0 0 0 0 0 0\n0 0 0\n0\n1 0 0 0 0 0 1 0\n1 2\n",
                "Error. Element 1 of the GiD file refers to node 2*"},
        BadFile{3, "",
                "错误！RigidFace的外部网格导入只支持2种：1-从ansys导入，2-从GiD导入，现在的编号为3!"}));

// A missing file does more than return -1: it also sets Stop_Cal. The file is never written, so
// the path is sure to name nothing in the test's directory.
TEST_F(RigidFaces, MissingFileStopsAndIsRefused) {
    const std::string path = (dir_ / "none.txt").string();
    EXPECT_EQ(RigidFaceImport(1, path.c_str()), -1);
    EXPECT_EQ(Last_Message(), "Couldn't open file \"" + path + "\", please check!\n");
    EXPECT_EQ(Stop_Cal, 1);
    EXPECT_EQ(RigidFace_Record_Count(), 0u);
}

// The rigid-face vocabulary of the script reference is the one the face values take.
TEST_F(RigidFaces, TheListedNamesAreTheOnesTheFaceValuesTake) {
    ASSERT_EQ(Create(2, Unit_Square()), 0);
    // Component 1 is passed for every name because it is valid for those with several numbers,
    // while the single-valued ones accept it too, as the "Model" and "Group" writes above show.
    Expect_Names_Match_Access(
        RigidFace_Value_Names(),
        [](const char* n, double* v) { return RigidFaceGetElementValue(1, n, 1, v); },
        [](const char* n, double v) { return RigidFaceSetElementValue(1, n, 1, v); });
}

}  // namespace
