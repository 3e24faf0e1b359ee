/*
 * Turns the contact forces and displacements of each particle into a stress tensor and two strain
 * numbers, and puts that work off until the result is read. Marking leaves a code in g_pending, or
 * forms the values at once when Elem_Vector is not empty. Settling forms what the code asks for
 * under a mutex, then clears it. The two DEM_Cal passes can also be called directly and do not
 * touch the code.
 */
#include "kernel/particles/particle_stress.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pb_contacts.h"
#include "kernel/particles/pp_forces.h"

namespace {

// Volume for type 2, disc area for every other type: r = 2 gives about 33.51 or 12.57.
double Measure(int32_t type, double r) {
    return type == 2 ? 4.0 / 3.0 * Pi * r * r * r : Pi * r * r;
}

// 0 nothing pending; 1 the strain; 2 the stress and the strain.
std::atomic<int> g_pending{0};
std::mutex g_forming;
uint64_t g_formations = 0;

// With pending 1 this code leaves Stress as it was and renews only the strain.
void Form(int pending) {
    if (pending == 2) DEM_Cal_Particle_Stress();
    DEM_Cal_Particle_Strain();
}

}  // namespace

void Mark_Particle_Stress_Pending(bool stress) {
    const int pending = stress ? 2 : 1;
    if (!Elem_Vector.empty()) {
        g_pending.store(0, std::memory_order_relaxed);
        Form(pending);
        return;
    }
    g_pending.store(pending, std::memory_order_release);
}

// The first test lets readers pass without the lock when nothing is pending. Threads that waited
// for the lock test again and leave, so the work is done once. The mutex is not recursive and the
// code stays set while Form runs, so nothing that Form calls may call this function.
void Settle_Particle_Stress() {
    if (g_pending.load(std::memory_order_acquire) == 0) return;
    const std::lock_guard<std::mutex> lock(g_forming);
    const int pending = g_pending.load(std::memory_order_acquire);
    if (pending == 0) return;
    Form(pending);
    ++g_formations;
    // Cleared only after Form has finished; otherwise another thread could skip the lock and read
    // half-written values.
    g_pending.store(0, std::memory_order_release);
}

void Drop_Pending_Particle_Stress() {
    g_pending.store(0, std::memory_order_release);
}

bool Particle_Stress_Pending() {
    return g_pending.load(std::memory_order_acquire) != 0;
}

uint64_t Particle_Stress_Formations() {
    return g_formations;
}

extern "C" {

void DEM_Cal_Particle_Stress() {
    Settle_PP_Records();
    const int64_t n = static_cast<int64_t>(Balls.size());
    const bool withFaces = If_Cal_FEM_DEM_Evolvement == 0;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (int64_t i = 0; i < n; ++i) {
        Ball& b = Balls[i];
        // Cleared before the size test, so a particle of zero radius ends with zeros and not with
        // old values.
        for (double& s : b.Cold().Stress) s = 0.0;
        const double V0 = Measure(b.Type, b.Rad);
        if (!(V0 > 0.0)) continue;
        // Love's sum with the branch vector R n (n towards the particle centre).
        auto add = [&](const double* normal, const double* f) {
            // A force pushing towards the centre gives a negative diagonal term. With R = 1, V0 =
            // pi, normal (1, 0, 0) and force (pi, 0, 0), M[0][0] is -1.
            double M[3][3];
            for (int l = 0; l < 3; ++l)
                for (int m = 0; m < 3; ++m) M[l][m] = -b.Rad * normal[l] * f[m] / V0;
            b.Cold().Stress[0] += M[0][0];
            b.Cold().Stress[1] += M[1][1];
            b.Cold().Stress[2] += M[2][2];
            b.Cold().Stress[3] += 0.5 * (M[0][1] + M[1][0]);
            b.Cold().Stress[4] += 0.5 * (M[1][2] + M[2][1]);
            b.Cold().Stress[5] += 0.5 * (M[0][2] + M[2][0]);
        };
        for (const PPContact& c : b.PP()) add(c.LocalCoordSystem + 6, c.GlobalForce);
        for (const PFContact& c : b.PFContacts) add(c.LocalCoordSystem + 6, c.GlobalForce);
        if (!withFaces) continue;
        for (const PBContact& c : b.PBContacts) {
            double L[9];
            if (PB_Face_Frame(c, L)) add(L + 6, c.GlobalForce);
        }
    }
}

void DEM_Cal_Particle_Strain() {
    Settle_PP_Records();
    const int64_t n = static_cast<int64_t>(Balls.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(n), kelmor::Team_Medium_Items))
    for (int64_t i = 0; i < n; ++i) {
        Ball& b = Balls[i];
        for (double& s : b.Cold().Strain) s = 0.0;
        const double V0 = Measure(b.Type, b.Rad);
        if (!(V0 > 0.0)) continue;
        double sn = 0.0, ss = 0.0;
        // The mean of one kind of contacts into the sums.
        auto kind = [&](std::size_t k, auto&& frameAndDisp) {
            for (std::size_t j = 0; j < k; ++j) {
                double L[9], g[3], d[3];
                if (!frameAndDisp(j, L, g)) continue;
                Mat3_Mul_Vec(L, g, d);
                // Gives the mean over one kind; a contact without a frame adds nothing but still
                // counts in k. The means of the kinds add up: 0.01 and 0.03 in one kind and 0.01
                // in another give sn = 0.03.
                sn += d[2] / static_cast<double>(k);
                ss += std::sqrt(d[0] * d[0] + d[1] * d[1]) / static_cast<double>(k);
            }
        };
        auto copy = [](const double* from, double* to, int count) {
            for (int a = 0; a < count; ++a) to[a] = from[a];
        };
        kind(b.PP().size(), [&](std::size_t j, double* L, double* g) {
            copy(b.PP()[j].LocalCoordSystem, L, 9);
            copy(b.PP()[j].GlobalDisp, g, 3);
            return true;
        });
        kind(b.PBContacts.size(), [&](std::size_t j, double* L, double* g) {
            copy(b.PBContacts[j].GlobalDisp, g, 3);
            return PB_Face_Frame(b.PBContacts[j], L);
        });
        kind(b.PFContacts.size(), [&](std::size_t j, double* L, double* g) {
            copy(b.PFContacts[j].LocalCoordSystem, L, 9);
            copy(b.PFContacts[j].GlobalDisp, g, 3);
            return true;
        });
        if (b.PP().empty() && b.PBContacts.empty() && b.PFContacts.empty()) continue;
        // For a disc with R = 1 and sn = 0.01 this is 1.01 squared minus 1, or 0.0201.
        b.Cold().Strain[0] = (Measure(b.Type, b.Rad + sn) - V0) / V0;
        b.Cold().Strain[1] = ss / b.Rad;
    }
}

}  // extern "C"
