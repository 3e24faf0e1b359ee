/*
 * Changes the position or size of selected particles in place. The public overloads only choose a
 * selector, a group range or a box, and pass it to one of three templates, which walk Balls and
 * end in Finish. Rotate and Move work from the initial centre Centroid0, not the current one, so
 * displacement built up since is dropped from the position and, once results are published, kept
 * in AccumDisp. Zoom checks the whole selection before it changes a single radius.
 */
#include "kernel/particles/particle_transforms.h"

#include <cmath>

#include "kernel/core/host_output.h"
#include "kernel/core/modules.h"
#include "kernel/core/settings.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_regions.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_detection.h"
#include "platform/numbers.h"

namespace {

// Bounds are inclusive, and Centroid0 is tested, so a particle that has since drifted out of the
// box is still selected.
bool In_Initial_Box(const Ball& b, const double x[2], const double y[2], const double z[2]) {
    const double* c = b.Cold().Centroid0;
    return c[0] >= x[0] && c[0] <= x[1] && c[1] >= y[0] && c[1] <= y[1] && c[2] >= z[0] && c[2] <= z[1];
}

// The moved particles meet their new neighbours at once: their new contacts are added now (plain
// particles; the other kinds find their contacts in their own passes). The contacts they left
// go at the next renewal, for which the search stays due.
void Finish() {
    DEM_Cell_Mapping();
    if (Particle_Cal_Type == 1) DEM_Add_New_PP_Contact();
    if (!ResultsPublished) kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
}

// Must run after AccumDisp has taken Displace, which is lost here.
void Zero_Motion(Ball& b) {
    for (int k = 0; k < 3; ++k) b.Displace[k] = b.Velocity[k] = b.DeltDisp[k] = 0.0;
}

template <class Select>
void Rotate(double angle, const double origin[3], const double normal[3], Select select) {
    const double a = angle * Pi / 180.0;
    // A zero angle or an axis without length leaves q equal to r: the centre goes back to
    // Centroid0 and the particle is still re-based.
    const bool turn = a != 0.0 && Dot3(normal, normal) > 0.0;
    for (Ball& b : Balls) {
        if (!select(b)) continue;
        double r[3], q[3];
        for (int k = 0; k < 3; ++k) r[k] = q[k] = b.Cold().Centroid0[k] - origin[k];
        if (turn) Rotate_Point_About_Axis(a, normal[0], normal[1], normal[2], r, q);
        for (int k = 0; k < 3; ++k) b.Centroid[k] = origin[k] + q[k];
        // The old displacement and the jump to the new centre both count: Displace 0.2 and a turn
        // that carries the initial centre by 1.0 on an axis add 1.2. This has to precede the
        // writes to Centroid0 and Displace below.
        if (ResultsPublished)
            for (int k = 0; k < 3; ++k)
                b.Cold().AccumDisp[k] += b.Displace[k] + (b.Centroid[k] - b.Cold().Centroid0[k]);
        for (int k = 0; k < 3; ++k) b.Cold().Centroid0[k] = b.Centroid[k];
        Zero_Motion(b);
        Ball_Make_Search_Due(b);
    }
    Finish();
}

template <class Select>
void Move(const double shift[3], Select select) {
    for (Ball& b : Balls) {
        if (!select(b)) continue;
        for (int k = 0; k < 3; ++k) {
            // With Centroid0 at 1.0, Centroid at 1.3 and a shift of 0.5 the particle ends at 1.5,
            // not 1.8.
            b.Cold().Centroid0[k] += shift[k];
            b.Centroid[k] = b.Cold().Centroid0[k];
            if (ResultsPublished) b.Cold().AccumDisp[k] += b.Displace[k] + shift[k];
        }
        Zero_Motion(b);
        Ball_Make_Search_Due(b);
    }
    Finish();
}

template <class Select>
void Zoom(double ratio, Select select) {
    // A ratio whose radii give a mass that is no finite number is refused with nothing changed.
    for (const Ball& b : Balls) {
        if (!select(b)) continue;
        const double r = b.Rad * ratio;
        if (!std::isfinite(4.0 / 3.0 * Pi * r * r * r * b.Cold().Density)) {
            Kernel_MessageBox(tovrix::FormatC(
                Kernel_Tr("Error! The zoom ratio %g gives a particle of radius %g a mass that is no finite "
                          "number. Nothing was changed.\r\n",
                          "错误! 缩放比例%g使半径为%g的颗粒的质量不是有限数。未做任何修改。\r\n"),
                ratio, b.Rad));
            return;
        }
    }
    // Comes before the radii change, and only once the check above has let the zoom through.
    Settle_Particle_Stress();
    for (Ball& b : Balls)
        if (select(b)) {
            b.Rad *= ratio;
            Ball_Make_Search_Due(b);
        }
    Finish();
}

auto Group_Range(int32_t lo, int32_t hi) {
    return [=](const Ball& b) { return Ball_In_Group(b, lo, hi); };
}

// The selector holds the caller's pointers, not copies of the bounds, so it must not outlive the
// call that made it.
auto Initial_Box(const double* x, const double* y, const double* z) {
    return [=](const Ball& b) { return In_Initial_Box(b, x, y, z); };
}

}  // namespace

void Ball_Rotate_Modify_Coord(double angle, const double origin[3], const double normal[3], int32_t groupL,
                              int32_t groupU) {
    Rotate(angle, origin, normal, Group_Range(groupL, groupU));
}

void Ball_Rotate_Modify_Coord(double angle, const double origin[3], const double normal[3], const double x[2],
                              const double y[2], const double z[2]) {
    Rotate(angle, origin, normal, Initial_Box(x, y, z));
}

void Ball_Move_Modify_Coord(const double shift[3], const double x[2], const double y[2], const double z[2]) {
    Move(shift, Initial_Box(x, y, z));
}

void Ball_Move_Modify_Coord(const double shift[3], int32_t groupL, int32_t groupU) {
    Move(shift, Group_Range(groupL, groupU));
}

void Ball_Zoom_Modify_Coord(double ratio, const double x[2], const double y[2], const double z[2]) {
    Zoom(ratio, Initial_Box(x, y, z));
}

void Ball_Zoom_Modify_Coord(double ratio, int32_t groupL, int32_t groupU) {
    Zoom(ratio, Group_Range(groupL, groupU));
}
