// Transforms of the selected elements' nodes in place (move, turn, scale, scale and twist) and
// appended copies (shifted, turned, mirrored). A copy's node stands at an existing node within
// Tol when IfMerge is 1: a node of the search grid as the call began, or a node of an earlier
// copy of the same call, so that consecutive copies share their common nodes.
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "meshing/geometry/geo_math.h"
#include "meshing/geometry/geo_support.h"
#include "meshing/mesh/mesh_budget.h"
#include "meshing/mesh/mesh_selection.h"
#include "meshing/mesh/mesh_sweep.h"

namespace GeoMesh {

namespace {

// The nodes of the selected elements; -1 refused, 0 nothing to do (store empty), 1 go on.
int TakeNodes(CMeshing& m, MeshSelection& sel) {
    // Folds the selection result into a value the callers can hand back as it stands: they go on
    // only when it is positive, so a refusal or an empty store ends the call before any node is
    // touched.
    const int picked = m.SelectElements(sel, kSelectNodes);
    if (picked == kSelectRefused) return -1;
    return picked == kSelectEmptyStore ? 0 : 1;
}

// Nodes appended by the copies of one call, in cells of edge Tol.
class CallNodeGrid {
public:
    // Keeps a reference to the store and files node indices, not pointers, so the grid stays valid
    // while m_vNodes grows. With tol 0, as when IfMerge is off, Add stores nothing and Find
    // returns -1.
    CallNodeGrid(const CMeshing& m, double tol) : m_store(m), m_tol(tol) {}

    void Add(int node) {
        long long c[3];
        if (m_tol > 0 && Cell(m_store.m_vNodes[node], c)) m_cells[Key(c[0], c[1], c[2])].push_back(node);
    }

    int Find(double x, double y, double z) const {
        long long c[3];
        const MeshNode probe{x, y, z, {}};
        if (!(m_tol > 0) || m_cells.empty() || !Cell(probe, c)) return -1;
        // A node nearer than Tol differs by less than one cell edge on each axis, so the 27 cells
        // around the point are enough. With Tol 0.5, x = 0.9 lies in cell 1 and a node at 1.1 in
        // cell 2.
        for (long long i = c[0] - 1; i <= c[0] + 1; ++i)
            for (long long j = c[1] - 1; j <= c[1] + 1; ++j)
                for (long long k = c[2] - 1; k <= c[2] + 1; ++k) {
                    const auto it = m_cells.find(Key(i, j, k));
                    if (it == m_cells.end()) continue;
                    for (int node : it->second) {
                        const MeshNode& n = m_store.m_vNodes[node];
                        const double dx = n.x - x, dy = n.y - y, dz = n.z - z;
                        // Different cells can share a hash key, so being listed here proves
                        // nothing and the true distance decides.
                        if (std::sqrt(dx * dx + dy * dy + dz * dz) < m_tol) return node;
                    }
                }
        return -1;
    }

private:
    bool Cell(const MeshNode& n, long long c[3]) const {
        const double p[3] = {n.x, n.y, n.z};
        for (int k = 0; k < 3; ++k) {
            // Floor keeps the cells equally wide across zero: with Tol 0.5, -0.2 falls in cell -1,
            // where truncation would put it in cell 0 together with 0.2.
            const double q = std::floor(p[k] / m_tol);
            // The negated test also refuses a NaN, and the bound keeps the cast and the neighbour
            // steps in Find within range. A refused point is neither filed nor found.
            if (!(std::fabs(q) < 1e15)) return false;
            c[k] = static_cast<long long>(q);
        }
        return true;
    }
    static std::uint64_t Key(long long i, long long j, long long k) {
        std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return h;
    }

