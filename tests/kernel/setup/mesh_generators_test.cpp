/*
 * Checks the built-in generators for rectangles, slopes, bricks, circles and cylinders by their
 * numbering, counts, areas or volumes, and refusals. A successful generator returns 0 and fills
 * the global node and element lists, which the tests then walk; a refused one returns -1, leaves a
 * message and creates nothing. Because a generator also refuses a model that already has elements,
 * each test needs an empty model to start from. One parameterised test runs the same checks over a
 * table of shapes, and the remaining tests look at details of a single shape.
 */
#include "kernel/setup/mesh_generators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/core/state.h"
#include "kernel/setup/setup_fixture.h"

namespace {

constexpr double Pi = 3.141592653589793;
// Area of a regular n-gon of circumradius r.
double Polygon(int n, double r) {
    // The n-gon is n triangles with two sides r and the angle 2 Pi / n between them. For n = 8 and
    // r = 2 this gives about 11.31 against 12.57 for the true circle, so the expected volumes of
    // the round meshes must use the polygon.
    return 0.5 * n * std::sin(2.0 * Pi / n) * r * r;
}

using MeshGenerators = SetupKernel;

TEST_F(MeshGenerators, Brick2DNumbering) {
    ASSERT_EQ(GenBrick2DKernel(2, 1, 2, 1, 5), 0);
    ASSERT_EQ(Total_Node_Num, 6);
    // Ids run up y first and then move on in x. Two by one cells make three columns of two nodes,
    // so (1, 0) opens the second column with id 3.
    const double at[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    int i = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next, ++i) {
        EXPECT_EQ(n->Id, i + 1);
        EXPECT_DOUBLE_EQ(n->Coord0[0], at[i][0]);
        EXPECT_DOUBLE_EQ(n->Coord0[1], at[i][1]);
    }
    const BlockElement* e1 = Elem_List.first;
    const BlockElement* e2 = e1->Next;
    // Corners go anticlockwise: 1 at (0, 0), 3 at (1, 0), 4 at (1, 1), 2 at (0, 1). The second
    // element shares nodes 3 and 4, so the cells are joined and not merely touching.
    EXPECT_EQ(std::vector<int>(e1->NodeIds, e1->NodeIds + 4), (std::vector<int>{1, 3, 4, 2}));
    EXPECT_EQ(std::vector<int>(e2->NodeIds, e2->NodeIds + 4), (std::vector<int>{3, 5, 6, 4}));
    for (const BlockElement* e : {e1, e2}) {
        EXPECT_EQ(e->Group, 5);
        EXPECT_EQ(e->Model, 1);
    }
    EXPECT_NE(host.Output().find("Total Nodes: 6,Total Elements: 2\r\nTotal quadrilateral elements: 2\r\n"),
              std::string::npos)
        << host.Output();
}

// The internal rectangle numbers as GenBrick2DKernel, in group 1, and reports every type's count.
TEST_F(MeshGenerators, InternalRectangleNumbersAsTheBrick) {
    ASSERT_EQ(Gen_Rect_Grid_2D(2, 1, 2, 1), 0);
    ASSERT_EQ(Total_Node_Num, 6);
    const BlockElement* e1 = Elem_List.first;
    EXPECT_EQ(std::vector<int>(e1->NodeIds, e1->NodeIds + 4), (std::vector<int>{1, 3, 4, 2}));
    // This generator takes no group argument, so the group is fixed.
    EXPECT_EQ(e1->Group, 1);
    EXPECT_NE(host.Output().find("Total Nodes: 6,Total Elements: 2\r\nTotal triangular elements: 0\r\n"
                                 "Total quadrilateral elements: 2\r\n"),
              std::string::npos)
        << host.Output();
}

// The slope a = 2, b = 1, c = 1, d = 1, e = 2: the base of 4 x 1 and the trapezoid with bottom
// 2 and top 1 over height 2, whose face runs from (2, 1) to (3, 3). Area 4 + 3 = 7; level 0 of
// the trapezoid is the base's top row.
TEST_F(MeshGenerators, InternalSlopeCoversItsOutline) {
    const int na = 2, nb = 2, ny = 1, nh = 2;
    ASSERT_EQ(Gen_Slope_Grid_2D(2, 1, 1, 1, 2, na, nb, ny, nh), 0);
    // That is (2 + 2) * 1 + 2 * 2 = 8 elements. The nodes are 2 * 5 + 2 * 3 = 16: the trapezoid
    // adds nh rows and not nh + 1, as its lowest row belongs to the base.
    EXPECT_EQ(Total_Block_Num, (na + nb) * ny + nb * nh);
    EXPECT_EQ(Total_Node_Num, (ny + 1) * (na + nb + 1) + nh * (nb + 1));
    double area = 0.0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        double a = 0.0;
        // The cross products of successive corners add up to twice the signed area, positive for
        // an anticlockwise element. This is why the sum is halved only when it goes into the
        // total.
        for (int k = 0; k < 4; ++k) {
            const double* p = e->Nodes[k]->Coord0;
            const double* q = e->Nodes[(k + 1) % 4]->Coord0;
            a += p[0] * q[1] - q[0] * p[1];
        }
        EXPECT_GT(a, 0.0) << "element " << e->Id << " turns anticlockwise";
        area += a / 2.0;
    }
    EXPECT_NEAR(area, 7.0, 1e-12);
    // The foot and the crest of the slope face, and the top of the right edge.
    auto at = [](double x, double y) {
        // Coordinates are computed, so a node counts as found within 1e-12 instead of by exact
        // equality.
        for (const BlockNode* n = Node_List.first; n; n = n->Next)
            if (std::fabs(n->Coord0[0] - x) < 1e-12 && std::fabs(n->Coord0[1] - y) < 1e-12) return true;
        return false;
    };
    EXPECT_TRUE(at(2, 1));
    EXPECT_TRUE(at(3, 3));
    EXPECT_TRUE(at(4, 3));
    // With two levels over the height, the middle one is at y = 2, where the straight face from
    // (2, 1) to (3, 3) passes x = 2.5.
    EXPECT_TRUE(at(2.5, 2));
    // A second mesh over the first is refused, as by the exported generators.
    EXPECT_EQ(Gen_Rect_Grid_2D(1, 1, 1, 1), -1);
    // The refused call must leave the eight elements of the slope as they were.
    EXPECT_EQ(Total_Block_Num, (na + nb) * ny + nb * nh);
}

