// PCMM neighbours, triangles, masses and the PCMM step.
#include "kernel/particles/pcmm_elements.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/core/host_output.h"
#include "kernel/core/parallel_failure.h"
#include "kernel/core/settings.h"
#include "kernel/core/state.h"
#include "kernel/core/team_size.h"
#include "kernel/core/vector_math.h"
#include "kernel/particles/ball.h"
#include "kernel/particles/pp_forces.h"
#include "kernel/setup/material_tables.h"
#include "platform/numbers.h"

// Links particles into three-node triangles and turns the triangles' forces into nodal forces. A
// grid search fills each particle's contact list in angular order, consecutive contacts that close
// a triangle become its elements, and a third of each element's mass goes to its owner. A step
// first makes sure this store is built or grown, renews it after enough movement, then writes
// vertex forces into slots and sums them by node. The epochs and the count tell whether the store
// fits the current particles; the topology stamp tells whether the slot tables fit the lists.
uint8_t If_PCMM_No_Reflection = 0;

namespace {

// Cosine of 30 degrees, the least angle allowed both between neighbouring contact directions on
// insertion and inside a triangle.
constexpr double Cos30 = 0.866025404;

// Reads Balls without a range test, so the index must be valid; Element_Valid rejects negative ids
// first for this reason.
bool Live(int32_t i) {
    return Balls[static_cast<std::size_t>(i)].Model != 0;
}

double Dist(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double Dot(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Rows t1, t2, n of a frame with n along v; false for a zero vector (coincident centres).
bool Make_Local_Frame(const double v[3], double frame[9]) {
    const double l = std::sqrt(Dot(v, v));
    // Written as a negation so that a NaN length fails too. The frame is then left as it was.
    if (!(l > 0.0)) return false;
    double n[3] = {v[0] / l, v[1] / l, v[2] / l};
    double t1[3];
    // Picks the two components to divide by so that k cannot come near zero: here k exceeds 0.5,
    // and otherwise n[2] is at least about 0.707. For n = (1, 0, 0) the rows are t1 = (0, 1, 0)
    // and t2 = (0, 0, 1).
    if (std::fabs(n[0]) > 0.5 || std::fabs(n[1]) > 0.5) {
        const double k = std::sqrt(n[0] * n[0] + n[1] * n[1]);
        t1[0] = -n[1] / k, t1[1] = n[0] / k, t1[2] = 0.0;
    } else {
        const double k = std::sqrt(n[1] * n[1] + n[2] * n[2]);
        t1[0] = 0.0, t1[1] = n[2] / k, t1[2] = -n[1] / k;
    }
    const double t2[3] = {n[1] * t1[2] - n[2] * t1[1], n[2] * t1[0] - n[0] * t1[2],
                          n[0] * t1[1] - n[1] * t1[0]};
    for (int k = 0; k < 3; ++k) {
        frame[k] = t1[k];
        frame[3 + k] = t2[k];
        frame[6 + k] = n[k];
    }
    return true;
}

// Direction in the xy plane from the x axis, from 0 up to 2 Pi. The arc cosine covers only the
// upper half, and the sign of n[1] selects the lower: (0, -1) gives Pi / 2, then 3 Pi / 2.
// Clamping keeps a component rounded just past 1 from giving NaN.
double Angle(const double* n) {
    double a = std::acos(std::clamp(n[0], -1.0, 1.0));
    if (std::asin(std::clamp(n[1], -1.0, 1.0)) < 0.0) a = 2.0 * Pi - a;
    return a;
}

// Half the length of the cross product of two sides, so vertex order does not matter and collinear
// points give 0.
double Triangle_Area(const double* p, const double* q, const double* r) {
    const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]},
                 v[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return 0.5 * std::sqrt(Dot(c, c));
}

bool Has_Neighbour(const Ball& b, int32_t j) {
    for (const PPContact& c : b.PP())
        if (c.NeighbourID == j) return true;
    return false;
}

// The search grid of one pass: cells of the largest diameter plus the tolerance.
struct SearchGrid {
    double Lo[3] = {0, 0, 0};
    double Size = 1.0;
    int32_t N[3] = {1, 1, 1};
    std::vector<int32_t> Start;  // CSR over cells, members in index order
    std::vector<int32_t> Members;

    // Clamping puts a coordinate on or beyond the border into the border cell, so the result is a
    // valid cell number on that axis.
    int32_t Cell(int axis, double x) const {
        const int32_t c = static_cast<int32_t>(std::floor((x - Lo[axis]) / Size));
        return std::clamp(c, 0, N[axis] - 1);
    }
    // x runs fastest: with N[0] = 4, cell (1, 2, 0) has index 1 + 4 * 2 = 9.
    std::size_t Index(int32_t ix, int32_t iy, int32_t iz) const {
        return static_cast<std::size_t>(ix) +
               static_cast<std::size_t>(N[0]) *
                   (static_cast<std::size_t>(iy) + static_cast<std::size_t>(N[1]) * iz);
    }
};

SearchGrid Build_Grid() {
    SearchGrid g;
    double hi[3] = {-1e300, -1e300, -1e300}, maxD = 0.0;
    for (int a = 0; a < 3; ++a) g.Lo[a] = 1e300;
    std::size_t live = 0;
    for (const Ball& b : Balls) {
        if (b.Model == 0) continue;
        ++live;
        maxD = std::max(maxD, 2.0 * b.Rad);
        for (int a = 0; a < 3; ++a) {
            g.Lo[a] = std::min(g.Lo[a], b.Centroid[a]);
            hi[a] = std::max(hi[a], b.Centroid[a]);
        }
    }
    // Start stays empty here. Search_Neighbours returns for a particle with Model 0 before it
    // reads Start, and that return must stay ahead of the cell loop.
    if (live == 0) return g;
    // A cell is at least as wide as the longest reach of a pair, so the particle's cell and those
    // next to it hold every candidate. The lower bound keeps Cell from dividing by zero when the
    // radii and the tolerance are zero.
    g.Size = std::max(maxD + std::max(PCMM_Elem_Tol, 0.0), 1e-12);
    // No more cells than a few per particle.
    for (;;) {
        // Counted in double because the product of three axis counts can exceed an integer. With
        // 100 live particles the limit is 864 cells; doubling the size only widens the cells, so
        // the one-cell search range still suffices.
        double cells = 1.0;
        for (int a = 0; a < 3; ++a) {
            g.N[a] = static_cast<int32_t>(std::min(1e6, std::floor((hi[a] - g.Lo[a]) / g.Size) + 1.0));
            cells *= g.N[a];
        }
        if (cells <= 8.0 * static_cast<double>(live) + 64.0) break;
        g.Size *= 2.0;
    }
    const std::size_t cells = static_cast<std::size_t>(g.N[0]) * g.N[1] * g.N[2];
    g.Start.assign(cells + 1, 0);
    // The value `cells`, one past the last cell, marks a particle with Model 0, which the filling
    // loop skips.
    std::vector<std::size_t> cellOf(Balls.size(), cells);
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        if (b.Model == 0) continue;
        cellOf[i] = g.Index(g.Cell(0, b.Centroid[0]), g.Cell(1, b.Centroid[1]), g.Cell(2, b.Centroid[2]));
        // Counting one place further on lets the running sum turn counts into starts: 2, 0 and 3
        // members give 0, 2, 2, 5.
        ++g.Start[cellOf[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) g.Start[c + 1] += g.Start[c];
    g.Members.resize(static_cast<std::size_t>(g.Start[cells]));
    // The next free place of each cell. Particles are placed in index order, which keeps the
    // members of a cell ascending and the search order repeatable.
    std::vector<int32_t> fill(g.Start.begin(), g.Start.end() - 1);
    for (std::size_t i = 0; i < Balls.size(); ++i)
        if (cellOf[i] < cells)
            g.Members[static_cast<std::size_t>(fill[cellOf[i]]++)] = static_cast<int32_t>(i);
    return g;
}

// Inserts contact c into the list of i in angular order (Ball_PCMM_Insert_Contact).
void Insert_Contact(int32_t i, const PPContact& c) {
    Ball& b = Balls[static_cast<std::size_t>(i)];
    std::vector<PPContact>& list = b.PPList();
    if (list.empty()) {
        list.push_back(c);
        return;
    }
    // After its first contact a particle of another Type takes no more, and with fewer than two
    // contacts Create_Elements_Of gives it no triangle.
    if (b.Type != 1) return;
    const double* n = c.LocalCoordSystem + 6;
    const double a = Angle(n);
    const double dNew = Dist(b.Centroid, Balls[static_cast<std::size_t>(c.NeighbourID)].Centroid);
    for (std::size_t k = 0; k < list.size(); ++k) {
        const double* m = list[k].LocalCoordSystem + 6;
        // More than 30 degrees apart: the newcomer goes before the first entry with a larger
        // angle. With entries at 0 and 90 degrees, one at 45 passes the first and is inserted
        // before the second.
        if (Dot(n, m) < Cos30) {
            if (Angle(m) > a) {
                list.insert(list.begin() + static_cast<long>(k), c);
                return;
            }
            continue;
        }
        // Within 30 degrees only one of the two stays, the nearer, and on equal distance the one
        // already held. The replacement overwrites the whole contact, including any state it
        // carried.
        if (Dist(b.Centroid, Balls[static_cast<std::size_t>(list[k].NeighbourID)].Centroid) > dNew)
            list[k] = c;
        return;
    }
    list.push_back(c);
}

// The neighbour search of particle i over the grid. Below firstNew only pairs with a particle at
// or above it are taken: the lists among older particles stay as they are.
void Search_Neighbours(const SearchGrid& g, int32_t i, bool initial, int32_t firstNew = 0) {
    // Writes only the list of i and reads only centres, radii and models of the others, which lets
    // Ball_PCMM_Add_New_Contact run it in parallel. Links are one-sided: i may hold j while j gave
    // that direction to a nearer particle.
    const Ball& b = Balls[static_cast<std::size_t>(i)];
    if (b.Model == 0) return;
    int32_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        const int32_t c = g.Cell(a, b.Centroid[a]);
        lo[a] = std::max(c - 1, 0);
        hi[a] = std::min(c + 1, g.N[a] - 1);
    }
    for (int32_t ix = lo[0]; ix <= hi[0]; ++ix)
        for (int32_t iy = lo[1]; iy <= hi[1]; ++iy)
            for (int32_t iz = lo[2]; iz <= hi[2]; ++iz) {
                const std::size_t cell = g.Index(ix, iy, iz);
                for (int32_t m = g.Start[cell]; m < g.Start[cell + 1]; ++m) {
                    const int32_t j = g.Members[static_cast<std::size_t>(m)];
                    const Ball& o = Balls[static_cast<std::size_t>(j)];
                    // A neighbour already held is passed over, so its contact keeps its state and
                    // no id appears twice in the list.
                    if (j == i || o.Model == 0 || (i < firstNew && j < firstNew) ||
                        Has_Neighbour(Balls[static_cast<std::size_t>(i)], j))
                        continue;
                    if (Dist(b.Centroid, o.Centroid) > o.Rad + b.Rad + PCMM_Elem_Tol) continue;
                    PPContact c;
                    c.NeighbourID = j;
                    // A contact found at the start is marked initial with its rotation spring
                    // unfailed; one found during the run gets the opposite of both.
                    c.IfIniContact = initial ? 1 : 0;
                    c.RotaSpringFailType = initial ? 0 : 1;
                    // The normal points from the neighbour to this particle, so a neighbour on the
                    // +x side has angle Pi. The angular order of the lists is that of these
                    // normals.
                    const double v[3] = {b.Centroid[0] - o.Centroid[0], b.Centroid[1] - o.Centroid[1],
                                         b.Centroid[2] - o.Centroid[2]};
                    if (!Make_Local_Frame(v, c.LocalCoordSystem)) continue;  // coincident centres
                    Insert_Contact(i, c);
                }
            }
}

// For models 8 and 9 no triangles are made or dropped. Such a particle can still be a vertex of a
// triangle that another particle owns.
bool Keeps_Elements(const Ball& b) {
    return b.Cold().PcmmModel != 8 && b.Cold().PcmmModel != 9;
}

// Tests a triangle against the current contact lists and centres, so the lists must be up to date
// before it is called.
bool Element_Valid(int32_t p, const PCMMElement& e) {
    const int32_t n1 = e.NeighbourID1, n2 = e.NeighbourID2;
    if (n1 < 0 || n2 < 0 || !Live(p) || !Live(n1) || !Live(n2)) return false;
    const Ball& b = Balls[static_cast<std::size_t>(p)];
    int count = 0;
    // Ids are unique in a list, so two hits mean that both neighbours are still linked to p. The
    // third side is looked up from n1 only, the same direction that Create_Elements_Of tests.
    for (const PPContact& c : b.PP()) count += (c.NeighbourID == n1 || c.NeighbourID == n2) ? 1 : 0;
    if (count < 2 || !Has_Neighbour(Balls[static_cast<std::size_t>(n1)], n2)) return false;
    const double* P = b.Centroid;
    const double* A = Balls[static_cast<std::size_t>(n1)].Centroid;
    const double* B = Balls[static_cast<std::size_t>(n2)].Centroid;
    double u1[3], u2[3], u3[3];
    for (int k = 0; k < 3; ++k) {
        u1[k] = A[k] - P[k];
        u2[k] = B[k] - P[k];
        u3[k] = B[k] - A[k];
    }
    for (double* u : {u1, u2, u3}) {
        const double l = std::sqrt(Dot(u, u));
        // A side of zero length ends the test before the division below.
        if (!(l > 0.0)) return false;
        for (int k = 0; k < 3; ++k) u[k] /= l;
    }
    // Each angle must lie between 30 and 150 degrees. The absolute value is needed because u1 and
    // u3 run head to tail at A, which flips the sign of the cosine. An equilateral triangle gives
    // 0.5 three times and passes; a 20 degree corner gives 0.94 and fails.
    return std::fabs(Dot(u1, u2)) < Cos30 && std::fabs(Dot(u1, u3)) < Cos30 && std::fabs(Dot(u2, u3)) < Cos30;
}

void Create_Elements_Of(int32_t p);

// Epoch and particle count for which the lists and triangles were last made. The starting value
// stands for no store built yet.
uint64_t Built_Epoch = ~0ull;
std::size_t Built_Count = 0;
// The store whose triangles have run a step and so carry state that a rebuild would lose.
uint64_t Cycled_Epoch = ~0ull;
std::vector<double> Slots;         // three vertex forces per triangle
std::vector<std::size_t> Offsets;  // first triangle of each particle
std::vector<int32_t> FeedStart;    // CSR by node: the slots that feed it
std::vector<std::size_t> FeedSlots;
std::vector<uint8_t> SwitchOff;
// Whoever changes a contact or triangle list must raise this, or Build_Feeds may go on with tables
// that point at the wrong slots.
uint64_t Topology_Stamp = 1;  // raised whenever a neighbour or triangle list may have changed
// Starts different from Topology_Stamp so that the first call builds the tables.
uint64_t Feeds_Stamp = 0;
std::size_t Feeds_Count = ~std::size_t{0};

int32_t Count() {
    return static_cast<int32_t>(Balls.size());
}

bool Parallel() {
    return kelmor::Team_Pays(static_cast<long>(Balls.size()), kelmor::Team_Medium_Items);
}

// Offsets of every particle's triangles and the node feeds, in owner, triangle, vertex order.
void Build_Feeds() {
    const std::size_t n = Balls.size();
    std::size_t total = 0;
    for (const Ball& b : Balls) total += b.Cold().PcmmElements.size();
    // The sizes are compared besides the stamp, which also catches a changed total that raised no
    // stamp. On this return Slots is not zeroed and still holds the values of the previous step.
    if (Feeds_Stamp == Topology_Stamp && Feeds_Count == n && Offsets.size() == n + 1 && Offsets[n] == total)
        return;
    Feeds_Stamp = Topology_Stamp;
    Feeds_Count = n;
    Offsets.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) Offsets[i + 1] = Offsets[i] + Balls[i].Cold().PcmmElements.size();
    // Nine numbers for each triangle: three vertices with three force components each.
    Slots.assign(total * 9, 0.0);
    FeedStart.assign(n + 1, 0);
    auto vertices = [](std::size_t i, const PCMMElement& e, int32_t v[3]) {
        v[0] = static_cast<int32_t>(i), v[1] = e.NeighbourID1, v[2] = e.NeighbourID2;
    };
    // The counting loop here and the filling loop below must skip the same vertex ids, or the
    // filling would run past a node's range.
    for (std::size_t i = 0; i < n; ++i)
        for (const PCMMElement& e : Balls[i].Cold().PcmmElements) {
            int32_t v[3];
            vertices(i, e, v);
            for (int32_t node : v)
                if (node >= 0 && static_cast<std::size_t>(node) < n)
                    ++FeedStart[static_cast<std::size_t>(node) + 1];
        }
    for (std::size_t i = 0; i < n; ++i) FeedStart[i + 1] += FeedStart[i];
    FeedSlots.resize(static_cast<std::size_t>(FeedStart[n]));
    std::vector<int32_t> fill(FeedStart.begin(), FeedStart.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < Balls[i].Cold().PcmmElements.size(); ++k) {
            int32_t v[3];
            vertices(i, Balls[i].Cold().PcmmElements[k], v);
            // A feed is the position in Slots of a vertex force's first component. With Offsets[i]
            // = 4, k = 1 and vert = 2 it is ((4 + 1) * 3 + 2) * 3 = 51.
            for (int vert = 0; vert < 3; ++vert)
                if (v[vert] >= 0 && static_cast<std::size_t>(v[vert]) < n)
                    FeedSlots[static_cast<std::size_t>(fill[static_cast<std::size_t>(v[vert])]++)] =
                        ((Offsets[i] + k) * 3 + static_cast<std::size_t>(vert)) * 3;
        }
}

}  // namespace