    const CMeshing& m_store;
    double m_tol;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
};

// n copies of the selected elements; image(k, P, Q) writes the image of P in copy k.
template <class Image>
int AppendCopies(CMeshing& m, int n, Image image) {
    MeshSelection sel;
    const int go = TakeNodes(m, sel);
    if (go <= 0) return go;
    if (n < 1) {
        ShowErrorMessage("Error! The number of copies should be larger than 0.");
        return -1;
    }
    if (sel.elems.empty()) return EndOfMeshChange(m, false);
    const std::size_t U = sel.nodes.size(), b = sel.elems.size();
    // Checked before anything is appended, using the largest counts possible, since merging can
    // only lower the number of new nodes. The products are formed in double so that a large n
    // cannot overflow an int.
    if (!MeshBudgetAllows(static_cast<double>(U) * n, static_cast<double>(b) * n)) return -1;
    std::vector<int> standsFor(U * static_cast<std::size_t>(n));
    CallNodeGrid callGrid(m, m.IfMerge ? m.Tol : 0.0);
    for (int k = 1; k <= n; ++k) {
        const std::size_t first = m.m_vNodes.size();
        for (std::size_t p = 0; p < U; ++p) {
            const MeshNode& src = m.m_vNodes[sel.nodes[p]];
            // Taken by value because emplace_back below may reallocate m_vNodes and leave src
            // dangling.
            const double P[3] = {src.x, src.y, src.z};
            double Q[3];
            image(k, P, Q);
            int node = -1;
            if (m.IfMerge) {
                // The buckets behind CheckCommonNode are not rebuilt inside this loop, so nodes
                // made by earlier copies can only be found through callGrid.
                node = m.CheckCommonNode(Q[0], Q[1], Q[2]);
                if (node < 0) node = callGrid.Find(Q[0], Q[1], Q[2]);
            }
            if (node < 0) {
                MeshNode& made = m.m_vNodes.emplace_back();
                made.x = Q[0];
                made.y = Q[1];
                made.z = Q[2];
                node = static_cast<int>(m.m_vNodes.size() - 1);
            }
            // One row of U entries per copy: with U = 4, node p = 1 of copy 3 goes to index 2 * 4
            // + 1 = 9.
            standsFor[(k - 1) * U + p] = node;
        }
        // Filed only once the whole copy is placed, so callGrid cannot merge two nodes of the same
        // copy, even when they are nearer than Tol to each other.
        for (std::size_t node = first; node < m.m_vNodes.size(); ++node) callGrid.Add(static_cast<int>(node));
    }
    // Room for all the copies up front: src below refers into m_vElems, and a reallocation during
    // the appends would invalidate it.
    m.m_vElems.reserve(m.m_vElems.size() + b * static_cast<std::size_t>(n));
    std::vector<int> nodes;
    for (int k = 1; k <= n; ++k)
        for (int e : sel.elems) {
            const MeshElem& src = m.m_vElems[e];
            nodes.clear();
            // sel.local turns a store index into the node's position in sel.nodes, which is the
            // column p under which standsFor was filled.
            for (int node : src.nodes) nodes.push_back(standsFor[(k - 1) * U + sel.local[node]]);
            AppendCopiedElem(m, src, nodes);
        }
    return EndOfMeshChange(m, true);
}

// Moves every selected node by move(P) in place.
template <class Motion>
int MoveNodes(CMeshing& m, Motion motion) {
    MeshSelection sel;
    const int go = TakeNodes(m, sel);
    if (go <= 0) return go;
    // The loop runs over nodes and not over elements, so a node shared by several elements has the
    // motion applied once.
    for (int node : sel.nodes) {
        MeshNode& n = m.m_vNodes[node];
        double P[3] = {n.x, n.y, n.z};
        motion(P);
        n.x = P[0];
        n.y = P[1];
        n.z = P[2];
    }
    return EndOfMeshChange(m, !sel.nodes.empty());
}

void AxisUnit(const double p1[3], const double p2[3], double e[3]) {
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Coincident points make this 0 / 0, so e becomes NaN. TurnAbout and MirrorMesh detect that
    // with comparisons that a NaN fails.
    for (int k = 0; k < 3; ++k) e[k] = d[k] / len;
}

// Right-handed turn of P by theta radians about the axis through p1 along the unit e.
void TurnAbout(const double p1[3], const double e[3], double theta, const double P[3], double Q[3]) {
    // Turns the offset from p1 and adds p1 back. With a zero angle or an axis without direction
    // the turn is skipped, and Q is P again up to rounding.
    double v[3] = {P[0] - p1[0], P[1] - p1[1], P[2] - p1[2]};
    if (theta != 0 && std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) > 0)
        RotateAboutAxis(theta, e[0], e[1], e[2], v, v);
    for (int k = 0; k < 3; ++k) Q[k] = v[k] + p1[k];
}

}  // namespace

int CMeshing::MoveMesh(double dx, double dy, double dz) {
    return MoveNodes(*this, [&](double P[3]) {
        P[0] += dx;
        P[1] += dy;
        P[2] += dz;
    });
}

int CMeshing::RotaMoveMesh(const double p1[3], const double p2[3], double angle) {
    MeshSelection sel;
    const int go = TakeNodes(*this, sel);
    if (go <= 0) return go;
    TurnNodes(*this, sel.nodes, p1, p2, angle);
    return EndOfMeshChange(*this, !sel.nodes.empty());
}

int CMeshing::Zoom(const double centre[3], double ratio) {
    if (!(ratio > 0)) {
        ShowErrorMessage("Error! Zoom ratio should be larger than zero.");
        return -1;
    }
    return MoveNodes(*this, [&](double P[3]) {
        // Scales the offset from the centre, which itself stays fixed: with centre 1 and ratio 2,
        // a coordinate of 4 becomes (4 - 1) * 2 + 1 = 7.
        for (int k = 0; k < 3; ++k) P[k] = (P[k] - centre[k]) * ratio + centre[k];
    });
}

