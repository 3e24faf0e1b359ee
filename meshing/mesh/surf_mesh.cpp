/*
 * Builds a surface mesh over a scattered point cloud, together with a small dense matrix class and
 * a line fit. GenSurfMesh drives one generator object through a fixed order: the cloud and its
 * bounds are read, the points are sorted into buckets, heights are interpolated at the grid
 * points, and elements are laid over the grid. Each stage relies on members set by the one before,
 * above all the bounds, the grid steps and m_vGrid. The matrix serves kriging, which inverts one
 * system and reuses the inverse for every grid point.
 */
#include "meshing/mesh/surf_mesh.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "meshing/mesh/mesh_budget.h"
#include "meshing/mesh/mesh_store.h"
#include "platform/input_file.h"
#include "platform/numbers.h"
#include "runtime/model/surface_grid_file.h"

int CMatrix::Init(int rows, int cols) {
    // Emptied first, so a negative size or a failed allocation returns 0 and leaves a consistent 0
    // x 0 matrix.
    m_vData.clear();
    m_iRows = m_iCols = 0;
    if (rows < 0 || cols < 0) return 0;
    try {
        m_vData.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_iRows = rows;
    m_iCols = cols;
    return 1;
}

int CMatrix::SetAt(int r, int c, double v) {
    if (r < 0 || c < 0 || r >= m_iRows || c >= m_iCols || m_vData.empty()) return 0;
    m_vData[static_cast<std::size_t>(r) * m_iCols + c] = v;
    return 1;
}

CMatrix CMatrix::operator*(const CMatrix& o) const {
    // The inner sum stops at the smaller of the two inner sizes, so operands that do not match are
    // not read out of range. The loop order r, k, c walks both operands along their rows.
    CMatrix p(m_iRows, o.m_iCols);
    for (int r = 0; r < m_iRows; ++r)
        for (int k = 0; k < m_iCols && k < o.m_iRows; ++k) {
            const double a = GetAt(r, k);
            for (int c = 0; c < o.m_iCols; ++c)
                p.m_vData[static_cast<std::size_t>(r) * o.m_iCols + c] += a * o.GetAt(k, c);
        }
    return p;
}

int CMatrix::Invert() {
    // Gauss-Jordan inversion in place with full pivoting: the largest remaining entry is swapped
    // to the diagonal at each step, and ps and qs record the swaps. A singular matrix returns 0
    // with its contents already partly overwritten.
    const int n = m_iCols;
    if (n != m_iRows) return 0;
    auto a = [&](int r, int c) -> double& { return m_vData[static_cast<std::size_t>(r) * n + c]; };
    std::vector<int> ps(n), qs(n);
    for (int s = 0; s < n; ++s) {
        double best = 0;
        ps[s] = qs[s] = s;
        for (int i = s; i < n; ++i)
            for (int j = s; j < n; ++j)
                if (std::fabs(a(i, j)) > best) {
                    best = std::fabs(a(i, j));
                    ps[s] = i;
                    qs[s] = j;
                }
        if (best == 0) return 0;
        if (ps[s] != s)
            for (int j = 0; j < n; ++j) std::swap(a(s, j), a(ps[s], j));
        if (qs[s] != s)
            for (int i = 0; i < n; ++i) std::swap(a(i, s), a(i, qs[s]));
        // The order of the next steps matters. The pivot row is scaled first, the other rows are
        // then reduced with the old values of column s, and only after that is column s itself
        // replaced.
        a(s, s) = 1 / a(s, s);
        for (int j = 0; j < n; ++j)
            if (j != s) a(s, j) *= a(s, s);
        for (int i = 0; i < n; ++i)
            if (i != s) {
                const double f = a(i, s);
                if (f == 0) continue;
                for (int j = 0; j < n; ++j)
                    if (j != s) a(i, j) -= f * a(s, j);
            }
        for (int i = 0; i < n; ++i)
            if (i != s) a(i, s) = -a(i, s) * a(s, s);
    }
    // Undoes the swaps in reverse order with their roles exchanged: a column swap of the matrix
    // becomes a row swap of its inverse, and a row swap becomes a column swap.
    for (int s = n - 1; s >= 0; --s) {
        if (qs[s] != s)
            for (int j = 0; j < n; ++j) std::swap(a(s, j), a(qs[s], j));
        if (ps[s] != s)
            for (int i = 0; i < n; ++i) std::swap(a(i, s), a(i, ps[s]));
    }
    return 1;
}

bool LinearFit(const std::vector<double>& xs, const std::vector<double>& ys, double& A, double& B,
               double& C) {
    const std::size_t m = std::min(xs.size(), ys.size());
    if (m < 2) {
        A = B = C = 0;
        return false;
    }
    double xm = 0, ym = 0;
    for (std::size_t i = 0; i < m; ++i) {
        xm += xs[i];
        ym += ys[i];
    }
    xm /= m;
    ym /= m;
    double sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < m; ++i) {
        sxx += (xs[i] - xm) * (xs[i] - xm);
        syy += (ys[i] - ym) * (ys[i] - ym);
        sxy += (xs[i] - xm) * (ys[i] - ym);
    }
    // L is the smaller eigenvalue of the scatter matrix, and (sxy, L - sxx) its eigenvector, the
    // normal of the line A x + B y + C = 0 with the least squared perpendicular distances. Points
    // (0, 1) and (2, 1) give L = 0, A = 0, B = -1 and C = 1, the line y = 1.
    const double L = (sxx + syy - std::sqrt((sxx - syy) * (sxx - syy) + 4 * sxy * sxy)) / 2;
    const double norm = std::sqrt(sxy * sxy + (L - sxx) * (L - sxx));
    // Coincident points, for example, leave no direction to choose, so the coefficients are zeroed
    // and the fit reports failure.
    if (!(norm > 0)) {
        A = B = C = 0;
        return false;
    }
    A = sxy / norm;
    B = (L - sxx) / norm;
    C = -(A * xm + B * ym);
    return true;
}

