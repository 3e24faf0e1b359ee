/*
 * Stops a flying particle at a rigid face: the cells around the ball give candidate faces, and the
 * first live one within reach whose polygon contains the projected centre takes it. The ball is
 * then moved onto the face plane and its velocity fixed. The function is reached through a module
 * hook and returns whether the ball stuck.
 */
#include "kernel/rigidfaces/fragment_sticking.h"

#include <cmath>

#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/particles/ball.h"
#include "kernel/rigidfaces/rigid_face.h"

namespace {

// The cell range of the rigid-face grid on one axis; false when it reaches outside the grid.
bool Cell_Range(const RigidFaceSet& set, int axis, double x, double rad, int32_t& lo, int32_t& hi) {
    const double g0 = set.SearchBoxMin[axis], g1 = set.SearchBoxMax[axis];
    const int32_t n = set.CellCount[axis];
    const bool flat = std::fabs(g1 - g0) < 1e-12;
    // With bounds 0 and 10 and 11 cells, 3.7 falls in cell 3. The flat case never calls this,
    // which avoids a division by zero.
    auto cell = [&](double v) { return static_cast<int32_t>(std::trunc((v - g0) / (g1 - g0) * (n - 1))); };
    if (Contact_Search_Method == 1) {
        const int32_t c = flat ? 0 : cell(x);
        lo = c - 1;
        hi = c + 1;
    } else if (flat) {
        lo = hi = 0;
    } else {
        const double e = rad + 2.0 * Contact_Detect_Tol;
        lo = cell(x - e) - 1;
        hi = cell(x + e) + 1;
    }
    // An overreach of one cell is pulled back; a larger one makes the range invalid, and the ball
    // is not tested.
    if (lo == -1) lo = 0;
    if (hi == n) hi = n - 1;
    return lo >= 0 && hi <= n - 1 && lo <= hi;
}

}  // namespace

KELMOR_MODULE(fragment_sticking) {
    modules.SetHook<kelmor::Hook::RigidFace_Stick_Fragment>(&DEM_PFLY_Stick_To_Rigid_Face);
}

bool DEM_PFLY_Stick_To_Rigid_Face(int32_t i) {
    const RigidFaceSet& set = Rigid_Face_Set;
    Ball& b = Balls[static_cast<std::size_t>(i)];
    if (set.SearchCells.empty()) return false;
    int32_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a)
        if (!Cell_Range(set, a, b.Centroid[a], b.Rad, lo[a], hi[a])) return false;
    for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
        for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
            for (int32_t iz = lo[2]; iz <= hi[2]; ++iz)
                for (int32_t f : RigidFace_Cell(set, ix, iy, iz)) {
                    const RigidFace& face = set.Faces[static_cast<std::size_t>(f)];
                    if (face.Model <= 0) continue;
                    const double* n = face.LocalCoordSystem + 6;
                    double d = 0.0;
                    for (int a = 0; a < 3; ++a) d += (b.Centroid[a] - face.Centroid[a]) * n[a];
                    if (std::fabs(d) > FlyPar_Target_Tol + b.Rad) continue;
                    double p[3];
                    // Subtracting the signed distance along the normal puts the centre on the
                    // plane from either side.
                    for (int a = 0; a < 3; ++a) p[a] = b.Centroid[a] - d * n[a];
                    if (!RigidFace_Point_In_Face(set, static_cast<std::size_t>(f), p)) continue;
                    for (int a = 0; a < 3; ++a) {
                        b.Centroid[a] = p[a];
                        // Displacement is derived again from the starting position, so it agrees
                        // with the moved centre.
                        b.Displace[a] = b.Centroid[a] - b.Cold().Centroid0[a];
                    }
                    b.IfFixVel[0] = b.IfFixVel[1] = b.IfFixVel[2] = 1;  // stopped
                    return true;
                }
    return false;
}
