/*
 * Measures mesh elements and turns round those whose measure is negative. The solids share one
 * path: their nodes are spread over eight corners and integrated as a hexahedron. Triangles and
 * quadrilaterals take the z part of their area vector, bars their length. One entry gathers the
 * coordinates of a store element, while the orienting step checks the element, measures it and
 * reorders its node list in place. The tables are indexed by the element type's number, so their
 * rows must follow the ELEM_ values.
 */
#include "meshing/mesh/mesh_measure.h"

#include <cmath>

#include "meshing/mesh/mesh_store.h"

namespace GeoMesh {

namespace {

// Volume of the trilinear hexahedron by 2 x 2 x 2 Gauss points: exact, since its Jacobian
// determinant is at most quadratic in each local coordinate. Collapsed corners give the
// tetrahedron, wedge and pyramid.
double HexVolume(const double3 p[8]) {
    // The signs of the corners in the local coordinates; scaled by g they also give the eight
    // Gauss points.
    static const double sr[8] = {-1, 1, 1, -1, -1, 1, 1, -1}, ss[8] = {-1, -1, 1, 1, -1, -1, 1, 1},
                        st[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
    const double g = 1.0 / std::sqrt(3.0);
    double volume = 0;
    for (int a = 0; a < 8; ++a) {
        const double r = sr[a] * g, s = ss[a] * g, t = st[a] * g;
        // Rows are the derivatives by r, s and t, columns x, y and z.
        double J[3][3] = {};
        for (int i = 0; i < 8; ++i) {
            const double dr = sr[i] * (1 + ss[i] * s) * (1 + st[i] * t) / 8;
            const double ds = ss[i] * (1 + sr[i] * r) * (1 + st[i] * t) / 8;
            const double dt = st[i] * (1 + sr[i] * r) * (1 + ss[i] * s) / 8;
            const double c[3] = {p[i].x, p[i].y, p[i].z};
            for (int k = 0; k < 3; ++k) {
                J[0][k] += dr * c[k];
                J[1][k] += ds * c[k];
                J[2][k] += dt * c[k];
            }
        }
        // Each Gauss point has weight 1, so the determinants are simply summed. For a unit cube
        // each is 1/8 and the sum is 1.
        volume += J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) -
                  J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
                  J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
    }
    return volume;
}

}  // namespace

double3 ElemAreaVector(int type, const double3* p) {
    // Other types get n = 0, so the loop does not run and p is not read.
    const int n = type == ELEM_TRIANGLE ? 3 : type == ELEM_QUAD ? 4 : 0;
    double3 a;
    for (int i = 0; i < n; ++i) {
        // The modulo closes the loop back to node 0. The triangle (0,0), (1,0), (0,1) gets z =
        // 0.5, and -0.5 in reverse order.
        const double3 &u = p[i], &v = p[(i + 1) % n];
        a.x += (u.y * v.z - u.z * v.y) / 2;
        a.y += (u.z * v.x - u.x * v.z) / 2;
        a.z += (u.x * v.y - u.y * v.x) / 2;
    }
    return a;
}

double ElemSignedMeasure(int type, const double3* p) {
    // Which node stands at each hexahedron corner. A tetrahedron doubles node 2 in the lower layer
    // and has node 3 at all four upper corners. Rows 0 to 6 are not used, as only solids read the
    // table.
    static const int kCollapsed[11][8] = {{},
                                          {},
                                          {},
                                          {},
                                          {},
                                          {},
                                          {},
                                          {0, 1, 2, 2, 3, 3, 3, 3},
                                          {0, 1, 2, 2, 3, 4, 5, 5},
                                          {0, 1, 2, 3, 4, 4, 4, 4},
                                          {0, 1, 2, 3, 4, 5, 6, 7}};
    switch (type) {
        case ELEM_BAR: {
            const double dx = p[1].x - p[0].x, dy = p[1].y - p[0].y, dz = p[1].z - p[0].z;
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        case ELEM_TRIANGLE:
        case ELEM_QUAD:
            // The signed area as projected on the xy plane: an element standing upright gives 0,
            // whatever its size.
            return ElemAreaVector(type, p).z;
        case ELEM_TET:
        case ELEM_WEDGE:
        case ELEM_PYRAMID:
        case ELEM_HEX: {
            double3 corners[8];
            for (int i = 0; i < 8; ++i) corners[i] = p[kCollapsed[type][i]];
            return HexVolume(corners);
        }
        default:
            return 0.0;
    }
}

// e must be a valid element index, and its nodes valid indices into the store's nodes.
double StoreElemSignedMeasure(int e) {
    const CMeshing& m = MeshStore();
    const MeshElem& elem = m.m_vElems[e];
    double3 p[8];
    for (std::size_t k = 0; k < elem.nodes.size() && k < 8; ++k) {
        const MeshNode& n = m.m_vNodes[elem.nodes[k]];
        p[k] = {n.x, n.y, n.z};
    }
    return ElemSignedMeasure(elem.type, p);
}

// The element's nodes must already be in m. A wrong node count or an index outside m returns false
// and leaves the element as it was.
bool OrientElemPositive(const CMeshing& m, MeshElem& e) {
    // Solids with two layers have both reversed alike, so each lower node keeps its upper partner:
    // in the wedge 0-3, 2-5 and 1-4.
    static const int kReversed[11][8] = {{},
                                         {},
                                         {},
                                         {},
                                         {},
                                         {0, 2, 1},
                                         {0, 3, 2, 1},
                                         {0, 2, 1, 3},
                                         {0, 2, 1, 3, 5, 4},
                                         {0, 3, 2, 1, 4},
                                         {0, 3, 2, 1, 4, 7, 6, 5}};
    // Also keeps the type within the rows of the tables. A bar is left out, its length never being
    // negative.
    if (e.type < ELEM_TRIANGLE || e.type > ELEM_HEX) return false;
    const std::size_t count = static_cast<std::size_t>(ElemNodeCount(e.type));
    if (e.nodes.size() != count) return false;
    double3 p[8];
    for (std::size_t k = 0; k < count; ++k) {
        const int n = e.nodes[k];
        if (n < 0 || static_cast<std::size_t>(n) >= m.m_vNodes.size()) return false;
        p[k] = {m.m_vNodes[n].x, m.m_vNodes[n].y, m.m_vNodes[n].z};
    }
    // Written as a negated comparison so that a NaN measure, like zero, leaves the order alone.
    if (!(ElemSignedMeasure(e.type, p) < 0)) return false;
    // The new order is built aside, since writing in place would overwrite nodes still to be read.
    // Triangle 4 7 9 becomes 4 9 7.
    int nodes[8];
    for (std::size_t k = 0; k < count; ++k) nodes[k] = e.nodes[kReversed[e.type][k]];
    for (std::size_t k = 0; k < count; ++k) e.nodes[k] = nodes[k];
    return true;
}

}  // namespace GeoMesh