extern "C" {

// Existing contacts are not cleared here, so a fresh build empties the lists first. Runs in index
// order on one thread.
void Ball_PCMM_Find_Initial_Contact() {
    Forget_PP_Pairs();
    ++Topology_Stamp;
    if (Balls.empty()) return;
    const SearchGrid g = Build_Grid();
    for (int32_t i = 0; i < Count(); ++i) Search_Neighbours(g, i, true);
}

// Dropping comes first, so the duplicate test of the creation compares only with triangles that
// are still valid. Contact lists must be final before either step.
void Ball_PCMM_Renew_Elements() {
    Ball_PCMM_Drop_Invalid_Elements();
    Ball_PCMM_Create_Elements();
}

// Sums a third of each triangle the particle itself owns; triangles in which it is only a
// neighbour are not counted. Neighbour ids are used without a test, so invalid triangles must be
// gone by now.
void Ball_PCMM_Cal_Mass(int32_t i) {
    if (i < 0 || i >= Count() || !Live(i)) return;
    Ball& b = Balls[static_cast<std::size_t>(i)];
    const double mass0 = b.Mass, vmass0 = b.VMass;
    double mass = 0.0, vmass = 0.0;
    for (const PCMMElement& e : b.Cold().PcmmElements) {
        const double* p[3] = {b.Centroid, Balls[static_cast<std::size_t>(e.NeighbourID1)].Centroid,
                              Balls[static_cast<std::size_t>(e.NeighbourID2)].Centroid};
        const double A = Triangle_Area(p[0], p[1], p[2]);
        // Finds the least altitude, 2 A / base over the three sides. Sides 3, 4 and 5 have area 6
        // and altitudes 4, 3 and 2.4, so h = 2.4. Being squared in the divisor, a small h raises
        // the virtual mass strongly.
        double h = 1e300;
        for (int k = 0; k < 3; ++k) {
            const double base = Dist(p[(k + 1) % 3], p[(k + 2) % 3]);
            h = std::min(h, base > 0.0 ? 2.0 * A / base : 0.0);
        }
        mass += A * b.Cold().Density / 3.0;
        // The stiffness of the virtual mass is the P-wave modulus, as a block element's: the bulk
        // modulus alone leaves the static solve unstable. A triangle of zero altitude gets no share.
        if (h > 0.0) vmass += (b.Cold().BulkModulus + 4.0 / 3.0 * b.Cold().ShearModulus) / (h * h) * A / 3.0;
    }
    // With no triangles, or almost no mass from them, the particle keeps its earlier mass, virtual
    // mass and weight.
    if (mass < 1e-6) return;
    b.Mass = mass;
    b.VMass = vmass;
    // Adds only the weight of the mass change, so what the load already holds stays and a repeated
    // call with the same triangles adds nothing. A mass going from 2 to 5 adds three times the
    // gravity component.
    for (int k = 0; k < 3; ++k) b.Gravity[k] += (mass - mass0) * Gravity[k];
    (void)vmass0;
}

void DEM_PCMM_Cal_Force() {
    if (Balls.empty()) return;
    Ball_PCMM_Build();
    // From here the triangles carry state, and particles added later are joined by Grow_Store and
    // do not cause a full rebuild. A rebuild under a new epoch ends this until the next step.
    Cycled_Epoch = Particle_Store_Epoch;
    const int32_t n = Count();
    // Renews well before a particle can cross the search tolerance: with a tolerance of 0.01 a
    // move above 0.001 is enough. Contacts are settled first because the triangles are checked
    // against and made from them; then the movement is counted from zero again.
    if (Large_Displace == 1 && MaxMoveSinceSearch > 0.1 * PCMM_Elem_Tol) {
        Ball_PCMM_Remove_Separated_Contact();
        Ball_PCMM_Add_New_Contact();
        Ball_PCMM_Renew_Elements();
        MaxMoveSinceSearch = 0.0;
        for (Ball& b : Balls) b.SearchDisp = 0.0;
    }
    // Must follow the renewal, which can change the number of triangles and with it the offsets
    // and the slot array.
    Build_Feeds();
    if (SwitchOff.size() != static_cast<std::size_t>(n)) SwitchOff.assign(static_cast<std::size_t>(n), 0);
    double* slots = Slots.data();
#pragma omp parallel for schedule(static) if (Parallel()) num_threads(kelmor::Team_Most())
    for (int32_t j = 0; j < n; ++j) {
        // Each particle gets its own stretch of the slots and its own flag, so threads do not
        // write to one another's results.
        Ball_PCMM_Cal_Element_Force(j, slots + Offsets[static_cast<std::size_t>(j)] * 9,
                                    SwitchOff[static_cast<std::size_t>(j)]);
        BallCold& c = Balls[static_cast<std::size_t>(j)].Cold();
        // Without triangles the particle's averages are cleared. Create_Elements_Of seeds new
        // triangles from these fields, and stale values would enter them.
        if (c.PcmmElements.empty())
            for (int k = 0; k < 6; ++k) c.Stress[k] = c.ContHistory[k] = 0.0;
    }
    // Each node adds the slots that feed it in a fixed order: the same sums on any thread count.
#pragma omp parallel for schedule(static) if (Parallel()) num_threads(kelmor::Team_Most())
    for (int32_t j = 0; j < n; ++j) {
        Ball& b = Balls[static_cast<std::size_t>(j)];
        // Adds to the force already in the particle, so this loop does no reset. It starts only
        // after the loop above has ended, when the slots are complete.
        for (int32_t f = FeedStart[static_cast<std::size_t>(j)];
             f < FeedStart[static_cast<std::size_t>(j) + 1]; ++f) {
            const double* s = slots + FeedSlots[static_cast<std::size_t>(f)];
            for (int k = 0; k < 3; ++k) b.InternalForce[k] += s[k];
        }
    }
    // A particle that its model switched off ends after the pass, so that every thread read
    // the same models during it.
    for (int32_t j = 0; j < n; ++j)
        if (SwitchOff[static_cast<std::size_t>(j)]) {
            Balls[static_cast<std::size_t>(j)].Model = 0;
            // The flags outlive the step, so each is cleared once used and cannot act again on a
            // particle given a model later.
            SwitchOff[static_cast<std::size_t>(j)] = 0;
        }
}

}  // extern "C"