// One row of the table below. The generator is held as a function because the table is built
// before the fixture has set up a model; the test body makes the call.
struct GeneratorCase {
    const char* name;
    std::function<int()> generate;
    int elements;
    int nodes;
    // For the plane shapes this is the area: the 3 by 2 rectangle expects 6.0, so an element's
    // Volume0 there is its area.
    double volume;
    int firstType;  // type of the first element made
    int firstTypeCount;
    const char* report;
};

class GeneratorTotals : public SetupKernel, public ::testing::WithParamInterface<GeneratorCase> {};

TEST_P(GeneratorTotals, CountsAndVolumes) {
    const GeneratorCase& c = GetParam();
    // On failure the generator's own message is printed, which names the refused argument.
    ASSERT_EQ(c.generate(), 0) << Last_Message();
    EXPECT_EQ(Total_Block_Num, c.elements);
    EXPECT_EQ(Total_Node_Num, c.nodes);
    double volume = 0.0;
    int first = 0;
    for (const BlockElement* e = Elem_List.first; e; e = e->Next) {
        // Tested for each element, because in the sum an inverted element could be hidden by the
        // others.
        EXPECT_GT(e->Volume0, 0.0) << e->Id;
        volume += e->Volume0;
        first += e->ElemType == c.firstType;
        // All rows pass 2 as their last argument, the group.
        EXPECT_EQ(e->Group, 2);
    }
    // The tolerance scales with the expected volume, so one factor serves all shapes.
    EXPECT_NEAR(volume, c.volume, 1e-9 * c.volume);
    EXPECT_EQ(Elem_List.first->ElemType, c.firstType);
    EXPECT_EQ(first, c.firstTypeCount);
    EXPECT_NE(host.Output().find(c.report), std::string::npos) << host.Output();
    // Every node is used: no stray node from the numbering.
    for (const BlockNode* n = Node_List.first; n; n = n->Next) EXPECT_GT(n->NeighborElemCount(), 0) << n->Id;
}

