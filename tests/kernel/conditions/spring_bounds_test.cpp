// Spring boundaries: which faces each setter collects, the record table and its switch, and
// the restoring forces of the cycle step in global and local mode. The model is two unit
// hexahedra side by side along x (x 0..2, y and z 0..1) with their common face linked.
#include "kernel/conditions/spring_bounds.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <string>
#include <utility>

#include "../core/kernel_fixture.h"
#include "condition_mesh.h"
#include "kernel/blocks/contact_spring.h"
#include "kernel/conditions/air_blast.h"
#include "kernel/core/clear_all.h"
#include "kernel/solver/solve_drivers.h"

namespace {

using testmesh::MeshBuilder;
using testmesh::TestSelection;

using Centroids = std::set<std::array<double, 3>>;

class SpringBounds : public FreshKernel {
protected:
    void SetUp() override {
        FreshKernel::SetUp();
        Bind();
        testmesh::Hex_Grid(mesh, 2, 1, 1);
        testmesh::Finish_Elastic(mesh);
        host.ClearRecords();
    }
    void TearDown() override {
        for (BlockElement* e : Elem_Vector)
            for (int f = 0; f < e->TotalFace; ++f) e->Faces[f].Mut().Springs[0] = nullptr;
        TestSelection::Unbind();
        FreshKernel::TearDown();
    }
    std::string Last_Message() const {
        const auto m = host.Messages();
        return m.empty() ? std::string() : m.back().text;
    }
    static const ElemFace& Face_Of(const SpringBound& r, std::size_t i) {
        return Elem_Vector[static_cast<std::size_t>(r.ElemIndex[i])]->Faces[r.FaceIndex[i]];
    }
    // The face centroids of a record.
    static Centroids Centres(const SpringBound& r) {
        Centroids out;
        for (std::size_t i = 0; i < r.ElemIndex.size(); ++i) {
            const double* c = Face_Of(r, i).Centroid();
            out.insert({c[0], c[1], c[2]});
        }
        return out;
    }
    // The face of element e whose outward normal points along +-axis.
    static int Face_Along(const BlockElement* e, int axis, double sign) {
        for (int f = 0; f < e->TotalFace; ++f)
            if (e->Faces[f].Normal()[axis] * sign > 0.5) return f;
        return -1;
    }
    static void Empty_Table() { SpringBoundTable.clear(); }
    static void Zero_Forces() {
        for (BlockNode* n : Node_Vector)
            for (double& f : n->InternalForce()) f = 0.0;
    }

    MeshBuilder mesh;
    const double k1[3] = {1e8, 1e8, 1e8};
};

TEST_F(SpringBounds, BoxTakesFreeFacesWithTheCentroidInsideBoundsIncluded) {
    struct Case {
        const char* name;
        double x[2], y[2], z[2];
        Centroids expected;
    };
    const Case cases[] = {
        {"bottom plane, bounds on the centroids",
         {0.5, 1.5},
         {0.5, 0.5},
         {0, 0},
         {{0.5, 0.5, 0}, {1.5, 0.5, 0}}},
        {"the end face x = 2", {2, 2}, {0, 1}, {0, 1}, {{2, 0.5, 0.5}}},
        {"interior face only: not free", {1, 1}, {0.5, 0.5}, {0.5, 0.5}, {}},
        {"pairs are not sorted", {2, 0}, {-1, 2}, {-1, 2}, {}},
        {"just above the bottom centroids", {0.5, 1.5}, {0.5, 0.5}, {1e-12, 0.9}, {}},
    };
    int length = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = ApplySpringBoundByCoord(1, k1, c.x, c.y, c.z);
        if (!c.expected.empty()) ++length;
        EXPECT_EQ(result, length) << "the table length after the call";
        ASSERT_EQ(static_cast<int>(SpringBoundTable.size()), length);
        if (!c.expected.empty()) {
            EXPECT_EQ(Centres(SpringBoundTable.back()), c.expected);
        }
    }
    const double all[2] = {-1, 3};
    EXPECT_EQ(ApplySpringBoundByCoord(2, k1, all, all, all), 3);
    const SpringBound& r = SpringBoundTable.back();
    EXPECT_EQ(r.ElemIndex.size(), 10u) << "twelve faces, two of them glued to each other";
    EXPECT_EQ(r.Type, 2);
    EXPECT_EQ(r.Active, 1);
    // Element order, then face order within the element.
    for (std::size_t i = 1; i < r.ElemIndex.size(); ++i)
        EXPECT_TRUE(r.ElemIndex[i - 1] < r.ElemIndex[i] ||
                    (r.ElemIndex[i - 1] == r.ElemIndex[i] && r.FaceIndex[i - 1] < r.FaceIndex[i]));
}