// Parallel over owners: each iteration changes its own list and reads only centres, radii and
// models of the others.
void Ball_PCMM_Remove_Separated_Contact() {
    Forget_PP_Pairs();
    ++Topology_Stamp;
    const int32_t n = Count();
#pragma omp parallel for schedule(static) if (Parallel()) num_threads(kelmor::Team_Most())
    for (int32_t p = 0; p < n; ++p) {
        Ball& b = Balls[static_cast<std::size_t>(p)];
        std::vector<PPContact>& list = b.PPList();
        for (std::size_t k = 0; k < list.size();) {
            const Ball& o = Balls[static_cast<std::size_t>(list[k].NeighbourID)];
            const double v[3] = {b.Centroid[0] - o.Centroid[0], b.Centroid[1] - o.Centroid[1],
                                 b.Centroid[2] - o.Centroid[2]};
            // Brings the normal up to date with the moved centres, which the triangle creation
            // relies on. The result is ignored: with coincident centres the previous frame stays.
            Make_Local_Frame(v, list[k].LocalCoordSystem);
            const bool off = b.Model == 0 || o.Model == 0;
            // Distance removes a contact only when its owner has failed; an intact owner keeps its
            // neighbours however far they move, unless one of the two has Model 0.
            const bool apart =
                b.FailType >= 1 && Dist(b.Centroid, o.Centroid) > o.Rad + b.Rad + PCMM_Elem_Tol;
            // Erasing moves the next contact to position k, so k advances only when the contact
            // stays.
            if (off || apart)
                list.erase(list.begin() + static_cast<long>(k));
            else
                ++k;
        }
    }
}

