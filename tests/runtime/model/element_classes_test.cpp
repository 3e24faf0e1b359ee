// Element classes: counts, codes and local topology of every shape.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "runtime/model/elements.h"
#include "tovrix/element_type_codes.h"

using namespace DemV;

namespace {

// Expected answers for one element class. The table holds a maker function instead of an element,
// so each test builds a fresh one and no state passes between tests.
struct ShapeCase {
    const char* name;
    std::unique_ptr<CElem> (*make)();
    int type;
    int dim;
    unsigned nodes;
    // One entry per face, so its length is also the expected face count; line elements leave it
    // empty.
    std::vector<unsigned> faceVerts;
    unsigned edges;
    int patran;
    unsigned bounds;
    unsigned boundNodes;  // per bound
};

template <class T>
std::unique_ptr<CElem> Make() {
    return std::make_unique<T>();
}

// The wedge gives 0 for boundNodes because its bounds differ in size (two triangles, three
// quadrilaterals); for solids the test takes the size from faceVerts. The two line classes differ
// only in their type code, 5 and -1.
const ShapeCase kShapes[] = {
    {"Hex8", Make<CElemHex8>, 0, 3, 8, {4, 4, 4, 4, 4, 4}, 12, 8, 6, 4},
    {"Tet4", Make<CElemTet4>, 1, 3, 4, {3, 3, 3, 3}, 6, 5, 4, 3},
    {"Wedge6", Make<CElemWedge6>, 2, 3, 6, {3, 3, 4, 4, 4}, 9, 7, 5, 0},
    {"Tri3", Make<CElemTri3>, 3, 2, 3, {3}, 3, 3, 3, 2},
    {"Quad4", Make<CElemQuad4>, 4, 2, 4, {4}, 4, 4, 4, 2},
    {"Bar2", Make<CElemBar2>, 5, 1, 2, {}, 1, 2, 0, 0},
    {"Seg2", Make<CElemSeg2>, -1, 1, 2, {}, 1, 2, 0, 0},
};

}  // namespace

TEST(ElementClasses, CountsCodesAndBoundsPerShape) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        auto e = c.make();
        EXPECT_EQ(e->GetType(), c.type);
        EXPECT_EQ(e->GetDim(), c.dim);
        EXPECT_EQ(e->GetNodeCount(), c.nodes);
        EXPECT_EQ(e->GetVertexCount(), c.nodes);
        ASSERT_EQ(e->GetFaceCount(), c.faceVerts.size());
        for (unsigned f = 0; f < c.faceVerts.size(); ++f) {
            EXPECT_EQ(e->GetFaceVertexCount(f), c.faceVerts[f]);
            EXPECT_EQ(e->GetFaceNodeCount(f), c.faceVerts[f]);
        }
        EXPECT_EQ(e->GetEdgeCount(), c.edges);
        EXPECT_EQ(e->GetPatranType(), c.patran);
        EXPECT_EQ(e->GetBoundCount(), c.bounds);
        for (unsigned b = 0; b < c.bounds; ++b) {
            // A solid is bounded by its faces, so bound b has as many nodes as face b. A plane
            // shape is bounded by its edges: Tri3 has three bounds of two nodes, although it has a
            // single face of three.
            const unsigned expected = c.dim == 3 ? c.faceVerts[b] : c.boundNodes;
            EXPECT_EQ(e->GetBoundNodeCount(b), expected);
            for (unsigned k = 0; k < expected; ++k)
                EXPECT_EQ(static_cast<int>(e->GetBoundNodes(b, k)), e->GetBoundNodes(b)[k]);
        }
    }
}

