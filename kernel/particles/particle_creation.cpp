/*
 * Creates particles singly, along lines and circles, on lattices and by random packing, and
 * appends them to Balls. A creator checks its arguments, builds the generation grid over its
 * region, appends the particles and, but for Ball_Creat_Random_In_Box, ends in
 * Ball_Creation_Epilogue, which remakes the cell mapping and finds the contacts. The random
 * creators also enter each new particle in ParticleCellGrid at once, because the overlap test of
 * the next candidate reads it there. All of them run inside All_Or_Nothing, which puts the shared
 * state back when memory runs out.
 */
#include "kernel/particles/particle_creation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/geometry_tests.h"
#include "kernel/core/host_output.h"
#include "kernel/core/message_table.h"
#include "kernel/core/modules.h"
#include "kernel/core/random.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pcmm_elements.h"
#include "kernel/particles/pp_detection.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/setup/random_values.h"
#include "platform/numbers.h"

namespace {

// Bounds the search for one place: Random_Fill counts rejections in a row, and Ball_Creat_Super
// counts the tries for one radius.
constexpr int32_t Rejection_Limit = 20000;

// Returns false so that a check can show its message and fail in a single expression.
bool Refuse(const std::string& text) {
    Kernel_MessageBox(text);
    return false;
}

// The state a creation changes, held so that a creation that runs out of memory leaves the
// particles as they were: the new particles go, every contact list of the others is cut back to
// its length before (the searches append), and the settings, grid and host copy follow.
class Held_Particles {
public:
    // May throw std::bad_alloc, with nothing changed.
    Held_Particles()
        : count_(Balls.size()), tolerance_(Contact_Detect_Tol), diameter_(Max_Particle_Diameter) {
        // One entry per particle in the order of Balls. Restore matches them by index, which holds
        // because the creators only append.
        lengths_.reserve(Balls.size());
        for (const Ball& b : Balls)
            lengths_.push_back({b.PP().size(), b.PFContacts.size(), b.PBContacts.size(), b.PBNContacts.size(),
                                b.PBEContacts.size()});
    }

