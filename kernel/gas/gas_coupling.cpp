// Coupling of the gas grid to the block elements and particles: the cells whose centres an
// element or a particle covers are solid; exposed element faces and particles are linked to the
// gas cells in front of them, and those cells' pressures load the block nodes (A p n per face
// vertex) and the particles ((a / m) sum of p d over their m cells). The cover tests look only
// at the candidates of the kernel's cell grids; the links are found in a small box of gas cells
// around each vertex or particle.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/blocks/block_element.h"
#include "kernel/blocks/block_node.h"
#include "kernel/blocks/element_geometry.h"
#include "kernel/blocks/node_sums.h"
#include "kernel/contacts/cell_grid.h"
#include "kernel/contacts/contact_spring.h"
#include "kernel/core/modules.h"
#include "kernel/core/ordered_sums.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/gas/shock_wave_solver.h"
#include "kernel/particles/ball.h"

namespace {

bool Block_Covers(const double p[3]) {
    int32_t lo[3], hi[3];
    if (!CellGrid_Search_Range(BlockCellGrid, p, lo, hi)) return false;
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z)
                for (const BlockElement* e : BlockCellGrid.Cells[x][y][z].Elems) {
                    // A killed element (no model) stays in the grid until its next renewal.
                    if (!e || e->IfUsed != 1 || e->Model == 0) continue;
                    if (Elem_Contains_Point(e, p)) return true;
                    for (int32_t m = 0; m < e->TotalFace; ++m) {
                        const ElemFace& f = e->Faces[m];
                        if (Point_Plane_Distance(p, f.Centroid(), f.Normal()) <= Contact_Detect_Tol &&
                            Elem_Face_Contains_Projection(e, m, p))
                            return true;
                    }
                }
    return false;
}

bool Particle_Covers(const double p[3]) {
    int32_t lo[3], hi[3];
    if (!CellGrid_Search_Range(ParticleCellGrid, p, lo, hi)) return false;
    const std::size_t count = Balls.size();
    for (int32_t x = lo[0]; x <= hi[0]; ++x)
        for (int32_t y = lo[1]; y <= hi[1]; ++y)
            for (int32_t z = lo[2]; z <= hi[2]; ++z)
                for (int32_t id : ParticleCellGrid.Cells[x][y][z].ParticleIds) {
                    if (id < 0 || static_cast<std::size_t>(id) >= count) continue;
                    const Ball& b = Balls[static_cast<std::size_t>(id)];
                    if (b.Model != 0 && Distance3(b.Centroid, p) <= b.Rad) return true;
                }
    return false;
}

bool Covered(const double p[3], bool blocks, bool particles) {
    return (blocks && Block_Covers(p)) || (particles && Particle_Covers(p));
}

// Cells of the gas grid within reach of q on every axis: from trunc((q - reach - x0) / L * n)
// to the same of q + reach, clamped to the grid; the single layer 0 in 2-D.
void Cell_Box(const ShockWaveSolver& s, const double q[3], const double reach[3], int32_t lo[3],
              int32_t hi[3]) {
    const double* x0 = s.Cells[0].Coord;
    for (int k = 0; k < 3; ++k) {
        if (k == 2 && s.Dim != 3) {
            lo[k] = hi[k] = 0;
            continue;
        }
        const double last = s.DivNo[k] - 1;
        auto index = [&](double x) {
            double t = std::trunc((x - x0[k]) / s.Length[k] * s.DivNo[k]);
            if (!(t > 0.0)) t = 0.0;  // also a non-number
            return static_cast<int32_t>(std::min(t, last));
        };
        lo[k] = index(q[k] - reach[k]);
        hi[k] = index(q[k] + reach[k]);
    }
}