TEST(ElementClasses, EdgesOfEachFaceJoinItsConsecutiveNodes) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        auto e = c.make();
        // The inner set drops the direction of an edge, so (0, 1) and (1, 0) are the same. An edge
        // listed twice would collapse into one entry and make the size check below fail.
        std::set<std::set<int>> edges;
        for (unsigned edge = 0; edge < e->GetEdgeCount(); ++edge)
            edges.insert({e->GetEdgeNode(edge, 0), e->GetEdgeNode(edge, 1)});
        EXPECT_EQ(edges.size(), e->GetEdgeCount()) << "edges are distinct";
        for (unsigned f = 0; f < e->GetFaceCount(); ++f) {
            const unsigned m = e->GetFaceNodeCount(f);
            for (unsigned k = 0; k < m; ++k) {
                const int edge = e->GetFaceEdge(f, k);
                const std::set<int> ends{e->GetEdgeNode(edge, 0), e->GetEdgeNode(edge, 1)};
                // Place k of a face's edge row must join node k to the next node, wrapping at the
                // end: in a triangle, place 2 joins node 2 of the row back to node 0. A face row
                // and an edge row therefore have to be changed together.
                const std::set<int> side{e->GetFaceNodes(f, k), e->GetFaceNodes(f, (k + 1) % m)};
                EXPECT_EQ(ends, side) << "face " << f << " place " << k;
                EXPECT_EQ(e->GetFaceNodes(f)[k], e->GetFaceNodes(f, k));
            }
        }
    }
}