    void Restore() {
        // Only ever shortened: the buffer may already be below its earlier length after a flush,
        // and resize must not pad it.
        if (Message_Buffer.size() > message_) Message_Buffer.resize(message_);
        if (Balls.size() > count_) {
            // The new particles are the tail from count_ on, so erasing them leaves the earlier
            // indexes, which contacts refer to, unchanged.
            Balls.erase(Balls.begin() + static_cast<std::ptrdiff_t>(count_), Balls.end());
            try {
                Balls.shrink_to_fit();  // the room the new particles took goes back
            } catch (const std::bad_alloc&) {
            }
        }
        // Detection in the epilogue may have given earlier particles contacts with the new ones.
        // Those records would now point past the end of Balls, so they are cut off.
        for (std::size_t i = 0; i < Balls.size() && i < lengths_.size(); ++i) {
            Ball& b = Balls[i];
            const Lengths& n = lengths_[i];
            Cut(b.PPList(), n.PP);
            Cut(b.PFContacts, n.PF);
            Cut(b.PBContacts, n.PB);
            Cut(b.PBNContacts, n.PBN);
            Cut(b.PBEContacts, n.PBE);
        }
        // Ball_Limit_Tolerance_By_Radius may have lowered the tolerance and the generation grid
        // may have raised the diameter. Both go back before DEM_Cell_Mapping runs below.
        Contact_Detect_Tol = tolerance_;
        Max_Particle_Diameter = diameter_;
        Forget_PP_Pairs();
        // The grid and the host's copy are made again from what is left; without memory for them
        // they stay empty until the next renewal.
        try {
            DEM_Clear_Cell_Grid();
            DEM_Cell_Mapping();
        } catch (const std::bad_alloc&) {
            // A mapping that ran out halfway is dropped, so that no partly filled grid stays
            // behind.
            DEM_Clear_Cell_Grid();
        }
        // Has its own try, so that a failure here cannot replace the exception that All_Or_Nothing
        // is about to pass on.
        try {
            kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
        } catch (const std::bad_alloc&) {
        }
    }

private:
    struct Lengths {
        std::size_t PP, PF, PB, PBN, PBE;
    };
    // Shortens a list to n entries and never lengthens it; erasing at the end needs no new memory.
    template <class T>
    static void Cut(std::vector<T>& list, std::size_t n) {
        if (list.size() > n) list.erase(list.begin() + static_cast<std::ptrdiff_t>(n), list.end());
    }
    // message_ takes its value from this initializer when the object is made, so text the creator
    // adds later lies beyond it.
    std::size_t count_, message_ = Message_Buffer.size();
    double tolerance_, diameter_;
    std::vector<Lengths> lengths_;
};

// Runs a creator all or nothing: when memory runs out the particles are put back as they were,
// the message says so and std::bad_alloc goes on (raised as the command's "out of memory").
template <class Create>
int All_Or_Nothing(Create create) {
    // Made outside the try: if the snapshot itself runs out of memory nothing has changed yet, and
    // there is nothing to restore.
    Held_Particles held;
    try {
        // Only std::bad_alloc leads to Restore; a refusal comes back as the creator's own -1.
        return create();
    } catch (const std::bad_alloc&) {
        held.Restore();
        try {
            // Showing the text can run out of memory too; that second exception is swallowed so
            // that the first one is the one reported.
            Kernel_MessageBox(
                Kernel_Tr("Error! There is not enough memory for the particles; none was created.",
                          "错误! 内存不足, 无法创建颗粒; 未创建任何颗粒。"));
        } catch (const std::bad_alloc&) {
        }
        // The inner handler has ended here, so this rethrows the exception that came from
        // create().
        throw;
    }
}

// A particle of another type has no size, mass or contact law; a radius not above 0 gives no
// generation grid; a smallest radius above the largest draws radii beyond the grid's cells.
bool Check_Type(int32_t type) {
    return type == 1 || type == 2
               ? true
               : Refuse(tovrix::FormatC(
                     Kernel_Tr("Error! The particle type should be 1 (disc) or 2 (sphere); now "
                               "it is %d.",
                               "错误! 颗粒类型应为1（圆盘）或2（球）；现在为%d。"),
                     type));
}

// NaN fails the comparison with 0, and infinity fails isfinite.
bool Check_Radius(double rad) {
    return rad > 0.0 && std::isfinite(rad)
               ? true
               : Refuse(tovrix::FormatC(
                     Kernel_Tr("Error! The particle radius should be larger than 0; now it is %g.",
                               "错误! 颗粒半径应大于0；现在为%g。"),
                     rad));
}

// Adds to Balls only; the grid does not learn of the particle until Register or a new mapping. The
// push may move the whole array, so no reference to a Ball may be held across it.
void Append(const double centre[3], double rad, int32_t type, int32_t group) {
    Balls.push_back(Ball_Make(centre, rad, type, group));
}

// The generation grid over a region (a disc region lies in z = 0).
bool Generation_Grid(double lo[3], double hi[3], double rad, int32_t type) {
    // Overwrites the caller's arrays for discs, so callers that need their bounds afterwards pass
    // copies.
    if (type == 1) lo[2] = hi[2] = 0.0;
    const double x[2] = {lo[0], hi[0]}, y[2] = {lo[1], hi[1]}, z[2] = {lo[2], hi[2]};
    return DEM_Build_Generation_Grid(x, y, z, rad);
}

bool Box_Grid(const double x[2], const double y[2], const double z[2], double rad, int32_t type) {
    double lo[3] = {x[0], y[0], z[0]}, hi[3] = {x[1], y[1], z[1]};
    return Generation_Grid(lo, hi, rad, type);
}

// A cylinder whose two axis points coincide holds no point; it is refused before anything changes.
bool Check_Axis(const double e1[3], const double e2[3]) {
    const double d[3] = {e2[0] - e1[0], e2[1] - e1[1], e2[2] - e1[2]};
    // Compares the squared length, which needs no root; a NaN coordinate is refused as well.
    return Dot3(d, d) > 0.0
               ? true
               : Refuse(Kernel_Tr("Error! The two axis points of the particle cylinder coincide.",
                                  "错误! 颗粒圆柱的两个轴点重合。"));
}

// Gives back in lo and hi a box that encloses the cylinder, widened by the outer radius on all
// axes: an axis from (0, 0, 0) to (0, 0, 10) with fRad2 = 2 gives (-2, -2, -2) to (2, 2, 12). The
// corners outside the cylinder are left to the keep test.
bool Cylinder_Grid(const double e1[3], const double e2[3], double fRad2, double rad, int32_t type,
                   double lo[3], double hi[3]) {
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(e1[a], e2[a]) - fRad2;
        hi[a] = std::max(e1[a], e2[a]) + fRad2;
    }
    // The grid works on copies, because Generation_Grid flattens z for discs while lo and hi go on
    // to the caller.
    double glo[3] = {lo[0], lo[1], lo[2]}, ghi[3] = {hi[0], hi[1], hi[2]};
    return Generation_Grid(glo, ghi, rad, type);
}

