// Annulus, disc and sector meshes and hollow or solid cylinders. The quadrilaterals and
// hexahedra of a band run inner ring, outer ring, outer ring's next position, inner ring's next
// position, and the sweep direction decides which neighbour is "next", so every element, the
// disc triangles and core wedges as well, is positive about the normal or axis. A hollow grid
// whose outer radius lies inside its inner one runs its rings inwards, from fRadIn to fRadOut;
// its bands then turn the other way, so that they stay positive too.
#include <cmath>
#include <vector>

#include "meshing/geometry/geo_math.h"
#include "meshing/mesh/mesh_budget.h"
#include "meshing/mesh/mesh_store.h"
#include "platform/numbers.h"

namespace GeoMesh {

namespace {

struct PolarGrid {
    bool hollow;
    bool closed;
    int h;  // positions per ring
    double step;
    double radStep;
    double e1[3], e2[3];
};

PolarGrid MakeGrid(double radIn, double radOut, int nRad, int nCir, double degrees[2], double tol,
                   double normal[3]) {
    PolarGrid g;
    g.hollow = radIn > 0;
    g.closed = std::fabs(std::fabs(degrees[1] - degrees[0]) - 360.0) <= tol;
    g.h = g.closed ? nCir : nCir + 1;
    degrees[0] = degrees[0] * kGeoPi / 180;
    degrees[1] = degrees[1] * kGeoPi / 180;
    g.step = (degrees[1] - degrees[0]) / nCir;
    g.radStep = g.hollow ? (radOut - radIn) / nRad : radOut / nRad;
    double frame[9];
    GetFrameFromNormal(normal, frame);
    for (int k = 0; k < 3; ++k) {
        g.e1[k] = frame[k];
        g.e2[k] = frame[3 + k];
    }
    return g;
}

// Appends to `table` the nodes of one polar layer about `base` (the centre first when the grid is
// solid, then ring by ring from the inside), each made by place(x, y, z).
template <class Place>
void PolarLayer(const PolarGrid& g, const double base[3], double radIn, int nRad, double start,
                std::vector<int>& table, Place place) {
    auto at = [&](double rho, double theta) {
        const double c = rho * std::cos(theta), s = rho * std::sin(theta);
        table.push_back(place(base[0] + c * g.e1[0] + s * g.e2[0], base[1] + c * g.e1[1] + s * g.e2[1],
                              base[2] + c * g.e1[2] + s * g.e2[2]));
    };
    if (!g.hollow) at(0, 0);
    for (int r = g.hollow ? 0 : 1; r <= nRad; ++r)
        for (int l = 0; l < g.h; ++l)
            at(g.hollow ? radIn + r * g.radStep : r * g.radStep, start + l * g.step);
}

// The place of ring r, position l within a layer of the table.
int RingPlace(const PolarGrid& g, int r, int l) {
    return g.hollow ? r * g.h + l : 1 + (r - 1) * g.h + l;
}

// A grid without area: an annulus whose two radii are equal, or a disc of outer radius 0.
bool Flat_Radii(double radIn, double radOut) {
    return !(radOut >= 0) || (radIn > 0 ? radOut == radIn : radOut == 0);
}

const char kRadii[] =
    "Error! The outer radius %g and the inner radius %g leave no area to mesh: the rings differ in "
    "radius only when the two radii differ and, for a disc (inner radius 0 or below), when the outer "
    "radius is above 0.";

}  // namespace

int CMeshing::GenCircle(const std::string& group, double radIn, double radOut, int nRad, int nCir,
                        double centre[3], double normal[3], double degrees[2]) {
    if (Flat_Radii(radIn, radOut)) {
        ShowErrorMessage(tovrix::FormatC(kRadii, radOut, radIn));
        return -1;
    }
    if (!(normal[0] != 0 || normal[1] != 0 || normal[2] != 0)) {
        ShowErrorMessage("All components of normal vector of Circle are zero, please check.");
        return -1;
    }
    if (!MeshBudgetAllows((nRad + 1.0) * (nCir + 1.0), 1.0 * nRad * nCir)) return -1;
    NormalizeVector(normal);
    const PolarGrid g = MakeGrid(radIn, radOut, nRad, nCir, degrees, Tol, normal);
    const std::uint64_t group_ = GroupIndex(group);
    std::vector<int> table;
    PolarLayer(g, centre, radIn, nRad, degrees[0], table,
               [this](double x, double y, double z) { return PlaceNode(x, y, z); });
    // Ring r, position l in the table.
    auto at = [&](int r, int l) { return table[RingPlace(g, r, l)]; };
    const bool forward = (g.step >= 0) == (g.radStep >= 0);
    for (int j = 0; j < nRad; ++j)
        for (int l = 0; l < nCir; ++l) {
            const int a = forward ? l : (l + 1) % g.h, b = forward ? (l + 1) % g.h : l;
            if (!g.hollow && j == 0)
                AddElem(ELEM_TRIANGLE, group_, {table[0], at(1, a), at(1, b)});
            else
                AddElem(ELEM_QUAD, group_, {at(j, a), at(j + 1, a), at(j + 1, b), at(j, b)});
        }
    return FinishGeneration();
}

int CMeshing::GenCylinder(const std::string& group, double radIn, double radOut, const double p1[3],
                          const double p2[3], int nRad, int nCir, int nH, double degrees[2]) {
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (L == 0) return -1;
    if (Flat_Radii(radIn, radOut)) {
        ShowErrorMessage(tovrix::FormatC(kRadii, radOut, radIn));
        return -1;
    }
    if (!MeshBudgetAllows((nH + 1.0) * (nRad + 1.0) * (nCir + 1.0), 1.0 * nH * nRad * nCir)) return -1;
    double n[3] = {d[0] / L, d[1] / L, d[2] / L};
    const PolarGrid g = MakeGrid(radIn, radOut, nRad, nCir, degrees, Tol, n);
    const std::uint64_t group_ = GroupIndex(group);
    std::vector<int> table;
    for (int k = 0; k <= nH; ++k) {
        const double s = L / nH * k;
        const double base[3] = {p1[0] + s * n[0], p1[1] + s * n[1], p1[2] + s * n[2]};
        PolarLayer(g, base, radIn, nRad, degrees[0], table,
                   [this](double x, double y, double z) { return PlaceNode(x, y, z); });
    }
    const int layer = g.hollow ? (nRad + 1) * g.h : nRad * g.h + 1;
    auto at = [&](int k, int r, int l) { return table[k * layer + RingPlace(g, r, l)]; };
    auto axis = [&](int k) { return table[k * layer]; };
    const bool forward = (g.step >= 0) == (g.radStep >= 0);
    for (int k = 0; k < nH; ++k)
        for (int j = 0; j < nRad; ++j)
            for (int l = 0; l < nCir; ++l) {
                const int a = forward ? l : (l + 1) % g.h, b = forward ? (l + 1) % g.h : l;
                if (!g.hollow && j == 0)
                    AddElem(
                        ELEM_WEDGE, group_,
                        {axis(k), at(k, 1, a), at(k, 1, b), axis(k + 1), at(k + 1, 1, a), at(k + 1, 1, b)});
                else
                    AddElem(ELEM_HEX, group_,
                            {at(k, j, a), at(k, j + 1, a), at(k, j + 1, b), at(k, j, b), at(k + 1, j, a),
                             at(k + 1, j + 1, a), at(k + 1, j + 1, b), at(k + 1, j, b)});
            }
    return FinishGeneration();
}

}  // namespace GeoMesh