// The grid is built once before the loop and only read in it. Contacts already held remain, except
// one displaced by a nearer particle within 30 degrees of it.
void Ball_PCMM_Add_New_Contact() {
    Forget_PP_Pairs();
    ++Topology_Stamp;
    if (Balls.empty()) return;
    const SearchGrid g = Build_Grid();
    const int32_t n = Count();
#pragma omp parallel for schedule(static) if (Parallel()) num_threads(kelmor::Team_Most())
    for (int32_t i = 0; i < n; ++i) Search_Neighbours(g, i, false);
}

// The validity test reads contact lists of other particles while the loop edits only triangle
// lists, so the contact passes must not run at the same time.
void Ball_PCMM_Drop_Invalid_Elements() {
    ++Topology_Stamp;
    const int32_t n = Count();
#pragma omp parallel for schedule(static) if (Parallel()) num_threads(kelmor::Team_Most())
    for (int32_t p = 0; p < n; ++p) {
        Ball& b = Balls[static_cast<std::size_t>(p)];
        if (!Keeps_Elements(b)) continue;
        std::vector<PCMMElement>& list = b.Cold().PcmmElements;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [p](const PCMMElement& e) { return !Element_Valid(p, e); }),
                   list.end());
    }
}

// Each iteration appends only to its own particle's triangles and reads the vertices' contacts,
// stress and history, which the loop leaves unchanged.
void Ball_PCMM_Create_Elements() {
    ++Topology_Stamp;
    const int32_t count = Count();
    // Memory running out on a worker ends the loop after the region; std::bad_alloc goes on to
    // the caller (no exception may leave the region).
    kelmor::ParallelFailure failure;
#pragma omp parallel for schedule(static) if (Parallel()) num_threads(kelmor::Team_Most())
    for (int32_t p = 0; p < count; ++p) {
        failure.Guard([&] { Create_Elements_Of(p); });
    }
    failure.Rethrow();
}

