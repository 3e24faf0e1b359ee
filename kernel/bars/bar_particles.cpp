// Bars with particles. Under Bar_Couple_Type 1 a bar node is bound to the particle that holds it
// and the grout law acts between them; under large displacements failed or unbound nodes look
// for a particle again at the renewal intervals. Under Bar_Couple_Type 2 every particle that
// reaches a bar segment is pushed out of it by a normal penalty force whose reaction the two
// segment nodes share. Bindings are particle positions; they are dropped when the particle store
// is replaced. The passes write bar nodes that several particles or bars reach through ordered
// logs, so a step gives the same numbers on the same thread count.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/bars/bar_contact.h"
#include "kernel/bars/bars.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/particle_cells.h"
#include "kernel/particles/particle_stress.h"

namespace {

// The particle store the bindings were made in.
uint64_t Bound_Epoch = 0;
kelmor::Ordered_Value_Adds Contact_Adds;
std::vector<std::vector<BarCellEntry>> Met_Per_Thread;

int32_t Bar_Loop_Count() {
    return std::min(BarCount, static_cast<int32_t>(BarList.size()));
}

BarNode& Junction(const BarJunction& j) {
    return BarList[static_cast<std::size_t>(j.Bar)].Nodes[static_cast<std::size_t>(j.Node)];
}

int32_t Find_Particle(const double p[3]);
void Ensure_Particle_Grid();

// Bindings made in a replaced particle store (an import, a clear, a restored state) may name other
// particles: every node without pre-tension looks for its particle again.
void Renew_Stale_Bindings() {
    if (Bound_Epoch == Particle_Store_Epoch) return;
    Bound_Epoch = Particle_Store_Epoch;
    Ensure_Particle_Grid();
    for (BarElement& bar : BarList)
        for (BarNode& n : bar.Nodes) {
            if (n.BoundParticle < 0) continue;
            n.BoundParticle = bar.Model != 0 && n.PreTension == 0.0 ? Find_Particle(n.Coord) : -1;
        }
}

const Ball* Bound(const BarNode& n) {
    if (n.BoundParticle < 0 || static_cast<std::size_t>(n.BoundParticle) >= Balls.size()) return nullptr;
    return &Balls[static_cast<std::size_t>(n.BoundParticle)];
}

// The particle whose reach holds p: in the first cell of p's range with a hit, the last hit of
// the cell's list; -1 when none.
int32_t Find_Particle(const double p[3]) {
    if (Balls.empty() || ParticleCellGrid.Cells.empty()) return -1;
    int32_t lo[3], hi[3];
    if (!CellGrid_Search_Range(ParticleCellGrid, p, lo, hi)) return -1;
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z) {
                int32_t found = -1;
                for (int32_t id : CellGrid_GetCellParticles(&ParticleCellGrid, x, y, z)) {
                    if (id < 0 || static_cast<std::size_t>(id) >= Balls.size()) continue;
                    const Ball& b = Balls[static_cast<std::size_t>(id)];
                    if (Distance3(p, b.Centroid) <= Contact_Detect_Tol + b.Rad) found = id;
                }
                if (found >= 0) return found;
            }
    return -1;
}

void Ensure_Particle_Grid() {
    if (!Balls.empty() && ParticleCellGrid.Cells.empty()) DEM_Cell_Mapping();
}

// The range of bar cells a particle at c (radius r) searches; false when it lies outside.
bool Particle_Bar_Cells(const double c[3], double r, int32_t lo[3], int32_t hi[3]) {
    const double t = Particle_Cal_Type == 2 ? PCMM_Elem_Tol : Contact_Detect_Tol;
    return Bar_Search_Cells(c, r + 2 * t, lo, hi);
}

}  // namespace

void Bar_Bind_Nodes_To_Particles(int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= BarList.size() || Balls.empty()) return;
    BarElement& bar = BarList[static_cast<std::size_t>(i)];
    if (bar.Model == 0) return;
    Renew_Stale_Bindings();
    Ensure_Particle_Grid();
    for (BarNode& n : bar.Nodes) {
        if (n.PreTension != 0.0) continue;
        n.BoundParticle = Find_Particle(n.Coord);
    }
}

namespace {

// Binds the nodes of every live bar to the particles around them: every node without a
// pre-tension, or (loose) only those whose grout failed or that hold no particle.
void Rebind_Particles(bool loose) {
    if (Balls.empty() || BarCount <= 0) return;
    Renew_Stale_Bindings();
    for (int32_t b = 0; b < Bar_Loop_Count(); ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model == 0) continue;
        for (BarNode& n : bar.Nodes) {
            if (loose && n.GroutFailType == 0 && n.BoundParticle != -1) continue;
            if (n.PreTension != 0.0) continue;
            n.BoundParticle = Find_Particle(n.Coord);
        }
    }
}

}  // namespace

void Bar_Rebind_Particles() {
    Rebind_Particles(true);
}

void Bar_Rebind_Particles_All() {
    Rebind_Particles(false);
}