TEST_F(SpringBounds, LinkedInterfaceFacesAreLeftOutAndDeadElementsKept) {
    BlockElement* left = Elem_Vector[0];
    const int bottom = Face_Along(left, 2, -1.0);
    ContactSpring spring{};
    spring.Active = 1;
    left->Faces[bottom].Mut().Springs[0] = &spring;
    const double x[2] = {0, 2}, y[2] = {0, 1}, z[2] = {0, 0};

    spring.InContact = 1;
    ASSERT_EQ(ApplySpringBoundByCoord(1, k1, x, y, z), 1);
    EXPECT_EQ(Centres(SpringBoundTable.back()), (Centroids{{1.5, 0.5, 0}}));

    spring.InContact = 0;        // an unlinked spring is no working interface
    Elem_Vector[1]->IfUsed = 0;  // elements are taken whatever their live flag
    ASSERT_EQ(ApplySpringBoundByCoord(1, k1, x, y, z), 2);
    EXPECT_EQ(Centres(SpringBoundTable.back()), (Centroids{{0.5, 0.5, 0}, {1.5, 0.5, 0}}));
    Elem_Vector[1]->IfUsed = 1;
}

TEST_F(SpringBounds, PlaneNormalIsMadeUnitBeforeTheStrictToleranceTest) {
    struct Case {
        double tol;
        std::size_t faces;  // on the plane z = 0 with the normal (0, 0, 2)
    };
    // Side faces lie 0.5 from the plane: taken with 0.75 (0.5 < 0.75), not with 0.5 (strict),
    // which a normal of length 2 would turn into a distance of 1.
    for (const Case c : {Case{0.75, 8}, Case{0.5, 2}}) {
        SCOPED_TRACE(c.tol);
        double normal[3] = {0, 0, 2};
        const double origin[3] = {0, 0, 0};
        const int before = static_cast<int>(SpringBoundTable.size());
        EXPECT_EQ(ApplySpringBoundByPlane(1, k1, origin, normal, c.tol), before + 1);
        EXPECT_EQ(SpringBoundTable.back().ElemIndex.size(), c.faces);
        EXPECT_EQ(normal[2], 1.0) << "the caller's normal is overwritten with the unit vector";
    }
    double normal[3] = {1, 0, 0};
    const double origin[3] = {1, 0, 0};
    EXPECT_EQ(ApplySpringBoundByPlane(1, k1, origin, normal, 0.1), 2) << "only the glued face lies there";
}