// Points that fit on an extent with one at its start: extent 10 and spacing 2 give 6, at 0, 2, ...
// 10, and extent 9 gives 5.
int32_t Lattice_Count(double extent, double spacing) {
    const double q = extent / spacing + 1.0;
    // An extent below zero, or a NaN, gives no points; an extent of exactly 0 still gives one.
    if (!(q >= 1.0)) return 0;
    // Capped while still a double, since converting a value beyond the int32_t range is undefined.
    return q > 1e9 ? 1000000000 : static_cast<int32_t>(q);
}

// A lattice whose point count would exhaust the machine is refused.
bool Check_Lattice_Size(double points) {
    // Takes a double because the product of three counts of up to 1e9 would overflow an integer.
    return points <= 5e7 ? true
                         : Refuse(Kernel_Tr("Error! The lattice would hold more than 50000000 particles.",
                                            "错误! 该点阵将包含超过50000000个颗粒。"));
}

// Simple lattice points of the region; keep(point) decides which become particles.
template <class Keep>
bool Regular_Points(int32_t group, int32_t type, double rad, const double lo[3], const double hi[3],
                    Keep keep) {
    // The first centre stands on the lower corner, not a radius inside it: a side from 0 to 10
    // with rad 1 gets centres at 0, 2, ... 10.
    const int32_t nx = Lattice_Count(hi[0] - lo[0], 2.0 * rad);
    const int32_t ny = Lattice_Count(hi[1] - lo[1], 2.0 * rad);
    const int32_t nz = type == 1 ? 1 : Lattice_Count(hi[2] - lo[2], 2.0 * rad);
    // Counts all lattice points before the keep test, so a thin cylinder in a large box can be
    // refused although few points would be kept.
    if (!Check_Lattice_Size(double(nx) * ny * nz)) return false;
    for (int32_t i = 0; i < nx; ++i)
        for (int32_t j = 0; j < ny; ++j)
            for (int32_t k = 0; k < nz; ++k) {
                const double p[3] = {lo[0] + 2.0 * rad * i, lo[1] + 2.0 * rad * j,
                                     type == 1 ? 0.0 : lo[2] + 2.0 * rad * k};
                if (keep(p)) Append(p, rad, type, group);
            }
    return true;
}

// Staggered lattice points: rows of discs sqrt(3) r apart, or square layers of spheres
// sqrt(2) r apart, every other row or layer shifted by r.
template <class Keep>
bool Cross_Points(int32_t group, int32_t type, double rad, const double lo[3], const double hi[3],
                  Keep keep) {
    const double r = rad;
    if (type == 1) {
        const int32_t cols = Lattice_Count(hi[0] - lo[0], 2.0 * r);
        // Neighbours in adjacent rows are r apart along x and sqrt(3) r along y, a distance of
        // sqrt(1 + 3) r = 2 r, so they just touch.
        const int32_t rows = Lattice_Count(hi[1] - lo[1], std::sqrt(3.0) * r);
        if (!Check_Lattice_Size(double(cols) * rows)) return false;
        for (int32_t j = 0; j < rows; ++j) {
            const bool odd = j % 2 == 1;
            // A shifted row holds one disc fewer, as its last would stand r beyond the last of an
            // unshifted row: with 6 columns and r = 1, even rows run from 0 to 10 and odd ones
            // from 1 to 9.
            for (int32_t i = 0; i < cols - (odd ? 1 : 0); ++i) {
                const double p[3] = {lo[0] + 2.0 * r * i + (odd ? r : 0.0), lo[1] + std::sqrt(3.0) * r * j,
                                     0.0};
                if (keep(p)) Append(p, r, type, group);
            }
        }
        return true;
    }
    const int32_t nx = Lattice_Count(hi[0] - lo[0], 2.0 * r);
    const int32_t ny = Lattice_Count(hi[1] - lo[1], 2.0 * r);
    // A sphere is offset from its neighbours in the next layer by r, r and sqrt(2) r, a distance
    // of sqrt(1 + 1 + 2) r = 2 r, so these touch too.
    const int32_t layers = Lattice_Count(hi[2] - lo[2], std::sqrt(2.0) * r);
    if (!Check_Lattice_Size(double(nx) * ny * layers)) return false;
    for (int32_t k = 0; k < layers; ++k) {
        const bool odd = k % 2 == 1;
        const double shift = odd ? r : 0.0;
        // Shifted layers lose one sphere along both x and y: a layer of 3 x 3 is followed by one
        // of 2 x 2, each sphere over the gap between four.
        for (int32_t j = 0; j < ny - (odd ? 1 : 0); ++j)
            for (int32_t i = 0; i < nx - (odd ? 1 : 0); ++i) {
                const double p[3] = {lo[0] + 2.0 * r * i + shift, lo[1] + 2.0 * r * j + shift,
                                     lo[2] + std::sqrt(2.0) * r * k};
                if (keep(p)) Append(p, r, type, group);
            }
    }
    return true;
}