namespace GeoMesh {

namespace {

double Horizontal(double x, double y, const double3& p) {
    return std::sqrt((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y));
}

// Fills `grid` with the NX x NY points from (x0, y0) in steps dx, dy, row by row, on the OpenMP
// threads; each point's height is height(x, y).
template <class Height>
void FillGrid(std::vector<double3>& grid, int NX, int NY, double x0, double y0, double dx, double dy,
              const Height& height) {
    grid.assign(static_cast<std::size_t>(NX) * NY, {});
    const long long total = static_cast<long long>(NX) * NY;
#pragma omp parallel for schedule(static)
    // Each pass writes only its own, already allocated entry, so no locking is needed; height runs
    // on several threads at once and must only read shared data. With NX = 5, t = 7 is column 2 of
    // row 1.
    for (long long t = 0; t < total; ++t) {
        const int i = static_cast<int>(t % NX), j = static_cast<int>(t / NX);
        const double x = x0 + i * dx, y = y0 + j * dy;
        grid[t] = {x, y, height(x, y)};
    }
}

}  // namespace

int CSurfMeshGentor::ReadPointCloud(const std::string& path) {
    std::string text;
    if (!tovrix::ReadInputFile(path, tovrix::kTextFileBound * 16, text)) {
        ShowErrorMessage(
            tovrix::FormatC("Error! Point cloud file \"%s\" couldn't be opened correctly!", path.c_str()));
        return -1;
    }
    tovrix::DropUtf8Mark(text);
    m_vCloud.clear();
    std::size_t pos = 0;
    for (;;) {
        double v[3];
        int k = 0;
        for (; k < 3; ++k) {
            while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
            if (pos >= text.size() || !tovrix::ScanDouble(text, pos, v[k])) break;
        }
        // An incomplete last triple is dropped: seven numbers give two points.
        if (k < 3) break;  // the end, or an entry that is not a number
        m_vCloud.push_back({v[0], v[1], v[2]});
        // The bounds are widened and not reset here, so one object is meant for one cloud;
        // GenSurfMesh makes a new one for each call.
        xmin = std::min(xmin, v[0]);
        ymin = std::min(ymin, v[1]);
        zmin = std::min(zmin, v[2]);
        xmax = std::max(xmax, v[0]);
        ymax = std::max(ymax, v[1]);
        zmax = std::max(zmax, v[2]);
    }
    // Both extents must be positive because the grid steps derived from them are used as divisors.
    if (!(xmax > xmin) || !(ymax > ymin)) {
        ShowErrorMessage(tovrix::FormatC(
            "Error! The point cloud of \"%s\" needs at least two different x and two different y values.",
            path.c_str()));
        return -1;
    }
    return 0;
}

int CSurfMeshGentor::FormPointArrayForSearch(int nx, int ny, int) {
    NX = nx;
    NY = ny;
    NZ = 10;
    // NX and NY count grid points, not cells, so each must be at least 2 for this division.
    m_dGridDx = (xmax - xmin) / (NX - 1);
    m_dGridDy = (ymax - ymin) / (NY - 1);
    m_vBuckets.assign(static_cast<std::size_t>(NX) * NY, {});
    for (std::size_t k = 0; k < m_vCloud.size(); ++k) {
        // Buckets are centred on the grid points, hence the half step. With xmin = 0 and a step of
        // 2, x = 2.9 gives floor(3.9 / 2) = 1, the bucket from 1 to 3. The clamp guards the outer
        // buckets against rounding.
        const int i = std::clamp(
            static_cast<int>(std::floor((m_vCloud[k].x - (xmin - m_dGridDx / 2)) / m_dGridDx)), 0, NX - 1);
        const int j = std::clamp(
            static_cast<int>(std::floor((m_vCloud[k].y - (ymin - m_dGridDy / 2)) / m_dGridDy)), 0, NY - 1);
        m_vBuckets[static_cast<std::size_t>(j) * NX + i].push_back(static_cast<int>(k));
    }
    return 0;
}

int CSurfMeshGentor::Interpolate(int method) {
    if (method == 1 || method == 2) return InterpolateByInvDist(method);
    if (method == 3) return InterpolateByKriging();
    ShowErrorMessage("Interpolating method error.");
    return -1;
}

int CSurfMeshGentor::InterpolateByInvDist(int method) {
    FillGrid(m_vGrid, NX, NY, xmin, ymin, m_dGridDx, m_dGridDy, [&](double x, double y) {
        return method == 1 ? GetValueByInvDist1(x, y) : GetValueByInvDist2(x, y);
    });
    return 0;
}

double CSurfMeshGentor::GetValueByInvDist1(double x, double y) const {
    double sw = 0, swz = 0;
    for (const double3& p : m_vCloud) {
        // The floor on the distance avoids a division by zero and lets a cloud point lying on the
        // grid point outweigh the others. Heights 10 at distance 1 and 20 at distance 2 get
        // weights 1 and 0.25, so the result is 15 / 1.25 = 12.
        const double d = std::max(Horizontal(x, y, p), 1e-12);
        const double w = 1 / (d * d);
        sw += w;
        swz += w * p.z;
    }
    return swz / sw;
}

double CSurfMeshGentor::GetValueByInvDist2(double x, double y) const {
    const int i =
        std::clamp(static_cast<int>(std::floor((x - (xmin - m_dGridDx / 2)) / m_dGridDx)), 0, NX - 1);
    const int j =
        std::clamp(static_cast<int>(std::floor((y - (ymin - m_dGridDy / 2)) / m_dGridDy)), 0, NY - 1);
    // A square this many buckets wide on each side covers the whole grid from any start, so the
    // last round takes whatever points exist, even fewer than three.
    const int reach = std::max(NX, NY);
    for (int r = 0; r <= reach; ++r) {
        // Collected afresh for each radius, since the wider square includes the inner one and
        // keeping the old list would count its points twice.
        std::vector<int> points;
        for (int jj = std::max(j - r, 0); jj <= std::min(j + r, NY - 1); ++jj)
            for (int ii = std::max(i - r, 0); ii <= std::min(i + r, NX - 1); ++ii) {
                const auto& b = m_vBuckets[static_cast<std::size_t>(jj) * NX + ii];
                points.insert(points.end(), b.begin(), b.end());
            }
        if (points.size() < 3 && r < reach) continue;
        double sw = 0, swz = 0;
        for (int k : points) {
            // Weights fall with the distance itself here, not with its square as in
            // GetValueByInvDist1.
            const double w = 1 / std::max(Horizontal(x, y, m_vCloud[k]), 1e-12);
            sw += w;
            swz += w * m_vCloud[k].z;
        }
        return sw > 0 ? swz / sw : 0.0;
    }
    return 0.0;
}

// Ordinary kriging with the linear variogram g(h) = a + b h fitted to the semivariances of all
// pairs by least squares of g on h; the same variogram on both sides of the system, so the
// surface passes through every data point whatever the unit of height.
int CSurfMeshGentor::InterpolateByKriging() {
    const int n = static_cast<int>(m_vCloud.size());
    if (n > kKrigingMaxPoints) {
        ShowErrorMessage(tovrix::FormatC("Error! Kriging takes at most %d cloud points, this cloud has %d.",
                                         kKrigingMaxPoints, n));
        return -1;
    }
    std::vector<double> hs, gs;
    hs.reserve(static_cast<std::size_t>(n) * n);
    gs.reserve(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            // Every ordered pair is stored, including a point with itself, so the entry at i * n +
            // k can be reused below as the distance for row i, column k of the system.
            hs.push_back(Horizontal(m_vCloud[i].x, m_vCloud[i].y, m_vCloud[k]));
            const double dz = m_vCloud[i].z - m_vCloud[k].z;
            gs.push_back(dz * dz / 2);
        }
    if (n < 2) {
        ShowErrorMessage("Linear fit error. Discrete point number is less than 2.");
        return -1;
    }
    double hm = 0, gm = 0;
    for (std::size_t t = 0; t < hs.size(); ++t) {
        hm += hs[t];
        gm += gs[t];
    }
    hm /= hs.size();
    gm /= gs.size();
    double shh = 0, shg = 0;
    for (std::size_t t = 0; t < hs.size(); ++t) {
        shh += (hs[t] - hm) * (hs[t] - hm);
        shg += (hs[t] - hm) * (gs[t] - gm);
    }
    const double slope = shh > 0 ? shg / shh : 0.0, intercept = gm - slope * hm;
    auto gamma = [&](double h) { return intercept + slope * h; };
    CMatrix K(n + 1, n + 1);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) K.SetAt(i, k, gamma(hs[static_cast<std::size_t>(i) * n + k]));
        // The extra row and column of ones force the kriging weights to sum to 1, so a constant
        // shift of all heights shifts the surface by the same amount.
        K.SetAt(i, n, 1);
        K.SetAt(n, i, 1);
    }
    // A cloud of equal heights makes gamma zero everywhere; the system is then singular and the
    // call ends here with the message.
    if (!K.Invert()) {
        ShowErrorMessage("Fail to compute the inverse of matrix.");
        return -1;
    }
    FillGrid(m_vGrid, NX, NY, xmin, ymin, m_dGridDx, m_dGridDy, [&](double x, double y) {
        std::vector<double> r(static_cast<std::size_t>(n) + 1);
        // At a cloud point k this vector equals column k of the system, so the weights come out as
        // 1 for that point and 0 for the others, up to rounding.
        for (int k = 0; k < n; ++k) r[k] = gamma(Horizontal(x, y, m_vCloud[k]));
        r[n] = 1;
        double z = 0;
        for (int k = 0; k < n; ++k) {
            double w = 0;
            // The inverse's last row would give only the multiplier of the sum condition, which
            // the height does not need, so k stops before n.
            for (int c = 0; c <= n; ++c) w += K.GetAt(k, c) * r[c];
            z += w * m_vCloud[k].z;
        }
        return z;
    });
    return 0;
}

