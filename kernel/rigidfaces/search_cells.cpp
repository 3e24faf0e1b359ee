// Rigid-face search cells, the point test and the interpolation weights on one face.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/settings.h"
#include "kernel/core/vector_math.h"
#include "kernel/rigidfaces/rigid_face.h"

namespace {

// Cells beyond this product would not fit in memory; the cell size grows until they do.
constexpr double Max_Cell_Total = 16.0 * 1024.0 * 1024.0;

// Counts steps of the given size plus one: a range of 10 with size 3 gives 10/3 + 1 = 4.33, so 4.
// RigidFace_Cell_Coord then divides the range into 4 - 1 = 3 steps of 3.33, so a step is not
// smaller than the size asked for. An inverted range, a zero size or an overflowing quotient gives
// 1 cell.
int32_t Count_For(double range, double size) {
    const double q = range / size + 1.0;
    if (!std::isfinite(q) || q < 1.0 || q > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return 1;
    return static_cast<int32_t>(q);
}

}  // namespace

// The box minimum falls in cell 0 and the maximum in the last cell. With a box from 0 to 10 and 4
// cells, x = 5 gives 0.5 * 3 = 1.5, cell 1. The result is not clamped, so the caller must test it
// against the cell count; the cast cuts toward zero, so a point less than one step below the
// minimum still gives 0.
int32_t RigidFace_Cell_Coord(const RigidFaceSet& set, int axis, double x) {
    const double range = set.SearchBoxMax[axis] - set.SearchBoxMin[axis];
    if (std::fabs(range) < 1e-12) return 0;
    const double c = (x - set.SearchBoxMin[axis]) / range * (set.CellCount[axis] - 1);
    // A double outside the int32_t range has no defined cast. Far points become -1 or the largest
    // integer, which both fail a range test; a non-number gives -1.
    if (!(c > -2e9 && c < 2e9)) return c > 0.0 ? std::numeric_limits<int32_t>::max() : -1;
    return static_cast<int32_t>(c);
}

int RigidFace_Set_Search_Box(RigidFaceSet& set) {
    for (int a = 0; a < 3; ++a) {
        set.SearchBoxMin[a] = 1e50;
        set.SearchBoxMax[a] = -1e50;
    }
    for (const RigidFace& f : set.Faces) {
        const std::size_t n = f.Vertices.size();
        for (std::size_t j = 0; j < n; ++j) {
            // MaxFaceSpan is not reset here, so it keeps the largest vertex distance of earlier
            // calls too.
            for (std::size_t k = j + 1; k < n; ++k)
                set.MaxFaceSpan =
                    std::max(set.MaxFaceSpan, Distance3(f.Vertices[j].data(), f.Vertices[k].data()));
            for (int a = 0; a < 3; ++a) {
                set.SearchBoxMin[a] = std::min(set.SearchBoxMin[a], f.Vertices[j][a]);
                set.SearchBoxMax[a] = std::max(set.SearchBoxMax[a], f.Vertices[j][a]);
            }
        }
    }
    SetCellGridRangeAndSize();
    // The cut can leave faces outside the search box, which the cell filling then has to reject.
    if (Bounding_Box.On == 1) {
        for (int a = 0; a < 3; ++a) {
            set.SearchBoxMin[a] = std::max(set.SearchBoxMin[a], Bounding_Box.Node_Bound_Box_Min[a]);
            set.SearchBoxMax[a] = std::min(set.SearchBoxMax[a], Bounding_Box.Node_Bound_Box_Max[a]);
        }
    }
    return 0;
}

int RigidFace_Renew_Search_Cells(RigidFaceSet& set) {
    std::vector<std::vector<int32_t>>().swap(set.SearchCells);
    RigidFace_Set_Search_Box(set);
    // Method 1 files a face only under its centroid, so the size allows for the widest face;
    // otherwise a face is filed under the cells its extent covers.
    double size = Contact_Search_Method == 1 ? Contact_Detect_Tol + set.MaxFaceSpan
                                             : Min_Cell_Length + Contact_Detect_Tol;
    auto counts = [&] {
        for (int a = 0; a < 3; ++a)
            set.CellCount[a] = Count_For(set.SearchBoxMax[a] - set.SearchBoxMin[a], size);
        return static_cast<double>(set.CellCount[0]) * set.CellCount[1] * set.CellCount[2];
    };
    while (counts() > Max_Cell_Total) size *= 1.1;
    const int32_t nx = set.CellCount[0], ny = set.CellCount[1], nz = set.CellCount[2];
    set.SearchCells.resize(static_cast<std::size_t>(nx) * ny * nz);
    const int32_t n[3] = {nx, ny, nz};
    for (std::size_t i = 0; i < set.Faces.size(); ++i) {
        const RigidFace& f = set.Faces[i];
        const int32_t face = static_cast<int32_t>(i);
        if (Contact_Search_Method == 1) {
            int32_t c[3];
            bool inside = true;
            for (int a = 0; a < 3; ++a) {
                c[a] = RigidFace_Cell_Coord(set, a, f.Centroid[a]);
                inside = inside && c[a] >= 0 && c[a] <= n[a] - 1;
            }
            // x runs fastest in the flat index: with nx = 4 and ny = 3, cell (1, 2, 1) is 1 + (2 +
            // 1 * 3) * 4 = 21. A face whose centroid lies outside goes in no cell.
            if (inside)
                set.SearchCells[static_cast<std::size_t>(c[0] + (c[1] + c[2] * ny) * nx)].push_back(face);
            continue;
        }
        int32_t lo[3], hi[3];
        bool inside = true;
        for (int a = 0; a < 3; ++a) {
            double fmin = 1e50, fmax = -1e50;
            for (const Vec3& v : f.Vertices) {
                fmin = std::min(fmin, v[a]);
                fmax = std::max(fmax, v[a]);
            }
            const double range = set.SearchBoxMax[a] - set.SearchBoxMin[a];
            if (std::fabs(range) < 1e-12) {
                lo[a] = hi[a] = 0;
                continue;
            }
            const double l = (fmin - set.SearchBoxMin[a]) / range * (n[a] - 1);
            const double h = (fmax - set.SearchBoxMin[a]) / range * (n[a] - 1);
            // One extra cell is taken on each side and the span is then cut to the grid: with 4
            // cells, l = 1.5 and h = 1.8 give cells 0 to 2. Values too large to cast become n[a]
            // or -1, so a face wholly beyond the grid fails the test below.
            lo[a] = l > -2e9 && l < 2e9 ? static_cast<int32_t>(l) - 1 : (l > 0.0 ? n[a] : -1);
            hi[a] = h > -2e9 && h < 2e9 ? static_cast<int32_t>(h) + 1 : (h > 0.0 ? n[a] : -1);
            lo[a] = std::max(lo[a], 0);
            hi[a] = std::min(hi[a], n[a] - 1);
            inside = inside && lo[a] <= n[a] - 1 && hi[a] >= 0;
        }
        if (!inside) continue;
        for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
            for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
                for (int32_t iz = lo[2]; iz <= hi[2]; ++iz)
                    set.SearchCells[static_cast<std::size_t>(ix + (iy + iz * ny) * nx)].push_back(face);
    }
    return 0;
}

namespace {

// Area coordinates of p in (a, b, c) divided by the triangle's area; true when their sum is 1
// within 0.001. A degenerate triangle gives non-numbers and never qualifies.
bool Fan_Triangle(const double* a, const double* b, const double* c, const double* p, double w[3]) {
    Triangle_Area_Coords_ByArea(a, b, c, p, w);
    return std::fabs(w[0] + w[1] + w[2] - 1.0) < 0.001;
}

}  // namespace

bool RigidFace_Point_In_Face(const RigidFaceSet& set, std::size_t index, const double p[3]) {
    const RigidFace& f = set.Faces[index];
    const std::size_t n = f.Vertices.size();
    if (f.Type == 2) {
        double w[3];
        for (std::size_t i = 0; i < n; ++i)
            if (Fan_Triangle(f.Vertices[i].data(), f.Vertices[(i + 1) % n].data(), f.Centroid, p, w))
                return true;
        return false;
    }
    // Other types are tested as a segment on the first two vertices, with t the place of p's
    // projection along it. From (0, 0, 0) to (4, 0, 0), p = (1, 5, 0) gives 4/16 = 0.25 and counts
    // as in; the distance from the line plays no part. A zero-length segment gives 0/0 and so
    // false.
    if (n < 2) return false;
    const double* v0 = f.Vertices[0].data();
    const double* v1 = f.Vertices[1].data();
    const double e[3] = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
    const double d[3] = {p[0] - v0[0], p[1] - v0[1], p[2] - v0[2]};
    const double t = Dot3(d, e) / Dot3(e, e);
    return t >= 0.0 && t <= 1.0;
}

int32_t RigidFace_Interpolation_Weights(const RigidFaceSet& set, const double p[3], std::size_t index,
                                        double weights[3], int32_t pair[2]) {
    const RigidFace& f = set.Faces[index];
    const std::size_t n = f.Vertices.size();
    if (f.Type == 1) {
        // The nearer vertex gets the larger weight: distances 1 and 3 give 3/4 and 1/4. weights[2]
        // is left as it was.
        const double r0 = Distance3(f.Vertices[0].data(), p);
        const double r1 = Distance3(f.Vertices[1].data(), p);
        const double sum = r0 + r1;  // 0 only for a zero-length segment at the point
        weights[0] = sum > 0.0 ? r1 / sum : 1.0;
        weights[1] = sum > 0.0 ? r0 / sum : 0.0;
        pair[0] = 0;
        pair[1] = 1;
        return 0;
    }
    if (f.Type != 2) return 0;
    double w[3];
    for (std::size_t i = 0; i < n; ++i) {
        if (!Fan_Triangle(f.Vertices[i].data(), f.Vertices[(i + 1) % n].data(), f.Centroid, p, w)) continue;
        // The sum can be off by up to 0.001, so it is divided out. weights[0] and weights[1]
        // belong to the vertices in pair, weights[2] to the centroid.
        const double s = w[0] + w[1] + w[2];
        for (int k = 0; k < 3; ++k) weights[k] = w[k] / s;
        pair[0] = static_cast<int32_t>(i);
        pair[1] = static_cast<int32_t>((i + 1) % n);
        return 0;
    }
    Kernel_MessageBox(
        Kernel_Tr("The interpolation factors of the rigid face triangle were not found, please check!",
                  "刚性面三角形插值系数没有找到，请检查!"));
    return -1;
}
