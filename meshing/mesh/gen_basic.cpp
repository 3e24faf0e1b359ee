// Particle, bar and brick generators.
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "meshing/geometry/geo_math.h"
#include "meshing/mesh/mesh_budget.h"
#include "meshing/mesh/mesh_store.h"
#include "platform/numbers.h"
#include "runtime/model/random.h"

namespace GeoMesh {

// Counts arrive as doubles so that callers can multiply divisions without integer overflow, and
// the mesh already stored is added before the test. The message is shown here, so a caller only
// returns its own failure code. The generators below that ask do so before adding nodes or
// elements, so a refusal leaves both lists as they were.
bool MeshBudgetAllows(double nodes, double elems) {
    const double existingNodes = static_cast<double>(MeshStore().m_vNodes.size());
    const double existingElems = static_cast<double>(MeshStore().m_vElems.size());
    const double totalNodes = nodes + existingNodes, totalElems = elems + existingElems;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell; 8.0e9 bytes then stand in for the memory of the
    // machine.
    const double memory = pages > 0 && pageSize > 0 ? static_cast<double>(pages) * pageSize : 8.0e9;
    // Store and runtime model together, per node and per element.
    const double bytes = totalNodes * 80.0 + totalElems * 320.0;
    // Written as the condition for success, so that a NaN count is refused as well. With 8.0e9
    // bytes of memory the limit is 4.8e9: 10 million nodes and as many elements need 4.0e9 and
    // pass, 13 million of each need 5.2e9 and do not.
    if (totalNodes <= 2147483647.0 && totalElems <= 2147483647.0 && bytes <= memory * 0.6) return true;
    ShowErrorMessage(tovrix::FormatC(
        "Error! The mesh would hold %.0f nodes and %.0f elements, more than 32-bit indices or the memory of "
        "this computer allow.",
        totalNodes, totalElems));
    return false;
}

namespace {

// Refusal text of a radius pattern that can never give a positive radius; empty when it can.
std::string PatternRefusal(const std::string& pattern, double p1, double p2) {
    if (!IsRandomPattern(pattern))
        return "Error! Only \"uniform\", \"normal\", \"weibull\" are valid for random pattern.";
    // These tests keep the redraw loop of GenRandomParticleByCoord from waiting for a radius that
    // cannot come. The uniform bounds may stand in either order. The normal pattern is allowed a
    // reach of six times p2 above p1: with p2 = 1, p1 = -5 passes (1 > 0) and p1 = -6 is refused
    // (0).
    bool possible = true;
    if (pattern == "uniform") possible = std::max(p1, p2) > 0;
    if (pattern == "normal") possible = p1 + 6 * std::fabs(p2) > 0;
    if (pattern == "weibull") possible = p1 > 0 && p2 > 0;
    if (possible && std::isfinite(p1) && std::isfinite(p2)) return {};
    return tovrix::FormatC(
        "Error! The \"%s\" pattern with parameters %g and %g can never give a positive radius.",
        pattern.c_str(), p1, p2);
}

// Appends the node directly instead of through PlaceNode, so particles at the same place keep a
// node each. Type 2 gives the 2D element, any other value the 3D one.
void AddParticle(CMeshing& m, int type, std::uint64_t group, double rad, double x, double y, double z) {
    MeshNode& n = m.m_vNodes.emplace_back();
    n.x = x;
    n.y = y;
    n.z = z;
    MeshElem& e = m.m_vElems.emplace_back();
    e.type = type == 2 ? ELEM_PARTICLE_2D : ELEM_PARTICLE_3D;
    e.tag = m.m_iCurTag;
    e.group = group;
    e.radius = rad;
    // Element nodes are 0-based indices; the node was appended above, so its index is the new size
    // less one.
    e.nodes.assign(1, static_cast<int>(m.m_vNodes.size() - 1));
}

}  // namespace

// Draws centres evenly over the three ranges and radii from the pattern; overlaps between
// particles are not tested. When m_bStop ends the loop early, the particles made so far stay in
// the store and the result is still 0.
int CMeshing::GenRandomParticleByCoord(int total, int type, const std::string& group,
                                       const std::string& pattern, double p1, double p2, const double xr[2],
                                       const double yr[2], const double zr[2]) {
    const std::string refusal = PatternRefusal(pattern, p1, p2);
    if (!refusal.empty()) {
        ShowErrorMessage(refusal);
        return -1;
    }
    // The loop below tests its count only after a pass, so a total of 0 or less still makes one
    // particle; the budget is asked for at least one too.
    if (!MeshBudgetAllows(std::max(total, 1), std::max(total, 1))) return -1;
    m_bStop = false;
    Kernel_Srand_From_Clock();
    const std::uint64_t g = GroupIndex(group);
    int made = 0;
    do {
        const double x = xr[0] + Kernel_Rand_Unit() * (xr[1] - xr[0]);
        const double y = yr[0] + Kernel_Rand_Unit() * (yr[1] - yr[0]);
        const double z = zr[0] + Kernel_Rand_Unit() * (zr[1] - zr[0]);
        double rad = GetRandomValue(pattern, p1, p2);
        // A pattern that can give positive radii may also give others, so those are drawn again.
        // The negated test catches NaN as well.
        while (!(rad > 0) && !m_bStop) {
            JUDGE_IF_STOP_GENMESH();
            rad = GetRandomValue(pattern, p1, p2);
        }
        // Reached with an unusable radius only after a stop; leaving here keeps that radius out of
        // the store.
        if (!(rad > 0)) break;
        AddParticle(*this, type, g, rad, x, y, z);
        ++made;
        JUDGE_IF_STOP_GENMESH();
    } while (made < total && !m_bStop);
    MarkChanged();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

int CMeshing::GenRegularParticleByCoord(int type, const std::string& group, double rad, const double xr[2],
                                        const double yr[2], const double zr[2]) {
    if (!(rad > 0)) {
        ShowErrorMessage(tovrix::FormatC(
            "Error! The radius of regular particles should be larger than 0, now it is %g.", rad));
        return -1;
    }
    // The range bounds the centres, which stand one diameter apart from its lower end, so the
    // outer particles reach a radius beyond it. From 0 to 10 with radius 1 this is 10 / 1 * 0.5 +
    // 1 = 6 centres, at 0, 2, ... 10. A range of zero width gives one, a reversed one of a
    // diameter or more gives none.
    auto count = [rad](const double r[2]) {
        const double n = std::trunc((r[1] - r[0]) / rad * 0.5 + 1);
        return n > 0 ? n : 0.0;
    };
    // The counts stay doubles until the budget has passed their product. In 2D there is a single
    // layer, at zr[0].
    const double nx = count(xr), ny = count(yr), nz = type == 2 ? 1.0 : count(zr);
    if (!MeshBudgetAllows(nx * ny * nz, nx * ny * nz)) return -1;
    const std::uint64_t g = GroupIndex(group);
    for (long long i = 0; i < nx; ++i)
        for (long long j = 0; j < ny; ++j)
            for (long long k = 0; k < nz; ++k)
                AddParticle(*this, type, g, rad, xr[0] + i * rad * 2, yr[0] + j * rad * 2,
                            zr[0] + k * rad * 2);
    MarkChanged();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

int CMeshing::GenParticleSingle(int type, const std::string& group, double rad, double x, double y,
                                double z) {
    AddParticle(*this, type, GroupIndex(group), rad, x, y, z);
    MarkChanged();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

int CMeshing::GenParticleLine(int type, const std::string& group, int total, double rad, const double p1[3],
                              const double p2[3]) {
    if (total > 0 && !MeshBudgetAllows(total, total)) return -1;
    const std::uint64_t g = GroupIndex(group);
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    // One particle, or coincident end points: the particles stand at the first point.
    const double step = total > 1 ? 1.0 / (total - 1) : 0.0;
    for (int j = 0; j < total; ++j) {
        // The last particle takes t = 1 directly, so that rounding in j * step cannot move it off
        // the second point. With total = 5 the values are 0, 0.25, 0.5, 0.75 and 1.
        const double t = j == total - 1 && total > 1 ? 1.0 : j * step;
        AddParticle(*this, type, g, rad, p1[0] + t * d[0], p1[1] + t * d[1], p1[2] + t * d[2]);
    }
    MarkChanged();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

// Lays the circle out in the xy plane around the origin, tilts it until its axis is the given
// normal, then shifts it to the centre.
int CMeshing::GenCircularParticle(int type, const std::string& group, int total, double ballRad,
                                  double circleRad, const double centre[3], const double normal[3]) {
    double n[3] = {normal[0], normal[1], normal[2]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0)) {
        ShowErrorMessage("Error! The normal vector of the particle circle is zero.");
        return -1;
    }
    if (!MeshBudgetAllows(total, total)) return -1;
    for (double& c : n) c /= len;
    const std::uint64_t g = GroupIndex(group);
    // The angle between the z axis and the unit normal. Rounding can leave n[2] just outside
    // -1..1, where acos would give NaN, hence the clamp.
    const double tilt = std::acos(std::clamp(n[2], -1.0, 1.0));
    // The cross product of the z axis and the normal, the line to tilt about. It vanishes for a
    // normal along z in either direction; the circle then already lies in the right plane and is
    // not turned. For the normal (1, 0, 0) the tilt is a quarter turn about (0, 1, 0).
    double axis[3] = {-n[1], n[0], 0.0};
    const double axisLen = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1]);
    const bool turn = tilt != 0 && axisLen > 0;
    if (turn) {
        axis[0] /= axisLen;
        axis[1] /= axisLen;
    }
    for (int j = 0; j < total; ++j) {
        // The angles stop one step short of the full turn, so the last particle does not fall on
        // the first: four particles stand at 0, 90, 180 and 270 degrees.
        const double a = 2 * kGeoPi / total * j;
        double p[3] = {circleRad * std::cos(a), circleRad * std::sin(a), 0.0};
        // The point is turned in place: RotateAboutAxis gets the same array as input and output.
        if (turn) RotateAboutAxis(tilt, axis[0], axis[1], axis[2], p, p);
        AddParticle(*this, type, g, ballRad, centre[0] + p[0], centre[1] + p[1], centre[2] + p[2]);
    }
    MarkChanged();
    if (IfMeshShowAuto) SetMeshToHost();
    return 0;
}

int CMeshing::GenBar(const std::string& group, const double p1[3], const double p2[3], int count) {
    if (!MeshBudgetAllows(count + 1.0, count)) return -1;
    const std::uint64_t g = GroupIndex(group);
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    std::vector<int> table(static_cast<std::size_t>(count) + 1);
    const double u[3] = {d[0] / L, d[1] / L, d[2] / L};
    for (int j = 0; j <= count; ++j) {
        const double s = j * (L / count);
        // The bars are joined through the indices PlaceNode returns, so nothing here relies on the
        // nodes being numbered in sequence. A length of 10 with count = 4 places them at 0, 2.5,
        // 5, 7.5 and 10.
        table[j] = PlaceNode(p1[0] + s * u[0], p1[1] + s * u[1], p1[2] + s * u[2]);
    }
    for (int j = 0; j < count; ++j) AddElem(ELEM_BAR, g, {table[j], table[j + 1]});
    return FinishGeneration();
}

int CMeshing::GenBrick2D(const std::string& group, double lx, double ly, int nx, int ny,
                         const double origin[2]) {
    if (!MeshBudgetAllows((nx + 1.0) * (ny + 1.0), static_cast<double>(nx) * ny)) return -1;
    const std::uint64_t g = GroupIndex(group);
    const double dx = lx / nx, dy = ly / ny;
    // One row of nx + 1 nodes after another, with l along x running fastest; the element loop
    // reads the table by the same rule.
    std::vector<int> table(static_cast<std::size_t>(nx + 1) * (ny + 1));
    for (int k = 0; k <= ny; ++k)
        for (int l = 0; l <= nx; ++l)
            table[static_cast<std::size_t>(k) * (nx + 1) + l] =
                PlaceNode(origin[0] + l * dx, origin[1] + k * dy, 0.0);
    for (int k = 0; k < ny; ++k)
        for (int l = 0; l < nx; ++l) {
            const std::size_t b = static_cast<std::size_t>(k) * (nx + 1) + l;
            // Corners go around the cell: along the lower row, then back along the upper. With nx
            // = 3 the cell l = 1, k = 0 takes table entries 1, 2, 6 and 5.
            AddElem(ELEM_QUAD, g, {table[b], table[b + 1], table[b + nx + 2], table[b + nx + 1]});
        }
    return FinishGeneration();
}

int CMeshing::GenBrick3D(const std::string& group, double lx, double ly, double lz, int nx, int ny, int nz,
                         const double origin[3]) {
    if (!MeshBudgetAllows((nx + 1.0) * (ny + 1.0) * (nz + 1.0), static_cast<double>(nx) * ny * nz)) return -1;
    const std::uint64_t g = GroupIndex(group);
    // Being size_t, these carry the index arithmetic below in that type too.
    const std::size_t sx = nx + 1, sy = ny + 1;
    std::vector<int> table(sx * sy * (nz + 1));
    for (int m = 0; m <= nz; ++m)
        for (int k = 0; k <= ny; ++k)
            for (int l = 0; l <= nx; ++l)
                table[(m * sy + k) * sx + l] = PlaceNode(origin[0] + l * (lx / nx), origin[1] + k * (ly / ny),
                                                         origin[2] + m * (lz / nz));
    m_vElems.reserve(m_vElems.size() + static_cast<std::size_t>(nx) * ny * nz);
    for (int m = 0; m < nz; ++m)
        for (int k = 0; k < ny; ++k)
            for (int l = 0; l < nx; ++l) {
                auto at = [&](int ll, int kk, int mm) { return table[(mm * sy + kk) * sx + ll]; };
                // The four corners of the lower layer in turn, then those above them in the same
                // order. A single cell (nx = ny = nz = 1) takes table entries 0, 1, 3, 2, 4, 5, 7,
                // 6.
                AddElem(ELEM_HEX, g,
                        {at(l, k, m), at(l + 1, k, m), at(l + 1, k + 1, m), at(l, k + 1, m), at(l, k, m + 1),
                         at(l + 1, k, m + 1), at(l + 1, k + 1, m + 1), at(l, k + 1, m + 1)});
            }
    return FinishGeneration();
}

}  // namespace GeoMesh