// Captures the two axis points as pointers, so the returned test is good only while the creator's
// arguments live.
auto In_Cylinder(const double e1[3], const double e2[3], double r1, double r2) {
    return [=](const double* p) {
        return Is_Point_In_Cylinder(e1[0], e1[1], e1[2], e2[0], e2[1], e2[2], r1, r2, p[0], p[1], p[2]);
    };
}

// The keep test of the box creators, where the region itself is the figure.
bool Keep_All(const double*) {
    return true;
}

// The simple (or, when cross, the staggered) lattice points of the region that keep(point) keeps.
template <class Keep>
bool Lattice_Points(bool cross, int32_t group, int32_t type, double rad, const double lo[3],
                    const double hi[3], Keep keep) {
    return cross ? Cross_Points(group, type, rad, lo, hi, keep)
                 : Regular_Points(group, type, rad, lo, hi, keep);
}

// A lattice of particles in the box, or in the cylinder; the staggered one first limits the
// detection tolerance by the radius.
int Box_Lattice(bool cross, int32_t group, int32_t type, double rad, const double x[2], const double y[2],
                const double z[2]) {
    return All_Or_Nothing([&] {
        if (!Check_Type(type) || !Check_Radius(rad)) return -1;
        if (cross) Ball_Limit_Tolerance_By_Radius(rad);
        // Comes before the first particle is appended, so a region too large for the grid is
        // refused with Balls untouched.
        if (!Box_Grid(x, y, z, rad, type)) return -1;
        const double lo[3] = {x[0], y[0], z[0]}, hi[3] = {x[1], y[1], z[1]};
        if (!Lattice_Points(cross, group, type, rad, lo, hi, Keep_All)) return -1;
        Ball_Creation_Epilogue(false);
        return 0;
    });
}

int Cylinder_Lattice(bool cross, int32_t group, int32_t type, double rad, const double end1[3],
                     const double end2[3], double fRad1, double fRad2) {
    return All_Or_Nothing([&] {
        if (!Check_Type(type) || !Check_Radius(rad) || !Check_Axis(end1, end2)) return -1;
        if (cross) Ball_Limit_Tolerance_By_Radius(rad);
        double lo[3], hi[3];
        if (!Cylinder_Grid(end1, end2, fRad2, rad, type, lo, hi)) return -1;
        // lo and hi are the enclosing box from Cylinder_Grid; In_Cylinder picks the lattice points
        // between the inner and outer radius.
        if (!Lattice_Points(cross, group, type, rad, lo, hi, In_Cylinder(end1, end2, fRad1, fRad2)))
            return -1;
        Ball_Creation_Epilogue(false);
        return 0;
    });
}

double Unit_Draw() {
    return Kernel_Rand_Unit();
}

// The 27-cell overlap test of a candidate against the particles registered in the grid.
bool Overlaps(const double c[3], double r, double embed) {
    // One cell to each side is enough because a cell is at least as long as the largest distance
    // at which two particles conflict. For radmax = 1 and embed = -0.5 that distance is 2.5, and
    // the creators build the grid for radius 1.5, that is, cells of at least 3.
    const CellGrid& g = ParticleCellGrid;
    int32_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        // The index may fall outside the grid. Clipping keeps the loops within Cells, and far
        // outside lo ends up above hi, so that nothing is visited: index -3 gives 0 and -2.
        const int32_t idx = Particle_Cell_Index(g, a, c[a]);
        lo[a] = std::max(idx - 1, 0);
        hi[a] = std::min(idx + 1, g.CellNum[a] - 1);
    }
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z)
                for (const int32_t j : g.Cells[x][y][z].ParticleIds) {
                    const Ball& b = Balls[j];
                    // A positive embed lets particles overlap by that much, a negative one demands
                    // a gap: two radii of 1 with embed 0.1 conflict below a distance of 1.9. At
                    // exactly the limit the candidate is accepted.
                    if (Distance3(c, b.Centroid) < r + b.Rad - embed) return true;
                }
    return false;
}

