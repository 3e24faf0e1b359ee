/*
 * Checks two registries addressed by ids from 1: named point tables, where table id sits at index
 * id - 1, and local coordinate systems, where system id sits at index id and entry 0 stays unset.
 * Each test starts from a fresh kernel whose host records messages and printed output. A refused
 * call is judged by its -1, its message and a registry that has not changed.
 */
#include "kernel/core/named_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/core/clear_all.h"
#include "kernel_fixture.h"

namespace {

class NamedTables : public FreshKernel {
protected:
    void SetUp() override {
        // The base set-up has to come first, as Bind and the host records build on it. The records
        // are cleared last, so that messages from starting up do not count in the tests that
        // expect exactly one.
        FreshKernel::SetUp();
        Bind(tovrix::LANG_CHINESE);  // the refusals checked here are the Chinese texts
        host.ClearRecords();
    }
    std::string LastMessage() const {
        const auto m = host.Messages();
        // Calling back() on an empty list is undefined, so no message reads as an empty string and
        // simply fails the comparison.
        return m.empty() ? std::string() : m.back().text;
    }
    // The arrays are taken by value because the creation call normalises the vectors it is given
    // in place. Only the copies change here, and the caller's constants stay as written.
    int32_t System(int32_t id, std::array<double, 3> n, std::array<double, 3> t,
                   std::array<double, 3> o = {}) {
        return Creat_LocalCoordSystem(id, o.data(), n.data(), t.data());
    }
};

TEST_F(NamedTables, HigherIdLeavesGapFillersAndLowerIdKeepsHigherTables) {
    // Coordinates are packed as x, y, z per point. The y of the third point is element 2 * 3 + 1 =
    // 7, the 1 checked below as Points[2][1].
    const double pts[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    ASSERT_EQ(Creat_Table(3, "pit", 3, pts), 0);
    ASSERT_EQ(Named_Tables.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(Named_Tables[i].Name, "null");
        EXPECT_TRUE(Named_Tables[i].Points.empty());
    }
    // A reader asking for "null" finds table 1 with no points.
    const NamedTable* gap = Find_Named_Table("null");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap, &Named_Tables[0]);

    // Skips the first point, so the one point stored is (1, 0, 0). The call takes over the gap
    // filler at index 0.
    ASSERT_EQ(Creat_Table(1, "pit", 1, pts + 3), 0);
    ASSERT_EQ(Named_Tables.size(), 3u);  // table 3 survives the lower id
    EXPECT_EQ(Named_Tables[2].Points.size(), 3u);
    EXPECT_EQ(Named_Tables[2].Points[2][1], 1.0);
    // Two tables of one name: readers use the lower id.
    const NamedTable* pit = Find_Named_Table("pit");
    ASSERT_NE(pit, nullptr);
    EXPECT_EQ(pit, &Named_Tables[0]);
    EXPECT_EQ(pit->Points.size(), 1u);
    EXPECT_EQ(pit->Points[0][0], 1.0);

    // A null coordinate pointer is accepted as long as the count is 0; with a count of 2 it is
    // refused in the test further down.
    ASSERT_EQ(Creat_Table(3, "new", 0, nullptr), 0);  // re-creating replaces the whole entry
    EXPECT_EQ(Named_Tables[2].Name, "new");
    EXPECT_TRUE(Named_Tables[2].Points.empty());
}

TEST_F(NamedTables, LookupIsExactAndReportsAMissingName) {
    const double p[] = {1, 2, 3};
    Creat_Table(1, "Pit", 1, p);
    EXPECT_EQ(Find_Named_Table("pit"), nullptr);
    EXPECT_EQ(LastMessage(), "Table name error. Couldn't find table with the name \"pit\". \n");
}

TEST_F(NamedTables, RefusedTablesChangeNothing) {
    const double p[] = {1, 2, 3};
    ASSERT_EQ(Creat_Table(2, "keep", 1, p), 0);
    // One character over the limit. The string has to outlive the cases, which keep only its
    // c_str() pointer. A name of exactly the limit is accepted at the end of the test.
    const std::string longName(Table_Name_Max + 1, 'a');
    struct Case {
        uint64_t id;
        const char* name;
        int32_t count;
        const double* coords;
        const char* message;  // null: only the refusal is checked
    };
    // Each row breaks one rule: id 0, id above the maximum, name too long, negative count, and
    // points announced without coordinates.
    const Case cases[] = {
        {0, "t", 1, p, "Talbe表格创建的IdNo应该大于等于1，请检查!"},
        {Registry_Id_Max + 1, "t", 1, p, nullptr},
        {1, longName.c_str(), 1, p, nullptr},
        {1, "t", -1, p, nullptr},
        {1, "t", 2, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        host.ClearRecords();
        EXPECT_EQ(Creat_Table(c.id, c.name, c.count, c.coords), -1) << c.id;
        ASSERT_EQ(host.Messages().size(), 1u);
        if (c.message) {
            EXPECT_EQ(LastMessage(), c.message);
        }
        ASSERT_EQ(Named_Tables.size(), 2u);
        EXPECT_EQ(Named_Tables[1].Name, "keep");
        EXPECT_EQ(Named_Tables[0].Name, "null");
    }
    EXPECT_EQ(Creat_Table(1, std::string(Table_Name_Max, 'b').c_str(), 0, nullptr), 0);
}

TEST_F(NamedTables, ClearAllEmptiesTablesButKeepsLocalSystems) {
    const double p[] = {1, 2, 3};
    Creat_Table(1, "t", 1, p);
    ASSERT_EQ(System(1, {0, 0, 1}, {1, 0, 0}), 0);
    delete_all_dynamic_memory();
    EXPECT_TRUE(Named_Tables.empty());
    // Two entries are the unset entry 0 and system 1. Clearing the model leaves them, and only the
    // reset to the load state removes them.
    EXPECT_EQ(Local_Coord_Systems.size(), 2u);
    Kelmor_ResetToLoadState();
    EXPECT_TRUE(Local_Coord_Systems.empty());
}

TEST_F(NamedTables, LocalSystemIsOrthonormalAndNormalisesTheCallersVectors) {
    double n[3] = {0, 0, 2}, t[3] = {3, 0, 0};
    const double o[3] = {5, 6, 7};
    ASSERT_EQ(Creat_LocalCoordSystem(1, o, n, t), 0);
    // The caller's own arrays are rewritten to unit length: (0, 0, 2) becomes (0, 0, 1) and (3, 0,
    // 0) becomes (1, 0, 0).
    EXPECT_EQ(n[2], 1.0);
    EXPECT_EQ(t[0], 1.0);
    const LocalCoordSys* s = Find_Local_Coord_System(1);
    ASSERT_NE(s, nullptr);
    // Rows are origin, first tangent, second tangent and normal. The second tangent is normal
    // cross first tangent: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    const double want[4][3] = {{5, 6, 7}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double* got[4] = {s->Origin, s->Tan1, s->Tan2, s->Normal};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got[r][k], want[r][k]) << r << k;

    // An oblique frame: rows of unit length, mutually perpendicular, right-handed.
    ASSERT_EQ(System(2, {1, 2, 2}, {2, -2, 1}), 0);
    // The inputs are perpendicular, 2 - 4 + 2 = 0, and both have length 3. Thirds are not exact in
    // binary, hence the tolerance below where the axis-aligned frame is compared exactly.
    const LocalCoordSys* q = Find_Local_Coord_System(2);
    ASSERT_NE(q, nullptr);
    const double* rows[3] = {q->Tan1, q->Tan2, q->Normal};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            const double dot = rows[a][0] * rows[b][0] + rows[a][1] * rows[b][1] + rows[a][2] * rows[b][2];
            EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-15) << a << b;
        }
    // The dot products cannot tell a frame from its mirror image. The determinant can: +1 is
    // right-handed, -1 left-handed.
    const double det = q->Tan1[0] * (q->Tan2[1] * q->Normal[2] - q->Tan2[2] * q->Normal[1]) -
                       q->Tan1[1] * (q->Tan2[0] * q->Normal[2] - q->Tan2[2] * q->Normal[0]) +
                       q->Tan1[2] * (q->Tan2[0] * q->Normal[1] - q->Tan2[1] * q->Normal[0]);
    EXPECT_NEAR(det, 1.0, 1e-15);
}