// With an inner radius of 0 the innermost ring shrinks to a centre point. The ring of 4 by 8 cells
// has 5 * 8 = 40 nodes, the disc 4 * 8 + 1 = 33, and 8 of its 32 cells become triangles. The solid
// cylinder has (2 * 8 + 1) * 4 = 68 nodes and 8 * 3 = 24 wedges. A negative inner radius counts as
// 0.
INSTANTIATE_TEST_SUITE_P(
    All, GeneratorTotals,
    ::testing::Values(GeneratorCase{"Brick2D", [] { return GenBrick2DKernel(3, 2, 3, 4, 2); }, 12, 20, 6.0,
                                    ElemType_Quad, 12, "Total quadrilateral elements: 12\r\n"},
                      GeneratorCase{"Brick3D", [] { return GenBrick3DKernel(2, 3, 4, 2, 3, 4, 2); }, 24, 60,
                                    24.0, ElemType_Hex, 24, "Total hexahedral elements: 24\r\n"},
                      GeneratorCase{"Ring", [] { return GenCircleKernel(1, 2, 4, 8, 2); }, 32, 40,
                                    Polygon(8, 2) - Polygon(8, 1), ElemType_Quad, 32,
                                    "Total triangular elements: 0\r\nTotal quadrilateral elements: 32\r\n"},
                      GeneratorCase{"Disc", [] { return GenCircleKernel(0, 2, 4, 8, 2); }, 32, 33,
                                    Polygon(8, 2), ElemType_Triangle, 8,
                                    "Total triangular elements: 8\r\nTotal quadrilateral elements: 24\r\n"},
                      GeneratorCase{"NegativeInnerRadius", [] { return GenCircleKernel(-1, 2, 4, 8, 2); }, 32,
                                    33, Polygon(8, 2), ElemType_Triangle, 8,
                                    "Total triangular elements: 8\r\n"},
                      GeneratorCase{"HollowCylinder", [] { return GenCylinderKernel(1, 2, 3, 2, 8, 3, 2); },
                                    48, 96, 3.0 * (Polygon(8, 2) - Polygon(8, 1)), ElemType_Hex, 48,
                                    "Total wedge elements: 0\r\nTotal hexahedral elements: 48\r\n"},
                      GeneratorCase{"SolidCylinder", [] { return GenCylinderKernel(0, 2, 3, 2, 8, 3, 2); },
                                    48, 68, 3.0 * Polygon(8, 2), ElemType_Wedge, 24,
                                    "Total wedge elements: 24\r\nTotal hexahedral elements: 24\r\n"}),
    [](const ::testing::TestParamInfo<GeneratorCase>& info) { return std::string(info.param.name); });

TEST_F(MeshGenerators, CylinderAxisIsY) {
    ASSERT_EQ(GenCylinderKernel(0, 1, 2, 1, 4, 4, 1), 0);
    int i = 0;
    for (const BlockNode* n = Node_List.first; n; n = n->Next, ++i) {
        // Nodes are numbered layer by layer with the centre first. Index 7 is in layer 1, so y = 1
        // * 2 / 4 = 0.5, and as 7 % 5 is not 0 it lies at distance 1 from the axis, measured in x
        // and z.
        const int layer = i / 5;  // centre and four ring nodes per layer
        EXPECT_DOUBLE_EQ(n->Coord0[1], layer * 0.5) << n->Id;
        EXPECT_NEAR(std::hypot(n->Coord0[0], n->Coord0[2]), i % 5 == 0 ? 0.0 : 1.0, 1e-12);
    }
}