// Links of the exposed faces of element e: for each face vertex, the nearest gas cell in front
// of the face within two cell sizes (a nearer solid cell in front hides none).
void Block_Links_Of(const ShockWaveSolver& s, int32_t index, std::vector<BlockGasLink>& out) {
    const BlockElement* e = Elem_Vector[static_cast<std::size_t>(index)];
    if (!e || e->IfUsed != 1 || e->Model == 0 || e->TotalFace <= 0) return;
    const double reach[3] = {2.0 * s.DeltL[0], 2.0 * s.DeltL[1], 2.0 * s.DeltL[2]};
    for (int32_t fi = 0; fi < e->TotalFace; ++fi) {
        const ElemFace& f = e->Faces[fi];
        if (f.NeighborElem) continue;
        if (f.IfFree && f.NodeCount > 0) {
            bool joined = false;
            for (int32_t v = 0; v < f.NodeCount; ++v)
                if (f.Springs()[v] && f.Springs()[v]->InContact == 1) joined = true;
            if (joined) continue;
        }
        for (int32_t v = 0; v < f.NodeCount; ++v) {
            const double* q = e->Nodes[f.Nodes[v]]->Coord();
            int32_t lo[3], hi[3];
            Cell_Box(s, q, reach, lo, hi);
            double best = 1e20;
            int64_t chosen = -1;
            for (int32_t k = lo[2]; k <= hi[2]; ++k)
                for (int32_t j = lo[1]; j <= hi[1]; ++j)
                    for (int32_t i = lo[0]; i <= hi[0]; ++i) {
                        const int64_t c = s.Index(i, j, k);
                        const GasCell& cell = s.Cells[static_cast<std::size_t>(c)];
                        double d[3] = {cell.Coord[0] - f.Centroid()[0], cell.Coord[1] - f.Centroid()[1],
                                       cell.Coord[2] - f.Centroid()[2]};
                        Unit3(d);
                        const double distance = Distance3(cell.Coord, f.Centroid());
                        if (!(Dot3(d, f.Normal()) > 0.0) || !(distance < best) || cell.Solid != 0) continue;
                        chosen = c;
                        best = distance;
                    }
            if (chosen >= 0) out.push_back({index, fi, v, static_cast<int32_t>(chosen), e->Id});
        }
    }
}

// Links of particle i: the gas cells next to it whose face neighbour's centre lies inside it.
void Particle_Links_Of(const ShockWaveSolver& s, int32_t i, std::vector<ParticleGasLink>& out) {
    const Ball& b = Balls[static_cast<std::size_t>(i)];
    if (b.Model == 0) return;
    const double reach[3] = {b.Rad + s.DeltL[0], b.Rad + s.DeltL[1], b.Rad + s.DeltL[2]};
    int32_t lo[3], hi[3];
    Cell_Box(s, b.Centroid, reach, lo, hi);
    const int axes = s.Dim == 3 ? 3 : 2;
    for (int32_t k = lo[2]; k <= hi[2]; ++k)
        for (int32_t j = lo[1]; j <= hi[1]; ++j)
            for (int32_t x = lo[0]; x <= hi[0]; ++x) {
                const int64_t c = s.Index(x, j, k);
                if (s.Cells[static_cast<std::size_t>(c)].Solid != 0) continue;
                const int32_t idx[3] = {x, j, k};
                bool linked = false;
                for (int a = 0; a < axes && !linked; ++a)
                    for (int side = -1; side <= 1 && !linked; side += 2) {
                        int32_t n[3] = {idx[0], idx[1], idx[2]};
                        n[a] += side;
                        if (n[a] < 0 || n[a] >= s.DivNo[a]) continue;
                        const GasCell& next = s.Cells[static_cast<std::size_t>(s.Index(n[0], n[1], n[2]))];
                        if (Distance3(next.Coord, b.Centroid) < b.Rad) linked = true;
                    }
                if (linked) out.push_back({i, static_cast<int32_t>(c)});
            }
}

