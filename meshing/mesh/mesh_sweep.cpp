// The four sweeps of the selected bars, triangles and quadrilaterals: along a vector, about an
// axis, onto a plane and along a polyline path. Each takes its base through the shared selection
// step, numbers new nodes and elements layer by layer, makes every new element positive, removes
// the base on request and ends with the shared end step.
#include "meshing/mesh/mesh_sweep.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_support.h"
#include "meshing/mesh/mesh_budget.h"
#include "meshing/mesh/mesh_measure.h"
#include "meshing/mesh/mesh_selection.h"
#include "platform/numbers.h"
#include "runtime/model/model_host.h"

namespace GeoMesh {

namespace {

const char kLayerText[] = "Error! The number of layers should be larger than 0.";

double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The products are held in locals until all three are known, so `out` may be one of the inputs.
void Cross(const double a[3], const double b[3], double out[3]) {
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double Length(const double a[3]) {
    return std::sqrt(Dot(a, a));
}

// The unit vector of a; a zero vector stays zero.
void Unit(const double a[3], double out[3]) {
    // The length is taken before the first write, so `out` may be `a` itself; callers below
    // normalise in place.
    const double l = Length(a);
    for (int k = 0; k < 3; ++k) out[k] = l > 0 ? a[k] / l : 0.0;
}

// The unit vector of a + b.
void UnitOfSum(const double a[3], const double b[3], double out[3]) {
    const double sum[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    Unit(sum, out);
}

void Position(const CMeshing& m, int node, double p[3]) {
    const MeshNode& n = m.m_vNodes[node];
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
}

void SetPosition(CMeshing& m, int node, const double p[3]) {
    MeshNode& n = m.m_vNodes[node];
    n.x = p[0];
    n.y = p[1];
    n.z = p[2];
}

// The column element of one layer from a base element: bottom and top nodes by local position.
void AppendColumnElem(CMeshing& m, int baseType, std::uint64_t group, const int* b, const int* t) {
    // The bar's top nodes are listed in reverse so that the quadrilateral runs round its outline
    // instead of crossing itself. Wedge and hexahedron list the whole bottom face, then the top
    // face in the same order.
    switch (baseType) {
        case ELEM_BAR:
            AppendMadeElem(m, ELEM_QUAD, group, {b[0], b[1], t[1], t[0]});
            break;
        case ELEM_TRIANGLE:
            AppendMadeElem(m, ELEM_WEDGE, group, {b[0], b[1], b[2], t[0], t[1], t[2]});
            break;
        default:
            AppendMadeElem(m, ELEM_HEX, group, {b[0], b[1], b[2], b[3], t[0], t[1], t[2], t[3]});
            break;
    }
}

// The elements of n layers over a base whose node l has copy `layerStart(L) + local(l)` on
// layer L = 1..n (top of layer L - 1); closed: the last layer ends on the base nodes.
template <class NodeOfLayer>
void AppendColumns(CMeshing& m, const std::vector<int>& baseElems, int layers, bool closed,
                   NodeOfLayer nodeOfLayer) {
    // With 3 open layers the copies 1 to 3 are needed: layer 0 joins the base to copy 1, and layer
    // 2 joins copy 2 to copy 3. Closed, layer 2 joins copy 2 to the base, so the caller provides
    // one node layer fewer.
    m.m_vElems.reserve(m.m_vElems.size() + baseElems.size() * static_cast<std::size_t>(layers));
    for (int L = 0; L < layers; ++L)
        for (int e : baseElems) {
            const MeshElem& src = m.m_vElems[e];
            // Type and group are copied out because appending may move the element list and leave
            // `src` dangling. The indices in `baseElems` stay valid, since new elements go to the
            // end.
            const int type = src.type;
            const std::uint64_t group = src.group;
            int b[4], t[4];
            for (std::size_t k = 0; k < src.nodes.size() && k < 4; ++k) {
                const int own = src.nodes[k];
                // The callback is asked for layers from 1 upwards only; layer 0 is the base, whose
                // nodes are not copied.
                b[k] = L == 0 ? own : nodeOfLayer(L, own);
                t[k] = closed && L == layers - 1 ? own : nodeOfLayer(L + 1, own);
            }
            AppendColumnElem(m, type, group, b, t);
        }
}

// The base selection of a sweep: -1 refused, 0 nothing to do, 1 go on.
int TakeBase(CMeshing& m, MeshSelection& base, unsigned flags) {
    const int picked = m.SelectElements(base, kSelectBaseTypes | flags);
    if (picked == kSelectRefused) return -1;
    if (picked == kSelectEmptyStore) return 0;
    // A store without nodes or elements has already returned above; a selection without base
    // elements still goes through the shared end step.
    if (base.elems.empty()) {
        EndOfMeshChange(m, false);
        return 0;
    }
    return 1;
}

// TakeBase, then the layer count checked: -1 refused, 0 nothing to do, 1 go on.
int TakeLayeredBase(CMeshing& m, MeshSelection& base, unsigned flags, int layers) {
    // The selection comes first, so with nothing selected a layer count of 0 returns 0 without a
    // message.
    const int go = TakeBase(m, base, flags);
    if (go <= 0) return go;
    if (layers < 1) {
        ShowErrorMessage(kLayerText);
        return -1;
    }
    return 1;
}

// True when a straight sweep by d gives base element e a column of no thickness: d lies in the
// plane of its face (or the face has no area), or along its bar (or the bar has no length).
bool FlatColumn(const CMeshing& m, int e, const double d[3]) {
    const MeshElem& elem = m.m_vElems[e];
    double3 p[4];
    for (std::size_t k = 0; k < elem.nodes.size() && k < 4; ++k) {
        const MeshNode& n = m.m_vNodes[elem.nodes[k]];
        p[k] = {n.x, n.y, n.z};
    }
    const double dl = Length(d);
    if (elem.type == ELEM_BAR) {
        const double t[3] = {p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
        double c[3];
        Cross(t, d, c);
        // The cross product's length is both lengths times the sine of their angle, so the limit
        // is relative and does not depend on model size. The negated comparison also catches a
        // zero sweep vector or zero bar: 0 > 0 is false, hence flat. A bar of length 2 swept
        // squarely by 3 gives 6 and passes.
        return !(Length(c) > 1e-12 * Length(t) * dl);
    }
    const double3 a = ElemAreaVector(elem.type, p);
    const double av[3] = {a.x, a.y, a.z};
    // Here the product measures the cosine between the sweep and the face normal; zero means that
    // the sweep runs within the face.
    return !(std::fabs(Dot(av, d)) > 1e-12 * Length(av) * dl);
}

// True when turning base face e about the axis from p1 to p2 moves every node of it within its own
// plane (the face square to the axis): the ring of elements would have no thickness. Bars are
// never flat so.
bool FlatRing(const CMeshing& m, int e, const double p1[3], const double p2[3]) {
    const MeshElem& elem = m.m_vElems[e];
    if (elem.type != ELEM_TRIANGLE && elem.type != ELEM_QUAD) return false;
    double3 p[4];
    for (std::size_t k = 0; k < elem.nodes.size() && k < 4; ++k) {
        const MeshNode& n = m.m_vNodes[elem.nodes[k]];
        p[k] = {n.x, n.y, n.z};
    }
    const double3 a = ElemAreaVector(elem.type, p);
    const double av[3] = {a.x, a.y, a.z};
    const double axis[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    double u[3];
    Unit(axis, u);
    double largest = 0, reach = 0;
    for (std::size_t k = 0; k < elem.nodes.size() && k < 4; ++k) {
        const double r[3] = {p[k].x - p1[0], p[k].y - p1[1], p[k].z - p1[2]};
        double w[3];
        // `w` is the direction in which the node starts to move when turned, and its length is the
        // node's distance from the axis. A node leaves the face's plane as far as `w` has a part
        // along the face normal.
        Cross(u, r, w);
        largest = std::max(largest, std::fabs(Dot(av, w)));
        reach = std::max(reach, Length(w));
    }
    // Scaled by the farthest node's distance from the axis, which keeps the test independent of
    // the face's size and place.
    return !(largest > 1e-12 * Length(av) * reach);
}

}  // namespace

int CMeshing::ExtrudeMesh(double deltX, double deltY, double deltZ, int TotalSeg, bool EraseFlag) {
    MeshSelection base;
    const int go = TakeLayeredBase(*this, base, kSelectNodes, TotalSeg);
    if (go <= 0) return go;
    const int n = TotalSeg;
    const double d[3] = {deltX, deltY, deltZ};
    // All refusals come before the node list grows, so a refused sweep adds nothing to the store.
    for (int e : base.elems)
        if (FlatColumn(*this, e, d)) {
            ShowErrorMessage(tovrix::FormatC(
                DemV::Tr(
                    "Error! The extruding vector lies in the plane of element %d (or along it, for a bar): "
                    "the new "
                    "elements would have no volume (no area, for a bar).",
                    "错误! "
                    "拉伸向量位于单元%d所在平面内(杆单元则沿杆方向)：新单元的体积(杆单元则为面积)将为零。"),
                e + 1));
            return -1;
        }
    const std::size_t m = base.nodes.size(), b = base.elems.size();
    // The products are formed as doubles, so large counts reach the budget check without integer
    // overflow.
    if (!MeshBudgetAllows(static_cast<double>(m) * n, static_cast<double>(b) * n)) return -1;
    const std::size_t N0 = m_vNodes.size();
    // The list grows once, before the loop takes references into it; growing inside the loop would
    // invalidate them. The copy of base node k on layer L is number N0 + (L - 1) * m + k: with N0
    // 100 and m 4, node 1 of layer 2 is 105.
    m_vNodes.resize(N0 + m * static_cast<std::size_t>(n));
    for (int L = 1; L <= n; ++L)
        for (std::size_t k = 0; k < m; ++k) {
            const MeshNode& p = m_vNodes[base.nodes[k]];
            MeshNode& q = m_vNodes[N0 + (L - 1) * m + k];
            // Each layer is measured from the base, not from the layer below, so rounding does not
            // build up.
            q.x = p.x + (deltX / n) * L;
            q.y = p.y + (deltY / n) * L;
            q.z = p.z + (deltZ / n) * L;
        }
    const std::vector<int>& local = base.local;
    AppendColumns(*this, base.elems, n, false,
                  [&](int L, int own) { return static_cast<int>(N0 + (L - 1) * m + local[own]); });
    // The base goes last, because the columns read its elements by store index.
    if (EraseFlag) RemoveElems(*this, base.elems);
    return EndOfMeshChange(*this, true);
}

// Nodes on the axis are not copied: each stays one node shared by all layers, and an element
// touching the axis therefore becomes a triangle, pyramid, tetrahedron or wedge instead of a full
// column. The axis test, the check of element shapes and the flatness check come before the first
// change to the store.
int CMeshing::RotaExtrudeMesh(const double point1[3], const double point2[3], double fAngle, int TotalSeg,
                              bool EraseFlag) {
    MeshSelection base;
    const int go = TakeLayeredBase(*this, base, kSelectNodes, TotalSeg);
    if (go <= 0) return go;
    const int n = TotalSeg;
    const double step = fAngle / n;
    // A step of half a turn or more folds the elements flat or inside out.
    if (!(std::fabs(step) < 180)) {
        ShowErrorMessage(tovrix::FormatC(
            "Error! When rotating extrudes, one step should turn by less than 180 degrees, now it turns %g "
            "degrees.",
            step));
        return -1;
    }
    // A full turn ends on the base nodes, so its last ring is not stored. With 360 degrees in 4
    // steps, each step turns 90 and 3 rings are made.
    const bool fullTurn = std::fabs(std::fabs(fAngle) - 360) < Tol;
    // Axis test by the defect of the triangle inequality; ring positions by index array.
    const double dAB = GeoDistance(point1, point2);
    std::vector<int> ring(m_vNodes.size(), -1);
    std::vector<int> ringNodes;
    for (int node : base.nodes) {
        double p[3];
        Position(*this, node, p);
        const double dA = GeoDistance(point1, p), dB = GeoDistance(point2, p);
        // A point on the axis line makes one of the three distances the sum of the others; the
        // three cases are between the points, beyond the second and beyond the first. The defect
        // grows with the square of the offset: between points 10 apart, a node at the middle and
        // 0.001 off the line has a defect of about 2e-7, so a Tol of 1e-6 takes it as on the axis.
        const bool onAxis = std::fabs(dAB - dA - dB) < Tol || std::fabs(dA - dAB - dB) < Tol ||
                            std::fabs(dB - dAB - dA) < Tol;
        if (!onAxis) {
            // An entry of -1 means on the axis. Nodes outside the base hold -1 too, but they are
            // never looked up, as the lookups go through base elements.
            ring[node] = static_cast<int>(ringNodes.size());
            ringNodes.push_back(node);
        }
    }
    // Axis counts that have an element rule; the first other element refuses the sweep.
    for (int e : base.elems) {
        const MeshElem& elem = m_vElems[e];
        int axis = 0;
        for (int node : elem.nodes) axis += ring[node] < 0;
        // Corners 0 and 2 lie diagonally. If both or neither are on the axis, the two axis nodes
        // form a diagonal; with an edge on the axis exactly one of them is there.
        const bool opposite =
            elem.type == ELEM_QUAD && axis == 2 && (ring[elem.nodes[0]] < 0) == (ring[elem.nodes[2]] < 0);
        const char* text = nullptr;
        if (elem.type == ELEM_BAR && axis == 2)
            text = "Error! When rotating extrudes a bar element, %d nodes in axis!";
        else if (elem.type == ELEM_TRIANGLE && axis == 3)
            text = "Error! When rotating extrudes a triangular element, %d nodes in axis!";
        else if (elem.type == ELEM_QUAD && (axis == 1 || axis == 3 || axis == 4 || opposite))
            text = "Error! When rotating extrudes a quadrilateral element, %d nodes in axis!";
        if (text) {
            ShowErrorMessage(tovrix::FormatC(text, axis));
            return -1;
        }
    }
    for (int e : base.elems)
        if (FlatRing(*this, e, point1, point2)) {
            ShowErrorMessage(
                tovrix::FormatC(DemV::Tr("Error! Element %d lies in a plane square to the rotating axis: the "
                                         "new elements would have "
                                         "no volume.",
                                         "错误! 单元%d位于与旋转轴垂直的平面内：新单元的体积将为零。"),
                                e + 1));
            return -1;
        }
    const int rings = fullTurn ? n - 1 : n;
    const std::size_t mr = ringNodes.size(), b = base.elems.size();
    // Only off-axis nodes are copied, while every base element yields one element per step.
    if (!MeshBudgetAllows(static_cast<double>(mr) * rings, static_cast<double>(b) * n)) return -1;
    const std::size_t N0 = m_vNodes.size();
    m_vNodes.resize(N0 + mr * static_cast<std::size_t>(rings));
    const double u[3] = {(point2[0] - point1[0]) / dAB, (point2[1] - point1[1]) / dAB,
                         (point2[2] - point1[2]) / dAB};
    const bool axisValid = Length(u) > 0;
    for (int L = 0; L < rings; ++L) {
        // Every ring is turned from the base by its full angle, so the rings do not inherit each
        // other's rounding.
        const double theta = ((L + 1) * step) / 180 * kGeoPi;
        for (std::size_t p = 0; p < mr; ++p) {
            double P[3], v[3];
            Position(*this, ringNodes[p], P);
            for (int k = 0; k < 3; ++k) v[k] = P[k] - point1[k];
            if (theta != 0 && axisValid) RotateAboutAxis(theta, u[0], u[1], u[2], v, v);
            for (int k = 0; k < 3; ++k) v[k] += point1[k];
            SetPosition(*this, static_cast<int>(N0 + L * mr + p), v);
        }
    }
    // Node of base node `own` on ring layer L (0 the base itself); axis nodes stay.
    auto nodeAt = [&](int L, int own) {
        // With N0 50, 3 ring nodes and ring position 2, layer 2 gives 50 + 3 + 2 = 55. The
        // full-turn case must be caught here, since a ring n was never allocated.
        if (ring[own] < 0 || L == 0) return own;
        if (fullTurn && L == n) return own;
        return static_cast<int>(N0 + (L - 1) * mr + ring[own]);
    };
    m_vElems.reserve(m_vElems.size() + b * static_cast<std::size_t>(n));
    for (int L = 0; L < n; ++L)
        for (int e : base.elems) {
            const MeshElem& src = m_vElems[e];
            const int type = src.type;
            const std::uint64_t group = src.group;
            const int count = static_cast<int>(src.nodes.size());
            int own[4], bottom[4], top[4], axisPos[4], otherPos[4], axis = 0, other = 0;
            // Local positions are sorted into axis and other nodes, both in ascending order, which
            // the cases below rely on. The arrays of four suffice because the base holds only
            // bars, triangles and quadrilaterals.
            for (int k = 0; k < count; ++k) {
                own[k] = src.nodes[k];
                bottom[k] = nodeAt(L, own[k]);
                top[k] = nodeAt(L + 1, own[k]);
                if (ring[own[k]] < 0)
                    axisPos[axis++] = k;
                else
                    otherPos[other++] = k;
            }
            if (axis == 0) {
                AppendColumnElem(*this, type, group, bottom, top);
            } else if (type == ELEM_BAR) {
                // The bar sweeps a sector: its axis node is the tip, and the other node's two
                // places form the far side.
                const int a = axisPos[0], o = otherPos[0];
                AppendMadeElem(*this, ELEM_TRIANGLE, group, {own[a], bottom[o], top[o]});
            } else if (type == ELEM_TRIANGLE && axis == 1) {
                // The edge off the axis sweeps a quadrilateral, which is the pyramid's base,
                // listed round its outline; the axis node is the apex.
                const int a = axisPos[0], o0 = otherPos[0], o1 = otherPos[1];
                AppendMadeElem(*this, ELEM_PYRAMID, group,
                               {bottom[o0], bottom[o1], top[o1], top[o0], own[a]});
            } else if (type == ELEM_TRIANGLE) {
                // The edge on the axis and the path of the third node are two opposite edges of
                // the tetrahedron.
                const int a0 = axisPos[0], a1 = axisPos[1], o = otherPos[0];
                AppendMadeElem(*this, ELEM_TET, group, {own[a0], own[a1], bottom[o], top[o]});
            } else {
                // Two adjacent axis nodes a0 < a1: p is the other node next to a0, q next to a1.
                const int a0 = axisPos[0], a1 = axisPos[1];
                // The wedge has one triangle at each axis node. For axis nodes 0 and 3, p is 1 and
                // q is 2, giving the triangles 0, bottom 1, top 1 and 3, bottom 2, top 2. Diagonal
                // pairs were refused above, so the last branch can only be nodes 2 and 3.
                int p = 0, q = 0;
                if (a0 == 0 && a1 == 1)
                    p = 3, q = 2;
                else if (a0 == 0 && a1 == 3)
                    p = 1, q = 2;
                else if (a0 == 1 && a1 == 2)
                    p = 0, q = 3;
                else
                    p = 1, q = 0;
                AppendMadeElem(*this, ELEM_WEDGE, group,
                               {own[a0], bottom[p], top[p], own[a1], bottom[q], top[q]});
            }
        }
    if (EraseFlag) RemoveElems(*this, base.elems);
    return EndOfMeshChange(*this, true);
}

// Each node moves along its own projection onto the plane, so columns differ in height and the
// last layer lies in the plane.
int CMeshing::ProjExtrudeMesh(const double point[3], double normal[3], int TotalSeg, bool EraseFlag) {
    MeshSelection base;
    const int go = TakeLayeredBase(*this, base, 0, TotalSeg);
    if (go <= 0) return go;
    if (!(Length(normal) > 0)) {
        ShowErrorMessage("Error! The normal vector of the plane is zero.");
        return -1;
    }
    // Base nodes in order of first appearance, found through an index array.
    std::vector<int> local(m_vNodes.size(), -1);
    std::vector<int> nodes;
    for (int e : base.elems)
        for (int node : m_vElems[e].nodes)
            if (local[node] < 0) {
                local[node] = static_cast<int>(nodes.size());
                nodes.push_back(node);
            }
    double frame[9];
    GetFrameFromNormal(normal, frame);
    std::vector<double> shift(nodes.size() * 3);
    for (std::size_t l = 0; l < nodes.size(); ++l) {
        double P[3], Q[3];
        Position(*this, nodes[l], P);
        ProjectPointOnPlane(P, point, frame, Q);
        for (int k = 0; k < 3; ++k) shift[3 * l + k] = Q[k] - P[k];
        // The copies of a node already in the plane would all coincide with it and collapse its
        // elements.
        if (shift[3 * l] == 0.0 && shift[3 * l + 1] == 0.0 && shift[3 * l + 2] == 0.0) {
            ShowErrorMessage("Error! Node lies in the plane, couldn't execute \"ProjExtrude\" operation.");
            return -1;
        }
    }
    const int n = TotalSeg;
    const std::size_t U = nodes.size(), S = base.elems.size();
    if (!MeshBudgetAllows(static_cast<double>(U) * n, static_cast<double>(S) * n)) return -1;
    const std::size_t N0 = m_vNodes.size();
    m_vNodes.resize(N0 + U * static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k)
        for (std::size_t l = 0; l < U; ++l) {
            double P[3], Q[3];
            Position(*this, nodes[l], P);
            // A node 6 above the plane swept in 3 layers gets copies at heights 4, 2 and 0.
            for (int c = 0; c < 3; ++c) Q[c] = P[c] + (shift[3 * l + c] / n) * k;
            SetPosition(*this, static_cast<int>(N0 + (k - 1) * U + l), Q);
        }
    AppendColumns(*this, base.elems, n, false,
                  [&](int L, int own) { return static_cast<int>(N0 + (L - 1) * U + local[own]); });
    if (EraseFlag) RemoveElems(*this, base.elems);
    return EndOfMeshChange(*this, true);
}

namespace {

// The base normal of a path sweep: the unit face normals of its triangles and quadrilaterals
// turned along the first segment and summed; the first segment's direction for bars only.
void BaseNormal(const CMeshing& m, const std::vector<int>& elems, const double D0[3], double n[3]) {
    // Each face counts with a unit normal, so large and small faces weigh the same. Without the
    // turn towards D0, two faces of opposite winding would cancel in the sum.
    double sum[3] = {0, 0, 0};
    for (int e : elems) {
        const MeshElem& elem = m.m_vElems[e];
        if (elem.type == ELEM_BAR) continue;
        double P0[3], P1[3], P2[3], a[3], b[3], f[3];
        Position(m, elem.nodes[0], P0);
        Position(m, elem.nodes[1], P1);
        Position(m, elem.nodes[2], P2);
        for (int k = 0; k < 3; ++k) {
            // The normal is taken at the second node from the two edges that meet there, so a
            // quadrilateral is represented by its first three nodes.
            a[k] = P2[k] - P1[k];
            b[k] = P0[k] - P1[k];
        }
        Cross(a, b, f);
        Unit(f, f);
        if (Dot(f, D0) < 0)
            for (double& c : f) c = -c;
        for (int k = 0; k < 3; ++k) sum[k] += f[k];
    }
    // The sum also stays zero when the faces have no area; the first segment's direction, already
    // of unit length, stands in.
    if (sum[0] == 0 && sum[1] == 0 && sum[2] == 0)
        for (int k = 0; k < 3; ++k) n[k] = D0[k];
    else
        Unit(sum, n);
}

}  // namespace

// Every path segment is cut into layers, and each layer is made from the one before it: moved
// along the segment, tilted gradually towards the plane of the next corner and rescaled so that
// the section keeps its width. Checks come first; then the section may be turned in place, and
// finally the layers and elements are built.
int CMeshing::AdvExtrudeMesh(std::vector<double3> path, double fSize, bool EraseFlag, bool CSFlag) {
    const std::vector<double3> points = std::move(path);
    MeshSelection base;
    const int go = TakeBase(*this, base, kSelectNodes);
    if (go <= 0) return go;
    const std::size_t N = points.size();
    bool valid = N >= 2 && fSize > 0;
    // Two equal neighbours would make a segment of length zero, whose direction below would divide
    // by zero. The loop stops at the first such pair.
    for (std::size_t i = 0; valid && i + 1 < N; ++i)
        valid = points[i].x != points[i + 1].x || points[i].y != points[i + 1].y ||
                points[i].z != points[i + 1].z;
    if (!valid) {
        ShowErrorMessage(
            "Error! The extrude path needs two different points in a row and a size larger than 0.");
        return -1;
    }
    const std::size_t segs = N - 1;
    std::vector<double> D(3 * segs), h(segs);
    std::vector<int> divisions(segs);
    double total = 0;
    for (std::size_t i = 0; i < segs; ++i) {
        const double d[3] = {points[i + 1].x - points[i].x, points[i + 1].y - points[i].y,
                             points[i + 1].z - points[i].z};
        const double L = Length(d);
        for (int k = 0; k < 3; ++k) D[3 * i + k] = d[k] / L;
        // The count is rounded down, so layers are no thinner than fSize except where the whole
        // segment is shorter. A segment of 10 with size 3 gets 3 layers of 3.33; one of 2 gets a
        // single layer of 2.
        const double q = std::max(1.0, std::trunc(L / fSize));
        total += q;
        // Tested before the casts below, which are undefined beyond the int range. The negated
        // form also refuses a count that is not a number.
        if (!(q <= INT_MAX) || !(total <= INT_MAX)) {
            ShowErrorMessage(tovrix::FormatC(
                "Error! The extrude path would make more than %d layers, more than 32 bits allow.", INT_MAX));
            return -1;
        }
        divisions[i] = static_cast<int>(q);
        h[i] = L / divisions[i];
    }
    const int T = static_cast<int>(total);
    const bool closed = std::fabs(points[N - 1].x - points[0].x) < Tol &&
                        std::fabs(points[N - 1].y - points[0].y) < Tol &&
                        std::fabs(points[N - 1].z - points[0].z) < Tol;
    // A corner where the path turns straight back has no mitre plane; a closed path of one
    // segment has no corner at all.
    const std::size_t corners = closed ? segs : segs - 1;
    for (std::size_t i = 0; i < corners; ++i) {
        const double* a = &D[3 * i];
        const double* b = &D[3 * ((i + 1) % segs)];
        const double sum[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
        if (segs == 1 || Length(sum) < 1e-9) {
            // Corner i lies at the end of segment i, so its one-based point is i + 2; the modulo
            // maps the closing corner to point 1. On an open path of 4 points, corner 1 gives 2 %
            // 3 + 1 = 3.
            ShowErrorMessage(tovrix::FormatC(
                "Error! The extrude path turns straight back at its point %d, where no mitre plane exists.",
                static_cast<int>(i + 1) % static_cast<int>(N - 1) + 1));
            return -1;
        }
    }
    const std::size_t U = base.nodes.size(), S = base.elems.size();
    const int nodeLayers = closed ? T - 1 : T;
    // This is the last refusal; from here on the store is changed.
    if (!MeshBudgetAllows(static_cast<double>(U) * nodeLayers, static_cast<double>(S) * T)) return -1;

    // Section and closing turns act on the nodes of every selected element, each ending as a
    // turn of the selection does.
    MeshSelection all;
    const double* D0 = &D[0];
    const double* Dl = &D[3 * (segs - 1)];
    double n[3];
    BaseNormal(*this, base.elems, D0, n);
    const double p0[3] = {points[0].x, points[0].y, points[0].z};
    // The turn moves the store's own nodes, not copies, about an axis through the first path
    // point. The wider selection is read on the first call and reused by a second one. The normal
    // must be computed anew because the base has moved.
    auto turn = [&](const double a[3], double x) {
        if (all.nodes.empty() && all.elems.empty()) SelectElements(all, kSelectNodes);
        const double p1[3] = {p0[0] + a[0], p0[1] + a[1], p0[2] + a[2]};
        TurnNodes(*this, all.nodes, p0, p1, std::acos(x) * 180 / kGeoPi);
        EndOfMeshChange(*this, true);
        BaseNormal(*this, base.elems, D0, n);
    };
    if (CSFlag) {
        const double x = Dot(n, D0);
        // Nearly parallel directions are left alone: their cross product gives no usable axis. The
        // limit also keeps the cosine within the range of acos.
        if (std::fabs(x) < 0.999999999999) {
            double a[3];
            Cross(n, D0, a);
            Unit(a, a);
            turn(a, x);
        }
    }
    if (closed) {
        // The start section of a closed path is also its end section, so it is tilted to the mean
        // of its normal and the last segment's direction. With a normal along x and a last segment
        // along -y, the cosine is 0.7071 and the turn 45 degrees.
        double v[3] = {n[0] + Dl[0], n[1] + Dl[1], n[2] + Dl[2]};
        Unit(v, v);
        const double x = Dot(v, n);
        if (Length(v) > 0 && std::fabs(x) < 0.999999999999) {
            double a[3];
            Cross(n, v, a);
            Unit(a, a);
            turn(a, x);
        }
    }

    const std::size_t N0 = m_vNodes.size();
    m_vNodes.resize(N0 + U * static_cast<std::size_t>(nodeLayers));
    // Counts finished node layers over the whole path; it does not restart at a segment.
    int c = 0;
    for (std::size_t i = 0; i < segs; ++i) {
        const double* Di = &D[3 * i];
        const double pi[3] = {points[i].x, points[i].y, points[i].z};
        // The normals of the section planes at the two ends of the segment. At a corner this is
        // the mitre plane, halfway between the two directions, so neighbouring segments share one
        // section. An open path starts with the base's own normal and ends square to its last
        // segment.
        double s[3], e[3];
        if (i >= 1) {
            UnitOfSum(&D[3 * (i - 1)], Di, s);
        } else if (closed) {
            UnitOfSum(Dl, D0, s);
        } else {
            std::copy(n, n + 3, s);
        }
        if (i + 1 < segs) {
            UnitOfSum(Di, &D[3 * (i + 1)], e);
        } else if (closed) {
            UnitOfSum(Dl, D0, e);
        } else {
            std::copy(Dl, Dl + 3, e);
        }
        const double x = Dot(s, e);
        // With both end planes practically parallel, the layers are only shifted, and no tilt axis
        // is needed.
        const bool turns = std::fabs(x) < 0.999999;
        double a[3] = {0, 0, 0}, sigma[3] = {0, 0, 0};
        double theta = 0;
        if (turns) {
            Cross(s, e, a);
            Unit(a, a);
            // `sigma` is square to both the segment and the tilt axis: it points across the
            // section, in the direction that tilting would shorten.
            Cross(Di, a, sigma);
            // The whole tilt from s to e is shared equally among the segment's layers.
            theta = std::acos(x) / divisions[i];
        }
        // The final layer of a closed path would fall on the base, whose nodes AppendColumns uses
        // instead.
        const int r = closed && i + 1 == segs ? divisions[i] - 1 : divisions[i];
        for (int j = 1; j <= r; ++j) {
            // P is the point of the path that belongs to layer j, and M below is the normal of its
            // tilted plane.
            const double P[3] = {pi[0] + (h[i] * j) * Di[0], pi[1] + (h[i] * j) * Di[1],
                                 pi[2] + (h[i] * j) * Di[2]};
            double M[3] = {0, 0, 0};
            if (turns) {
                RotateAboutAxis(theta * j, a[0], a[1], a[2], s, M);
                Unit(M, M);
            }
            for (std::size_t l = 0; l < U; ++l) {
                double Q[3], C[3], X[3];
                // The source is the layer just written, or the base for the very first, so layers
                // must be made in this order and each point moves by a single layer height.
                Position(*this, c == 0 ? base.nodes[l] : static_cast<int>(N0 + (c - 1) * U + l), Q);
                for (int k = 0; k < 3; ++k) C[k] = Q[k] + h[i] * Di[k];
                double rel[3] = {C[0] - pi[0], C[1] - pi[1], C[2] - pi[2]};
                const double rl = Length(rel);
                // A node on the path line itself needs no tilt or scaling. The short-distance test
                // comes first and keeps the division from meeting zero.
                const bool onLine = rl <= Tol || std::fabs(Dot(rel, Di) / rl) >= 1 - Tol;
                if (!turns || onLine) {
                    std::copy(C, C + 3, X);
                } else {
                    const double off[3] = {C[0] - P[0], C[1] - P[1], C[2] - P[2]};
                    RotateAboutAxis(theta, a[0], a[1], a[2], off, X);
                    for (int k = 0; k < 3; ++k) X[k] += P[k];
                    const double q0[3] = {Q[0] - pi[0], Q[1] - pi[1], Q[2] - pi[2]};
                    const double x0[3] = {X[0] - pi[0], X[1] - pi[1], X[2] - pi[2]};
                    const double xp[3] = {X[0] - P[0], X[1] - P[1], X[2] - P[2]};
                    // K is the node's offset across the section before this step and delta the
                    // offset after tilting. A node on the tilt line has no offset to restore, so
                    // the zero tests also avoid dividing by zero.
                    const double K = std::fabs(Dot(sigma, q0)), delta = std::fabs(Dot(sigma, x0));
                    if (delta > 0 && K > 0 && Length(xp) > 0) {
                        double tau[3], F[3], u[3];
                        Cross(sigma, M, tau);
                        Unit(tau, tau);
                        const double rho = DistanceToLine(X, P, tau, F, u);
                        // The distance from the tilt line through P is stretched by K / delta,
                        // which brings the offset back to K. With K 2, delta 1.6 and rho 2, the
                        // new distance is 2.5 and the offset 1.6 * 2.5 / 2 = 2.
                        for (int k = 0; k < 3; ++k) X[k] = F[k] + u[k] * rho * K / delta;
                    }
                }
                SetPosition(*this, static_cast<int>(N0 + c * U + l), X);
            }
            ++c;
        }
    }
    const std::vector<int>& local = base.local;
    // T element layers need T node layers on an open path and T - 1 on a closed one, the number
    // reserved above.
    AppendColumns(*this, base.elems, T, closed,
                  [&](int L, int own) { return static_cast<int>(N0 + (L - 1) * U + local[own]); });
    if (EraseFlag) RemoveElems(*this, base.elems);
    return EndOfMeshChange(*this, true);
}

}  // namespace GeoMesh