// Enters one particle in its cell, which spares a new mapping after every placement. A centre
// outside the grid is left out.
void Register(int32_t index) {
    CellGrid& g = ParticleCellGrid;
    int32_t c[3];
    for (int a = 0; a < 3; ++a) {
        c[a] = Particle_Cell_Index(g, a, Balls[index].Centroid[a]);
        if (c[a] < 0 || c[a] >= g.CellNum[a]) return;
    }
    g.Cells[c[0]][c[1]][c[2]].ParticleIds.push_back(index);
}

void Progress_Line() {
    // Counts all live particles, not just those of this run, so the line appears as the total
    // passes each 1000.
    if (Balls.size() % 1000 != 0) return;
    Message_Buffer += tovrix::FormatC(Kernel_Tr("Particle %d is created!\r\n", "第 %d 个颗粒创建完毕!\r\n"),
                                      static_cast<int>(Balls.size()));
    Flush_Message_To_Host();
}

bool Check_Random_Args(int32_t type, double radmin, double radmax) {
    if (!Check_Type(type) || !Check_Radius(radmin) || !Check_Radius(radmax)) return false;
    return radmin <= radmax
               ? true
               : Refuse(Kernel_Tr("Error! The smallest particle radius should not exceed the largest one.",
                                  "错误! 最小颗粒半径不应超过最大颗粒半径。"));
}

// The names must match exactly, in lower case; a null name counts as unknown.
bool Random_Law_Known(const char* name) {
    return name && (std::strcmp(name, "uniform") == 0 || std::strcmp(name, "normal") == 0 ||
                    std::strcmp(name, "weibull") == 0);
}

// Rejection sampling of the box lo..hi (the generation grid already built): centres keep radmax
// from the faces, keep(centre) rejects a centre outside the figure. Ends at the target count,
// after Rejection_Limit rejections in a row or on a break.
template <class Keep>
void Random_Fill(int32_t totalNo, int32_t group, int32_t type, double radmin, double radmax, double embed,
                 const double lo[3], const double hi[3], Keep keep) {
    // A stop left by an earlier refusal does not end this run; a break during it does.
    Stop_Cal = 0;
    // Seeded from the clock, so repeated runs with the same arguments give different packings.
    Kernel_Srand_From_Clock();
    // The target is a total that includes the particles already there; a negative request counts
    // as 0 and the loop does not start.
    const std::size_t target = Balls.size() + static_cast<std::size_t>(std::max(totalNo, 0));
    int32_t rejected = 0;
    while (Balls.size() < target && rejected < Rejection_Limit && !Stop_Cal) {
        double c[3];
        // With a box from 0 to 10 and radmax = 1 the draw is scaled by 8 and shifted by 1, giving
        // centres from 1 to 9. The margin is radmax even for a smaller particle, as the radius is
        // drawn afterwards.
        for (int a = 0; a < 3; ++a) c[a] = Unit_Draw() * (hi[a] - lo[a] - 2.0 * radmax) + lo[a] + radmax;
        const double r =
            std::fabs(radmax - radmin) < 1e-6 ? radmax : Unit_Draw() * (radmax - radmin) + radmin;
        // Set before the tests, which must see the point where the disc will really lie.
        if (type == 1) c[2] = 0.0;
        if (!keep(c) || Overlaps(c, r, embed)) {
            ++rejected;
        } else {
            Append(c, r, type, group);
            // Must follow Append, which gives the particle its index, and precede the next
            // Overlaps call.
            Register(static_cast<int32_t>(Balls.size() - 1));
            // The limit applies to failures in a row, so a slow but advancing packing goes on.
            rejected = 0;
            Progress_Line();
        }
        JUDGE_IF_STOP_KERNEL();
    }
}