// The face vertex's node of a link that still names a live element (a model, not killed since
// the link was made) of the same id and a face vertex of it, else null.
BlockNode* Link_Node(const BlockGasLink& l, const ElemFace** face) {
    if (l.ElemIndex < 0 || static_cast<std::size_t>(l.ElemIndex) >= Elem_Vector.size()) return nullptr;
    const BlockElement* e = Elem_Vector[static_cast<std::size_t>(l.ElemIndex)];
    if (!e || e->Id != l.ElemId || e->IfUsed != 1 || e->Model == 0) return nullptr;
    if (l.FaceIndex < 0 || l.FaceIndex >= e->TotalFace) return nullptr;
    const ElemFace& f = e->Faces[l.FaceIndex];
    if (l.VertexIndex < 0 || l.VertexIndex >= f.NodeCount) return nullptr;
    *face = &f;
    return e->Nodes[f.Nodes[l.VertexIndex]];
}

kelmor::Ordered_Node_Adds Gas_Node_Adds;

}  // namespace

void ShockWave_Mark_Solid(ShockWaveSolver& s, std::size_t i) {
    GasCell& c = s.Cells[i];
    c.Solid = 1;
    c.Pressure = c.Density = 0.0;
    c.Velocity[0] = c.Velocity[1] = c.Velocity[2] = 0.0;
    for (std::vector<double>& q : s.Cons) q[i] = 0.0;
    c.GasType = -1.0;
}

void ShockWave_Make_Background(ShockWaveSolver& s, std::size_t i) {
    const ShockWaveSettings& sk = s.Settings;
    GasCell& c = s.Cells[i];
    c.Solid = 0;
    c.Density = s.Cons[0][i] = sk.SK_BkGrdDens;
    c.Pressure = sk.SK_BkGrdPres;
    for (int a = 0; a < 3; ++a) c.Velocity[a] = c.Mom[a] = s.Cons[1 + a][i] = 0.0;
    c.Energy = s.Cons[4][i] = sk.SK_BkGrdPres / (ShockWave_Get_Gama(sk.SK_BkGrdPres) - 1.0);
    s.Cons[5][i] = 0.0;
}

int ShockWave_Inherit_Solid(ShockWaveSolver& s) {
    const long count = static_cast<long>(s.Cells.size());
    const bool blocks = !Elem_Vector.empty(), particles = !Balls.empty();
    for (int pass = 0; pass < 2; ++pass) {
        if ((pass == 0 && !blocks) || (pass == 1 && !particles)) continue;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Light_Items))
        for (long i = 0; i < count; ++i)
            if (Covered(s.Cells[static_cast<std::size_t>(i)].Coord, pass == 0, pass == 1))
                ShockWave_Mark_Solid(s, static_cast<std::size_t>(i));
    }
    s.LinksBuilt = false;  // the links of the cells now solid are found again
    kelmor::Call_Hook<kelmor::Hook::Set_Group_To_Host>();
    return 0;
}

int ShockWave_Renew_Solid(ShockWaveSolver& s) {
    const bool blocks = !Elem_Vector.empty(), particles = !Balls.empty();
    // Without springs or mechanics the block grid is not renewed by the cycle.
    if ((!Spring_List.first || !Mechanic_Cal) && blocks) ResetElemCellKernel();
    const long count = static_cast<long>(s.Cells.size());
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(count), kelmor::Team_Light_Items))
    for (long i = 0; i < count; ++i) {
        const std::size_t c = static_cast<std::size_t>(i);
        const bool was = s.Cells[c].Solid == 1;
        if (Covered(s.Cells[c].Coord, blocks, particles))
            ShockWave_Mark_Solid(s, c);
        else if (was)
            ShockWave_Make_Background(s, c);
    }
    return 0;
}

