// The particle store and the module's lifecycle: reset to load values, its clear-all step and
// the hooks through which other modules count, locate and bound the particles.
#include "kernel/particles/ball.h"

#include <cmath>
#include <limits>

#include "kernel/contacts/cell_grid.h"
#include "kernel/core/modules.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/particle_stress.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/particles/pp_laws.h"

std::vector<Ball> Balls;
double Max_Particle_Diameter = 0.0;
double MaxMoveSinceSearch = 0.0;
uint8_t If_Par_Quiet_Bound = 0;
uint64_t Particle_Store_Epoch = 0;

void Ball_Make_Search_Due(Ball& b) {
    // The largest double exceeds any finite tolerance. The store-wide maximum is raised with it,
    // since it must not lie below a live particle's own SearchDisp.
    b.SearchDisp = std::numeric_limits<double>::max();
    MaxMoveSinceSearch = b.SearchDisp;
}

namespace {

void Release_Store() {
    // The count goes up even when the store is already empty, so indices taken before a clear can
    // be told from those taken after it.
    ++Particle_Store_Epoch;
    Drop_Pending_Particle_Stress();
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<Ball>().swap(Balls);
    // The cells hold particle positions, which mean nothing once the store is empty.
    GridCellRows().swap(ParticleCellGrid.Cells);
    ParticleCellGrid = CellGrid();
    MaxMoveSinceSearch = 0.0;
}

// Clear-all: every contact list, then the store; the next model's cells are sized by its own
// particles.
void Particle_Clear() {
    for (Ball& b : Balls) std::vector<PPContact>().swap(b.PPList());
    Release_Store();
    If_Par_Quiet_Bound = 0;
    Max_Particle_Diameter = 0.0;
}

void Particle_Reset_To_Load() {
    Particle_Clear();
}

// Ended particles are counted too, because they keep their position; this is the bound for the
// index of Centre and Host_Record, whereas Live_Count leaves out those with Model 0.
uint64_t Record_Count() {
    return Balls.size();
}

int Live_Count() {
    int n = 0;
    for (const Ball& b : Balls) n += Ball_Is_Live(b) ? 1 : 0;
    return n;
}

bool Centre(uint64_t index, double centre[3]) {
    if (index >= Balls.size()) return false;
    for (int a = 0; a < 3; ++a) centre[a] = Balls[index].Centroid[a];
    return true;
}

// Gives the reference centre Centroid0, not the current one that Centre returns. On an index past
// the end the outputs stay untouched.
bool Host_Record(uint64_t index, double centre[3], double* radius, int32_t* group) {
    if (index >= Balls.size()) return false;
    const Ball& b = Balls[index];
    for (int a = 0; a < 3; ++a) centre[a] = b.Cold().Centroid0[a];
    *radius = b.Rad;
    *group = b.Group;
    return true;
}

// Only widens the box it is given, by the centres without their radii; the caller sets the
// starting bounds, and an empty store leaves them as they are.
void Extend_Box(double lower[3], double upper[3]) {
    for (const Ball& b : Balls)
        for (int a = 0; a < 3; ++a) {
            if (b.Centroid[a] < lower[a]) lower[a] = b.Centroid[a];
            if (b.Centroid[a] > upper[a]) upper[a] = b.Centroid[a];
        }
}

// The particles' own extent for the contact grid's memory guard: centre minus and plus radius on
// each axis; a disc's z bounds are 0.
void Extend_Grid_Box(double lower[3], double upper[3]) {
    for (const Ball& b : Balls)
        for (int a = 0; a < 3; ++a) {
            const bool flat = a == 2 && b.Type == 1;
            const double lo = flat ? 0.0 : b.Centroid[a] - b.Rad, hi = flat ? 0.0 : b.Centroid[a] + b.Rad;
            if (lo < lower[a]) lower[a] = lo;
            if (hi > upper[a]) upper[a] = hi;
        }
}

// Scaling to a wanted step: the particles whose own step is too small get mass (type 1) or
// their bonded contacts lose stiffness (type 2).
void Scale_Time_Step(double target, int type) {
    // A particle's own step is sqrt(m / kmax), with kmax the largest stiffness among its contacts.
    // With m = 4 and kmax = 100 that is 0.2; for a target of 0.4, type 1 raises the mass to 0.4 *
    // 0.4 * 100 = 16, and type 2 multiplies the bonded stiffness by 4 / 16 = 0.25, so that kmax
    // falls to 25. Both then give 0.4.
    Forget_PP_Pairs();
    Renew_PP_Law_Values();
    for (Ball& b : Balls) {
        double kmax = -1.0;
        for (const PPContact& c : b.PP()) {
            double kn = c.Kn, kt = c.Kt;
            // An ordinary contact, or a bonded one without its own Kn, takes the two particles'
            // stiffness in series: 1e9 with 1e9 gives 5e8.
            if (c.IfIniContact != 1 || kn == -1.0) {
                const Ball& o = Balls[c.NeighbourID];
                kn = 1.0 / (1.0 / b.Kn + 1.0 / o.Kn);
                kt = 1.0 / (1.0 / b.Kt + 1.0 / o.Kt);
            }
            kmax = std::fmax(kmax, std::fmax(kn, kt));
        }
        const double m = b.Mass;
        // A particle without contacts still has kmax = -1 and is skipped, as is one without a
        // positive mass or whose step already reaches the target. Written as negations, the tests
        // also skip NaN values.
        if (!(kmax > 0.0) || !(m > 0.0) || !(target > std::sqrt(m / kmax))) continue;
        if (type == 1) {
            b.Mass = target * target * kmax;
            const double r = b.Rad;
            // The density follows the new mass, so that density times Ball_Size still gives the
            // mass; a disc counts per unit thickness.
            b.Cold().Density = b.Mass / (b.Type == 1 ? Pi * r * r : 4.0 / 3.0 * Pi * r * r * r);
        } else if (type == 2) {
            const double f = m / (target * target * kmax);
            for (PPContact& c : b.PP())
                if (c.IfIniContact == 1 && c.Kn != -1.0) {
                    // Only contacts with their own stiffness are scaled, as the others derive
                    // theirs from the particles, which other contacts share.
                    c.Kn *= f;
                    c.Kt *= f;
                }
        }
    }
}

}  // namespace