TEST_F(MeshGenerators, RefusalsCreateNothing) {
    // NaN fails every ordered comparison, so a check written only as "not positive" would accept
    // it; infinity is positive and needs a check of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The messages are compared whole, so their spacing and odd argument names have to match
    // exactly. The cylinder shares the circle's texts.
    const std::string brick2dLength =
        " \"LengthX\" and \"fLengthY\" in Brick2D should be greater than zero, please check.";
    const std::string brick2dCounts =
        "\"iNoX\", \"iNoY\" and \"iGroup\"in Brick2D should be greater than zero, please check.";
    const std::string brick3dLength =
        " \"fLengthX\",  \"fLengthY\" and \"fLengthZ\" in Brick3D should be greater than zero, please check.";
    const std::string brick3dCounts =
        "\"iNoX\", \"iNoY\", \"iNoZ\" and \"iGroup\"in Brick3D should be greater than zero, please check.";
    const std::string radius =
        "\"fRadOut\" in Circle should be greater than zero and \"fRadIn\", please check.";
    const std::string circleCounts =
        "\"iNoRad\", \"iNoCir\" and \"iGroup\"in Circle should be greater than zero, please check.";
    const std::string sectors = "\"iNoCir\" in Circle should be greater than or equal 3, please check.";
    const std::string height = "\"fHeight\" in Circle should be greater than zero, please check.";
    // Reached by 2000 * 2000 * 2000 = 8e9 cells. That product does not fit in 32 bits, so the
    // count has to be formed in a wider type before it is compared.
    const std::string tooMany =
        "Error! The block mesh would have more than 2147483647 elements or nodes, please check.";
    // Each row breaks a single rule and keeps the other arguments valid, so the expected message
    // is the only one that fits. Equal radii are refused too, as the outer one must be strictly
    // larger.
    const struct {
        std::function<int()> generate;
        std::string message;
    } cases[] = {
        {[] { return GenBrick2DKernel(0, 1, 1, 1, 1); }, brick2dLength},
        {[&] { return GenBrick2DKernel(nan, 1, 1, 1, 1); }, brick2dLength},
        {[] { return GenBrick2DKernel(1, 1, 1, 1, 0); }, brick2dCounts},
        {[] { return GenBrick3DKernel(1, 1, -1, 1, 1, 1, 1); }, brick3dLength},
        {[&] { return GenBrick3DKernel(1, inf, 1, 1, 1, 1, 1); }, brick3dLength},
        {[] { return GenBrick3DKernel(1, 1, 1, 1, 1, 0, 1); }, brick3dCounts},
        {[] { return GenBrick3DKernel(1, 1, 1, 2000, 2000, 2000, 1); }, tooMany},
        {[] { return GenCircleKernel(1, 1, 1, 3, 1); }, radius},
        {[] { return GenCircleKernel(0, 0, 1, 3, 1); }, radius},
        {[&] { return GenCircleKernel(nan, 1, 1, 3, 1); }, radius},
        {[] { return GenCircleKernel(0, 1, 1, 2, 1); }, sectors},
        {[] { return GenCircleKernel(0, 1, 0, 3, 1); }, circleCounts},
        {[] { return GenCylinderKernel(0, 1, 0, 1, 3, 1, 1); }, height},
        {[] { return GenCylinderKernel(0, 1, 1, 1, 3, 0, 1); }, circleCounts},
        {[] { return GenCylinderKernel(0, 1, 1, 1, 2, 1, 1); }, sectors},
        {[] { return GenCylinderKernel(2, 1, 1, 1, 3, 1, 1); }, radius},
    };
    for (const auto& c : cases) {
        // Old records are dropped so that the message read below comes from this case.
        host.ClearRecords();
        EXPECT_EQ(c.generate(), -1) << c.message;
        EXPECT_EQ(Last_Message(), c.message);
        // Also what the next case relies on: leftover elements would make it fail with the message
        // about an existing mesh instead of its own.
        EXPECT_TRUE(Model_Empty());
    }
    ASSERT_EQ(GenBrick2DKernel(1, 1, 1, 1, 1), 0);
    // These arguments are valid by themselves, three sectors being the smallest number allowed, so
    // only the brick made just before can cause the refusal.
    EXPECT_EQ(GenCylinderKernel(0, 1, 1, 1, 3, 1, 1), -1);
    EXPECT_EQ(Last_Message(),
              "Block elements have been created already. Please create a new project or clear the block "
              "information "
              "first.");
    EXPECT_EQ(Total_Block_Num, 1);
}

}  // namespace