namespace {

void Create_Elements_Of(int32_t p) {
    Ball& b = Balls[static_cast<std::size_t>(p)];
    if (!Keeps_Elements(b) || b.PP().size() < 2) return;
    const std::size_t n = b.PP().size();
    for (std::size_t K = 0; K < n; ++K) {
        const PPContact& cK = b.PP()[K];
        // Pairs each contact with the next in angular order and the last with the first: four
        // contacts give 0-1, 1-2, 2-3 and 3-0. The pairing relies on the order kept by
        // Insert_Contact.
        const PPContact& cL = b.PP()[(K + 1) % n];
        const int32_t N = cK.NeighbourID, M = cL.NeighbourID;
        if (!Live(p) || !Live(N) || !Live(M) || N == M) continue;
        const Ball& bN = Balls[static_cast<std::size_t>(N)];
        const Ball& bM = Balls[static_cast<std::size_t>(M)];
        // The third side must exist as a contact from N to M, or the two neighbours are not joined
        // and no triangle closes.
        if (!Has_Neighbour(bN, M)) continue;
        const double* nK = cK.LocalCoordSystem + 6;
        const double* nL = cL.LocalCoordSystem + 6;
        const double crossZ = nK[0] * nL[1] - nK[1] * nL[0];
        // Takes a counter-clockwise turn of 30 to 150 degrees from K to L. Normals (1, 0) and (0,
        // 1) give dot 0 and crossZ 1 and pass; in the reverse order crossZ is -1. This also drops
        // one of the two pairs that a list of two contacts yields. The negated comparisons refuse
        // NaN.
        if (!(std::fabs(Dot(nK, nL)) < Cos30) || !(crossZ > 0.0)) continue;
        // Half the mean radius: three radii of 1 ask for sides longer than 0.5, which keeps
        // collapsed triangles out.
        const double least = (bN.Rad + b.Rad + bM.Rad) / 3.0 * 0.5;
        if (!(Dist(b.Centroid, bN.Centroid) > least) || !(Dist(b.Centroid, bM.Centroid) > least) ||
            !(Dist(bN.Centroid, bM.Centroid) > least))
            continue;
        // The pair is compared in both orders, so a triangle that survived the dropping keeps its
        // state and is not doubled.
        bool exists = false;
        for (const PCMMElement& e : b.Cold().PcmmElements)
            exists |=
                (e.NeighbourID1 == N && e.NeighbourID2 == M) || (e.NeighbourID1 == M && e.NeighbourID2 == N);
        if (exists) continue;
        PCMMElement e;
        e.NeighbourID1 = N;
        e.NeighbourID2 = M;
        e.Area = Triangle_Area(b.Centroid, bN.Centroid, bM.Centroid);
        const Ball* const vertices[3] = {&b, &bN, &bM};
        // A triangle made during a run starts from the mean history and stress of its vertices.
        // Where these are zero, as for particles without triangles, they count as zero.
        for (const Ball* q : vertices)
            for (int k = 0; k < 6; ++k) {
                e.GVar[k] += q->Cold().ContHistory[k] / 3.0;
                e.Stress[k] += q->Cold().Stress[k] / 3.0;
            }
        // For model 7 the mean of ContHistory[0] over the vertices is added to the first three
        // stress components: values 3, 6 and 9 add 6 to each.
        if (b.Cold().PcmmModel == 7)
            for (const Ball* q : vertices)
                for (int k = 0; k < 3; ++k) e.Stress[k] += q->Cold().ContHistory[0] / 3.0;
        b.Cold().PcmmElements.push_back(e);
    }
}

// New particles joined to a store whose triangles carry state: neighbours and triangles are made
// only where a new particle takes part, so the triangles among the older particles keep their
// state, and only the particles whose triangles changed get new masses.
void Grow_Store() {
    Forget_PP_Pairs();
    const std::size_t n = Balls.size();
    // Relies on new particles being appended: indices below the built count are the older ones.
    const int32_t first = static_cast<int32_t>(Built_Count);
    // The neighbour ids are copied before the search, because it can insert into or replace
    // entries of an older particle's list.
    std::vector<std::vector<int32_t>> before(Built_Count);
    for (std::size_t i = 0; i < Built_Count; ++i)
        for (const PPContact& c : Balls[i].PP()) before[i].push_back(c.NeighbourID);
    ++Topology_Stamp;
    const SearchGrid g = Build_Grid();
    for (int32_t i = 0; i < Count(); ++i) Search_Neighbours(g, i, true, first);
    // New particles count as touched from the outset; an older one only when its neighbour list
    // differs from the copy.
    std::vector<uint8_t> touched(n, 1);
    for (std::size_t i = 0; i < Built_Count; ++i) {
        const std::vector<PPContact>& list = Balls[i].PPList();
        bool same = list.size() == before[i].size();
        // Compares ids place by place, since a replacement changes the list without changing its
        // length.
        for (std::size_t k = 0; same && k < list.size(); ++k) same = list[k].NeighbourID == before[i][k];
        touched[i] = same ? 0 : 1;
    }
    // Starts from the touched particles and gains those that lose a triangle below, so it names
    // the particles that need a new mass.
    std::vector<uint8_t> changed(touched);
    for (std::size_t p = 0; p < n; ++p) {
        Ball& b = Balls[p];
        if (!Keeps_Elements(b)) continue;
        std::vector<PCMMElement>& list = b.Cold().PcmmElements;
        const std::size_t size = list.size();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const PCMMElement& e) {
                                      // A triangle with no touched vertex is kept without a test,
                                      // even if it has deformed, because the contacts it rests on
                                      // did not change.
                                      const bool near = touched[p] ||
                                                        touched[static_cast<std::size_t>(e.NeighbourID1)] ||
                                                        touched[static_cast<std::size_t>(e.NeighbourID2)];
                                      return near && !Element_Valid(static_cast<int32_t>(p), e);
                                  }),
                   list.end());
        if (list.size() != size) changed[p] = 1;
    }
    // Runs after the dropping and for touched particles only; the masses follow once the triangle
    // lists are final.
    for (std::size_t p = 0; p < n; ++p)
        if (touched[p]) Create_Elements_Of(static_cast<int32_t>(p));
    for (std::size_t p = 0; p < n; ++p)
        if (changed[p]) Ball_PCMM_Cal_Mass(static_cast<int32_t>(p));
    // Set last, so the store counts as built only when the new particles are fully joined.
    Built_Count = n;
}

}  // namespace