TEST_F(SpringBounds, SelectionTakesValidFreeFacesInItsOrder) {
    BlockElement* left = Elem_Vector[0];
    BlockElement* right = Elem_Vector[1];
    const int8_t bottomR = static_cast<int8_t>(Face_Along(right, 2, -1.0));
    const int8_t topL = static_cast<int8_t>(Face_Along(left, 2, 1.0));
    const int8_t inner = static_cast<int8_t>(Face_Along(left, 0, 1.0));
    TestSelection::Set(Selection_Faces, {{1, bottomR}, {0, inner}, {7, 0}, {0, 6}, {0, -1}, {0, topL}});
    EXPECT_EQ(ApplySpringBoundBySel(1, k1), 1);
    const SpringBound& r = SpringBoundTable.back();
    ASSERT_EQ(r.ElemIndex.size(), 2u);
    EXPECT_EQ(r.ElemIndex[0], 1);
    EXPECT_EQ(r.FaceIndex[0], bottomR);
    EXPECT_EQ(r.ElemIndex[1], 0);
    EXPECT_EQ(r.FaceIndex[1], topL);
    EXPECT_EQ(ApplySpringBoundBySel(1, k1), 2) << "the same selection again makes a second record";
    EXPECT_TRUE(host.Messages().empty());

    for (int32_t type : {Selection_Nodes, Selection_Elements}) {
        TestSelection::Set(type, {{0, 0}});
        EXPECT_EQ(ApplySpringBoundBySel(1, k1), -1);
        EXPECT_EQ(Last_Message(), "Only \"face\" selection type is valid, please check!");
    }
    TestSelection::Set(Selection_Faces, {{0, inner}});
    EXPECT_EQ(ApplySpringBoundBySel(1, k1), 2) << "no qualifying face: no record";
    EXPECT_EQ(SpringBoundTable.size(), 2u);
}

TEST_F(SpringBounds, StateSwitchesTheRecordsOfItsIdRange) {
    const double x[2] = {0, 2}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(ApplySpringBoundByCoord(1, k1, x, y, z), 1);
    ASSERT_EQ(ApplySpringBoundByCoord(1, k1, x, y, z), 2);
    auto states = [] {
        return std::to_string(SpringBoundTable[0].Active) + std::to_string(SpringBoundTable[1].Active);
    };
    struct Case {
        int state, low, high;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, 3, "00"},              // id 3 does not exist and is skipped
        {1, 2, 2, "01"},              //
        {1, 2, 1, "01"},              // high below low: nothing
        {7, -5, 1, "11"},             // any state other than 0 switches on; ids below 1 skipped
        {0, INT_MIN, INT_MAX, "00"},  // the whole integer range
        {1, 3, 9, "00"},              // all beyond the table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetSpringBoundStateKernel(c.state, c.low, c.high), 0);
        EXPECT_EQ(states(), c.expected) << c.state << " " << c.low << " " << c.high;
    }
    EXPECT_EQ(SpringBoundTable[0].ElemIndex.size(), 2u) << "an inactive record keeps its faces";
}

TEST_F(SpringBounds, GlobalModeRestoresEachAxisByItsStiffnessAndAreaShare) {
    const double k[3] = {0, 0, 1e8};
    const double x[2] = {0, 2}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(ApplySpringBoundByCoord(1, k, x, y, z), 1);
    BlockNode* corner = mesh.node(1);  // (0, 0, 0): on one bottom face, share 0.25
    BlockNode* middle = mesh.node(2);  // (1, 0, 0): on both bottom faces
    BlockNode* top = mesh.node(7);     // (0, 0, 1): on no bottom face
    for (BlockNode* n : {corner, middle, top}) {
        n->Displace()[0] = 0.3;
        n->Displace()[2] = -0.01;
    }
    Zero_Forces();
    EXPECT_EQ(CalSpringBoundKernel(), 0);
    // Node motion subtracts InternalForce: -2.5e5 here is an upward push of 2.5e5.
    EXPECT_NEAR(corner->InternalForce()[2], -2.5e5, 1e-6);
    EXPECT_NEAR(middle->InternalForce()[2], -5e5, 1e-6) << "the shares of both faces add";
    EXPECT_EQ(corner->InternalForce()[0], 0.0) << "zero stiffness along x";
    EXPECT_EQ(top->InternalForce()[2], 0.0);
    EXPECT_EQ(mesh.node(3)->InternalForce()[2], 0.0) << "no displacement, no force";

    // A second record on the same faces adds its force; a switched-off one adds nothing.
    ASSERT_EQ(ApplySpringBoundByCoord(1, k, x, y, z), 2);
    Zero_Forces();
    CalSpringBoundKernel();
    EXPECT_NEAR(corner->InternalForce()[2], -5e5, 1e-6);
    SetSpringBoundStateKernel(0, 1, 1);
    Zero_Forces();
    CalSpringBoundKernel();
    EXPECT_NEAR(corner->InternalForce()[2], -2.5e5, 1e-6);
    // The single phase of the solver runs the same step from its cycle slot.
    Zero_Forces();
    EXPECT_EQ(Stoneva_CalSpringBound(), 0);
    EXPECT_NEAR(corner->InternalForce()[2], -2.5e5, 1e-6);
}

