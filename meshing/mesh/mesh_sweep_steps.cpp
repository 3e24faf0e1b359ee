/*
 * Builds, removes and turns parts of the mesh store for the sweep and transform operations, and
 * does the vector geometry for projection. New elements are appended to the store's element list
 * and oriented once their nodes are set; removal rebuilds that list, so element indices taken
 * earlier no longer hold. After its edits an operation calls the end step, which refreshes what
 * depends on the store. The two projection helpers work on plain coordinates and leave the store
 * alone.
 */
#include <cmath>

#include "meshing/geometry/geo_math.h"
#include "meshing/mesh/mesh_measure.h"
#include "meshing/mesh/mesh_sweep.h"

namespace GeoMesh {

void AppendMadeElem(CMeshing& m, int type, std::uint64_t group, std::initializer_list<int> nodes) {
    MeshElem& e = m.m_vElems.emplace_back();
    e.type = type;
    e.tag = m.m_iCurTag;
    e.group = group;
    e.nodes.assign(nodes);
    OrientElemPositive(m, e);
}

void AppendCopiedElem(CMeshing& m, const MeshElem& source, const std::vector<int>& nodes) {
    // Built apart from the list because source may itself lie in m_vElems, where growing the
    // vector first would invalidate the reference.
    MeshElem e;
    e.type = source.type;
    e.tag = source.tag;
    e.group = source.group;
    e.radius = source.radius;
    e.nodes = nodes;
    OrientElemPositive(m, e);
    m.m_vElems.push_back(std::move(e));
}

// Walks the list and removed in step, so removed must be ascending, without duplicates and within
// range; a repeated index would stall next and keep later entries. Removing {1, 3} from five
// elements keeps 0, 2 and 4.
void RemoveElems(CMeshing& m, const std::vector<int>& removed) {
    std::vector<MeshElem> kept;
    kept.reserve(m.m_vElems.size() - removed.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < m.m_vElems.size(); ++i) {
        if (next < removed.size() && static_cast<std::size_t>(removed[next]) == i) {
            ++next;
            continue;
        }
        MeshElem& from = m.m_vElems[i];
        MeshElem& to = kept.emplace_back();
        to.type = from.type;
        to.tag = from.tag;
        to.group = from.group;
        to.nodes.swap(from.nodes);
        to.radius = from.radius;
    }
    m.m_vElems.swap(kept);
}

int EndOfMeshChange(CMeshing& m, bool changed) {
    // Marked first, because SetMeshToHost copies the generation number into the model.
    if (changed) m.MarkChanged();
    if (m.IfMerge) m.FormNodeArrayForSearch();
    if (m.IfMeshShowAuto) m.SetMeshToHost();
    return 0;
}

void TurnNodes(CMeshing& m, const std::vector<int>& nodes, const double p1[3], const double p2[3],
               double angle) {
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double theta = angle / 180 * kGeoPi;
    // Written as !(len > 0) so that a NaN length also returns before the division.
    if (theta == 0 || !(len > 0)) return;
    const double e[3] = {d[0] / len, d[1] / len, d[2] / len};
    for (int node : nodes) {
        MeshNode& n = m.m_vNodes[node];
        double v[3] = {n.x - p1[0], n.y - p1[1], n.z - p1[2]};
        RotateAboutAxis(theta, e[0], e[1], e[2], v, v);
        n.x = v[0] + p1[0];
        n.y = v[1] + p1[1];
        n.z = v[2] + p1[2];
    }
}

// The rows must be orthonormal. With the identity frame, A = (1, 2, 3) and B = (0, 0, 7) give (1,
// 2, 7).
void ProjectPointOnPlane(const double A[3], const double B[3], const double frame[9], double out[3]) {
    const double* e1 = frame;
    const double* e2 = frame + 3;
    const double* e3 = frame + 6;
    const double a1 = e1[0] * A[0] + e1[1] * A[1] + e1[2] * A[2];
    const double a2 = e2[0] * A[0] + e2[1] * A[1] + e2[2] * A[2];
    const double b3 = e3[0] * B[0] + e3[1] * B[1] + e3[2] * B[2];
    for (int k = 0; k < 3; ++k) out[k] = a1 * e1[k] + a2 * e2[k] + b3 * e3[k];
}

double DistanceToLine(const double A[3], const double B[3], double t[3], double F[3], double u[3]) {
    const double R[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
    const double tr = t[0] * R[0] + t[1] * R[1] + t[2] * R[2];
    // Uses t before it is normalised, so F is the true foot only when t comes in with unit length.
    for (int k = 0; k < 3; ++k) F[k] = B[k] + tr * t[k];
    auto unit = [](double v[3]) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (l > 0)
            for (int k = 0; k < 3; ++k) v[k] /= l;
    };
    unit(t);
    const double rl = std::sqrt(R[0] * R[0] + R[1] * R[1] + R[2] * R[2]);
    const double r[3] = {R[0] / rl, R[1] / rl, R[2] / rl};
    // w = t x r is normal to the plane holding the line and A; w x t then lies in that plane,
    // square to the line. For B = 0, t = (0, 0, 1) and A = (3, 0, 5), u is (1, 0, 0) and the
    // result 3.
    double w[3] = {t[1] * r[2] - t[2] * r[1], t[2] * r[0] - t[0] * r[2], t[0] * r[1] - t[1] * r[0]};
    unit(w);
    u[0] = w[1] * t[2] - w[2] * t[1];
    u[1] = w[2] * t[0] - w[0] * t[2];
    u[2] = w[0] * t[1] - w[1] * t[0];
    unit(u);
    return std::fabs(u[0] * R[0] + u[1] * R[1] + u[2] * R[2]);
}

}  // namespace GeoMesh