TEST_F(NamedTables, LowerLocalSystemIdKeepsHigherOnes) {
    // The origin's x repeats the id, so a system read back later can be recognised.
    for (int id = 1; id <= 5; ++id) ASSERT_EQ(System(id, {0, 0, 1}, {1, 0, 0}, {double(id), 0, 0}), 0);
    ASSERT_EQ(System(2, {1, 0, 0}, {0, 1, 0}), 0);
    ASSERT_EQ(Local_Coord_Systems.size(), 6u);
    ASSERT_NE(Find_Local_Coord_System(4), nullptr);
    EXPECT_EQ(Find_Local_Coord_System(4)->Origin[0], 4.0);
    EXPECT_EQ(Find_Local_Coord_System(2)->Normal[0], 1.0);
    EXPECT_EQ(Find_Local_Coord_System(0), nullptr);
    EXPECT_EQ(Find_Local_Coord_System(6), nullptr);
    EXPECT_EQ(Find_Local_Coord_System(-1), nullptr);
    EXPECT_EQ(Local_Coord_Systems[0].Normal[2], 0.0);  // entry 0 is never set
}

TEST_F(NamedTables, LocalSystemRefusals) {
    ASSERT_EQ(System(1, {0, 0, 1}, {1, 0, 0}), 0);
    struct Case {
        int32_t id;
        std::array<double, 3> n, t;
        const char* message;
    };
    // The second row has both vectors zero and expects the message about the normal, so the normal
    // is checked before the tangent. The fourth has a dot product of about 1e-5, which is too far
    // from perpendicular.
    const Case cases[] = {
        {0, {0, 0, 1}, {1, 0, 0}, "局部坐标系创建，IdNo应该大于等于1，请检查!"},
        {3, {0, 0, 0}, {0, 0, 0}, "局部坐标系创建，法向向量的三个分量全为0，请检查!"},
        {3, {0, 0, 1}, {0, 0, 0}, "局部坐标系创建，切向1向量的三个分量全为0，请检查!"},
        {3, {0, 0, 1}, {1, 0, 1e-5}, "局部坐标系创建，输入的法向向量与切向1向量不垂直，请检查!"},
        {2000000, {0, 0, 1}, {1, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        host.ClearRecords();
        EXPECT_EQ(System(c.id, c.n, c.t), -1) << c.id;
        if (c.message) {
            EXPECT_EQ(LastMessage(), c.message);
        }
        // Still entry 0 and system 1: refusing id 3 must not have grown the list first.
        EXPECT_EQ(Local_Coord_Systems.size(), 2u);
    }
    EXPECT_EQ(System(3, {0, 0, 1}, {1, 0, 1e-7}), 0);  // |dot| = 1e-7 after normalisation passes
}

TEST_F(NamedTables, Listings) {
    const double p[] = {1, 2, 3};
    // Creating table 2 alone leaves table 1 as a gap filler, which the listing shows as "null"
    // with no points.
    Creat_Table(2, "box", 1, p);
    System(1, {0, 0, 1}, {1, 0, 0}, {1, 2, 3});
    host.ClearRecords();
    // Keeps the listing out of the test's own console output. The text compared below comes from
    // the host's record, not from this capture.
    testing::internal::CaptureStdout();
    Print_Table_Info();
    Print_Local_System_Info();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(host.Output(),
              "Total table number: 2 \n"
              "Table: 1\tName: null\tTotalPoint: 0\n"
              "Table: 2\tName: box\tTotalPoint: 1\n"
              "\tPointID: 1\tXCoord: 1.000000e+00\tYCoord: 2.000000e+00\t ZCoord: 3.000000e+00\n"
              "iNumber\tOriginX\tOriginY\tOriginZ\tTan1X\tTan1Y\tTan1Z\tTan2X\tTan2Y\tTan2Z\tNormalX\tNormalY"
              "\tNormalZ\n"
              "1\t1.000000e+00\t2.000000e+00\t3.000000e+00\t1.000000e+00\t0.000000e+00\t0.000000e+00\t"
              "0.000000e+00\t1.000000e+00\t0.000000e+00\t0.000000e+00\t0.000000e+00\t1.000000e+00\n");
}

}  // namespace