TEST_F(SpringBounds, LocalModeSeparatesNormalAndTangentialStiffness) {
    // The end face x = 0 (outward normal -x) of the left element; one node displaced.
    double normal[3] = {1, 0, 0};
    const double origin[3] = {0, 0, 0};
    const double kn = 4e8, kt = 1e8, share = 0.25;
    const double normalOnly[3] = {0, 0, kn}, tangentOnly[3] = {kt, kt, 0}, same[3] = {kt, kt, kt};
    BlockNode* n = mesh.node(1);
    n->Displace()[0] = 0.01;
    n->Displace()[1] = 0.02;
    n->Displace()[2] = -0.03;
    struct Case {
        const char* name;
        int type;
        const double* k;
        double expected[3];
    };
    const Case cases[] = {
        {"normal spring acts along the normal only", 2, normalOnly, {kn * share * 0.01, 0, 0}},
        {"tangential springs act in the face plane",
         2,
         tangentOnly,
         {0, kt * share * 0.02, kt * share * -0.03}},
        {"equal stiffnesses: local equals global",
         2,
         same,
         {kt * share * 0.01, kt * share * 0.02, kt * share * -0.03}},
        {"types other than 1 are local", 5, normalOnly, {kn * share * 0.01, 0, 0}},
        {"global mode for comparison", 1, normalOnly, {0, 0, kn * share * -0.03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Empty_Table();
        ASSERT_EQ(ApplySpringBoundByPlane(c.type, c.k, origin, normal, 0.1), 1);
        Zero_Forces();
        CalSpringBoundKernel();
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(n->InternalForce()[j], c.expected[j], 1e-3) << "component " << j;
    }
}

TEST_F(SpringBounds, StaleFacesAreSkippedAndClearAllEmptiesBothBoundaryTables) {
    const double x[2] = {0, 2}, y[2] = {0, 1}, z[2] = {0, 0};
    ASSERT_EQ(ApplySpringBoundByCoord(1, k1, x, y, z), 1);
    const double pos[3] = {0.5, 0.5, -5};
    SetShockWaveBound(1.0, pos, 0.0, 340.0, 1.0, x, y, z);
    ASSERT_EQ(ShockWaveBoundTable.size(), 1u);
    // A record whose element has left the element vector is passed over, not followed.
    BlockElement* right = Elem_Vector[1];
    Elem_Vector.pop_back();
    for (BlockNode* nd : Node_Vector) nd->Displace()[2] = -0.01;
    Zero_Forces();
    EXPECT_EQ(CalSpringBoundKernel(), 0);
    EXPECT_NEAR(mesh.node(1)->InternalForce()[2], -2.5e5, 1e-6);
    EXPECT_NEAR(mesh.node(2)->InternalForce()[2], -2.5e5, 1e-6) << "only the left face acts";
    Elem_Vector.push_back(right);

    delete_all_dynamic_memory();
    EXPECT_TRUE(SpringBoundTable.empty());
    EXPECT_TRUE(ShockWaveBoundTable.empty());
}

}  // namespace