// Face rows follow the right-hand rule outwards on the reference shapes (hexahedron bottom 0-1-2-3
// with node 4 above node 0; tetrahedron and wedge on the unit corner triangle).
TEST(ElementClasses, SolidFacesPointOutwards) {
    using P = std::array<double, 3>;
    struct Solid {
        const char* name;
        std::unique_ptr<CElem> elem;
        std::vector<P> x;
    };
    Solid solids[] = {
        {"Hex8",
         Make<CElemHex8>(),
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
        {"Tet4", Make<CElemTet4>(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"Wedge6", Make<CElemWedge6>(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}},
    };
    for (Solid& s : solids) {
        SCOPED_TRACE(s.name);
        // The mean of the corners lies inside each of these convex shapes, so it serves as the
        // point that face normals must lead away from.
        P centre{};
        for (const P& p : s.x)
            for (int d = 0; d < 3; ++d) centre[d] += p[d] / s.x.size();
        for (unsigned f = 0; f < s.elem->GetFaceCount(); ++f) {
            const P& a = s.x[s.elem->GetFaceNodes(f, 0)];
            const P& b = s.x[s.elem->GetFaceNodes(f, 1)];
            const P& c = s.x[s.elem->GetFaceNodes(f, 2)];
            const P u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const P v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            // Cross product of the two sides leaving the first node. The faces are flat here, so
            // the first three nodes fix the normal for quadrilaterals too.
            const P n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            // Positive when the normal points the same way as the line from the centre to the
            // face. For the tetrahedron's face on z = 0 the centre is at z = 0.25, so a normal (0,
            // 0, -1) gives -1 * (0 - 0.25) = 0.25. Reversing the node order of the row flips the
            // sign.
            const double outward =
                n[0] * (a[0] - centre[0]) + n[1] * (a[1] - centre[1]) + n[2] * (a[2] - centre[2]);
            EXPECT_GT(outward, 0.0) << "face " << f;
        }
    }
}

// Wedge face rows are four wide for triangles and quadrilaterals alike, and -1 fills the unused
// fourth place. Code that walks a row must stop at the face's node count or it would use -1 as a
// node index.
TEST(ElementClasses, WedgeTriangleRowsEndInMinusOne) {
    CElemWedge6 w;
    EXPECT_EQ(w.GetFaceNodes(0)[3], -1);
    EXPECT_EQ(w.GetFaceNodes(1)[3], -1);
    EXPECT_EQ(w.GetFaceEdge(0, 3), -1);
    EXPECT_NE(w.GetFaceNodes(2)[3], -1);
}

TEST(ElementClasses, LineElementsHaveOneEdgeAndNoFaces) {
    CElemBar2 bar;
    CElemSeg2 seg;
    // The casts give both list entries one pointer type, which the braced list needs for
    // deduction.
    for (CElem* e : {static_cast<CElem*>(&bar), static_cast<CElem*>(&seg)}) {
        // With no faces the row pointer is null, while the indexed getters answer 0 for the same
        // face. A caller must therefore test the face count, since 0 is also a valid node or edge
        // number.
        EXPECT_EQ(e->GetFaceNodes(0), nullptr);
        EXPECT_EQ(e->GetFaceVertexCount(3), 0u);
        EXPECT_EQ(e->GetFaceNodes(0, 0), 0);
        EXPECT_EQ(e->GetFaceEdge(0, 0), 0);
        EXPECT_EQ(e->GetEdgeNode(0, 0), 0);
        EXPECT_EQ(e->GetEdgeNode(0, 1), 1);
        EXPECT_EQ(e->GetBoundNodes(0, 1), 1u);
        // The bound count is 0 for these shapes, yet the bound table can still be read and holds
        // the two end nodes.
        ASSERT_NE(e->GetBoundNodes(0), nullptr);
        EXPECT_EQ(e->GetBoundNodes(0)[0], 0);
    }
    // Code -1 becomes 255 when it is stored in one unsigned byte.
    EXPECT_EQ(static_cast<unsigned char>(seg.GetType()), 255u);
}

TEST(ElementClasses, ConstructionTakesDefaultTagAndCopyCarriesEverything) {
    // The default tag is static and shared by all elements, so it is put back right after the one
    // construction that needs it, before an expectation can fail.
    const int saved = CVirtualElem::m_iDefaultTag;
    CVirtualElem::m_iDefaultTag = 3;
    CElemQuad4 q;
    CVirtualElem::m_iDefaultTag = saved;
    EXPECT_EQ(q.m_iTag, 3);
    EXPECT_EQ(q.GetGroupNo(), -1);
    EXPECT_EQ(q.m_bLive, 1);

    // Group 7 and live flag 0 both differ from the constructor's -1 and 1, so a copy that merely
    // ran the defaults would be caught.
    q.m_iGroup = 7;
    q.m_bLive = 0;
    for (int i = 0; i < 4; ++i) q.GetNode(i) = 10u + i;
    CElemQuad4 copy(q);
    EXPECT_EQ(copy.m_iTag, 3);
    EXPECT_EQ(copy.GetGroupNo(), 7);
    EXPECT_EQ(copy.m_bLive, 0);
    EXPECT_EQ(copy.GetNode()[3], 13u);

    CElemSeg2 seg;
    seg.GetNode(0) = 4;
    seg.GetNode(1) = 9;
    CElemSeg2 seg2;
    seg2 = seg;
    EXPECT_EQ(seg2.GetNode(1), 9u);
    EXPECT_EQ(seg2.GetType(), -1);
}

TEST(ElementClasses, ParticleElements) {
    struct ParCase {
        std::unique_ptr<CElemPar> elem;
        int type;
        unsigned count;
    };
    // The fixed classes carry their count in the type, codes 6 to 12, with none for seven
    // particles. CElemParN has the one code 13 whatever its count, so code 13 alone does not tell
    // how many particles there are.
    ParCase cases[] = {
        {std::make_unique<CElemPar1>(), 6, 1},  {std::make_unique<CElemPar2>(), 7, 2},
        {std::make_unique<CElemPar3>(), 8, 3},  {std::make_unique<CElemPar4>(), 9, 4},
        {std::make_unique<CElemPar5>(), 10, 5}, {std::make_unique<CElemPar6>(), 11, 6},
        {std::make_unique<CElemPar8>(), 12, 8}, {std::make_unique<CElemParN>(5), 13, 5},
    };
    for (ParCase& c : cases) {
        SCOPED_TRACE(c.type);
        CElemPar& p = *c.elem;
        EXPECT_EQ(p.GetType(), c.type);
        EXPECT_EQ(p.GetDim(), 0);
        EXPECT_EQ(p.GetGroupNo(), -1);
        EXPECT_EQ(p.GetNodeCount(), c.count);
        EXPECT_EQ(p.GetVertexCount(), c.count);
        EXPECT_EQ(p.GetFaceCount(), 0u);
        EXPECT_EQ(p.GetEdgeCount(), 0u);
        // Face queries answer with the particle count although the face count is 0, and the face's
        // node row is null.
        EXPECT_EQ(p.GetFaceVertexCount(0), c.count);
        EXPECT_EQ(p.GetFaceNodeCount(0), c.count);
        EXPECT_EQ(p.GetFaceNodes(0), nullptr);
        EXPECT_EQ(p.GetPatranType(), 0);
        // Writing the last slot through the array and reading it back by index shows that both
        // getters use the same storage.
        p.GetRadius()[c.count - 1] = 0.25;
        p.GetNodeGrpNo()[c.count - 1] = 4;
        EXPECT_DOUBLE_EQ(p.GetRadius(c.count - 1), 0.25);
        EXPECT_EQ(p.GetNodeGrpNo(c.count - 1), 4);
    }
}

TEST(ElementClasses, VariableParticleCountCopiesAllSlotsAndRefusesBadCounts) {
    CElemParN a(3);
    // All eight slots are filled although the count is 3. Assignment has to carry the unused ones
    // as well, and it replaces the target's count of 7 by 3.
    for (int i = 0; i < 8; ++i) {
        a.m_nNode[i] = 100u + i;
        a.m_dRadius[i] = i;
        a.m_iNodeGrp[i] = -i;
    }
    CElemParN b(7);
    b = a;
    EXPECT_EQ(b.GetNodeCount(), 3u);
    EXPECT_EQ(b.m_nNode[7], 107u);
    EXPECT_EQ(b.m_iNodeGrp[6], -6);
    // Counts of 1 to 8 fit the eight slots; 0 and 9 are the nearest values outside that range.
    EXPECT_THROW(CElemParN(0), std::invalid_argument);
    EXPECT_THROW(CElemParN(9), std::invalid_argument);
    EXPECT_NO_THROW(CElemParN(8));
}

TEST(ElementTypeCodes, EveryRuntimeClassMapsToItsKernelAndStoreKinds) {
    using namespace tovrix;
    struct Row {
        int runtime;
        int kernel;
        int store;
    };
    // runtime class code, kernel ElementTypeCode, mesh store ElemType
    const Row rows[] = {{CElemHex8().GetType(), 8, 10},
                        {CElemTet4().GetType(), 5, 7},
                        {CElemWedge6().GetType(), 7, 8},
                        {CElemTri3().GetType(), 3, 5},
                        {CElemQuad4().GetType(), 4, 6},
                        {20, 6, 9},
                        {CElemBar2().GetType(), kNoElementCode, 4},
                        {CElemSeg2().GetType(), kNoElementCode, kNoElementCode},
                        {CElemPar1().GetType(), kNoElementCode, kNoElementCode}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.runtime);
        EXPECT_EQ(KernelFromRuntime(r.runtime), r.kernel);
        EXPECT_EQ(StoreFromRuntime(r.runtime), r.store);
        // Reverse lookups are tried only where a code exists. Several runtime classes share
        // kNoElementCode, so it cannot lead back to one of them; Bar2 has a store kind but no
        // kernel kind, which is why the two conditions are separate.
        if (r.kernel != kNoElementCode) {
            EXPECT_EQ(RuntimeFromKernel(r.kernel), r.runtime);
            EXPECT_EQ(StoreFromKernel(r.kernel), r.store);
            EXPECT_EQ(KernelFromStore(r.store), r.kernel);
        }
        if (r.store != kNoElementCode) {
            EXPECT_EQ(RuntimeFromStore(r.store), r.runtime);
        }
    }
    // The store's three particle kinds become one-particle elements and do not map back.
    for (int store : {1, 2, 3}) {
        EXPECT_EQ(RuntimeFromStore(store), 6);
        EXPECT_EQ(KernelFromStore(store), kNoElementCode);
    }
    EXPECT_EQ(RuntimeFromKernel(2), kNoElementCode);
    EXPECT_EQ(StoreFromRuntime(13), kNoElementCode);
}