void Bar_Particle_Grout() {
    if (Balls.empty()) return;
    Renew_Stale_Bindings();
    const int32_t count = Bar_Loop_Count();
    // The bond forces per node in parallel (each bar writes its own nodes) ...
#pragma omp parallel for schedule(static, 1) num_threads(kelmor::Team_Size(count, kelmor::Team_Heavy_Items))
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model <= 0 || bar.Type >= Bar_BlastHole1) continue;
        for (int32_t k = 0; k < bar.TotalNode; ++k) {
            BarNode& n = bar.Nodes[static_cast<std::size_t>(k)];
            n.OwnForce[0] = n.OwnForce[1] = n.OwnForce[2] = 0.0;
            const Ball* p = Bound(n);
            if (!p) continue;
            double d[3];
            for (int j = 0; j < 3; ++j) d[j] = n.DeltDisp[j] - p->DeltDisp[j];
            Bar_Grout_Force(n, bar.Segments[static_cast<std::size_t>(Bar_Node_Segment(bar, k))],
                            Bar_Node_Bond_Length(bar, k), d, bar.Model, 2, n.OwnForce);
        }
    }
    // ... then given to the nodes, their junctions and the particles in bar order.
    for (int32_t b = 0; b < count; ++b) {
        BarElement& bar = BarList[static_cast<std::size_t>(b)];
        if (bar.Model <= 0 || bar.Type >= Bar_BlastHole1) continue;
        for (BarNode& n : bar.Nodes) {
            if (!Bound(n)) continue;
            Ball& p = Balls[static_cast<std::size_t>(n.BoundParticle)];
            for (int j = 0; j < 3; ++j) {
                n.InternalForce[j] -= n.OwnForce[j];
                p.InternalForce[j] += n.OwnForce[j];
            }
            for (const BarJunction& jn : n.JunctionNodes)
                for (int j = 0; j < 3; ++j) Junction(jn).InternalForce[j] -= n.OwnForce[j];
        }
    }
}

void Bar_Particle_Contact() {
    const BarCellGridData& g = BarCellGrid;
    if (Balls.empty() || g.Cells.empty()) return;
    const long count = static_cast<long>(Balls.size());
    const int threads = kelmor::Team_Size(count, kelmor::Team_Medium_Items);
    Contact_Adds.Begin(threads);
    if (Met_Per_Thread.size() < static_cast<std::size_t>(threads))
        Met_Per_Thread.resize(static_cast<std::size_t>(threads));
    Ball* balls = Balls.data();
    const bool listedInMany = Contact_Search_Method != 1;  // by midpoint a segment has one cell
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel num_threads(threads) if (threads > 1)
    {
        const int t = omp_get_thread_num();
        std::vector<BarCellEntry>& met = Met_Per_Thread[static_cast<std::size_t>(t)];
        auto add = [&](BarNode& n, double s, const double F[3]) {
            for (int c = 0; c < 3; ++c) Contact_Adds.Add(t, &n.InternalForce[c], s * F[c]);
            for (const BarJunction& jn : n.JunctionNodes) {
                BarNode& other = Junction(jn);
                for (int c = 0; c < 3; ++c) Contact_Adds.Add(t, &other.InternalForce[c], s * F[c]);
            }
        };
#pragma omp for schedule(static)
        for (long i = 0; i < count; ++i) {
            if (failure.Failed()) continue;
            try {
                Ball& p = balls[i];
                if (!Ball_Is_Live(p)) continue;
                int32_t lo[3], hi[3];
                if (!Particle_Bar_Cells(p.Centroid, p.Rad, lo, hi)) continue;
                met.clear();
                for (int32_t x = lo[0]; x <= hi[0]; ++x)
                    for (int32_t y = lo[1]; y <= hi[1]; ++y)
                        for (int32_t z = lo[2]; z <= hi[2]; ++z)
                            for (const BarCellEntry& entry : g.Cells[Bar_Cell_Number(x, y, z)]) {
                                if (entry.Bar < 0 || entry.Bar >= static_cast<int32_t>(BarList.size()))
                                    continue;
                                BarElement& bar = BarList[static_cast<std::size_t>(entry.Bar)];
                                if (entry.Seg < 0 || entry.Seg + 1 >= static_cast<int32_t>(bar.Nodes.size()))
                                    continue;
                                BarNode& nA = bar.Nodes[static_cast<std::size_t>(entry.Seg)];
                                BarNode& nB = bar.Nodes[static_cast<std::size_t>(entry.Seg) + 1];
                                double F[3], shareA;
                                if (!Bar_Node_Segment_Force(p.Centroid, p.Rad, p.Kn, nA.Coord, nB.Coord, F,
                                                            &shareA))
                                    continue;
                                // A segment listed in several cells (search by box) pushes the
                                // particle once: the segments met so far are its few contacts.
                                if (listedInMany) {
                                    if (std::find_if(met.begin(), met.end(), [&](const BarCellEntry& m) {
                                            return m.Bar == entry.Bar && m.Seg == entry.Seg;
                                        }) != met.end())
                                        continue;
                                    met.push_back(entry);
                                }
                                for (int c = 0; c < 3; ++c) p.InternalForce[c] -= F[c];
                                add(nA, shareA, F);
                                add(nB, 1.0 - shareA, F);
                            }
            } catch (...) {
                failure.Capture();
            }
        }
    }
    failure.Rethrow();
    Contact_Adds.Apply();
}

// The pre-tension's reaction on a bound particle.
void Bar_Particle_PreTension(const BarNode& n, const double p[3]) {
    if (n.BoundParticle < 0) return;
    Renew_Stale_Bindings();
    if (!Bound(n)) return;
    Ball& b = Balls[static_cast<std::size_t>(n.BoundParticle)];
    for (int j = 0; j < 3; ++j) b.InternalForce[j] += p[j];
}

const double* Bar_Particle_Stress(const BarNode& n) {
    const Ball* b = Bound_Epoch == Particle_Store_Epoch ? Bound(n) : nullptr;
    if (b) Settle_Particle_Stress();
    return b ? b->Cold().Stress : nullptr;
}