// A random packing that ends short of its count says how many it placed.
void Report_Short_Fill(std::size_t before, int32_t asked) {
    // before is the size of Balls ahead of the fill, so particles of earlier creations do not
    // count as placed.
    const std::size_t placed = Balls.size() - before;
    if (asked <= 0 || placed >= static_cast<std::size_t>(asked)) return;
    Message_Buffer += tovrix::FormatC(
        Stop_Cal ? "Only %d of the %d particles asked for were placed: the creation was stopped.\r\n"
                 : "Only %d of the %d particles asked for were placed: no room was found for the next one "
                   "in %d tries.\r\n",
        static_cast<int>(placed), asked, Rejection_Limit);
    Flush_Message_To_Host();
}

}  // namespace

void Ball_Limit_Tolerance_By_Radius(double rad) {
    // Only ever lowers the tolerance, and only in the automatic mode: rad = 0.5 caps it at 0.005,
    // and a smaller value already set stays.
    if (If_ContTol_Auto_C == 1 && 0.01 * rad < Contact_Detect_Tol) Contact_Detect_Tol = 0.01 * rad;
}

// Closes a creation: reports, remakes the mapping, then finds contacts. The count and size in the
// message cover all live particles, not only the new ones.
void Ball_Creation_Epilogue(bool pairText) {
    double size = 0.0;
    for (const Ball& b : Balls) size += Ball_Size(b);
    const int count = static_cast<int>(Balls.size());
    Message_Buffer +=
        pairText
            ? tovrix::FormatC(Kernel_Text(Msg_Particles_Generated), count, size)
            : tovrix::FormatC(Kernel_Tr("%d particles are created; the particle area/volume is %5.5e!\r\n",
                                        "共创建颗粒%d个, 颗粒面积/体积为%5.5e!\r\n"),
                              count, size);
    Flush_Message_To_Host();
    // Remade ahead of the contact searches, since the grid standing until now was built for the
    // creator's region.
    DEM_Cell_Mapping();
    // PCMM triangles that have stepped take the new particles in themselves.
    if (Ball_PCMM_Keeps_Store())
        Ball_PCMM_Build();
    else
        DEM_Find_Initial_PP_Contact_Reported();
    DEM_Find_PB_Contact_Initial();
    kelmor::Call_Hook<kelmor::Hook::RigidFace_Find_PF_Contact>();
    kelmor::Call_Hook<kelmor::Hook::Set_Mesh_To_Host>();
}

extern "C" {

int Ball_SingleCreat(int32_t group, int32_t type, double rad, const double centre[3]) {
    return All_Or_Nothing([&] {
        if (!Check_Type(type) || !Check_Radius(rad)) return -1;
        double lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            lo[a] = centre[a] - rad;
            hi[a] = centre[a] + rad;
        }
        // The grid is not searched here: a single particle is placed without an overlap test. The
        // call still refuses a grid that is too large and raises Max_Particle_Diameter where
        // needed.
        if (!Generation_Grid(lo, hi, rad, type)) return -1;
        Append(centre, rad, type, group);
        Ball_Creation_Epilogue(false);
        return 0;
    });
}

int Ball_LineCreat(int32_t group, int32_t type, int32_t totalP, const double p1[3], const double p2[3]) {
    return All_Or_Nothing([&] {
        if (!Check_Type(type)) return -1;
        const int32_t n = std::max(totalP, 2);
        if (!Check_Lattice_Size(n)) return -1;
        double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        const double length = std::sqrt(Dot3(d, d));
        if (!(length > 0.0)) {
            Kernel_MessageBox(Kernel_Tr("Error! The two end points of the particle line coincide.",
                                        "错误! 颗粒线的两个端点重合。"));
            return -1;
        }
        for (double& v : d) v /= length;
        // The radius follows from the spacing, so that neighbours touch: a length of 10 with 11
        // particles gives 0.5, with the first and last centres on the end points.
        const double rad = length / (n - 1) / 2.0;
        if (!Check_Radius(rad)) return -1;  // ends too far apart for a finite length
        double lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(p1[a], p2[a]) - rad;
            hi[a] = std::max(p1[a], p2[a]) + rad;
        }
        if (!Generation_Grid(lo, hi, rad, type)) return -1;
        // Each centre is worked out from p1 afresh, so rounding does not build up along the line.
        for (int32_t k = 0; k < n; ++k) {
            const double p[3] = {p1[0] + 2.0 * rad * k * d[0], p1[1] + 2.0 * rad * k * d[1],
                                 p1[2] + 2.0 * rad * k * d[2]};
            Append(p, rad, type, group);
        }
        Ball_Creation_Epilogue(false);
        return 0;
    });
}