int ShockWave_Renew_Solid_Coupling(ShockWaveSolver& s) {
    s.BlockLinks.clear();
    s.ParticleLinks.clear();
    s.LinksBuilt = !s.Cells.empty();
    s.LinksEpoch = Particle_Store_Epoch;
    if (s.Cells.empty()) return 0;
    const long elems = static_cast<long>(Elem_Vector.size());
    if (elems > 0) {
        std::vector<std::vector<BlockGasLink>> lists(static_cast<std::size_t>(elems));
        // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
        // the caller (no exception may leave the region).
        kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(elems), kelmor::Team_Medium_Items))
        for (long e = 0; e < elems; ++e) {
            failure.Guard(
                [&] { Block_Links_Of(s, static_cast<int32_t>(e), lists[static_cast<std::size_t>(e)]); });
        }
        failure.Rethrow();
        for (const auto& l : lists) s.BlockLinks.insert(s.BlockLinks.end(), l.begin(), l.end());
    }
    const long balls = static_cast<long>(Balls.size());
    if (balls > 0) {
        s.ParticleLinks.resize(static_cast<std::size_t>(balls));
        // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
        // the caller (no exception may leave the region).
        kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(balls), kelmor::Team_Medium_Items))
        for (long i = 0; i < balls; ++i) {
            failure.Guard([&] {
                Particle_Links_Of(s, static_cast<int32_t>(i), s.ParticleLinks[static_cast<std::size_t>(i)]);
            });
        }
        failure.Rethrow();
    }
    return 0;
}

int ShockWave_Couple_Solids(ShockWaveSolver& s) {
    const std::size_t cells = s.Cells.size();
    // Block nodes: several links share a node, so each thread logs its additions and the logs
    // are added in thread order.
    const long links = static_cast<long>(s.BlockLinks.size());
    if (links > 0) {
        const bool parallel = kelmor::Team_Pays(static_cast<long>(links), kelmor::Team_Light_Items);
        Gas_Node_Adds.Begin(parallel ? omp_get_max_threads() : 1);
#pragma omp parallel for schedule(static) if (parallel) num_threads(kelmor::Team_Most())
        for (long i = 0; i < links; ++i) {
            const BlockGasLink& l = s.BlockLinks[static_cast<std::size_t>(i)];
            const ElemFace* f = nullptr;
            BlockNode* node = Link_Node(l, &f);
            if (!node || l.CellIndex < 0 || static_cast<std::size_t>(l.CellIndex) >= cells) continue;
            const double q =
                f->NodeArea()[l.VertexIndex] * s.Cells[static_cast<std::size_t>(l.CellIndex)].Pressure;
            const double* n = f->Normal();
            const double force[3] = {q * n[0], q * n[1], q * n[2]};
            Gas_Node_Adds.Add(omp_get_thread_num(), node, force);
        }
        Gas_Node_Adds.Apply();
    }
    // Particles: each belongs to one iteration. Particles made after the last rebuild have no
    // list and get no force until the next one.
    const long balls = static_cast<long>(std::min(s.ParticleLinks.size(), Balls.size()));
#pragma omp parallel for schedule(static) \
    num_threads(kelmor::Team_Size(static_cast <long>(balls), kelmor::Team_Light_Items))
    for (long i = 0; i < balls; ++i) {
        Ball& b = Balls[static_cast<std::size_t>(i)];
        const std::vector<ParticleGasLink>& list = s.ParticleLinks[static_cast<std::size_t>(i)];
        if (b.Model == 0 || list.empty()) continue;
        double sum[3] = {0.0, 0.0, 0.0};
        for (const ParticleGasLink& l : list) {
            if (l.CellIndex < 0 || static_cast<std::size_t>(l.CellIndex) >= cells) continue;
            const GasCell& c = s.Cells[static_cast<std::size_t>(l.CellIndex)];
            double d[3] = {c.Coord[0] - b.Centroid[0], c.Coord[1] - b.Centroid[1],
                           c.Coord[2] - b.Centroid[2]};
            Unit3(d);
            for (int a = 0; a < 3; ++a) sum[a] += c.Pressure * d[a];
        }
        const double area = b.Type == 2 ? 4.0 * Pi * b.Rad * b.Rad : 2.0 * Pi * b.Rad;
        const double share = area / static_cast<double>(list.size());
        for (int a = 0; a < 3; ++a) b.InternalForce[a] += share * sum[a];
    }
    return 0;
}

extern "C" int InheritSolidFromSolidElem() {
    return ShockWave_Inherit_Solid(ShockWave);
}