int CMeshing::ZoomAndTorsion(const double p1[3], const double p2[3], double zoom1, double zoom2, double deg1,
                             double deg2) {
    if (!(zoom1 > 0) || !(zoom2 > 0)) {
        ShowErrorMessage("Error! Zoom ratio should be larger than zero.");
        return -1;
    }
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double e[3] = {d[0] / L, d[1] / L, d[2] / L};
    return MoveNodes(*this, [&](double P[3]) {
        // Position of the node along the axis, measured from p1. Nodes before p1 or beyond p2 stay
        // where they are; if p1 equals p2, t is NaN and no node moves.
        const double t = e[0] * (P[0] - p1[0]) + e[1] * (P[1] - p1[1]) + e[2] * (P[2] - p1[2]);
        if (!(t >= 0 && t <= L)) return;
        const double F[3] = {p1[0] + t * e[0], p1[1] + t * e[1], p1[2] + t * e[2]};
        const double s = t / L;
        // Ratio and angle vary linearly from p1 to p2. With L = 10, t = 2.5, zooms 1 and 3 and
        // angles 0 and 90, s is 0.25, the scale 1.5 and the angle 22.5 degrees.
        const double scale = zoom1 * (1 - s) + s * zoom2;
        double v[3];
        // Only the offset from the axis foot F is scaled, so the node keeps its position along the
        // axis. The result is taken relative to p1, as the turn needs.
        for (int k = 0; k < 3; ++k) v[k] = (P[k] - F[k]) * scale + F[k] - p1[k];
        const double angle = (s * deg2 + (1 - s) * deg1) / 180 * kGeoPi;
        if (angle != 0) RotateAboutAxis(angle, e[0], e[1], e[2], v, v);
        for (int k = 0; k < 3; ++k) P[k] = v[k] + p1[k];
    });
}

int CMeshing::CopyMesh(double dx, double dy, double dz, int n) {
    return AppendCopies(*this, n, [&](int k, const double P[3], double Q[3]) {
        // Each shift is taken from the original node, not from the previous copy, so rounding does
        // not build up: with dx = 2, copy 3 stands 6 away.
        Q[0] = dx * k + P[0];
        Q[1] = dy * k + P[1];
        Q[2] = dz * k + P[2];
    });
}

int CMeshing::RotaCopyMesh(const double p1[3], const double p2[3], double angle, int n) {
    double e[3];
    AxisUnit(p1, p2, e);
    return AppendCopies(*this, n, [&](int k, const double P[3], double Q[3]) {
        // The angle is in degrees and grows with the copy number: 30 puts copy 3 at 90 degrees
        // from the original.
        TurnAbout(p1, e, (k * angle) / 180 * kGeoPi, P, Q);
    });
}

int CMeshing::MirrorMesh(const double p1[3], const double p2[3], const double p3[3]) {
    double frame[9];
    double* e1 = frame;
    double* e2 = frame + 3;
    double* nrm = frame + 6;
    double w[3];
    AxisUnit(p1, p2, e1);
    AxisUnit(p1, p3, w);
    const double c[3] = {e1[1] * w[2] - e1[2] * w[1], e1[2] * w[0] - e1[0] * w[2],
                         e1[0] * w[1] - e1[1] * w[0]};
    // Both factors are unit vectors, so this length is the sine of the angle at p1. The negated
    // test below also catches the NaN that coincident points produce.
    const double cl = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (!(cl > 1e-12)) {
        ShowErrorMessage("Error! The three points of the mirror plane are on one line.");
        return -1;
    }
    for (int k = 0; k < 3; ++k) nrm[k] = c[k] / cl;
    // The normal crossed with e1 gives the second in-plane axis, completing the orthonormal frame
    // that ProjectPointOnPlane receives.
    const double f[3] = {nrm[1] * e1[2] - nrm[2] * e1[1], nrm[2] * e1[0] - nrm[0] * e1[2],
                         nrm[0] * e1[1] - nrm[1] * e1[0]};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (int k = 0; k < 3; ++k) e2[k] = f[k] / fl;
    return AppendCopies(*this, 1, [&](int, const double P[3], double Q[3]) {
        double foot[3];
        ProjectPointOnPlane(P, p1, frame, foot);
        // The foot is the midpoint between a node and its image. A node in the plane is its own
        // image, which lets both halves share it when merging is on.
        for (int k = 0; k < 3; ++k) Q[k] = 2 * foot[k] - P[k];
    });
}

}  // namespace GeoMesh