int Ball_CircleCreat(int32_t group, int32_t type, double rad, int32_t totalNo, const double origin[3],
                     const double normal[3], double circleRad) {
    return All_Or_Nothing([&] {
        if (!Check_Type(type) || !Check_Radius(rad)) return -1;
        // A count below 1 places no particle; the epilogue still runs.
        if (!Check_Lattice_Size(totalNo)) return -1;
        Ball_Limit_Tolerance_By_Radius(rad);
        double lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            lo[a] = origin[a] - circleRad;
            hi[a] = origin[a] + circleRad;
        }
        if (!Generation_Grid(lo, hi, rad, type)) return -1;
        double n[3] = {normal[0], normal[1], normal[2]};
        const double nl = std::sqrt(Dot3(n, n));
        double axis[3] = {0, 0, 0}, angle = 0.0;
        if (nl > 0.0) {
            for (double& v : n) v /= nl;
            // Rounding can leave n[2] just beyond 1, where acos would give NaN.
            angle = std::acos(std::clamp(n[2], -1.0, 1.0));
            const double z[3] = {0, 0, 1};
            // The circle is laid out in the xy plane and turned about z x n: a normal of (1, 0, 0)
            // gives the axis (0, 1, 0) and 90 degrees. A zero normal leaves it in the xy plane.
            Cross3(z, n, axis);
        }
        const double al = std::sqrt(Dot3(axis, axis));
        for (int32_t k = 0; k < totalNo; ++k) {
            // Dividing by totalNo keeps the last particle off the first: 4 particles stand at 0,
            // 90, 180 and 270 degrees.
            const double t = 2.0 * Pi * k / totalNo;
            double p[3] = {circleRad * std::cos(t), circleRad * std::sin(t), 0.0};
            // For a normal along -z the angle is Pi but the axis has no length; the turn is
            // skipped, and the circle already lies in the right plane.
            if (angle != 0.0 && al > 0.0) {
                double q[3];
                Rotate_Point_About_Axis(angle, axis[0] / al, axis[1] / al, axis[2] / al, p, q);
                for (int a = 0; a < 3; ++a) p[a] = q[a];
            }
            const double c[3] = {origin[0] + p[0], origin[1] + p[1], origin[2] + p[2]};
            Append(c, rad, type, group);
        }
        Ball_Creation_Epilogue(false);
        return 0;
    });
}

int Ball_RegularCreat(int32_t group, int32_t type, double rad, const double x[2], const double y[2],
                      const double z[2]) {
    return Box_Lattice(false, group, type, rad, x, y, z);
}

int Ball_RegularCreat_Cylinder(int32_t group, int32_t type, double rad, const double end1[3],
                               const double end2[3], double fRad1, double fRad2) {
    return Cylinder_Lattice(false, group, type, rad, end1, end2, fRad1, fRad2);
}

int Ball_CrossCreat(int32_t group, int32_t type, double rad, const double x[2], const double y[2],
                    const double z[2]) {
    return Box_Lattice(true, group, type, rad, x, y, z);
}

int Ball_CrossCreat_Cylinder(int32_t group, int32_t type, double rad, const double end1[3],
                             const double end2[3], double fRad1, double fRad2) {
    return Cylinder_Lattice(true, group, type, rad, end1, end2, fRad1, fRad2);
}

int Ball_Creat(int32_t totalNo, int32_t group, int32_t type, double radmin, double radmax, double embed,
               const double x[2], const double y[2], const double z[2]) {
    return All_Or_Nothing([&] {
        if (!Check_Random_Args(type, radmin, radmax)) return -1;
        // The smallest radius is used, as it gives the tightest limit.
        Ball_Limit_Tolerance_By_Radius(radmin);
        // A negative embed asks for a gap, so the cells are widened by it; otherwise Overlaps
        // could miss a neighbour two cells away.
        if (!Box_Grid(x, y, z, embed < 0.0 ? radmax - embed : radmax, type)) return -1;
        const double lo[3] = {x[0], y[0], z[0]}, hi[3] = {x[1], y[1], z[1]};
        const std::size_t before = Balls.size();
        Random_Fill(totalNo, group, type, radmin, radmax, embed, lo, hi, Keep_All);
        Report_Short_Fill(before, totalNo);
        Ball_Creation_Epilogue(true);
        return 0;
    });
}