Ball Ball_Make(const double centre[3], double rad, int32_t type, int32_t group) {
    Ball b;
    // Current and reference centre start equal, so the particle begins undisplaced. Mass,
    // stiffness and strength keep the record's -1 defaults until the creator fills them in.
    for (int a = 0; a < 3; ++a) b.Centroid[a] = b.Cold().Centroid0[a] = centre[a];
    if (type == 1) b.Centroid[2] = b.Cold().Centroid0[2] = 0.0;
    b.Rad = rad;
    b.Type = type;
    b.Group = group;
    return b;
}

double Ball_Size(const Ball& b) {
    const double r = b.Rad;
    if (b.Type == 1) return Pi * r * r;
    if (b.Type == 2) return 4.0 / 3.0 * Pi * r * r * r;
    return 0.0;
}

// Connects the store to the rest of the kernel: other modules reach the functions above through
// these hooks, so a changed signature has to match its hook's type.
KELMOR_MODULE(particles) {
    modules.AddLoadReset("particles", &Particle_Reset_To_Load);
    modules.SetClearStep(kelmor::ClearSlot::Particles, &Particle_Clear);
    modules.SetHook<kelmor::Hook::Particle_Record_Count>(&Record_Count);
    modules.SetHook<kelmor::Hook::Particle_Centre>(&Centre);
    modules.SetHook<kelmor::Hook::Particle_Host_Record>(&Host_Record);
    modules.SetHook<kelmor::Hook::CellGrid_Particle_Count>(&Live_Count);
    modules.SetHook<kelmor::Hook::BoundingBox_Extend_By_Particles>(&Extend_Box);
    modules.SetHook<kelmor::Hook::CellGrid_Extend_By_Particles>(&Extend_Grid_Box);
    modules.SetHook<kelmor::Hook::TimeStepScale_Particles>(&Scale_Time_Step);
}
