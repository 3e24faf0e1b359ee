// Mapped quadrilateral, triangle and hexahedron meshes of corner-given shapes with graded rows.
// The points are worked out first and the shape is refused, before anything is made, when a
// guide edge or a row has no length.
#include <cmath>

#include "meshing/mesh/mesh_budget.h"
#include "meshing/mesh/mesh_measure.h"
#include "meshing/mesh/mesh_store.h"

namespace GeoMesh {

namespace {

double3 Sub(const double3& a, const double3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Length(const double3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
// The result lies s length units from p only while unit has length 1, so callers pass vectors made
// by Unit.
double3 Along(const double3& p, const double3& unit, double s) {
    return {p.x + s * unit.x, p.y + s * unit.y, p.z + s * unit.z};
}
// Divides without a test, and a zero vector would give NaN components, so QuadGrid and GenHex
// check the length before calling it.
double3 Unit(const double3& v) {
    const double l = Length(v);
    return {v.x / l, v.y / l, v.z / l};
}

const char kZeroLength[] = "Error! Two corners of the shape coincide or a row of its mesh has no length.";

// Rows of a four-corner grid: rows j = 0..ny from the edge c0-c1 to c3-c2, points l = 0..nx.
// False when a guide edge or a row has no length.
bool QuadGrid(const double3& c0, const double3& c1, const double3& c2, const double3& c3, int nx, int ny,
              double rx, double ry, int rows, std::vector<double3>& out) {
    const double3 ea = Sub(c3, c0), eb = Sub(c2, c1);
    const double S = Length(ea), P = Length(eb);
    // The negated comparison also refuses a NaN length, which S <= 0 would let through.
    if (!(S > 0) || !(P > 0)) return false;
    const double3 a = Unit(ea), b = Unit(eb);
    for (int j = 0; j < rows; ++j) {
        // Both guide edges are divided with the same ny and ry, so A and B are the two ends of row
        // j even when S and P differ.
        const double3 A = Along(c0, a, GradedDistance(S, ny, ry, j));
        const double3 B = Along(c1, b, GradedDistance(P, ny, ry, j));
        const double3 row = Sub(B, A);
        const double len = Length(row);
        // A row can vanish between two guide edges that do have length, if they cross: from (0,0)
        // to (2,2) and from (2,0) to (0,2) both pass (1,1) at half their length.
        if (!(len > 0)) return false;
        const double3 u = Unit(row);
        // Adds nx + 1 points after whatever out already holds, which lets GenHex stack its layers
        // in one list. After a refusal out may hold part of a grid.
        for (int l = 0; l <= nx; ++l) out.push_back(Along(A, u, GradedDistance(len, nx, rx, l)));
    }
    return true;
}

}  // namespace

int CMeshing::GenQuad(const std::string& group, const double3 c[4], int nx, int ny, double rx, double ry) {
    // The 1.0 terms make the products double, so large divisions cannot overflow int before the
    // budget is tested.
    if (!MeshBudgetAllows((nx + 1.0) * (ny + 1.0), 1.0 * nx * ny)) return -1;
    std::vector<double3> points;
    if (!QuadGrid(c[0], c[1], c[2], c[3], nx, ny, rx, ry, ny + 1, points)) {
        ShowErrorMessage(kZeroLength);
        return -1;
    }
    const std::uint64_t g = GroupIndex(group);
    const std::vector<int> table = PlaceNodes(points);
    for (int j = 0; j < ny; ++j)
        for (int l = 0; l < nx; ++l) {
            // Each row takes nx + 1 places in the table. With nx = 3, cell j = 1, l = 2 starts at
            // t = 6 and its corners are places 6, 7, 11 and 10, going round the cell.
            const std::size_t t = static_cast<std::size_t>(j) * (nx + 1) + l;
            AddElem(ELEM_QUAD, g, {table[t], table[t + 1], table[t + nx + 2], table[t + nx + 1]});
        }
    return FinishGeneration();
}

int CMeshing::GenTri(const std::string& group, const double3 c[3], int nx, int ny, double rx, double ry) {
    if (!MeshBudgetAllows(ny * (nx + 1.0) + 1, 1.0 * nx * ny)) return -1;
    // Rows 0..ny-1 between the guide edges P0-P2 and P1-P2, then the apex.
    std::vector<double3> points;
    // Passing c[2] twice makes both guide edges end in the apex. Row ny would have no length there
    // and be refused, so ny rows are asked for and the apex is added once, as the last point.
    if (!QuadGrid(c[0], c[1], c[2], c[2], nx, ny, rx, ry, ny, points)) {
        ShowErrorMessage(kZeroLength);
        return -1;
    }
    points.push_back(c[2]);
    const std::uint64_t g = GroupIndex(group);
    const std::vector<int> table = PlaceNodes(points);
    const int apex = table.back();
    for (int j = 0; j < ny; ++j)
        for (int l = 0; l < nx; ++l) {
            const std::size_t t = static_cast<std::size_t>(j) * (nx + 1) + l;
            // The strip under the apex has no upper row, so its cells become triangles; with ny =
            // 1 the whole mesh is triangles.
            if (j < ny - 1)
                AddElem(ELEM_QUAD, g, {table[t], table[t + 1], table[t + nx + 2], table[t + nx + 1]});
            else
                AddElem(ELEM_TRIANGLE, g, {table[t], table[t + 1], apex});
        }
    return FinishGeneration();
}

int CMeshing::GenHex(const std::string& group, const double3 c[8], int nx, int ny, int nz, double rx,
                     double ry, double rz) {
    if (!MeshBudgetAllows((nx + 1.0) * (ny + 1.0) * (nz + 1.0), 1.0 * nx * ny * nz)) return -1;
    double L[4];
    double3 v[4];
    for (int e = 0; e < 4; ++e) {
        const double3 d = Sub(c[e + 4], c[e]);
        L[e] = Length(d);
        if (!(L[e] > 0)) {
            ShowErrorMessage(kZeroLength);
            return -1;
        }
        v[e] = Unit(d);
    }
    std::vector<double3> points;
    for (int k = 0; k <= nz; ++k) {
        double3 q[4];
        for (int e = 0; e < 4; ++e) q[e] = Along(c[e], v[e], GradedDistance(L[e], nz, rz, k));
        if (!QuadGrid(q[0], q[1], q[2], q[3], nx, ny, rx, ry, ny + 1, points)) {
            ShowErrorMessage(kZeroLength);
            return -1;
        }
    }
    const std::uint64_t g = GroupIndex(group);
    const std::vector<int> table = PlaceNodes(points);
    const std::size_t sx = nx + 1, sy = ny + 1;
    // Layers vary slowest and positions in a row fastest. With nx = 2 and ny = 1, at(1, 0, 2)
    // reads place (1 * 2 + 0) * 3 + 2 = 8.
    auto at = [&](int kk, int jj, int ll) { return table[(kk * sy + jj) * sx + ll]; };
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int l = 0; l < nx; ++l) {
                AddElem(ELEM_HEX, g,
                        {at(k, j, l), at(k, j, l + 1), at(k, j + 1, l + 1), at(k, j + 1, l), at(k + 1, j, l),
                         at(k + 1, j, l + 1), at(k + 1, j + 1, l + 1), at(k + 1, j + 1, l)});
                // Corners given the other way round make inverted hexahedra: mirrored in place.
                if (StoreElemSignedMeasure(static_cast<int>(m_vElems.size() - 1)) < 0) {
                    std::vector<int>& n = m_vElems.back().nodes;
                    // Swapping 1 with 3 and 5 with 7 reverses the turn of both end faces, while
                    // each upper corner stays paired with the lower corner it belongs to.
                    std::swap(n[1], n[3]);
                    std::swap(n[5], n[7]);
                }
            }
    return FinishGeneration();
}

}  // namespace GeoMesh