int Ball_Creat_Cylinder(int32_t totalNo, int32_t group, int32_t type, double radmin, double radmax,
                        double embed, const double end1[3], const double end2[3], double fRad1,
                        double fRad2) {
    return All_Or_Nothing([&] {
        if (!Check_Random_Args(type, radmin, radmax) || !Check_Axis(end1, end2)) return -1;
        Ball_Limit_Tolerance_By_Radius(radmin);
        double lo[3], hi[3];
        if (!Cylinder_Grid(end1, end2, fRad2, embed < 0.0 ? radmax - embed : radmax, type, lo, hi)) return -1;
        const std::size_t before = Balls.size();
        // The inner radius is held to at most the outer one. The test looks at the centre alone,
        // so a particle may reach past the cylinder's surface.
        Random_Fill(totalNo, group, type, radmin, radmax, embed, lo, hi,
                    In_Cylinder(end1, end2, std::min(fRad1, fRad2), fRad2));
        Report_Short_Fill(before, totalNo);
        Ball_Creation_Epilogue(true);
        return 0;
    });
}

int Ball_Creat_Super(int32_t totalNo, int32_t group, int32_t type, const char* randomName, double pra1,
                     double pra2, double embed, const double x[2], const double y[2], const double z[2]) {
    return All_Or_Nothing([&] {
        if (!Check_Type(type)) return -1;
        // An unknown law gets the generator's own message and places nothing.
        if (!Random_Law_Known(randomName)) {
            random_value_generator(randomName ? randomName : "", pra1, pra2);
            return -1;
        }
        Ball_Limit_Tolerance_By_Radius(pra1);
        const double lo[3] = {x[0], y[0], z[0]}, hi[3] = {x[1], y[1], z[1]};
        Stop_Cal = 0;
        Kernel_Srand_From_Clock();
        const std::size_t before = Balls.size();
        const std::size_t target = Balls.size() + static_cast<std::size_t>(std::max(totalNo, 0));
        // The grid is rebuilt only when a radius needs wider cells; the placements are the same.
        double gridRad = -1.0;
        while (Balls.size() < target && !Stop_Cal) {
            // A law such as the normal one can draw a radius of zero or less; the floor keeps it
            // positive.
            const double r = std::max(random_value_generator(randomName, pra1, pra2), 1e-8);
            const double need = embed < 0.0 ? r - embed : r;
            // Building the grid raises Max_Particle_Diameter to 2 need, so later radii up to that
            // reuse it: after 0.5, a radius of 0.4 needs no new grid and 0.6 does. The new grid
            // takes in the particles placed so far.
            if (gridRad < 0.0 || 2.0 * need > Max_Particle_Diameter) {
                // A refused grid ends the packing, not the command: particles already placed stay
                // and go through the epilogue.
                if (!Box_Grid(x, y, z, need, type)) break;
                gridRad = need;
            }
            bool placed = false;
            // The radius is kept through all tries. Drawing a new one after each failure would
            // favour small particles and bend the requested distribution.
            for (int32_t tries = 0; tries < Rejection_Limit && !placed; ++tries) {
                double c[3];
                // Centres range over the whole box, without the radius margin of Random_Fill, so
                // particles may stick out through the faces.
                for (int a = 0; a < 3; ++a) c[a] = Unit_Draw() * (hi[a] - lo[a]) + lo[a];
                if (type == 1) c[2] = 0.0;
                if (Overlaps(c, r, embed)) continue;
                Append(c, r, type, group);
                Register(static_cast<int32_t>(Balls.size() - 1));
                Progress_Line();
                placed = true;
            }
            if (!placed) break;
            JUDGE_IF_STOP_KERNEL();
        }
        Report_Short_Fill(before, totalNo);
        Ball_Creation_Epilogue(true);
        return 0;
    });
}

int Ball_Creat_Random_In_Box(int32_t totalNo, int32_t group, int32_t type, double radmin, double radmax,
                             double embed, const double x[2], const double y[2], const double z[2]) {
    return All_Or_Nothing([&] {
        if (!Check_Random_Args(type, radmin, radmax)) return -1;
        if (!Box_Grid(x, y, z, embed < 0.0 ? radmax - embed : radmax, type)) return -1;
        const double lo[3] = {x[0], y[0], z[0]}, hi[3] = {x[1], y[1], z[1]};
        // No epilogue follows: contacts are not searched, the host is not updated and the
        // generation grid stays in place, all of which is left to the caller. Contact_Detect_Tol
        // is not lowered either.
        Random_Fill(totalNo, group, type, radmin, radmax, embed, lo, hi, Keep_All);
        return 0;
    });
}

}  // extern "C"