// Does no building when the store already fits, so the step can call it each time. Otherwise it
// grows the store or makes it afresh.
void Ball_PCMM_Build() {
    Forget_PP_Pairs();
    if (Ball_PCMM_Built()) return;
    // New particles that came with contacts of their own were linked by another search: those
    // lists are not in angular order, so the store is built afresh.
    bool plain = false;
    // Looks only at particles beyond the built count; one that already has a contact is enough to
    // rule out growing.
    for (std::size_t i = Built_Count; i < Balls.size() && !plain; ++i) plain = !Balls[i].PP().empty();
    if (Ball_PCMM_Keeps_Store() && Built_Count < Balls.size() && !plain) {
        Grow_Store();
        return;
    }
    // The neighbour lists of another calculation type are not in angular order: start afresh.
    for (Ball& b : Balls) {
        b.PPList().clear();
        b.Cold().PcmmElements.clear();
    }
    // Contacts, triangles, masses: each step reads what the one before it made.
    Ball_PCMM_Find_Initial_Contact();
    Ball_PCMM_Renew_Elements();
    for (int32_t i = 0; i < Count(); ++i) Ball_PCMM_Cal_Mass(i);
    // Marked as built only at the end. If memory runs out while triangles are made, the exception
    // leaves these unset and the next call builds again.
    Built_Epoch = Particle_Store_Epoch;
    Built_Count = Balls.size();
}