int CSurfMeshGentor::CreateSurfMesh(const std::string& group, int nx, int ny, int type) {
    CMeshing& m = MeshStore();
    const std::uint64_t g = m.GroupIndex(group);
    const std::vector<int> table = m.PlaceNodes(m_vGrid);
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c) {
            // There are nx + 1 points in a row. With nx = 4, cell c = 2 of row 1 has t = 7 and the
            // corners 7, 8, 13 and 12, counterclockwise seen from above.
            const std::size_t t = static_cast<std::size_t>(r) * (nx + 1) + c;
            if (type == 1) {
                m.AddElem(ELEM_QUAD, g, {table[t], table[t + 1], table[t + nx + 2], table[t + nx + 1]});
            } else {
                // The two triangles share the diagonal from t to t + nx + 2 and run the same way
                // round.
                m.AddElem(ELEM_TRIANGLE, g, {table[t], table[t + 1], table[t + nx + 2]});
                m.AddElem(ELEM_TRIANGLE, g, {table[t + nx + 2], table[t + nx + 1], table[t]});
            }
        }
    return m.FinishGeneration();
}

int CSurfMeshGentor::WriteGridFile(const std::string& path) {
    SurfaceGrid grid;
    // The file receives counts of grid points, one more per axis than the cells of the mesh.
    grid.nx = NX;
    grid.ny = NY;
    grid.dx = m_dGridDx;
    grid.dy = m_dGridDy;
    grid.points.reserve(m_vGrid.size());
    for (const double3& p : m_vGrid) grid.points.push_back({p.x, p.y, p.z});
    if (!Write_Surface_Grid_File(path, grid)) {
        ShowErrorMessage(
            tovrix::FormatC("Error! The surface grid file \"%s\" couldn't be written!", path.c_str()));
        return -1;
    }
    return 0;
}

int CMeshing::GenSurfMesh(const std::string& group, const std::string& cloudFile, int nx, int ny, int type,
                          int method, bool bExport, const std::string& gridFile) {
    // Tested before the cloud is read or the grid allocated, in double so that the products cannot
    // overflow. Two elements per cell is the triangle count, an upper bound for quads.
    if (!MeshBudgetAllows((nx + 1.0) * (ny + 1.0), 2.0 * nx * ny)) return -1;
    CSurfMeshGentor gentor;
    if (gentor.ReadPointCloud(cloudFile) < 0) return -1;
    gentor.FormPointArrayForSearch(nx + 1, ny + 1, 10);
    if (gentor.Interpolate(method) < 0) return -1;
    gentor.CreateSurfMesh(group, nx, ny, type);
    // The export comes last, so a failure here returns -1 with the elements already in the store,
    // while the earlier failures return before any are added.
    if (bExport && gentor.WriteGridFile(gridFile) < 0) return -1;
    return 0;
}

}  // namespace GeoMesh
