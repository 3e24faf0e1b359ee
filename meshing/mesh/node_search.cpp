// The node search grid: a uniform grid of buckets over the node box. A cell is never narrower than
// 10 Tol, so a node within Tol of a point lies in the point's cell or a neighbouring one. The
// cells follow the node density (about one node per cell) and never grow wider than 10 Tol plus
// the largest element, and their count is bounded by the node count, so neither one long element
// nor a wide box makes a lookup scan most of the nodes or the grid exhaust memory.
#include <algorithm>
#include <cmath>

#include "meshing/geometry/geo_math.h"
#include "meshing/mesh/mesh_store.h"
#include "scripthost/script_error.h"
#include "tovrix/kernel_common.h"

namespace GeoMesh {

long long GridAxisCell(double c, double lo, double hi, int n) {
    if (std::fabs(hi - lo) < 1e-12) return 0;
    const double q = (c - lo) / (hi - lo) * (n - 1);
    if (!(q > -9.0e18 && q < 9.0e18)) return q > 0 ? (1LL << 62) : -(1LL << 62);
    return static_cast<long long>(q);
}

int CMeshing::FormNodeArrayForSearch() {
    if (m_vElems.empty() || m_vNodes.empty()) return 0;
    for (int j = 0; j < 3; ++j) {
        m_dLower[j] = 1e20;
        m_dUpper[j] = -1e20;
    }
    m_dCellSize = -1e20;
    for (const MeshNode& n : m_vNodes) {
        const double c[3] = {n.x, n.y, n.z};
        for (int j = 0; j < 3; ++j) {
            m_dLower[j] = std::min(m_dLower[j], c[j]);
            m_dUpper[j] = std::max(m_dUpper[j], c[j]);
        }
    }
    bool onlyMassPoints = true;
    const int nodeCount = static_cast<int>(m_vNodes.size());
    for (const MeshElem& e : m_vElems) {
        if (e.type >= ELEM_BAR && e.type <= ELEM_HEX) {
            onlyMassPoints = false;
            for (std::size_t a = 0; a < e.nodes.size(); ++a)
                for (std::size_t b = a + 1; b < e.nodes.size(); ++b) {
                    const int ia = e.nodes[a], ib = e.nodes[b];
                    if (ia < 0 || ib < 0 || ia >= nodeCount || ib >= nodeCount) continue;
                    const MeshNode &p = m_vNodes[ia], &q = m_vNodes[ib];
                    const double pa[3] = {p.x, p.y, p.z}, pb[3] = {q.x, q.y, q.z};
                    m_dCellSize = std::max(m_dCellSize, GeoDistance(pa, pb));
                }
        } else if (e.type == ELEM_PARTICLE_2D || e.type == ELEM_PARTICLE_3D) {
            onlyMassPoints = false;
            m_dCellSize = std::max(m_dCellSize, 2 * e.radius);
        } else if (e.type == ELEM_MASS_POINT) {
            m_dCellSize = std::max(m_dCellSize, 1.0);
        }
    }
    if (onlyMassPoints) {
        if (m_vNodes.size() >= 2) {
            const double a[3] = {m_vNodes[0].x, m_vNodes[0].y, m_vNodes[0].z};
            const double b[3] = {m_vNodes[1].x, m_vNodes[1].y, m_vNodes[1].z};
            m_dCellSize = GeoDistance(a, b);
        } else {
            m_dCellSize = 1.0;
        }
    }
    std::vector<std::vector<int>>().swap(m_vBuckets);

    // Cell width: the density width (about one node per cell over the axes with extent),
    // never wider than 10 Tol plus the largest element nor narrower than 10 Tol.
    double extent[3], volume = 1.0;
    int dims = 0;
    for (int j = 0; j < 3; ++j) {
        extent[j] = m_dUpper[j] - m_dLower[j];
        if (extent[j] >= 1e-12) {
            volume *= extent[j];
            ++dims;
        }
    }
    const double maxCells = std::max(64.0, 2.0 * static_cast<double>(m_vNodes.size()));
    double width = 10 * Tol + std::max(m_dCellSize, 0.0);
    if (dims > 0) {
        const double density = std::pow(volume / static_cast<double>(m_vNodes.size()), 1.0 / dims);
        width = std::min(width, density);
    }
    width = std::max(width, 10 * Tol);
    auto countsFor = [&](double w, double out[3]) {
        double product = 1.0;
        for (int j = 0; j < 3; ++j) {
            const double n = w > 0 && std::isfinite(extent[j] / w) ? std::floor(extent[j] / w) + 1 : 1.0;
            out[j] = std::max(1.0, n);
            product *= out[j];
        }
        return product;
    };
    double counts[3];
    if (!(width > 0)) width = std::max({extent[0], extent[1], extent[2], 1.0});
    while (countsFor(width, counts) > maxCells) width *= 1.25;
    for (int j = 0; j < 3; ++j) m_iCells[j] = static_cast<int>(counts[j]);
    const long long total = static_cast<long long>(m_iCells[0]) * m_iCells[1] * m_iCells[2];
    m_vBuckets.resize(static_cast<std::size_t>(total));
    for (int i = 0; i < nodeCount; ++i) {
        const MeshNode& n = m_vNodes[i];
        const double c[3] = {n.x, n.y, n.z};
        long long cell[3];
        // Each axis within its cells first: a coordinate far outside (or not a number) gives no
        // index that overflows when the three are combined.
        for (int j = 0; j < 3; ++j)
            cell[j] = std::clamp(GridAxisCell(c[j], m_dLower[j], m_dUpper[j], m_iCells[j]), 0LL,
                                 static_cast<long long>(std::max(m_iCells[j], 1)) - 1);
        long long b = (cell[2] * m_iCells[1] + cell[1]) * m_iCells[0] + cell[0];
        b = std::clamp(b, 0LL, total - 1);
        m_vBuckets[static_cast<std::size_t>(b)].push_back(i);
    }
    return 0;
}

int CMeshing::CheckCommonNode(double x, double y, double z) const {
    if (m_vBuckets.empty()) return -1;
    const double p[3] = {x, y, z};
    long long from[3], to[3];
    for (int j = 0; j < 3; ++j) {
        const long long c = GridAxisCell(p[j], m_dLower[j], m_dUpper[j], m_iCells[j]);
        if (c < 0) return -1;
        if (c + 1 > m_iCells[j]) return -1;
        from[j] = c == 0 ? 0 : c - 1;
        to[j] = c + 1 == m_iCells[j] ? m_iCells[j] - 1 : c + 1;
    }
    const int nodeCount = static_cast<int>(m_vNodes.size());
    for (long long ix = from[0]; ix <= to[0]; ++ix)
        for (long long iy = from[1]; iy <= to[1]; ++iy)
            for (long long iz = from[2]; iz <= to[2]; ++iz) {
                const auto& bucket =
                    m_vBuckets[static_cast<std::size_t>((iz * m_iCells[1] + iy) * m_iCells[0] + ix)];
                for (int i : bucket) {
                    if (i < 0 || i >= nodeCount) continue;
                    const MeshNode& n = m_vNodes[i];
                    const double q[3] = {n.x, n.y, n.z};
                    if (GeoDistance(p, q) < Tol) return i;
                }
            }
    return -1;
}

int CMeshing::JUDGE_IF_STOP_GENMESH() {
    tovrix::IHostServices* host = m_pCommon ? m_pCommon->m_pHost : nullptr;
    if (!host) return 0;
    std::atomic<int>* flags = host->RunFlags();
    const int word = flags->load(std::memory_order_relaxed);
    if (!(word & tovrix::RUNFLAG_BREAK)) return 0;
    if (word & tovrix::RUNFLAG_SKIP)
        host->OutputText("Script skipped by user.\n");
    else
        ThrowException(u"Script broken by user.\n");
    flags->fetch_and(~(tovrix::RUNFLAG_BREAK | tovrix::RUNFLAG_SKIP));
    m_bStop = true;
    return 0;
}

}  // namespace GeoMesh