bool Ball_PCMM_Built() {
    return Built_Epoch == Particle_Store_Epoch && Built_Count == Balls.size();
}

// The count is left out on purpose of this test: appended particles do not end the stored state,
// and Ball_PCMM_Build compares the count itself.
bool Ball_PCMM_Keeps_Store() {
    return Particle_Cal_Type == 2 && Built_Epoch == Particle_Store_Epoch &&
           Cycled_Epoch == Particle_Store_Epoch;
}

// Takes the contacts and triangles now in the particles as built and already cycled, so the next
// build leaves them alone. The no-reflection switch is only turned on here, by a single quiet
// edge, and not turned off.
void Ball_PCMM_Adopt_Store() {
    ++Topology_Stamp;
    Built_Epoch = Cycled_Epoch = Particle_Store_Epoch;
    Built_Count = Balls.size();
    for (const Ball& b : Balls)
        for (const PCMMElement& e : b.Cold().PcmmElements)
            if (e.QuietEdge[0] || e.QuietEdge[1] || e.QuietEdge[2]) If_PCMM_No_Reflection = 1;
}

// Stops at the first live particle whose model lacks its material, shows one message and returns
// -1. Model 7 needs both of its tables; models 8 and 9 need one each, and other models pass
// untested.
int Pcmm_Pre_Check() {
    for (std::size_t i = 0; i < Balls.size(); ++i) {
        const Ball& b = Balls[i];
        if (b.Model == 0) continue;
        const char* text = nullptr;
        if (b.Cold().PcmmModel == 7 &&
            (!Table_Entry(JCMat_Table, b.Cold().JCMatNo) || !Table_Entry(MGMat_Table, b.Cold().MGMatNo)))
            text = Kernel_Tr(
                "error! Group %d, particle %d has the fluid elasto-plastic calculation on, but no fluid "
                "elasto-plastic material is assigned! \n",
                "error! %d 组 %d 号 颗粒开启了流体弹塑性计算，但流体弹塑性材料参数未关联! \n");
        else if (b.Cold().PcmmModel == 8 && !Table_Entry(JWLSource_Table, b.Cold().JWLMatNo))
            text = Kernel_Tr(
                "error! Group %d, particle %d has the JWL explosive model on, but no JWL material is "
                "assigned! \n",
                "error! %d 组 %d 号 颗粒开启了JWL爆源模型计算，但JWL材料参数未关联! \n");
        else if (b.Cold().PcmmModel == 9 && !Table_Entry(AirMat_Table, b.Cold().AirMatNo))
            text = Kernel_Tr(
                "error! Group %d, particle %d has the air model on, but no air material is assigned! \n",
                "error! %d 组 %d 号 颗粒开启了空气模型计算，但空气材料参数未关联! \n");
        // Both languages must keep the same two %d in the same order, group then particle; the
        // particle number is given from 1.
        if (text) {
            Kernel_MessageBox(tovrix::FormatC(text, static_cast<int>(b.Group), static_cast<int>(i + 1)));
            return -1;
        }
    }
    return 0;
}
