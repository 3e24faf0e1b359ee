// The orientation step of every element a sweep, copy or mirror makes: an inverted element of each
// type is reversed to a positive one of the same size, and a positive one is left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "meshing/mesh/mesh_measure.h"
#include "meshing/mesh/mesh_store.h"

using namespace GeoMesh;

namespace {

TEST(MeshOrientTest, InvertedElementsAreReversedToTheirPositiveSize) {
    CMeshing m;
    // Unit cube corners, bottom counter-clockwise from +z, then the top.
    const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (const auto& p : c) {
        MeshNode& n = m.m_vNodes.emplace_back();
        n.x = p[0];
        n.y = p[1];
        n.z = p[2];
    }
    struct Case {
        int type;
        std::vector<int> positive;
        std::vector<int> inverted;
        double size;
    };
    const std::vector<Case> cases = {
        {ELEM_TRIANGLE, {0, 1, 2}, {0, 2, 1}, 0.5},
        {ELEM_QUAD, {0, 1, 2, 3}, {1, 0, 3, 2}, 1.0},
        {ELEM_TET, {0, 1, 3, 4}, {0, 3, 1, 4}, 1.0 / 6},
        {ELEM_WEDGE, {0, 1, 3, 4, 5, 7}, {4, 5, 7, 0, 1, 3}, 0.5},
        {ELEM_PYRAMID, {0, 1, 2, 3, 6}, {0, 3, 2, 1, 6}, 1.0 / 3},
        {ELEM_HEX, {0, 1, 2, 3, 4, 5, 6, 7}, {4, 5, 6, 7, 0, 1, 2, 3}, 1.0},
    };
    for (const Case& k : cases) {
        MeshElem e;
        e.type = k.type;
        e.nodes = k.positive;
        EXPECT_FALSE(OrientElemPositive(m, e));
        EXPECT_EQ(e.nodes, k.positive);
        e.nodes = k.inverted;
        double3 p[8];
        for (std::size_t i = 0; i < e.nodes.size(); ++i)
            p[i] = {c[e.nodes[i]][0], c[e.nodes[i]][1], c[e.nodes[i]][2]};
        EXPECT_NEAR(ElemSignedMeasure(k.type, p), -k.size, 1e-15) << k.type;
        EXPECT_TRUE(OrientElemPositive(m, e));
        for (std::size_t i = 0; i < e.nodes.size(); ++i)
            p[i] = {c[e.nodes[i]][0], c[e.nodes[i]][1], c[e.nodes[i]][2]};
        EXPECT_NEAR(ElemSignedMeasure(k.type, p), k.size, 1e-15) << k.type;
    }
    MeshElem bar;
    bar.type = ELEM_BAR;
    bar.nodes = {1, 0};
    EXPECT_FALSE(OrientElemPositive(m, bar));
    EXPECT_EQ(bar.nodes, (std::vector<int>{1, 0}));
}

}  // namespace
